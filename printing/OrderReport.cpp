/*
 * Builds the list of orders of the selected year from KATZLEC.DBF, through the query TDane holds,
 * with the group number as its parameter. Each row tells whether the order is central or the
 * group's own and shows the two flags for the start and end of the year. Those flags' headings
 * depend on the April-end setting. When there are no rows, the user gets a message and no report
 * is returned.
 */
#include "OrderReport.h"

#include "Paths.h"
#include "TDane.h"
#include "sql/Query.h"

#include <cmath>

namespace ewidor {
namespace {

std::string flag(const xb::Value& v) {
    // Any value that is not a bool, a null for instance, prints as false.
    return FlagText(std::holds_alternative<bool>(v) && std::get<bool>(v));
}

} // namespace

std::optional<Report> OrderReport::Build(const Session& session, const TDane& data,
                                         Prompter& prompter, const xb::Date& today) {
    Report report = StartReport(
        session, kName, kHelp,
        session.GroupName + " - spis zleceń na rok " + std::to_string(session.SelectedYear), today);
    report.params["CzyKwiecienKoncem"] = FlagText(session.settings.KwiecienKoncemRoku);
    const std::string firstPart =
        session.settings.KwiecienKoncemRoku ? "Styczeń -\nkwiecień" : "Początek\nroku";
    const std::string secondPart =
        session.settings.KwiecienKoncemRoku ? "Maj -\ngrudzień" : "Koniec\nroku";
    report.columns = {{"Lp.", 0.6, Align::Right},         {"Nr zlecenia", 1.2, Align::Center},
                      {"Nazwa zlecenia", 6, Align::Left}, {"Zlecenie", 1.2, Align::Center},
                      {firstPart, 1, Align::Center},      {secondPart, 1, Align::Center}};
    if (existsNoCase(session.YearDir, "KATZLEC.DBF")) {
        xb::Query query(session.YearDir, data.QDrukZlec.sql());
        query.setParam("JedNr", static_cast<double>(session.GroupNumber));
        query.open();
        int lp = 0;
        for (bool more = query.first(); more; more = query.next()) {
            // JEDNOSTKA 999 marks a central order; any other number counts as the group's own.
            const bool central = std::lround(query.number("JEDNOSTKA")) == 999;
            report.rows.push_back({{std::to_string(++lp), query.text("NR_ZLEC"),
                                    query.text("NAZWA_ZL"), central ? "centralne" : "własne",
                                    flag(query.value("POCZ_ROKU")), flag(query.value("KONC_ROKU"))},
                                   false,
                                   {}});
        }
    }
    // Both a missing KATZLEC.DBF and a query without rows end here.
    if (report.rows.empty()) {
        prompter.ShowMessage("Uwaga !",
                             "Brak zleceń na rok " + std::to_string(session.SelectedYear) +
                                 " !\nProszę wykonać \"Wczytanie zbiorów z centrali\" !");
        return std::nullopt;
    }
    // The row count is the number of orders, since no total row is added.
    report.introLines = {"Ilość zleceń : " + std::to_string(report.rows.size())};
    return report;
}

} // namespace ewidor
