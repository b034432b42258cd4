/*
 * Joins the worksheet, solver and fluid comparison groups, in that order, into one list for the
 * report.
 */
#include "bench/comparisons.h"

namespace korva {

std::vector<Comparison> allComparisons() {
    std::vector<Comparison> all = worksheetComparisons();
    // Each group is copied into the loop variable, then appended behind the worksheet comparisons.
    for (std::vector<Comparison> group : {solverComparisons(), fluidComparisons()}) {
        all.insert(all.end(), group.begin(), group.end());
    }
    return all;
}

}  // namespace korva
