#pragma once
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace nurvane::test {

// Times `fill` putting `lines` lines into the emptied `list`, up to the list
// being laid out: the user waits for that too.
inline void timeListFill(benchmark::State &state, QListWidget *list, const std::function<void()> &fill, int lines)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            const QSignalBlocker quiet(list);
            list->clear();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        fill();
        QCoreApplication::processEvents();
    }
    if (list->count() != lines)
        state.SkipWithError("wrong line count");
}

// Runs `fn` with a connection of its own to the planner file at `path`: a
// floor reads straight from SQLite, past the program's database layer.
template <class Fn>
void onFloorConnection(benchmark::State &state, const QString &path, Fn &&fn)
{
    const QString name = QStringLiteral("bench-floor");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            state.SkipWithError("cannot open the planner file");
        fn(db);
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace nurvane::test

#include "support/ratioreporter.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nurvane::test {

// The row counts every list benchmark runs at, to show how a fill grows.
inline void listSizes(benchmark::internal::Benchmark *b)
{
    for (int rows : {1000, 10000, 100000})
        b->Arg(rows);
}

// A test folder whose planner `fill` gave `rows` rows, made once for each
// row count and kept for the run.
inline TestEnv &plannerOf(int rows, void (*fill)(const QString &path, int rows))
{
    static std::map<int, std::unique_ptr<TestEnv>> made;
    std::unique_ptr<TestEnv> &env = made[rows];
    if (!env) {
        env = std::make_unique<TestEnv>();
        fill(env->dbPath(), rows);
    }
    return *env;
}

// The floor's window, of the program window's size: it draws the same kind
// of list at the same size.
class FloorWindow : public QWidget {
public:
    explicit FloorWindow(const QWidget *program) { resize(program->size()); }
    QListWidget *listLike(const QListWidget *list)
    {
        auto *l = new QListWidget(this);
        l->setGeometry(list->geometry());
        l->setUniformItemSizes(true);
        return l;
    }
};

// A floor's own connection to the planner file: SQLite's C interface, the
// library the Qt driver loads, with nothing of Qt or the program in between.
class FloorDb {
public:
    explicit FloorDb(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            qFatal("the floor cannot open %s", qPrintable(path));
    }
    ~FloorDb() { sqlite3_close(db_); }
    FloorDb(const FloorDb &) = delete;
    FloorDb &operator=(const FloorDb &) = delete;

    // Runs `sql` with text parameters; `row` gets the statement at each row.
    template <class Fn>
    void rows(const char *sql, std::initializer_list<QString> binds, Fn &&row)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db_));
        int i = 0;
        for (const QString &b : binds)
            sqlite3_bind_text16(s, ++i, b.utf16(), int(b.size() * 2), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            row(s);
        sqlite3_finalize(s);
    }
    // A text column as a QString: ASCII widened, anything else decoded.
    static QString text(sqlite3_stmt *s, int column)
    {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
        const int n = sqlite3_column_bytes(s, column);
        if (!t)
            return QString();
        return std::all_of(t, t + n, [](char c) { return uchar(c) < 0x80; }) ? QString::fromLatin1(t, n)
                                                                              : QString::fromUtf8(t, n);
    }

private:
    sqlite3 *db_ = nullptr;
};

// Puts keyed lines into a list widget by the most direct public means: all
// texts in one insertion, then the keys, unannounced.
template <class Keys>
void fillKeyedList(QListWidget *list, const QStringList &texts, const Keys &keys)
{
    list->addItems(texts);
    const QSignalBlocker quiet(list->model());
    for (int i = 0; i < texts.size(); ++i)
        list->item(i)->setData(Qt::UserRole, keys.at(i));
}

// One side of an interleaved measurement: `prepare` is not timed; `run` is,
// up to the window being drawn again.
struct Side {
    std::function<void()> prepare;
    std::function<void()> run;
};

struct Interleaved {
    std::string name;
    int rows = 0;
    std::vector<double> program, floor; // milliseconds
};

inline std::vector<Interleaved> &interleavedResults()
{
    static std::vector<Interleaved> results;
    return results;
}

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double minimumOf(const std::vector<double> &v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// The program's operation and its floor run in turn, `rounds` times each,
// the first of each pair alternating, so that both meet the same machine.
// The iteration's time is the program's median.
inline void interleave(benchmark::State &state, const char *name, int rows, int rounds, const Side &program,
                       const Side &floor)
{
    Interleaved r{name, rows, {}, {}};
    const auto timed = [](const Side &side, std::vector<double> &into) {
        side.prepare();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        side.run();
        QCoreApplication::processEvents();
        into.push_back(double(clock.nsecsElapsed()) / 1e6);
    };
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            if (i % 2 == 0) {
                timed(program, r.program);
                timed(floor, r.floor);
            } else {
                timed(floor, r.floor);
                timed(program, r.program);
            }
        }
        state.SetIterationTime(medianOf(r.program) / 1000);
    }
    state.counters["program_min_ms"] = minimumOf(r.program);
    state.counters["floor_min_ms"] = minimumOf(r.floor);
    state.counters["ratio_min"] = minimumOf(r.program) / minimumOf(r.floor);
    state.counters["ratio_median"] = medianOf(r.program) / medianOf(r.floor);
    interleavedResults().push_back(r);
}

// Enough rounds for a steady figure in a few seconds at any row count.
inline int roundsFor(int rows) { return rows >= 100000 ? 15 : rows >= 10000 ? 40 : 150; }

// Every interleaved result as a ratio to its floor, and how each side grows
// with the row count: its time per row at each count, against the smallest.
inline void printInterleaved()
{
    std::map<std::string, std::vector<const Interleaved *>> byName;
    for (const Interleaved &r : interleavedResults())
        byName[r.name].push_back(&r);
    for (const auto &[name, runs] : byName) {
        std::printf("%s:\n", name.c_str());
        const Interleaved *first = runs.front();
        const auto perRow = [](double ms, int rows) { return ms * 1000 / rows; };
        for (const Interleaved *r : runs) {
            const double pMin = minimumOf(r->program), pMed = medianOf(r->program);
            const double fMin = minimumOf(r->floor), fMed = medianOf(r->floor);
            std::printf("  %6d rows, %zu runs each: program min %.3f ms, median %.3f ms; floor min %.3f ms, median "
                        "%.3f ms; ratio min %.2f, median %.2f\n",
                        r->rows, r->program.size(), pMin, pMed, fMin, fMed, pMin / fMin, pMed / fMed);
            std::printf("         per row: program %.3f us by the minimum (x%.2f of %d rows), %.3f us by the median "
                        "(x%.2f); floor %.3f us (x%.2f), %.3f us (x%.2f)\n",
                        perRow(pMin, r->rows), perRow(pMin, r->rows) / perRow(minimumOf(first->program), first->rows),
                        first->rows, perRow(pMed, r->rows),
                        perRow(pMed, r->rows) / perRow(medianOf(first->program), first->rows), perRow(fMin, r->rows),
                        perRow(fMin, r->rows) / perRow(minimumOf(first->floor), first->rows), perRow(fMed, r->rows),
                        perRow(fMed, r->rows) / perRow(medianOf(first->floor), first->rows));
        }
    }
}

// The main() of a list benchmark: every benchmark run offscreen, then
// `ratios` told the times, then the interleaved results.
inline int runListBenchmarks(int argc, char **argv, const std::function<void(RatioReporter &)> &ratios = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (ratios)
        ratios(reporter);
    printInterleaved();
    benchmark::Shutdown();
    return 0;
}

} // namespace nurvane::test
