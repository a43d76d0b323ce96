#pragma once
#include "app/pagecontext.h"

#include <QWidget>

namespace nurvane {

// Page 2, "Prenatal Appointments".
class AppointmentsPage : public QWidget {
    Q_OBJECT
public:
    AppointmentsPage(PageContext ctx, QWidget *page);
    void FillAppointmentList();
private:
    PageContext ctx_;
};

} // namespace nurvane
