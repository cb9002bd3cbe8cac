#pragma once
// The demo site's vacations and sick leaves: a few of each for the first group in
// `month` of `year`, entered through the registers as a clerk would (so the daily cards
// and the entitlements follow), and in the month before (when in the same year) also
// with both packages closed. Needs the months' schedules.
#include <string>

namespace ewidor {

void AddDemoAbsences(const std::string& dataRoot, int year, int month);

} // namespace ewidor
