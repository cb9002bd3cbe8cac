#pragma once
// The demo site the rule checks share: built once per process for a fixed day, removed
// when the process ends. 14 May 2026: the whole of 2025 and January to March 2026 closed,
// every closed month but March sent to the headquarters, January of the last group archived,
// April open with its absence packages closed and its bonuses and overtime sent, May open
// with cards up to the 13th.
#include <chrono>
#include <string>
#include <vector>

namespace demorules {

constexpr int kYear = 2026;
constexpr int kPrevious = kYear - 1;
constexpr std::chrono::year_month_day kToday{std::chrono::year{kYear}, std::chrono::May,
                                             std::chrono::day{14}};

// Builds the checks' demo site into `dir`.
void BuildSite(const std::string& dir);
// The site's directory (its Konfig is there), with a trailing slash.
const std::string& SiteRoot();
std::string YearDir(int year = kYear);
// The month state of a group's month, as its package header holds it.
char State(int group, int month, int year = kYear);

struct YearMonth {
    int year, month;
};
// Every closed month, oldest first; the last of them is not sent yet.
std::vector<YearMonth> ClosedMonths();

} // namespace demorules
