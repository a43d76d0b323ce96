#pragma once
#include <QFont>

class QApplication;
class QWidget;

namespace nurvane {

// The program's small dialog font, so that captions fit the fixed layout.
void applyNurvaneLook(QApplication &app);
// The font in Arial, or where Arial is not installed in its metric twin
// Liberation Sans, which the font configuration picks for it anyway: named
// outright, it spares a search through every installed font.
QFont arialFont(QFont font);
// Centres a top-level window on its screen by its outer size.
void centreOnScreen(QWidget *window);

} // namespace nurvane
