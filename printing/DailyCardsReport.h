#pragma once
// "RaportKartDziennych": one employee's daily cards of a period, as the period window copied
// them into its print table: a row per card (the main card of a day, then its supplementary
// cards) with the day, the hour classes and the lines booked to cost centres, orders and
// departments; the period's totals at the end.
#include "CardView.h"
#include "PeriodCards.h"
#include "ReportStart.h"

#include <vector>

namespace ewidor {

class DailyCardsReport {
public:
    static constexpr const char* kName = "RaportKartDziennych";
    static constexpr int kHelp = 420;

    // `cards` as PeriodCards::CardsOf lists them (by day, the main card first).
    static Report Build(const Session& session, const CardPrintChoice& choice,
                        const std::vector<xb::Record>& cards, const LineNames& names,
                        const xb::Date& today);
};

} // namespace ewidor
