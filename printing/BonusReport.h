#pragma once
// "RaportPremii": each employee's bonuses of the selected month's package summed, in the
// order of names, with the state of the bonus package.
#include "Prompter.h"
#include "ReportStart.h"

#include <optional>

namespace ewidor {

class BonusReport {
public:
    static constexpr const char* kName = "RaportPremii";
    static constexpr int kHelp = 430;

    // The sums per employee as the report's query gives them.
    static std::string Sql(int numer);
    // None (told) when the package holds no bonus.
    static std::optional<Report> Build(const Session& session, Prompter& prompter,
                                       const xb::Date& today);
};

} // namespace ewidor
