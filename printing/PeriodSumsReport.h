#pragma once
// "RaportSum" and "RaportSumKrotki": what the group's daily cards of a period add up to, from
// the two working tables of the sums window. The detailed report gives each employee's hour
// classes and the hours he booked to each cost centre, order and department; the general one
// the hours of each cost centre, department and order, without names.
#include "CardView.h"
#include "PeriodSums.h"
#include "ReportStart.h"

#include <vector>

namespace ewidor {

class PeriodSumsReport {
public:
    static constexpr const char* kDetailed = "RaportSum";
    static constexpr const char* kGeneral = "RaportSumKrotki";
    static constexpr int kHelp = 440;

    // `cards` every card of PeriodSumTable, `loads` every row of PeriodLoadTable.
    static Report Detailed(const Session& session, const PeriodResult& period,
                           const std::vector<xb::Record>& cards, const std::vector<LoadLine>& loads,
                           const LineNames& names, const xb::Date& today);
    static Report General(const Session& session, const PeriodResult& period,
                          const std::vector<LoadLine>& loads, const LineNames& names,
                          const xb::Date& today);
};

} // namespace ewidor
