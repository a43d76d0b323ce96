#pragma once
#include "app/pagecontext.h"

#include <QWidget>

namespace nurvane {

// Page 1, "Name Your Baby".
class NamesPage : public QWidget {
    Q_OBJECT
public:
    NamesPage(PageContext ctx, QWidget *page);
    void FillOriginList();
private:
    PageContext ctx_;
};

} // namespace nurvane
