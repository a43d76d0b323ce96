#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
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

} // namespace nurvane::test
