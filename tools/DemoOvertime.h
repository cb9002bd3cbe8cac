#pragma once
// The overtime register of the demo site, written through the register's own service:
// overtime of the first group's employees in `month`, some of it at x 1.5, some taken
// as time off (one record taken twice, so split), and time taken in advance, part of
// it worked off.
#include <string>

namespace ewidor::demo {

// `dataRoot`: the site's BAZY_K; `month` 1..12 of `year`.
void AddOvertimeRegister(const std::string& dataRoot, int year, int month);

} // namespace ewidor::demo
