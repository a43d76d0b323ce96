#pragma once
#include <benchmark/benchmark.h>

#include "support/testenv.h"

#include <QApplication>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace nurvane::test {

// Keeps each benchmark's time so that an operation can be shown beside its
// floor as a ratio. With repetitions the median stands for the benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void ratio(const char *operation, const char *floor, double goal = 2)
    {
        const auto op = times.find(operation), fl = times.find(floor);
        if (op != times.end() && fl != times.end() && fl->second > 0)
            std::printf("%s / %s = %.2f (goal: under %g)\n", operation, floor, op->second / fl->second, goal);
    }
};

// The main() of a benchmark that compares an operation with its floor:
// `prepare` fills the test folder once, with the application up.
inline int runBeside(int argc, char **argv, const char *operation, const char *floor,
                     const std::function<void(TestEnv &)> &prepare)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnv env;
    prepare(env);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio(operation, floor);
    benchmark::Shutdown();
    return 0;
}

} // namespace nurvane::test
