#pragma once
// The demo site's months as a clerk leaves them by `today`, in the session's year: every
// month before the previous one closed (its vacation and sick-leave packages closed first,
// then the month closing writes the monthly cards) and, but for the last one closed, sent
// to the headquarters over the local network on its closing day; the previous month open
// with its absence packages closed and its bonus package sent; the current month open.
// Each step is the service the month and sending windows run; a refusal stops the build.
#include "DemoSession.h"

#include <chrono>

namespace ewidor::demo {

void CloseDemoMonths(SiteSession& site, std::chrono::year_month_day today);
// Sends the first group's overtime register rows, not sent yet, to the headquarters over the
// local network as the clerk does at the end of `month`.
void SendDemoOvertime(SiteSession& site, int month);
// Archives the first month of the last demo group in the session's year (closed by then).
void ArchiveDemoMonth(SiteSession& site);

} // namespace ewidor::demo
