#pragma once
// The demo site's months as a clerk leaves them by `today`: every month of the year before
// the previous one closed (its vacation and sick-leave packages closed first, then the
// month closing writes the monthly cards), the previous month open with its absence
// packages closed, the current month open, and the first closed month of the last group
// archived. Each step is the service the month window runs; a refusal stops the build.
#include "DemoSession.h"

#include <chrono>

namespace ewidor::demo {

void CloseDemoMonths(SiteSession& site, std::chrono::year_month_day today);

} // namespace ewidor::demo
