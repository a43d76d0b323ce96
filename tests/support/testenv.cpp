#include "support/testenv.h"

#include "ui/look.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QTest>

namespace nurvane::test {

TestEnv::TestEnv()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        applyNurvaneLook(*app);
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("userdata"));
    QDir(dir.path()).mkpath(QStringLiteral("documents"));
    platform.dialogs = &dialogs;
    platform.clock = &clock;
    platform.programFolder = programFolder();
    platform.userDataFolder = dir.filePath(QStringLiteral("userdata"));
    platform.folderWritable = [](const QString &) { return true; };
    platform.documentsFolder = documentsFolder();
}

TestEnv::~TestEnv() { closeWindow(); }

QString TestEnv::programFolder() const { return dir.filePath(QStringLiteral("program")); }

QString TestEnv::documentsFolder() const { return dir.filePath(QStringLiteral("documents")); }

QString TestEnv::dbPath() const { return programFolder() + QStringLiteral("/Nurvane.mdb"); }

FrmBaby &TestEnv::start()
{
    closeWindow();
    window_ = std::make_unique<FrmBaby>(platform);
    if (!window_->started())
        for (const auto &m : dialogs.messages)
            qWarning("start-up refused: %s", qPrintable(m.text));
    return *window_;
}

FrmBaby &TestEnv::startShown()
{
    FrmBaby &w = start();
    w.show();
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("the main window never became active");
    return w;
}

void TestEnv::closeWindow()
{
    window_.reset();
}

void focusByTab(QWidget *w)
{
    QWidget *top = w->window();
    if (!top->isVisible()) {
        top->show();
        if (!QTest::qWaitForWindowExposed(top))
            qWarning("window %s was never exposed", qPrintable(top->objectName()));
    }
    top->activateWindow();
    QApplication::setActiveWindow(top);
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

} // namespace nurvane::test
