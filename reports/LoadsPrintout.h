#pragma once
// The printouts of the loads window: the loads of the period as filtered, with the charts
// of hours by cost centre, by order and month by month on pages of their own; and
// "RaportRoznic", each employee's overtime against hours taken off.
#include "PeriodLoads.h"
#include "Report.h"
#include "Session.h"

namespace ewidor {

class LoadsPrintout {
public:
    static constexpr const char* kLoads = "RaportObciazen";
    static constexpr const char* kBalance = "RaportRoznic";
    static constexpr int kLoadsHelp = 366;
    static constexpr int kBalanceHelp = 450;

    static Report Loads(const Session& session, const PeriodLoads& loads, const LoadFilter& filter,
                        const xb::Date& today);
    static Report Balance(const Session& session, const PeriodLoads& loads, BalanceFilter filter,
                          const xb::Date& today);
    // One chart on a page of its own (the statistics pages' pies).
    static Report Chart(const Session& session, const std::string& title, const std::string& png,
                        const xb::Date& today);
    // "Wszyscy pracownicy", "Pracownicy z nadwyżką godzin nadliczbowych", ...
    static std::string Whom(BalanceFilter filter);
    // The chart pages of the loads printout, as PNG images.
    static std::vector<std::string> Charts(const PeriodLoads& loads, const LoadFilter& filter);
};

} // namespace ewidor
