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
