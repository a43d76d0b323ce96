// The program killed at random moments while it backs up or restores: the
// planner always opens afterwards, whole, with either all of its old rows or
// all of the backup's; a backup's target is the old file or the whole copy.
// NURVANE_KILL_TRIALS sets the number of trials of each kind.
#include "data/backup.h"
#include "data/plannerdb.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "support/plannerfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <thread>

using namespace nurvane;
using namespace nurvane::test;

namespace {

// Small steps, so a kill finds the copy half-way more often.
CopyOptions smallSteps()
{
    CopyOptions o;
    o.pagesPerStep = 4;
    return o;
}

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child: opens the planner as the program does, says "ready", then
// backs it up to `other` over and over, or restores `other` into it once.
int child(const QString &mode, const QString &planner, const QString &other)
{
    try {
        PlannerDb db(planner);
        db.open();
        say("ready");
        if (mode == u"backup") {
            for (;;)
                backUpPlanner(db, other, QDateTime::currentDateTimeUtc(), smallSteps());
        }
        SystemClock clock;
        SafetyCopies safety(db, clock, smallSteps());
        const auto source = prepareRestore(db, other, smallSteps());
        safety.copyBeforeRestore(safety.beforeRestorePath());
        say("restoring");
        restorePlanner(db, *source, smallSteps());
        say("done");
        return 0;
    } catch (const BackupError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.why()));
    } catch (const DbOpenError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    }
    return 1;
}

// A planner with `tag` rows in every table, and enough notes that a copy
// takes a while and spills out of the engine's cache.
void makePlanner(const QString &path, const QString &tag, int firstDay)
{
    PlannerDb db(path);
    db.open();
    fillEveryTable(db, tag);
    PlannerDb::Transaction t(db);
    const QString text = QString(tag + u' ').repeated(200);
    for (int i = 0; i < 3000; ++i)
        db.execute("INSERT INTO Notes (Date, PersonalNotes) VALUES (?, ?)",
                   {isoDate(QDate(1990, 1, 1).addDays(firstDay + i)), text});
    t.commit();
}

int trials()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("NURVANE_KILL_TRIALS", &ok);
    return ok && n > 0 ? n : 40;
}

} // namespace

class TestBackupKill : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString old_, new_;
    QStringList oldRows_, newRows_;

    QProcess *startChild(const QString &mode, const QString &planner, const QString &other)
    {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {"--child", mode, planner, other});
        if (!p->waitForStarted() || !p->waitForReadyRead(20000) || !p->readLine().startsWith("ready"))
            qFatal("the child did not start");
        return p;
    }
    static void waitForLine(QProcess *p, const char *line)
    {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(20000))
                qFatal("the child never said %s", line);
        if (!p->readLine().startsWith(line))
            qFatal("the child did not say %s", line);
    }
    // How long a restore takes unkilled: from "ready" to its end, and the
    // part of it from "restoring".
    std::pair<qint64, qint64> restoreTimes(const QString &planner, const QString &backup)
    {
        QElapsedTimer t;
        QProcess *p = startChild("restore", planner, backup);
        t.start();
        waitForLine(p, "restoring");
        const qint64 before = t.elapsed();
        p->waitForFinished(20000);
        const qint64 all = t.elapsed();
        delete p;
        return {qMax<qint64>(all, 5), qMax<qint64>(all - before, 2)};
    }
    // Kills the child at a random moment of the `spanMs` after it says
    // `from`.
    void killAtRandom(const QString &mode, const QString &planner, const QString &other, qint64 spanMs,
                      const char *from = nullptr)
    {
        QProcess *p = startChild(mode, planner, other);
        if (from)
            waitForLine(p, from);
        const qint64 us = QRandomGenerator::global()->bounded(spanMs * 1300);
        std::this_thread::sleep_for(std::chrono::microseconds(us));
        p->kill();
        p->waitForFinished(20000);
        delete p;
    }

private slots:
    void initTestCase()
    {
        old_ = dir_.filePath("old.mdb");
        new_ = dir_.filePath("new.mdb");
        makePlanner(old_, "old", 0);
        makePlanner(new_, "new", 5000);
        oldRows_ = everyRow(old_);
        newRows_ = everyRow(new_);
        QVERIFY(oldRows_ != newRows_);
    }

    void killed_restore_leaves_the_old_planner_or_the_backup()
    {
        const QString trial = dir_.filePath("restore");
        QDir().mkpath(trial);
        const QString planner = trial + "/Nurvane.mdb";
        QFile::remove(planner);
        QVERIFY(QFile::copy(old_, planner));
        const auto [whole, restoring] = restoreTimes(planner, new_);
        QCOMPARE(everyRow(planner), newRows_);
        int old = 0, restored = 0, rolledBack = 0;
        for (int i = 0; i < trials(); ++i) {
            QVERIFY(QDir(trial).removeRecursively());
            QDir().mkpath(trial);
            QVERIFY(QFile::copy(old_, planner));
            // Every other kill lands in the copy into the planner itself.
            if (i % 2)
                killAtRandom("restore", planner, new_, restoring, "restoring");
            else
                killAtRandom("restore", planner, new_, whole);
            QVERIFY2(QFile::exists(planner), "the planner is missing");
            if (QFileInfo(planner + "-journal").size() > 0)
                ++rolledBack;
            {
                // Opened as the program opens it: a change cut short is
                // rolled back here.
                PlannerDb db(planner);
                db.open();
            }
            const QStringList rows = everyRow(planner);
            QVERIFY2(rows == oldRows_ || rows == newRows_, qPrintable(QStringLiteral("trial %1: a mix").arg(i)));
            QCOMPARE(RawPlanner(planner).column("PRAGMA integrity_check"), QStringList{"ok"});
            ++(rows == oldRows_ ? old : restored);
        }
        qInfo("restore killed %d times: %d left the old planner (%d rolled back from its journal), %d the backup "
              "(a restore takes %lld ms, its copy into the planner %lld ms)",
              trials(), old, rolledBack, restored, whole, restoring);
    }

    void killed_backup_leaves_the_old_file_or_the_whole_copy()
    {
        const QString trial = dir_.filePath("backup");
        QDir().mkpath(trial);
        const QString planner = trial + "/Nurvane.mdb";
        const QString target = trial + "/backup.mdb";
        QVERIFY(QFile::copy(old_, planner));
        // The child backs up again and again: a kill within a few copies'
        // time lands anywhere in one.
        const qint64 span = 80;
        int before = 0, copied = 0;
        for (int i = 0; i < trials(); ++i) {
            QFile::remove(target);
            // What stood there: an earlier backup of other rows.
            QVERIFY(QFile::copy(new_, target));
            killAtRandom("backup", planner, target, span);
            QVERIFY2(QFile::exists(target), "the earlier backup is missing");
            const QStringList rows = everyRow(target);
            QVERIFY2(rows == newRows_ || rows == oldRows_, qPrintable(QStringLiteral("trial %1: a mix").arg(i)));
            QCOMPARE(RawPlanner(target).column("PRAGMA integrity_check"), QStringList{"ok"});
            ++(rows == newRows_ ? before : copied);
            QCOMPARE(everyRow(planner), oldRows_);
        }
        qInfo("backup killed %d times: %d left the earlier file, %d the new copy", trials(), before, copied);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    TestBackupKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup_kill.moc"
