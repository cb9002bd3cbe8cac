#pragma once
// The hour classes as the card printouts show them: three classes to a column, a column of
// emergency overtime only in the emergency-overtime mode, and the bookings of a card or a
// month as lines of cost centre, order, department and hours. Shared by the monthly cards,
// the daily cards and the period sums, so that a class sits in the same place on each.
#include "MonthSums.h"
#include "Report.h"

#include <string>

namespace ewidor {

class ClassColumns {
public:
    // Appends the class columns' headings.
    static void AddHeadings(Report& report, bool emergency);
    // Appends one cell per class column: the classes' hours, a line each.
    static void AddCells(ReportRow& row, const MonthSums& sums, bool emergency);
    // "ST001  130101  O01  1:30" (an amount booking ends in " zł" instead of hours).
    static std::string Booking(const std::string& costCentre, const std::string& orderNumber,
                               const std::string& department, const std::string& hours);
    // The heading of the bookings' column.
    static constexpr const char* kBookingsHeading =
        "St. kosztów  zlecenie  oddział\ngodziny lub kwota";
};

} // namespace ewidor
