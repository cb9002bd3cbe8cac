/*
 * Builds the detailed and the general report of a period's sums. Both begin through StartReport,
 * with a heading line that names the group, and both end with a bold RAZEM row and the
 * "Sporządził(a):" line. The detailed report merges the cards and the load lines into one Employee
 * per number, sorted by name in Polish order. Each of its rows carries the hour-class cells from
 * ClassColumns and one line per booking. The general report adds up the load minutes per cost
 * centre, department and order, and the order of the map's keys becomes the order of the rows.
 */
#include "PeriodSumsReport.h"

#include "ClassColumns.h"
#include "PackageCards.h"
#include "PolishCollation.h"

#include <map>
#include <tuple>

namespace ewidor {
namespace {

Report start(const Session& session, const char* name, const PeriodResult& period,
             const std::string& heading, const xb::Date& today) {
    // The report's title is the period's title.
    Report report = StartReport(session, name, PeriodSumsReport::kHelp, period.PeriodTitle, today);
    report.introLines = {session.GroupName + " - " + heading};
    return report;
}

std::string coded(const std::string& code, const std::string& name) {
    // Code alone when no name is known, otherwise two lines: code "A" with name "B" gives "A\nB".
    return name.empty() ? code : code + "\n" + name;
}

// The hours of one employee (or of all) by cost centre, order and department.
using Bookings = std::map<std::tuple<std::string, int, std::string>, long long>;

// One employee's merged data: the hour classes summed over all his cards and his booked minutes
// per cost centre, order and department.
struct Employee {
    int nrEw = 0;
    std::string name;
    MonthSums sums;
    Bookings booked;
};

std::vector<Employee> employees(const std::vector<xb::Record>& cards,
                                const std::vector<LoadLine>& loads) {
    // Keyed by number, so all cards and load lines of one employee meet in one entry.
    std::map<int, Employee> byNumber;
    for (const xb::Record& card : cards) {
        const DailyCard c = PackageCards::ToDailyCard(card);
        Employee& e = byNumber[c.nrEw];
        e.nrEw = c.nrEw;
        // The first non-empty name met is kept; later cards do not change it.
        if (e.name.empty()) e.name = c.name;
        e.sums.add(c.sums);
    }
    for (const LoadLine& l : loads)
        byNumber[l.nrEw].booked[{l.costCentre, l.order, l.department}] += l.minutes;
    std::vector<Employee> out;
    for (auto& [nr, e] : byNumber)
        out.push_back(std::move(e));
    // Rows follow the Polish collation of the names, not the employee numbers.
    SortPolish(out, [](const Employee& e) { return std::string_view(e.name); });
    return out;
}

std::string hours(long long minutes) {
    // HoursText takes an int.
    return HoursText(static_cast<int>(minutes));
}

} // namespace

Report PeriodSumsReport::Detailed(const Session& session, const PeriodResult& period,
                                  const std::vector<xb::Record>& cards,
                                  const std::vector<LoadLine>& loads, const LineNames& names,
                                  const xb::Date& today) {
    Report report = start(session, kDetailed, period,
                          "obciążenia stanowisk kosztów i zleceń, zestawienie szczegółowe", today);
    // The same flag must reach AddHeadings and every AddCells call, or the cells would not line up
    // with the headings.
    const bool emergency = session.params.TrybNadgodzinAwaryjnych != 0;
    // Cells are pushed in column order: Lp., employee, the class columns, then the bookings column
    // last.
    report.columns = {{"Lp.", 0.5, Align::Right}, {"Pracownik\nNr ewid.", 2.4, Align::Left}};
    ClassColumns::AddHeadings(report, emergency);
    report.columns.push_back({"St. kosztów  zlecenie  oddział\ngodziny", 3, Align::Left});
    MonthSums total;
    long long booked = 0;
    int lp = 0;
    for (const Employee& e : employees(cards, loads)) {
        // lp counts the employees printed, and the RAZEM row reuses it as their number.
        ReportRow row{{std::to_string(++lp), e.name + "\n" + std::to_string(e.nrEw)}, false, {}};
        ClassColumns::AddCells(row, e.sums, emergency);
        std::string lines;
        // Bookings come in map order: cost centre, then order number as stored, then department.
        for (const auto& [key, minutes] : e.booked) {
            const auto& [centre, order, department] = key;
            lines +=
                (lines.empty() ? "" : "\n") +
                ClassColumns::Booking(centre, names.OrderNumber(order), department, hours(minutes));
            // Adds up across all employees for the total in the RAZEM row.
            booked += minutes;
        }
        row.cells.push_back(std::move(lines));
        report.rows.push_back(std::move(row));
        total.add(e.sums);
    }
    // Bold, so ReportPainter::Tail keeps it on a page with at least one employee row.
    ReportRow sum{{"", "RAZEM\npracowników: " + std::to_string(lp)}, true, {}};
    ClassColumns::AddCells(sum, total, emergency);
    sum.cells.push_back("razem  " + hours(booked));
    report.rows.push_back(std::move(sum));
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

Report PeriodSumsReport::General(const Session& session, const PeriodResult& period,
                                 const std::vector<LoadLine>& loads, const LineNames& names,
                                 const xb::Date& today) {
    Report report = start(session, kGeneral, period,
                          "obciążenia stanowisk kosztów i zleceń, zestawienie ogólne", today);
    report.columns = {{"Lp.", 0.5, Align::Right},
                      {"Stanowisko kosztów", 3, Align::Left},
                      {"Oddział", 2.5, Align::Left},
                      {"Zlecenie", 3, Align::Left},
                      {"Godzin", 1, Align::Right}};
    // Grouped and ordered by cost centre, department and order, as the loads list them.
    std::map<std::tuple<std::string, std::string, int>, long long> byLoad;
    long long total = 0;
    for (const LoadLine& l : loads) {
        // Here the key puts department before order, unlike Bookings, so rows sort by cost centre,
        // then department, then order.
        byLoad[{l.costCentre, l.department, l.order}] += l.minutes;
        total += l.minutes;
    }
    int lp = 0;
    for (const auto& [key, minutes] : byLoad) {
        const auto& [centre, department, order] = key;
        // The order cell uses its number as the code and its name as the second line.
        report.rows.push_back(
            {{std::to_string(++lp), coded(centre, names.CostCentre(centre)),
              coded(department, names.Department(department)),
              coded(names.OrderNumber(order), names.OrderName(order)), hours(minutes)},
             false,
             {}});
    }
    // The total is summed straight from the load lines and equals the sum of the rows above.
    report.rows.push_back({{"", "RAZEM", "", "", hours(total)}, true, {}});
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace ewidor
