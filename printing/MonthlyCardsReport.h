#pragma once
// "RaportKartMiesiecznych": the monthly cards of the selected month's package, one block per
// employee with the month's hour classes and the hours (or amounts) booked to each cost
// centre, order and department, and the group's totals at the end.
#include "MonthlyCards.h"
#include "ReportStart.h"

namespace ewidor {

class MonthlyCardsReport {
public:
    static constexpr const char* kName = "RaportKartMiesiecznych";
    static constexpr int kHelp = 410;

    // `cards` as MonthlyCards::Load() read them (in the order of names; continuation and
    // amount records follow their employee's first record or stand alone).
    static Report Build(const Session& session, const std::vector<MonthlyCardView>& cards,
                        const xb::Date& today);
};

} // namespace ewidor
