#include "appointments/appointmentspage.h"

namespace nurvane {

AppointmentsPage::AppointmentsPage(PageContext ctx, QWidget *page) : QWidget(page), ctx_(ctx)
{
    setObjectName(QStringLiteral("AppointmentsPage"));
    setGeometry(page->rect());
}

void AppointmentsPage::FillAppointmentList()
{
    ctx_.state.AppointmentsPageLoaded = true;
}

} // namespace nurvane
