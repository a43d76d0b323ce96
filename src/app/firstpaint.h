#pragma once
class QWidget;

namespace nurvane {

// For measuring start-up from outside: when the environment variable
// NURVANE_REPORT_FIRST_PAINT is set, the process writes "painted" on its
// standard output once `window` has been painted for the first time, and
// ends at once. Without it, nothing changes.
void reportFirstPaint(QWidget *window);

} // namespace nurvane
