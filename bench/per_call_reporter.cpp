/*
 * Extends the console reporter so that each batch of runs is printed as usual, then scanned for
 * CPU ns per call by benchmark name. Plain iteration runs fill the median map until a "median"
 * aggregate replaces them, and "min" aggregates fill the fastest map. Finalize hands both maps to
 * the table callback once all have run.
 */
#include "bench/per_call_reporter.h"

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace korva {

namespace {

benchmark::ConsoleReporter::OutputOptions consoleOptions() {
    // Colour codes only when stdout is a terminal.
    return isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_ColorTabular
                                       : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

PerCallReporter::PerCallReporter(Table printTable)
    : PerCallReporter(
          Tables([printTable = std::move(printTable)](const NsPerCall& median, const NsPerCall&) {
              // The one-table form ignores the fastest map.
              printTable(median);
          })) {}

PerCallReporter::PerCallReporter(Tables printTables)
    : ConsoleReporter(consoleOptions()), printTables_(std::move(printTables)) {}

void PerCallReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median && !fastest)) {
            continue;
        }
        const std::string& name = run.run_name.function_name;
        // Once a median is recorded for a name, later plain iterations cannot overwrite it.
        if (!median && !fastest && medianSeen_.contains(name)) {
            continue;
        }
        if (median) {
            medianSeen_.insert(name);
        }
        const auto calls = run.counters.find("calls");
        if (calls == run.counters.end()) {
            continue;
        }
        // Adjusted CPU time is per iteration in run.time_unit. Dividing by the unit's multiplier
        // and by calls gives ns per call, so 5000 ns for 10 calls gives 500.
        const double ns =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        (fastest ? fastest_ : nsPerCall_)[name] = ns / calls->second.value;
    }
}

void PerCallReporter::Finalize() {
    ConsoleReporter::Finalize();
    printTables_(nsPerCall_, fastest_);
}

}  // namespace korva
