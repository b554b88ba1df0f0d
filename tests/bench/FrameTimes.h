#pragma once
// The console table, and each benchmark's time per iteration kept in milliseconds, so a
// benchmark program can print its own comparison after the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

class FrameTimeReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so a table kept in a file reads cleanly.
    FrameTimeReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the benchmark (a busy machine's
        // outliers then do not decide a ratio).
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const double ms =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                perIteration_[name] = ms;
                medians_.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                       !medians_.count(name)) {
                perIteration_[name] = ms;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Milliseconds per iteration of the benchmark `name`; negative when it did not run.
    double ms(const std::string& name) const {
        auto it = perIteration_.find(name);
        return it == perIteration_.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> perIteration_;
    std::set<std::string> medians_;
};

}  // namespace bench
