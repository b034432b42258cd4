#include "bench/per_call_reporter.h"

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace korva {

namespace {

benchmark::ConsoleReporter::OutputOptions consoleOptions() {
    return isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_ColorTabular
                                       : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

PerCallReporter::PerCallReporter(Table printTable)
    : ConsoleReporter(consoleOptions()), printTable_(std::move(printTable)) {}

void PerCallReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
            continue;
        }
        const std::string& name = run.run_name.function_name;
        if (!median && medianSeen_.contains(name)) {
            continue;
        }
        if (median) {
            medianSeen_.insert(name);
        }
        const auto calls = run.counters.find("calls");
        if (calls == run.counters.end()) {
            continue;
        }
        const double ns =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        nsPerCall_[name] = ns / calls->second.value;
    }
}

void PerCallReporter::Finalize() {
    ConsoleReporter::Finalize();
    printTable_(nsPerCall_);
}

}  // namespace korva
