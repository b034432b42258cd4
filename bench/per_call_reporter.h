#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korva {

// The console output, then CPU ns per call of every benchmark that counts its
// calls (a "calls" counter: the calls of one iteration), handed by name to
// `printTable` once all have run. With repetitions the median stands for the
// benchmark. On a shared machine CPU time is steadier than wall time when
// other jobs take the cores, and a ratio of two benchmarks of one run is the
// figure to read, as a change in the machine's load hits both alike.
class PerCallReporter : public benchmark::ConsoleReporter {
  public:
    using NsPerCall = std::map<std::string, double>;
    using Table = std::function<void(const NsPerCall&)>;
    // The same with, beside the median, the fastest of the repetitions of
    // each benchmark that computes a "min" statistic: under a load that comes
    // and goes, the run it spared.
    using Tables = std::function<void(const NsPerCall& median, const NsPerCall& fastest)>;

    explicit PerCallReporter(Table printTable);
    explicit PerCallReporter(Tables printTables);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    Tables printTables_;
    NsPerCall nsPerCall_;
    NsPerCall fastest_;
    std::set<std::string> medianSeen_;
};

}  // namespace korva
