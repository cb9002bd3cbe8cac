/*
 * Loads one month's schedule package for the session's group, then builds a grid Report from it.
 * Load must succeed before Build is called, since Build only lays out the rows it is given. Each
 * row is one employee in the Polish order of names. Each day has one column with the day's kind,
 * shift mark and hours. The last column holds the total of the employed days, and the legend
 * follows as the closing lines.
 */
#include "ScheduleReport.h"

#include "PackageNumber.h"
#include "PolishCollation.h"

#include <chrono>

namespace ewidor {
namespace {

// The mark beside the day kind: night and second shifts, as the legend explains them.
const char* shiftMark(char shift) {
    switch (shift) {
    case '3':
        return "*";
    case '2':
        return "'";
    default:
        return "";
    }
}

std::string dayCell(const HarmonDay& day) {
    // For a kind that DayKind::NotEmployed accepts, the cell holds only the kind letter, with no
    // shift mark and no hours.
    if (DayKind::NotEmployed(day.kind)) return std::string(1, day.kind);
    // The kind and mark go on the first line and the hours on the second: kind 'R', shift '3', 480
    // minutes give "R*\n8:00". With 0 minutes the second line is blank.
    return std::string(1, day.kind) + shiftMark(day.shift) + "\n" + HoursText(day.minutes);
}

const char* weekdayAbbreviation(int year, int month, int day) {
    static const char* const names[] = {"nd", "pn", "wt", "śr", "cz", "pt", "so"};
    const std::chrono::weekday w{std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
        std::chrono::day{static_cast<unsigned>(day)}}}};
    // c_encoding numbers Sunday 0 through Saturday 6, which is why the table starts with "nd".
    return names[w.c_encoding()];
}

} // namespace

int ScheduleReport::DaysInMonth(int year, int month) {
    using namespace std::chrono;
    // year_month_day_last yields the month's last day, which is its day count; February 2024 gives
    // 29 and February 2025 gives 28.
    return static_cast<int>(static_cast<unsigned>(year_month_day_last{
        std::chrono::year{year}, month_day_last{std::chrono::month{static_cast<unsigned>(
                                     month)}}}.day()));
}

std::optional<std::vector<HarmonRow>> ScheduleReport::Load(const Session& session,
                                                           Prompter& prompter) {
    const auto path = HarmonTable::PathIn(session.YearDir);
    // With no path, the year has no schedule table at all. This case is told apart from an empty
    // month below.
    if (!path) {
        prompter.ShowMessage("Uwaga !", "W roku " + std::to_string(session.SelectedYear) +
                                            " nie zapisano żadnego harmonogramu !");
        return std::nullopt;
    }
    HarmonTable table(*path);
    std::vector<HarmonRow> rows =
        table.Package(PackageNumber::Encode(session.GroupNumber, session.SelectedMonth));
    if (rows.empty()) {
        prompter.ShowMessage(session.GroupName,
                             "Na " + session.MonthLabel + " r. nie zapisano harmonogramów !");
        return std::nullopt;
    }
    return rows;
}

Report ScheduleReport::Build(const Session& session, std::vector<HarmonRow> rows,
                             const xb::Date& today) {
    Report report = StartReport(session, kName, kHelp,
                                "Harmonogram pracy pracowników na " + session.MonthLabel, today);
    report.fontFamily = "Arial";
    report.titleFontFamily = "Times New Roman";
    report.fontPoints = 7;
    // Replaces the date line StartReport set, adding leading spaces.
    report.dateLine = "              Dnia " + TitleDay(today);
    report.introLines = {session.GroupName};
    const int days = DaysInMonth(session.SelectedYear, session.SelectedMonth);
    // The widths are relative: name 5, each day 1, total 1.6. For a 31-day month the grid holds 33
    // columns.
    report.columns = {{"Nazwisko i imię\nNr ewid.", 5, Align::Left}};
    for (int d = 1; d <= days; ++d)
        report.columns.push_back(
            {std::to_string(d) + "\n" +
                 weekdayAbbreviation(session.SelectedYear, session.SelectedMonth, d),
             1, Align::Center});
    report.columns.push_back({"Razem", 1.6, Align::Right});
    // The rows were taken by value, so sorting reorders this copy only.
    SortPolish(rows, [](const HarmonRow& r) { return r.name; });
    for (const HarmonRow& r : rows) {
        ReportRow row;
        row.cells.push_back(r.name + "\n" + std::to_string(r.nrEw));
        int total = 0;
        for (int d = 1; d <= days; ++d) {
            row.cells.push_back(dayCell(r.day(d)));
            // Only days that DayKind::Employed accepts count toward the total. Minutes on other
            // days appear in their cells but not in "Razem".
            if (DayKind::Employed(r.day(d).kind)) total += r.day(d).minutes;
        }
        // The leading newline puts the total on the second line, level with the hours in the day
        // cells.
        row.cells.push_back("\n" + HoursText(total));
        report.rows.push_back(std::move(row));
    }
    report.closingLines = {"Objaśnienia:",
                           "        R - dzień roboczy",
                           "        W - dzień wolny",
                           "        S - dzień świąteczny",
                           "        R*  - nocna zmiana",
                           "        R'  - druga zmiana",
                           "        r, w, s - pracownik niezatrudniony"};
    return report;
}

} // namespace ewidor
