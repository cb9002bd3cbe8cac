/*
 * Measures the unbroken run of illness before a new leave and picks the threshold warning it
 * crosses. WalkBack joins each leave that ends on the day before the chain's current start.
 * ChainDays repeats the walk on the previous year's leaves only when the chain lands on the first
 * of January. Warning compares the chain alone with the chain plus the new leave.
 */
#include "SickLeaveContinuity.h"

#include <algorithm>

namespace ewidor {
namespace {

bool firstOfJanuary(const xb::Date& d) {
    return d.month == 1 && d.day == 1;
}

} // namespace

SickChain SickLeaveContinuity::WalkBack(std::vector<SickSpan> leaves, const xb::Date& start) {
    // Latest end first: once a leave ends before the day before the start, every leave after it
    // ends earlier still, so the break skips nothing.
    std::sort(leaves.begin(), leaves.end(),
              [](const SickSpan& a, const SickSpan& b) { return a.to > b.to; });
    SickChain chain{0, start};
    for (const SickSpan& leave : leaves) {
        const long dayBefore = chain.start.julianDay() - 1;
        const long end = leave.to.julianDay();
        if (end > dayBefore) continue; // later than the chain's start
        if (end < dayBefore) break;    // a gap
        chain.days += leave.days;
        chain.start = leave.from;
    }
    return chain;
}

int SickLeaveContinuity::ChainDays(const std::vector<SickSpan>& thisYear,
                                   const std::optional<std::vector<SickSpan>>& previousYear,
                                   const xb::Date& start, int days) {
    SickChain chain = WalkBack(thisYear, start);
    if (firstOfJanuary(chain.start) && chain.days + days < kLongest && previousYear)
        chain.days += WalkBack(*previousYear, chain.start).days;
    return chain.days;
}

std::optional<std::string> SickLeaveContinuity::Warning(int chain, int days) {
    const int total = chain + days;
    if (total > 120) return "Przekroczone 120 dni ciągłości zwolnienia !";
    // E.g. chain 85, days 10: the total of 95 passes 90 while the chain did not, so this message
    // is given; a later leave on top of that chain gives none until 120.
    if (total > 90 && chain <= 90) return "Przekroczone 90 dni ciągłości zwolnienia !";
    if (total > 30 && total <= 90 && chain <= 30)
        return "Przekroczone 30 dni ciągłości zwolnienia !\n               Badania kontrolne !";
    return std::nullopt;
}

} // namespace ewidor
