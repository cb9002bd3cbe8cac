/*
 * Builds the printouts of the overtime register and of the amounts window. Neither function reads
 * data itself: each copies the window's report parameters into a Report and adds the introductory
 * lines and fixed columns. It then adds one row per entry of the window's Rows() and a bold
 * "RAZEM" row with the column sums. The report closes with the "Sporządził(a):" line taken from
 * the KtoSporzadzil parameter.
 */
#include "OvertimeReports.h"

#include "ReportStart.h"

namespace ewidor {
namespace {

// Copies every pair into params, so a key repeated later in the list replaces the earlier value,
// since map assignment overwrites.
Report withParameters(const char* name, int help,
                      const std::vector<std::pair<std::string, std::string>>& params,
                      const xb::Date& today) {
    Report report;
    report.name = name;
    report.helpTopic = help;
    for (const auto& [key, value] : params)
        report.params[key] = value;
    // Every page prints this line at its top right.
    report.dateLine = "Dnia " + TitleDay(today);
    return report;
}

// Negative balances (time taken in advance) keep their sign.
std::string signedHours(int minutes) {
    return HoursText(minutes);
}

} // namespace

Report OvertimeReports::Overtime(const OvertimeRegister& rules, const xb::Date& today) {
    Report report = withParameters(kOvertime, 404, rules.ReportParameters(), today);
    // Only the non-empty ones among the three period parameters become intro lines, in this order;
    // a missing key reads as an empty string through param() and is skipped.
    for (const char* line : {"OkresNadP", "OkresWybran", "TylkoDoWybrania"})
        if (!report.param(line).empty()) report.introLines.push_back(report.param(line));
    report.columns = {
        {"Pracownik", 4, Align::Left},          {"Nr ewid.", 1.2, Align::Right},
        {"Nadprac.\ndnia", 1.4, Align::Center}, {"Godz.\nnadprac.", 1.2, Align::Right},
        {"Do\nwybrania", 1.2, Align::Right},    {"Wybrano\ndnia", 1.4, Align::Center},
        {"Wybrano", 1.2, Align::Right}};
    // The totals add the raw values of the rows and are formatted once, so the RAZEM row is not
    // built from the already formatted texts.
    int overtime = 0, balance = 0, taken = 0;
    for (const OvertimeRow& r : rules.Rows()) {
        // Seven cells in the order of the seven columns; false means not bold and {} means no red
        // cells.
        report.rows.push_back(
            {{r.name, std::to_string(r.nrEw), DateText(r.overtimeDay), signedHours(r.overtime),
              signedHours(r.balance), DateText(r.takenDay), signedHours(r.taken)},
             false,
             {}});
        overtime += r.overtime;
        balance += r.balance;
        taken += r.taken;
    }
    // A bold last row is counted by ReportPainter::Tail together with the closing line, so
    // pagination keeps both with at least one row of the table.
    report.rows.push_back(
        {{"RAZEM", "", "", signedHours(overtime), signedHours(balance), "", signedHours(taken)},
         true,
         {}});
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

Report OvertimeReports::Amounts(const ewidor::Amounts& rules, const xb::Date& today) {
    Report report = withParameters(kAmounts, 485, rules.ReportParameters(), today);
    // Any value other than "Otwarty", a missing parameter included, prints "Miesiąc zamknięty".
    report.introLines = {report.param("JakiMiesiac") == "Otwarty" ? "Miesiąc otwarty"
                                                                  : "Miesiąc zamknięty"};
    report.columns = {{"Pracownik", 4, Align::Left},    {"Nr ewid.", 1.2, Align::Right},
                      {"Dnia", 1.4, Align::Center},     {"Kwota", 1.4, Align::Right},
                      {"Pole", 1, Align::Center},       {"St. kosztów", 1.2, Align::Center},
                      {"Zlecenie", 1.2, Align::Center}, {"Oddział", 1, Align::Center}};
    double total = 0;
    for (const AmountRow& r : rules.Rows()) {
        report.rows.push_back({{r.name, std::to_string(r.nrEw), DateText(r.day),
                                AmountText(r.kwota), r.pole, r.costCentre, r.order, r.department},
                               false,
                               {}});
        total += r.kwota;
    }
    // Eight cells, one per column, with blanks where a sum means nothing.
    report.rows.push_back({{"RAZEM", "", "", AmountText(total), "", "", "", ""}, true, {}});
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace ewidor
