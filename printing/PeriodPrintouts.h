#pragma once
// The printouts of a period: "wy&Druki" > "&Dziennych kart pracy" through the period window,
// "&Obciążeń zleceń i stan. kosztów" > "Ogólny" / "Szczegółowy" through the sums window in
// print mode. Each first checks that no renovation or headquarters load is running; the
// working tables the windows made are deleted once the report is built, on every way out,
// since the report holds its rows and nothing else reads them.
#include "Report.h"

#include <optional>

namespace ewidor {

class TGlowny;

std::optional<Report> DailyCardsPrintout(TGlowny& main);
std::optional<Report> PeriodSumsPrintout(TGlowny& main, bool detailed);

} // namespace ewidor
