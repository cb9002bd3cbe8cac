#pragma once
// The schedules of a month, drawn as a grid: one row per employee (name and number), one
// column per day of the month with the day's kind and scheduled hours, the legend below.
#include "HarmonTable.h"
#include "Prompter.h"
#include "ReportStart.h"

#include <optional>

namespace ewidor {

class ScheduleReport {
public:
    static constexpr const char* kName = "Harmonogramy";
    static constexpr int kHelp = 465;

    // The rows of the selected month's package; none (told) when the year has no schedule
    // table or the month no schedules.
    static std::optional<std::vector<HarmonRow>> Load(const Session& session, Prompter& prompter);
    static Report Build(const Session& session, std::vector<HarmonRow> rows, const xb::Date& today);
    // Days of the session's month.
    static int DaysInMonth(int year, int month);
};

} // namespace ewidor
