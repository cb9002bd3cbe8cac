#pragma once
// The calendar arithmetic of closing: working minutes of months, the norm of a share of
// full time, and which employees are settled over several months.
#include "Field.h"

#include <functional>
#include <optional>
#include <vector>

namespace ewidor {

constexpr int kWorkingDayMinutes = 480;
constexpr int kYearlyOvertimeLimit = 120 * 60;

using WorkingDayTest = std::function<bool(const xb::Date&)>;

int DaysInMonth(int year, int month);
// 480 minutes for every working day of months firstMonth..lastMonth of the year.
int WorkingMinutes(int year, int firstMonth, int lastMonth, const WorkingDayTest& working);
// trunc(etat * minutes / 100): the norm of an employee working `etat` per cent of full time.
int ShareOfNorm(double etat, int minutes);

struct SettlementPeriod {
    int months = 1;
    // The category names no period length (ILE_MCY 0): one month is taken, and the report
    // says so, instead of dividing by zero.
    bool assumedOneMonth = false;
};

// A category's period length as the check uses it: none for monthly control ("M") or a
// period longer than the months of the year so far.
std::optional<SettlementPeriod> PeriodOf(char kontrola, int ileMcy, int month);
// The check runs when a category of the group's staff is controlled over several months
// ("K") and its period ends with this month.
bool SettlementCheckRuns(const std::vector<std::pair<char, int>>& kontrolaAndMonths, int month);

} // namespace ewidor
