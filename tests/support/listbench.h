#pragma once
#include <QCoreApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSqlDatabase>

#include <benchmark/benchmark.h>

namespace nurvane::test {

// Times `fill` of a page's list from empty, up to the list laid out as the
// user waits for it; `lines` is the count it must end with.
template <class Fill>
void timeListFill(benchmark::State &state, QListWidget *list, Fill &&fill, int lines)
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

// Runs `fn` on a connection of its own to the planner file: the floor reads
// straight from SQLite.
template <class Fn>
void onOwnConnection(benchmark::State &state, const QString &path, Fn &&fn)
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
