/*
 * Builds the blank monthly diagram: one row per day with the day number and a Polish weekday
 * abbreviation, every other cell empty, and days off marked red. DayOff also serves the daily
 * cards report for its red days.
 */
#include "DiagramReport.h"

#include "ScheduleReport.h"

#include <chrono>
#include <cstdio>

namespace ewidor {
namespace {

using namespace std::chrono;

// Indexed by weekday::c_encoding, where 0 is Sunday and 6 Saturday.
const char* const kWeekdays[] = {"nd", "pn", "wt", "śr", "cz", "pt", "so"};

std::string printDate(const xb::Date& d) {
    char text[16];
    // The modulo keeps each part within its field width so the text fits the buffer; e.g. 2024, 3,
    // 5 gives "2024.03.05".
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", d.year % 10000, d.month % 100, d.day % 100);
    return text;
}

} // namespace

bool DiagramReport::DayOff(const Session& session, year_month_day day) {
    // An extra working day wins over a weekend, a holiday or an extra day off.
    if (session.extraDays.IsExtraWorkDay(day)) return false;
    const unsigned w = weekday{sys_days{day}}.c_encoding();
    return w == 0 || w == 6 || session.holidays.IsHoliday(day) ||
           session.extraDays.IsExtraDayOff(day);
}

Report DiagramReport::Build(const Session& session, const xb::Date& today) {
    Report report = StartReport(session, kName, kHelp,
                                "Diagram pracownika ..................................... na " +
                                    session.MonthLabel + " r.",
                                today);
    report.dateLine = printDate(today);
    report.columns = {{"Dnia", 1.4, Align::Left}};
    for (const char* heading : {"Godz.", "Nadl.\n50 %", "Nadl.\n100%", "Nadl.\nświąt.", "nocn.",
                                "Urlop\nwyp.", "Urlop\nzdro.", "Urlop\nokol.", "Urlop\nbezpł.",
                                "opieki", "NN", "deleg.", "Uspr.\npłatne"})
        report.columns.push_back({heading, 1, Align::Center});
    const int days = ScheduleReport::DaysInMonth(session.SelectedYear, session.SelectedMonth);
    // One row per day, up to the month's length as ScheduleReport computes it.
    for (int d = 1; d <= days; ++d) {
        const year_month_day day{year{session.SelectedYear},
                                 month{static_cast<unsigned>(session.SelectedMonth)},
                                 std::chrono::day{static_cast<unsigned>(d)}};
        ReportRow row;
        row.cells.push_back(std::to_string(d) + "  " +
                            kWeekdays[weekday{sys_days{day}}.c_encoding()]);
        // Pads the row with empty cells up to the column count, fourteen, so the hand-filled
        // columns are blank.
        row.cells.resize(report.columns.size());
        if (DayOff(session, day)) row.redCells.insert(0);
        report.rows.push_back(std::move(row));
    }
    report.closingLines = {
        "Stanowisko kosztów             Nr zlecenia          Ilość godzin             ...."};
    return report;
}

} // namespace ewidor
