/*
 * Runs the data module's QPracJed query for the session's group and turns each record into a
 * StaffRow. The rows are sorted by name in Polish order. Both reports are built from that one
 * list: the employee list and the vacation balances. An empty result shows a message, and then
 * both reports return none without building anything.
 */
#include "StaffReports.h"

#include "PolishCollation.h"
#include "TDane.h"
#include "sql/Query.h"

#include <cmath>

namespace ewidor {
namespace {

// One employee as the query gives it. The vacation hours and minutes are already folded into
// vacationMinutes.
struct StaffRow {
    int nrEw = 0;
    std::string name, costCentre, department, order;
    int category = 0;
    double etat = 0;
    int vacationMinutes = 0;
};

std::string trimmed(std::string s) {
    // Only trailing spaces go. An all-space or empty string makes find_last_not_of return npos,
    // and npos + 1 wraps to 0, so the result is empty.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

int whole(double v) {
    // The query returns numbers as doubles. lround rounds to the nearest whole, halves away from
    // zero, so 2.5 gives 3.
    return static_cast<int>(std::lround(v));
}

// The group's employees; none (told) when there is none.
std::optional<std::vector<StaffRow>> staff(const Session& session, const TDane& data,
                                           Prompter& prompter) {
    xb::Query query(session.dirs.DataRoot, data.QPracJed.sql());
    query.setParam("JedNr", static_cast<double>(session.GroupNumber));
    query.open();
    std::vector<StaffRow> rows;
    // first() returns false on an empty result, so the loop adds nothing and the empty case below
    // is reached.
    for (bool more = query.first(); more; more = query.next())
        rows.push_back({whole(query.number("NR_EW")),
                        trimmed(query.text("NAZWISKO")) + " " + trimmed(query.text("IMIE")),
                        query.text("ST_KOSZ"), query.text("ODDZIAL"), query.text("ZLECENIE"),
                        whole(query.number("STATUS")), query.number("ETAT"),
                        whole(query.number("G_URLOP")) * 60 + whole(query.number("M_URLOP"))});
    if (rows.empty()) {
        prompter.ShowMessage("Uwaga !",
                             session.GroupName + " nie ma zapisanego żadnego pracownika !");
        return std::nullopt;
    }
    // Sorting happens only after the empty check, and before either report numbers its rows.
    SortPolish(rows, [](const StaffRow& r) { return r.name; });
    return rows;
}

} // namespace

std::optional<Report> StaffReports::Employees(const Session& session, const TDane& data,
                                              Prompter& prompter, const xb::Date& today) {
    auto rows = staff(session, data, prompter);
    if (!rows) return std::nullopt;
    Report report =
        StartReport(session, kEmployees, kHelp, session.GroupName + " - spis pracowników", today);
    // The count text is stored as a parameter and also read back into the intro line below.
    // Likewise the order heading is stored and reused as the last column's heading.
    report.params["IluPracownikow"] = " - ilość pracowników : " + std::to_string(rows->size());
    report.params["TekstEtZlec"] = "Zlecenie";
    report.introLines = {"Grupa: " + session.GroupName + report.params["IluPracownikow"]};
    report.columns = {
        {"Lp.", 0.6, Align::Right},      {"Nazwisko i imię", 5, Align::Left},
        {"Nr ewid.", 1.2, Align::Right}, {"Kategoria", 1, Align::Right},
        {"Etat %", 1, Align::Right},     {"St. kosztów", 1.2, Align::Center},
        {"Oddział", 1, Align::Center},   {report.params["TekstEtZlec"], 1.2, Align::Center}};
    int lp = 0;
    // lp counts from 1 in the sorted order, so numbers follow the Polish order of names.
    for (const StaffRow& r : *rows)
        report.rows.push_back(
            {{std::to_string(++lp), r.name, std::to_string(r.nrEw), std::to_string(r.category),
              AmountText(r.etat), r.costCentre, r.department, r.order},
             false,
             {}});
    return report;
}

std::optional<Report> StaffReports::VacationBalances(const Session& session, const TDane& data,
                                                     Prompter& prompter, const xb::Date& today) {
    auto rows = staff(session, data, prompter);
    if (!rows) return std::nullopt;
    Report report = StartReport(session, kVacationBalances, kHelp,
                                "Stan urlopów wypoczynkowych na dzień " + TitleDay(today), today);
    // Only this report switches to portrait. The employee list keeps whatever orientation
    // StartReport's Report gives.
    report.landscape = false;
    report.introLines = {"Grupa: " + session.GroupName};
    report.columns = {{"Lp.", 0.6, Align::Right},
                      {"Nazwisko i imię", 5, Align::Left},
                      {"Nr ewid.", 1.2, Align::Right},
                      {"Pozostało godzin", 1.6, Align::Right},
                      {"Pozostało dni", 1.4, Align::Right}};
    int lp = 0;
    for (const StaffRow& r : *rows)
        report.rows.push_back(
            {{std::to_string(++lp), r.name, std::to_string(r.nrEw), HoursText(r.vacationMinutes),
              AmountText(r.vacationMinutes / 480.0)},
             false,
             {}});
    return report;
}

} // namespace ewidor
