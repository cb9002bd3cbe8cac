/*
 * Turns the loads computed by PeriodLoads into Report objects. fill copies a review table into
 * report columns and rows. Charts renders three charts to PNG bytes, which become the pictures of
 * the loads report. Balance builds its title from the period's dates. Each report starts from
 * StartReport with the session, the report name, the help number, a title and today's date; the
 * builders then add intro lines, params, rows and pictures.
 */
#include "LoadsPrintout.h"

#include "LoadCharts.h"
#include "ReportStart.h"

#include <cstdio>

namespace ewidor {
namespace {

// A number cell becomes plain decimal digits with no grouping; any other cell is taken as its
// text.
std::string text(const ReviewCell& cell) {
    if (const auto* n = std::get_if<long long>(&cell)) return std::to_string(*n);
    return std::get<std::string>(cell);
}

// "Nadl. awaryjne godz." as three lines, "Odb. 1 za 1 min." too: what is counted, of which
// kind, in which unit, as the window's headings stack them.
std::string stacked(const std::string& heading) {
    // Splits only at the first and last space: "Nadl. awaryjne godz." becomes
    // "Nadl.\nawaryjne\ngodz.", and "Odb. 1 za 1 min." becomes "Odb.\n1 za 1\nmin.". A heading
    // with fewer than two spaces stays whole.
    const size_t first = heading.find(' '), last = heading.rfind(' ');
    if (first == std::string::npos || first == last) return heading;
    return heading.substr(0, first) + "\n" + heading.substr(first + 1, last - first - 1) + "\n" +
           heading.substr(last + 1);
}

// The review table as the report's columns and rows, numbers right-aligned, totals bold.
void fill(Report& report, const ReviewTable& table, bool stack = false) {
    for (size_t c = 0; c < table.columns.size(); ++c) {
        // A column's kind is judged from the first row alone. Numeric columns are narrow (0.6) and
        // right-aligned; text columns are wide (2.0) and left-aligned. With no rows, every column
        // counts as text.
        bool numeric = !table.rows.empty() && std::holds_alternative<long long>(table.rows[0][c]);
        report.columns.push_back({stack ? stacked(table.columns[c]) : table.columns[c],
                                  numeric ? 0.6 : 2.0, numeric ? Align::Right : Align::Left});
    }
    auto add = [&](const std::vector<ReviewCell>& cells, bool bold) {
        ReportRow row;
        for (const ReviewCell& cell : cells)
            row.cells.push_back(text(cell));
        row.bold = bold;
        report.rows.push_back(std::move(row));
    };
    for (const auto& r : table.rows)
        add(r, false);
    // The totals row, when the table has one, comes after all the rows and is bold.
    if (table.totals) add(*table.totals, true);
}

std::string dayMonth(const xb::Date& d) {
    char s[16];
    // Day comes before month, both padded: the 5th of March gives "05.03". Balance appends the
    // year once, taken from PeriodTo.
    std::snprintf(s, sizeof s, "%02d.%02d", d.day, d.month);
    return s;
}

} // namespace

std::vector<std::string> LoadsPrintout::Charts(const PeriodLoads& loads, const LoadFilter& filter) {
    // The three charts are rendered at 1600×900 pixels, in the order cost centres, orders, months.
    // Each is built, rendered (Render deletes it) and encoded to PNG in turn.
    const QSize size(1600, 900);
    const QString period = QString::fromStdString(loads.Period().PeriodTitle);
    return {
        loadcharts::PngBytes(loadcharts::Render(
            loadcharts::Bars(loads.ByCostCentre(filter),
                             QStringLiteral("Godziny na stanowiskach kosztów ") + period),
            size)),
        loadcharts::PngBytes(loadcharts::Render(
            loadcharts::Bars(loads.ByOrder(filter), QStringLiteral("Godziny zleceń ") + period),
            size)),
        loadcharts::PngBytes(loadcharts::Render(
            loadcharts::Line(loads.ByMonth(filter),
                             QStringLiteral("Godziny w kolejnych miesiącach ") + period),
            size)),
    };
}

Report LoadsPrintout::Loads(const Session& session, const PeriodLoads& loads,
                            const LoadFilter& filter, const xb::Date& today) {
    Report report = StartReport(session, kLoads, kLoadsHelp,
                                session.GroupName + " - obciążenie stanowisk kosztów i zleceń " +
                                    loads.Period().PeriodTitle,
                                today);
    // The filter line is added only when the filter has some text.
    if (!filter.Text().empty()) report.introLines.push_back("Filtr: " + filter.Text());
    fill(report, loads.LoadsTable(filter));
    report.pictures = Charts(loads, filter);
    return report;
}

Report LoadsPrintout::Chart(const Session& session, const std::string& title,
                            const std::string& png, const xb::Date& today) {
    Report report = StartReport(session, kLoads, kLoadsHelp, title, today);
    report.pictures = {png};
    return report;
}

// All, and any value not listed, give "Wszyscy pracownicy".
std::string LoadsPrintout::Whom(BalanceFilter filter) {
    switch (filter) {
    case BalanceFilter::MoreOvertime:
        return "Pracownicy z nadwyżką godzin nadliczbowych";
    case BalanceFilter::MoreTimeOff:
        return "Pracownicy z nadwyżką godzin odbieranych";
    case BalanceFilter::All:
        break;
    }
    return "Wszyscy pracownicy";
}

Report LoadsPrintout::Balance(const Session& session, const PeriodLoads& loads,
                              BalanceFilter filter, const xb::Date& today) {
    const PeriodResult& p = loads.Period();
    // The title reads "suma godzin w okresie", then both dates as "dd.mm", joined by " - ", then
    // ".", PeriodTo's year and " r.".
    Report report = StartReport(session, kBalance, kBalanceHelp,
                                session.GroupName + " - suma godzin w okresie " +
                                    dayMonth(p.PeriodFrom) + " - " + dayMonth(p.PeriodTo) + "." +
                                    std::to_string(p.PeriodTo.year) + " r.",
                                today);
    // Whom's text goes both into the report's params and into the first intro line.
    report.params["KtorzyPracownicy"] = Whom(filter);
    report.introLines.push_back(Whom(filter));
    // The balance table's headings are stacked onto three lines each.
    fill(report, loads.BalanceTable(filter), true);
    return report;
}

} // namespace ewidor
