#pragma once
// The totals of a period's load lines: per employee (names in Polish order) and per cost
// centre, each as hours and minutes. Totals add minutes and carry them into hours once,
// at the end, so no minute is lost to rounding and the totals row equals the sum of
// the time worked, not the sum of the rounded rows.
#include "PeriodSums.h"
#include "ReviewTable.h"

#include <vector>

namespace ewidor {

class PeriodTotals {
public:
    static ReviewTable ByEmployee(const std::vector<LoadLine>& loads, const std::string& title);
    static ReviewTable ByCostCentre(const std::vector<LoadLine>& loads, const std::string& title);
};

} // namespace ewidor
