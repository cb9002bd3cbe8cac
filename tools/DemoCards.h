#pragma once
// The demo site's daily cards in the session's year: every employee of every demo group gets a
// main card for each working day of his schedule from the first of January up to the day
// before `today` (the whole year when `today` is later), and
// here and there more: overtime, work on a Saturday or a holiday, a day split between
// several orders, a day of more lines than a main card holds (the rest goes to a
// supplementary card). Night hours come with the night shifts of the four-brigade rotation.
//
// A group's month is one time-clock export handed to the card import, so every card is
// checked and classified as the daily card window checks and classifies it; a refused card
// stops the build. Days the absence registers hold keep their cards. The choices come from
// a fixed seed: two builds on the same day give the same cards.
#include "DemoSession.h"

#include <chrono>

namespace ewidor::demo {

void AddDemoCards(SiteSession& site, std::chrono::year_month_day today);

} // namespace ewidor::demo
