#include "app/firstpaint.h"
#include "app/frmbaby.h"
#include "ui/look.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/profilefile.h"
#include "platform/qtprinter.h"
#include "platform/serialline.h"
#include "platform/systemserial.h"
#include "platform/winini.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nurvane"));
    QApplication::setOrganizationName(QStringLiteral("Nurvane"));
    nurvane::applyNurvaneLook(app);

    nurvane::QtDialogs dialogs;
    nurvane::SystemClock clock;
    std::unique_ptr<nurvane::SerialLine> serial = nurvane::makeSystemSerialLine();
    std::unique_ptr<nurvane::ProfileFile> profile = nurvane::makeUserWinIni();

    nurvane::Platform platform;
    platform.dialogs = &dialogs;
    platform.clock = &clock;
    platform.serial = serial.get();
    platform.profile = profile.get();
    platform.printer = [] { return nurvane::makeDefaultPrinter(); };
    platform.programFolder = QApplication::applicationDirPath();
    platform.userDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    nurvane::FrmBaby window(platform);
    if (!window.started())
        return 1;
    QObject::connect(&window, &nurvane::FrmBaby::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    nurvane::reportFirstPaint(&window);
    window.show();
    return app.exec();
}
