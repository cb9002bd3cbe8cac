/*
 * Builds the bonus summary of the selected month's package. The package number encoded from group
 * and month selects the rows of Premie.dbf. Sql groups them per employee number and name and
 * orders them by name. Build turns each group into a row, stops with a message when nothing is
 * found, and reads the package state from Nag_prem.dbf.
 */
#include "BonusReport.h"

#include "PackageNumber.h"
#include "Paths.h"
#include "sql/Query.h"

#include <cmath>

namespace ewidor {
namespace {

// "Otwarty" or "Zamkniety": the bonus package's header, open when there is none.
std::string packageState(const std::string& yearDir, int numer) {
    // Without a header file the package counts as open.
    if (!existsNoCase(yearDir, "Nag_prem.dbf")) return "Otwarty";
    xb::Query header(yearDir, "SELECT * FROM \"NAG_PREM.DBF\" WHERE NUMER =:NrPac");
    header.setParam("NrPac", static_cast<double>(numer));
    header.open();
    // Closed only when a matching header row exists and its STAN is not "O"; no matching row gives
    // "Otwarty".
    return header.first() && header.text("STAN") != "O" ? "Zamkniety" : "Otwarty";
}

} // namespace

std::string BonusReport::Sql(int numer) {
    // Grouping by both NR_EW and OPIS_OBIEK means one employee number under two spellings of the
    // name gives two rows.
    return "select NR_EW, OPIS_OBIEK as Pracownik,SUM(Premia) AS SumPrem from \"Premie.dbf\" where "
           "Numer=" +
           std::to_string(numer) + " group by NR_EW, OPIS_OBIEK order by OPIS_OBIEK";
}

std::optional<Report> BonusReport::Build(const Session& session, Prompter& prompter,
                                         const xb::Date& today) {
    const int numer = PackageNumber::Encode(session.GroupNumber, session.SelectedMonth);
    std::vector<std::pair<std::string, std::pair<int, double>>> sums;
    // A missing Premie.dbf leaves sums empty, which leads to the message below.
    if (existsNoCase(session.YearDir, "Premie.dbf")) {
        xb::Query query(session.YearDir, Sql(numer));
        query.open();
        for (bool more = query.first(); more; more = query.next())
            sums.push_back(
                {query.text("Pracownik"),
                 {static_cast<int>(std::lround(query.number("NR_EW"))), query.number("SumPrem")}});
    }
    if (sums.empty()) {
        prompter.ShowMessage("Uwaga !", "   W m-cu: " + session.MonthLabel +
                                            " r. nie zapisano żadnej premii !");
        return std::nullopt;
    }
    Report report = StartReport(
        session, kName, kHelp,
        session.GroupName + " - zestawienie premii za " + session.MonthLabel + " r.", today);
    // The percentage flag decides the unit parameter, the last column's heading and whether a
    // total row is added.
    const bool percent = session.params.PremieProcentowo;
    report.params["JakaPremia"] = percent ? "%" : "zł";
    report.params["JakiMiesiac"] = packageState(session.YearDir, numer);
    report.landscape = false;
    // The intro line follows the state just stored under JakiMiesiac.
    report.introLines = {report.params["JakiMiesiac"] == "Otwarty" ? "Paczka premii otwarta"
                                                                   : "Paczka premii zamknięta"};
    report.columns = {{"Lp.", 0.6, Align::Right},
                      {"Pracownik", 5, Align::Left},
                      {"Nr ewid.", 1.2, Align::Right},
                      {percent ? "Premia %" : "Premia zł", 1.6, Align::Right}};
    int lp = 0;
    double total = 0;
    for (const auto& [name, value] : sums) {
        report.rows.push_back(
            {{std::to_string(++lp), name, std::to_string(value.first), AmountText(value.second)},
             false,
             {}});
        total += value.second;
    }
    // Percentages of different pays do not add up; amounts do.
    if (!percent) report.rows.push_back({{"", "RAZEM", "", AmountText(total)}, true, {}});
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace ewidor
