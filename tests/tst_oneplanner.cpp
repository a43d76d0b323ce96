// One program per planner: copies of the real program, started as child
// processes on a planner this test also opens, and a main window in this
// process. A second start brings the first one's window to the front and
// never opens the file; a killed first leaves a lock the next start takes
// over; two planners run side by side.
#include "app/frmbaby.h"
#include "app/plannerguard.h"
#include "data/plannerdb.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace nurvane;
using namespace nurvane::test;

namespace {

// The program copied into a folder of its own, whose planner lives beside
// it, started offscreen with a home of its own.
class Program {
public:
    explicit Program(const QString &folder) : folder_(folder)
    {
        QDir().mkpath(folder);
        binary_ = folder + QStringLiteral("/nurvane");
        if (!QFile::exists(binary_) && !QFile::copy(QStringLiteral(NURVANE_PROGRAM), binary_))
            qFatal("the program could not be copied to %s", qPrintable(folder));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = home_.path();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        process_.setProcessEnvironment(env);
        process_.setProgram(binary_);
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess &process() { return process_; }
    QString planner() const { return folder_ + u'/' + PlannerDb::FileName; }

    void start() { process_.start(); }
    // Running with its window, answering other starts.
    bool startServing()
    {
        start();
        if (!process_.waitForStarted())
            return false;
        PlannerGuard probe(planner());
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (process_.state() == QProcess::NotRunning)
                return false;
            if (probe.askToRaise(500))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    // The exit code once it has ended by itself within the time; -1 when
    // it was still running or crashed.
    int endedWith(int ms = 20000)
    {
        // The event loop runs meanwhile: a window in this process may be
        // the one the program talks to.
        QDeadlineTimer deadline(ms);
        while (process_.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        if (process_.state() != QProcess::NotRunning)
            return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

private:
    QString folder_, binary_;
    QTemporaryDir home_;
    QProcess process_;
};

// A planner as it lies on disk: bytes, size and time of the last change.
struct FileState {
    QByteArray hash;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileState &) const = default;
};
FileState stateOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return {QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), QFileInfo(path).size(),
            QFileInfo(path).lastModified()};
}

// Whether this process holds the file open.
bool openHere(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == canonical)
            return true;
    return false;
}

qint64 lockOwner(const QString &planner)
{
    QFile f(PlannerGuard::lockPath(planner));
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : -1;
}

} // namespace

class TestOnePlanner : public QObject {
    Q_OBJECT
private slots:
    // The first program runs elsewhere: a start here hands over to it, opens
    // nothing and says nothing; so does a second copy of the program.
    void a_second_start_hands_over_to_the_running_program()
    {
        TestEnv env;
        Program first(env.programFolder());
        QVERIFY(first.startServing());
        QVERIFY(QFile::exists(env.dbPath()));
        const FileState before = stateOf(env.dbPath());

        FrmBaby &w = env.start();
        QVERIFY(!w.started());
        QVERIFY(w.handedOver());
        QVERIFY2(env.dialogs.messages.isEmpty(), qPrintable(env.dialogs.lastText()));
        QVERIFY(!w.db().isOpen());
        QVERIFY(!openHere(env.dbPath()));
        env.closeWindow();

        Program second(env.programFolder());
        second.start();
        QCOMPARE(second.endedWith(), 0);
        QVERIFY(first.process().state() == QProcess::Running);
        QCOMPARE(stateOf(env.dbPath()), before);
        QVERIFY(!QFile::exists(env.dbPath() + QStringLiteral("-journal")));
        QCOMPARE(lockOwner(env.dbPath()), first.process().processId());
    }

    // The first program is this one: a second start brings its window to
    // the front and ends, with the planner as it was. A stray connection
    // that is no request changes nothing.
    void the_window_here_is_brought_to_the_front()
    {
        TestEnv env;
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showMinimized();
        QSignalSpy raised(&w, &FrmBaby::broughtToFront);
        const FileState before = stateOf(env.dbPath());

        QLocalSocket stray;
        stray.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        stray.connectToServer(PlannerGuard::serverName(env.dbPath()));
        QVERIFY(stray.waitForConnected(2000));
        stray.write(QByteArray(200, 'x'));
        QTRY_VERIFY(stray.state() == QLocalSocket::UnconnectedState);
        QCOMPARE(raised.count(), 0);

        Program second(env.programFolder());
        second.start();
        QCOMPARE(second.endedWith(), 0);
        QCOMPARE(raised.count(), 1);
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
        QCOMPARE(stateOf(env.dbPath()), before);
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    // A program that was killed leaves its lock beside the planner; the
    // next start takes it over and works as usual, and removes it when it
    // ends.
    void a_killed_program_leaves_a_lock_the_next_start_takes_over()
    {
        TestEnv env;
        {
            Program first(env.programFolder());
            QVERIFY(first.startServing());
            const qint64 pid = first.process().processId();
            QCOMPARE(lockOwner(env.dbPath()), pid);
            first.process().kill();
            QVERIFY(first.process().waitForFinished());
            QCOMPARE(lockOwner(env.dbPath()), pid);
        }
        FrmBaby &w = env.start();
        QVERIFY(w.started());
        QVERIFY(env.dialogs.messages.isEmpty());
        QCOMPARE(lockOwner(env.dbPath()), QCoreApplication::applicationPid());
        // And a copy started now hands over to this one.
        w.show();
        Program second(env.programFolder());
        second.start();
        QCOMPARE(second.endedWith(), 0);
        env.closeWindow();
        QVERIFY(!QFile::exists(PlannerGuard::lockPath(env.dbPath())));
    }

    // A lock whose holder cannot be reached (a program on another computer
    // sharing the folder, say): the user is told, and the planner is not
    // even made.
    void a_holder_that_cannot_be_reached_is_told_of()
    {
        TestEnv env;
        QLockFile other(PlannerGuard::lockPath(env.dbPath()));
        QVERIFY(other.tryLock(0));
        FrmBaby &w = env.start();
        QVERIFY(!w.started());
        QVERIFY(!w.handedOver());
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().text,
                 QStringLiteral("The planner database \"%1\" is already open in another Nurvane window. Please use "
                                "that window, or close it before you start Nurvane again.")
                     .arg(QDir::toNativeSeparators(env.dbPath())));
        QCOMPARE(env.dialogs.messages.first().icon, MsgIcon::Information);
        QVERIFY(!QFile::exists(env.dbPath()));
        env.closeWindow();
        // Once it is let go, the planner opens.
        other.unlock();
        QVERIFY(env.start().started());
        QVERIFY(QFile::exists(env.dbPath()));
    }

    // Two program folders are two planners: each runs as if alone.
    void two_planners_run_side_by_side()
    {
        TestEnv a, b;
        Program elsewhere(a.programFolder());
        QVERIFY(elsewhere.startServing());
        FrmBaby &w = b.start();
        QVERIFY(w.started());
        QVERIFY(b.dialogs.messages.isEmpty());
        QVERIFY(elsewhere.process().state() == QProcess::Running);
        QVERIFY(PlannerGuard::serverName(a.dbPath()) != PlannerGuard::serverName(b.dbPath()));
        // The same planner however its path is spelled.
        QCOMPARE(PlannerGuard::serverName(b.programFolder() + QStringLiteral("/../program/Nurvane.mdb")),
                 PlannerGuard::serverName(b.dbPath()));
    }
};

QTEST_MAIN(TestOnePlanner)
#include "tst_oneplanner.moc"
