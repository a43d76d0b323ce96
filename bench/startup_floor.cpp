// The floor of the start-up benchmark: a process that shows one main window
// holding one text label, with the program's Qt, font set-up and first-paint
// report, and nothing else.
#include "app/firstpaint.h"
#include "ui/look.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nurvane::applyNurvaneLook(app);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Nurvane - Version 1.0"));
    window.setCentralWidget(new QLabel(QStringLiteral("General Information"), &window));
    // The size of the program's window, menu bar included.
    window.resize(582, 431);
    nurvane::reportFirstPaint(&window);
    window.show();
    return app.exec();
}
