#pragma once
class QApplication;
class QWidget;

namespace nurvane {

// The program's small dialog font, so that captions fit the fixed layout.
void applyNurvaneLook(QApplication &app);
// Centres a top-level window on its screen by its outer size.
void centreOnScreen(QWidget *window);

} // namespace nurvane
