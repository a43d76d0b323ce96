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
#include <QCommandLineParser>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>

#include <cstdio>

namespace {

// The program's icon in the sizes the menus and task switchers ask for; the
// large sizes come from the installed icon theme. Its files are decoded when
// something first draws the icon, not before the first paint: a platform
// that shows no window icons never pays for them.
class ProgramIcon : public QIconEngine {
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        QList<QSize> sizes;
        for (int size : Sizes)
            sizes << QSize(size, size);
        return sizes;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ProgramIcon"); }
    QIconEngine *clone() const override { return new ProgramIcon(*this); }

private:
    static constexpr int Sizes[] = {16, 32, 48, 64};
    const QIcon &icon()
    {
        if (icon_.isNull())
            for (int size : Sizes)
                icon_.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
        return icon_;
    }
    QIcon icon_;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Nurvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NURVANE_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Nurvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nurvane, a planner for expectant parents."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    // --help and --version are answered before the GUI exists, so that they need no display.
    // Qt's own GUI options are not known yet here; QApplication takes them off first below.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (parser.isSet(version) || parser.isSet(help)) {
        QCoreApplication console(argc, argv);
        if (parser.isSet(version))
            parser.showVersion();
        parser.showHelp();
    }
    // The full list includes Qt's GUI options, which only a GUI application knows.
    if (parser.isSet(QStringLiteral("help-all")))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("Unexpected argument \"%1\"; see --help.")
                                    .arg(parser.positionalArguments().first())));
        return 1;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(NURVANE_APP_ID));
    QApplication::setWindowIcon(QIcon(new ProgramIcon));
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
    platform.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    nurvane::FrmBaby window(platform);
    if (!window.started())
        return window.handedOver() ? 0 : 1;
    QObject::connect(&window, &nurvane::FrmBaby::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    nurvane::reportFirstPaint(&window);
    window.show();
    return app.exec();
}
