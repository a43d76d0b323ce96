#pragma once
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QSignalBlocker>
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

} // namespace nurvane::test
