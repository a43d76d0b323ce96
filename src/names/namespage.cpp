#include "names/namespage.h"

namespace nurvane {

NamesPage::NamesPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("NamesPage"));
    setGeometry(page->rect());
}

void NamesPage::FillOriginList()
{
    ctx_.state.NamesPageLoaded = true;
}

} // namespace nurvane
