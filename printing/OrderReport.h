#pragma once
// "RaportZlecen": the orders of the selected year that the group may book to, its own and
// the central ones, as the data module's query QDrukZlec gives them.
#include "Prompter.h"
#include "ReportStart.h"

#include <optional>

namespace ewidor {

class TDane;

class OrderReport {
public:
    static constexpr const char* kName = "RaportZlecen";
    static constexpr int kHelp = 480;

    // None (told) when the year has no order.
    static std::optional<Report> Build(const Session& session, const TDane& data,
                                       Prompter& prompter, const xb::Date& today);
};

} // namespace ewidor
