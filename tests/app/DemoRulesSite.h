#pragma once
// The demo site the rule checks share: built once per process for a fixed day, removed
// when the process ends. 14 May 2026: January to March closed, January of the last group
// archived, April open with its absence packages closed, May open with cards up to the 13th.
#include <chrono>
#include <string>

namespace demorules {

constexpr int kYear = 2026;
constexpr std::chrono::year_month_day kToday{std::chrono::year{kYear}, std::chrono::May,
                                             std::chrono::day{14}};

// Builds the checks' demo site into `dir`.
void BuildSite(const std::string& dir);
// The site's directory (its Konfig is there), with a trailing slash.
const std::string& SiteRoot();
std::string YearDir();
// The month state of a group's month, as its package header holds it.
char State(int group, int month);

} // namespace demorules
