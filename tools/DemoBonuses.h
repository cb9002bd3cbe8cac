#pragma once
// Bonuses and amounts of the demo site, written through the same services the
// windows use: the first group's bonus list of the month (filled, a few bonuses
// granted), the previous month's list closed, and a few amounts of the month.
#include <string>

namespace ewidor::demo {

// `dataRoot`: the site's BAZY_K; `year` has its directory there; `month` 1..12.
void AddBonusesAndAmounts(const std::string& dataRoot, int year, int month);

} // namespace ewidor::demo
