#include "dialer/autodialer.h"

namespace nurvane {

AutoDialer::AutoDialer(Platform &platform, QWidget *window) : platform_(platform), window_(window) {}

void AutoDialer::AutoDial(const QString &) {}

void AutoDialer::ShowCommport() {}

} // namespace nurvane
