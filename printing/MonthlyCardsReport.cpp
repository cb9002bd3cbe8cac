/*
 * Builds the monthly cards summary. byEmployee merges the records sharing an employee number into
 * one entry, kept in order of first appearance. Each entry adds up its records' sums and collects
 * the slots holding minutes or an amount. Build turns each entry into a row of class cells and
 * booking lines, then adds a total row counting employees.
 */
#include "MonthlyCardsReport.h"

#include "ClassColumns.h"
#include "PolishLocale.h"

#include <map>

namespace ewidor {
namespace {

std::string slotLine(const CardSlot& s) {
    const std::string value = s.amountField.empty()
                                  ? HoursText(s.minutes)
                                  : tv::PolishNumber(s.amount, 2).toStdString() + " zł";
    return ClassColumns::Booking(s.costCentre, s.orderNumber, s.department, value);
}

// One employee's records gathered: the sums of the first, the slots of all.
struct EmployeeCard {
    int nrEw = 0;
    std::string name;
    // The sums of every record of the employee are added here, not only the first record's.
    MonthSums sums;
    // Pointers into the cards' slot lists; they stay valid only while `cards` lives, which holds
    // within Build.
    std::vector<const CardSlot*> booked;
};

std::vector<EmployeeCard> byEmployee(const std::vector<MonthlyCardView>& cards) {
    std::vector<EmployeeCard> employees;
    std::map<int, size_t> index;
    for (const MonthlyCardView& v : cards) {
        // For a repeated employee number emplace returns the existing index, so the name kept is
        // the one from the first record.
        auto [it, added] = index.emplace(v.card.nrEw, employees.size());
        if (added) employees.push_back({v.card.nrEw, v.card.name, {}, {}});
        EmployeeCard& e = employees[it->second];
        e.sums.add(v.card.sums);
        for (const CardSlot& s : v.card.slotList)
            if (s.minutes != 0 || !s.amountField.empty()) e.booked.push_back(&s);
    }
    return employees;
}

} // namespace

Report MonthlyCardsReport::Build(const Session& session, const std::vector<MonthlyCardView>& cards,
                                 const xb::Date& today) {
    Report report = StartReport(session, kName, kHelp,
                                session.GroupName + " - zestawienie miesięcznych kart pracy za " +
                                    session.MonthLabel + " r.",
                                today);
    const bool emergency = session.params.TrybNadgodzinAwaryjnych != 0;
    report.params["CzyZeridi"] = FlagText(emergency);
    report.params["JakaPremia"] = session.params.PremieProcentowo ? "%" : "zł";
    report.columns = {{"Lp.", 0.5, Align::Right}, {"Pracownik\nNr ewid.", 2.4, Align::Left}};
    ClassColumns::AddHeadings(report, emergency);
    report.columns.push_back({ClassColumns::kBookingsHeading, 3, Align::Left});

    MonthSums total;
    int lp = 0;
    for (const EmployeeCard& e : byEmployee(cards)) {
        ReportRow row;
        row.cells = {std::to_string(++lp), e.name + "\n" + std::to_string(e.nrEw)};
        ClassColumns::AddCells(row, e.sums, emergency);
        std::string bookings;
        for (const CardSlot* s : e.booked)
            bookings += (bookings.empty() ? "" : "\n") + slotLine(*s);
        row.cells.push_back(bookings);
        report.rows.push_back(std::move(row));
        total.add(e.sums);
    }
    // lp has reached the number of merged employees, which the total row reports.
    ReportRow sum{{"", "RAZEM\npracowników: " + std::to_string(lp)}, true, {}};
    ClassColumns::AddCells(sum, total, emergency);
    // The total row leaves the bookings column empty.
    sum.cells.push_back("");
    report.rows.push_back(std::move(sum));
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace ewidor
