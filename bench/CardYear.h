#pragma once
// A year's KARTYDZ for the card benchmarks: `groups` groups of `employeesPerGroup`
// employees (numbers group * 1000 + 1 ...), a main card of 8:00 for every working day,
// appended day by day as the sites write them, with the tags WgDat and WgPrac.
#include "Field.h"
#include "Record.h"

#include <chrono>
#include <functional>
#include <string>

namespace benchcards {

using Clock = std::chrono::steady_clock;
constexpr int kYear = 2026;

double Seconds(Clock::time_point since);
bool WorkingDay(const xb::Date& d);
// Returns the table's path in `dir`. `shape`, when given, finishes each card (employee
// index within its group, day) before it is written.
using CardShape = std::function<void(xb::Record&, int employee, const xb::Date& day)>;
std::string BuildCardYear(const std::string& dir, int groups, int employeesPerGroup,
                          const CardShape& shape = {});
// Best and median of `runs` timings, in milliseconds.
void TimeRuns(const char* what, int runs, const std::function<size_t()>& run);

} // namespace benchcards
