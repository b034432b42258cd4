#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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

    explicit PerCallReporter(Table printTable);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    Table printTable_;
    NsPerCall nsPerCall_;
    std::set<std::string> medianSeen_;
};

}  // namespace korva
