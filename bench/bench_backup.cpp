// Backing up the planner (the full name dictionary, 10,000 rows in every
// table the user fills) beside the floor: the same file copied page by page
// with sqlite3_backup in a bare program, the same step size, into a file
// with the same settings, synced. And what the day's first save pays for
// its safety copy: a save that makes one beside a save that does not.
#include "app/frmbaby.h"
#include "data/backup.h"
#include "data/plannerdb.h"
#include "general/generalpage.h"
#include "platform/datetext.h"
#include "support/ratioreporter.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace nurvane;

namespace {

constexpr int Rows = 10000;
test::TestEnv *env = nullptr;

void fillDatabase()
{
    PlannerDb db(env->dbPath());
    db.open();
    PlannerDb::Transaction t(db);
    const QDate first(1990, 1, 1);
    db.execute("INSERT INTO General_Info (Caregiver, Date_Last_Period) VALUES ('Dr. Bench', '12/15/2000')");
    for (int i = 0; i < Rows; ++i) {
        const QString n = QString::number(i);
        const QString day = isoDate(first.addDays(i));
        db.execute("INSERT INTO Chosen_Names VALUES (?, 'Middle', ?, ?)", {"Name " + n, i % 2, 1 - i % 2});
        db.execute("INSERT INTO Appointments VALUES (?, '10:30:00', '150', '118/76', '8', '140', 'urine', "
                   "'a comment on the visit')",
                   {day});
        db.execute("INSERT INTO Shower VALUES (?, 'Anna', '1 Elm St', 'Springfield', 'IL', '62701', '555-0199', 1, "
                   "'Blanket', 0)",
                   {"Guest " + n});
        db.execute("INSERT INTO Wish_List VALUES (?, 0, 1, 'Wish List', '19.99')", {"Wish " + n});
        db.execute("INSERT INTO Baby_Items VALUES (?, 'Baby Clothes', '6', '2')", {"Item " + n});
        db.execute("INSERT INTO Notes VALUES (?, ?)",
                   {day, QStringLiteral("Felt the baby move today.\nAte well, slept badly.\nAsk about the scan.\n")});
        db.execute("INSERT INTO Contractions VALUES (?, ?)", {day + "T10:00:00Z", day + "T10:01:00Z"});
        db.execute("INSERT INTO Kick_Sessions VALUES (?, ?, 10)", {day + "T11:00:00Z", day + "T11:30:00Z"});
    }
    t.commit();
}

QString targetPath()
{
    return env->documentsFolder() + "/bench backup.mdb";
}

// The bare copy; with `checked`, the copy then read back through the
// engine's integrity check, as the program checks its own.
void floorBackup(benchmark::State &state, bool checked)
{
    sqlite3 *source = nullptr;
    sqlite3_open_v2(QFile::encodeName(env->dbPath()).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray target = QFile::encodeName(targetPath());
    int pages = 0;
    for (auto _ : state) {
        ::unlink(target.constData());
        sqlite3 *copy = nullptr;
        sqlite3_open_v2(target.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(copy, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_backup *b = sqlite3_backup_init(copy, "main", source, "main");
        while (sqlite3_backup_step(b, CopyOptions{}.pagesPerStep) == SQLITE_OK) {
        }
        pages = sqlite3_backup_pagecount(b);
        if (sqlite3_backup_finish(b) != SQLITE_OK)
            state.SkipWithError("the bare copy failed");
        sqlite3_close(copy);
        const int fd = ::open(target.constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
        if (checked) {
            sqlite3 *back = nullptr;
            sqlite3_open_v2(target.constData(), &back, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_exec(back, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
            sqlite3_close(back);
        }
    }
    state.counters["pages"] = pages;
    sqlite3_close(source);
}

void BM_FloorBackup(benchmark::State &state) { floorBackup(state, false); }
BENCHMARK(BM_FloorBackup)->Unit(benchmark::kMillisecond);

void BM_FloorBackupChecked(benchmark::State &state) { floorBackup(state, true); }
BENCHMARK(BM_FloorBackupChecked)->Unit(benchmark::kMillisecond);

void BM_BackUpPlanner(benchmark::State &state)
{
    PlannerDb db(env->dbPath());
    db.open();
    for (auto _ : state)
        backUpPlanner(db, targetPath(), QDateTime::currentDateTimeUtc());
}
BENCHMARK(BM_BackUpPlanner)->Unit(benchmark::kMillisecond);

// "Update Information" on the general page; with `newDay` each save is the
// first of a new day, so each makes a safety copy first.
void timeSaves(benchmark::State &state, bool newDay)
{
    FrmBaby w(env->platform);
    // Today's copy already made.
    if (!newDay)
        w.generalPage()->SaveGeneralInfo();
    int copies = 0;
    for (auto _ : state) {
        if (newDay) {
            state.PauseTiming();
            env->clock.date = env->clock.date.addDays(1);
            env->clock.advance(24 * 3600 * 1000);
            ++copies;
            state.ResumeTiming();
        }
        w.generalPage()->SaveGeneralInfo();
    }
    if (!env->dialogs.messages.isEmpty())
        state.SkipWithError(qPrintable(env->dialogs.lastText()));
    state.counters["copies"] = copies;
}

void BM_SaveFirstOfTheDay(benchmark::State &state) { timeSaves(state, true); }
BENCHMARK(BM_SaveFirstOfTheDay)->Unit(benchmark::kMillisecond);

void BM_SaveLaterThatDay(benchmark::State &state) { timeSaves(state, false); }
BENCHMARK(BM_SaveLaterThatDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestEnv e;
    env = &e;
    fillDatabase();
    benchmark::Initialize(&argc, argv);
    test::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("BM_BackUpPlanner", "BM_FloorBackup", 1.2);
    reporter.ratio("BM_BackUpPlanner", "BM_FloorBackupChecked", 1.2);
    const auto first = reporter.times.find("BM_SaveFirstOfTheDay");
    const auto later = reporter.times.find("BM_SaveLaterThatDay");
    if (first != reporter.times.end() && later != reporter.times.end())
        std::printf("the day's first save adds %.1f ms for its safety copy (%.1f ms against %.1f ms)\n",
                    first->second - later->second, first->second, later->second);
    benchmark::Shutdown();
    return 0;
}
