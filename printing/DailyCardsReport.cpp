/*
 * Builds one employee's daily-card printout. Each card becomes a row: the day with its weekday
 * name, the card kind, the hour-class cells from the card's sums, and one booking line per view
 * line with positive minutes. The sums and booked minutes accumulate into a total row, which also
 * counts distinct days.
 */
#include "DailyCardsReport.h"

#include "ClassColumns.h"
#include "DiagramReport.h"
#include "MonthReview.h"
#include "PackageCards.h"

#include <set>

namespace ewidor {
namespace {

std::string cardKind(const xb::Record& card) {
    const int ktora = static_cast<int>(card.number("KTORA"));
    // KTORA 0 is the main card; e.g. 2 prints as "uzup. 2".
    return ktora == 0 ? "podst." : "uzup. " + std::to_string(ktora);
}

std::chrono::year_month_day ymd(const xb::Date& d) {
    // Converts to a chrono date because DayOff takes one.
    return std::chrono::year{d.year} / static_cast<unsigned>(d.month) /
           static_cast<unsigned>(d.day);
}

} // namespace

Report DailyCardsReport::Build(const Session& session, const CardPrintChoice& choice,
                               const std::vector<xb::Record>& cards, const LineNames& names,
                               const xb::Date& today) {
    Report report = StartReport(session, kName, kHelp, choice.TytulRaportu, today);
    report.params.erase(kNazwaJednostki); // the title names the employee instead
    const bool emergency = session.params.TrybNadgodzinAwaryjnych != 0;
    report.params["CzyZeridi"] = FlagText(emergency);
    report.introLines = {session.GroupName + "   nr ewid. " + std::to_string(choice.nrEw)};
    report.columns = {{"Dnia", 1.6, Align::Left}, {"Karta", 0.9, Align::Center}};
    ClassColumns::AddHeadings(report, emergency);
    report.columns.push_back({"St. kosztów  zlecenie  oddział\ngodziny", 3, Align::Left});

    MonthSums total;
    int booked = 0;
    // A set, so a day with a main card and two supplementary cards counts once in the total.
    std::set<xb::Date> days;
    for (const xb::Record& card : cards) {
        const xb::Date day = card.date("Z_DNIA");
        ReportRow row;
        row.cells = {DateText(day) + "\n" + MonthReview::WeekdayName(day), cardKind(card)};
        // Only the first cell, the day, is marked red.
        if (DiagramReport::DayOff(session, ymd(day))) row.redCells.insert(0);
        const MonthSums sums = PackageCards::ToDailyCard(card).sums;
        ClassColumns::AddCells(row, sums, emergency);
        std::string bookings;
        for (const ViewLine& l : CardView::Lines(card, names)) {
            // Lines with zero or negative minutes are left out of both the cell and the booked
            // total.
            if (l.minutes <= 0) continue;
            bookings +=
                (bookings.empty() ? "" : "\n") +
                ClassColumns::Booking(l.centre, l.orderNumber, l.department, HoursText(l.minutes));
            booked += l.minutes;
        }
        row.cells.push_back(std::move(bookings));
        report.rows.push_back(std::move(row));
        total.add(sums);
        days.insert(day);
    }
    // The empty second cell keeps the total aligned under the card-kind column.
    ReportRow sum{{"RAZEM\ndni: " + std::to_string(days.size()), ""}, true, {}};
    ClassColumns::AddCells(sum, total, emergency);
    // The bookings column of the total shows only the booked minutes added over all cards.
    sum.cells.push_back("razem  " + HoursText(booked));
    report.rows.push_back(std::move(sum));
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace ewidor
