#pragma once
// The blank diagram of the selected month: a form an employee fills in by hand, one row per
// day of the month with the day's number and weekday, days off in red.
#include "ReportStart.h"

namespace ewidor {

class DiagramReport {
public:
    static constexpr const char* kName = "Diagramy";
    static constexpr int kHelp = 490;

    static Report Build(const Session& session, const xb::Date& today);
    // Saturday, Sunday, a holiday or an extra day off, unless an extra working day.
    static bool DayOff(const Session& session, std::chrono::year_month_day day);
};

} // namespace ewidor
