#pragma once
// How long an employee's illness has lasted without a break: the chain of illness leaves
// ("1") that end on the day before the next one begins, walked back from a new leave,
// into the previous year when the chain reaches the first of January. The thresholds of
// 30, 90 and 120 days are told once each, when a leave crosses them.
//
// Pure functions of their arguments: the sick-leave register reads the leaves.
#include "Field.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

struct SickSpan {
    xb::Date from, to;
    int days = 0; // DNI as recorded
};

struct SickChain {
    int days = 0;   // the days of the earlier leaves of the chain
    xb::Date start; // where the chain now begins
};

class SickLeaveContinuity {
public:
    static constexpr int kLongest = 120;

    // Walks back from `start` through `leaves` (any order; the leave being saved left
    // out): a leave ending on the day before the chain's start extends it; the walk
    // stops at the first gap.
    static SickChain WalkBack(std::vector<SickSpan> leaves, const xb::Date& start);
    // The days before a leave beginning on `start`: this year's leaves, then, when the
    // chain reaches the first of January and is still shorter than 120 days with the
    // new leave, the previous year's (none when its file does not exist).
    static int ChainDays(const std::vector<SickSpan>& thisYear,
                         const std::optional<std::vector<SickSpan>>& previousYear,
                         const xb::Date& start, int days);
    // The message a leave of `days` after a chain of `chain` days gives; none when it
    // crosses no threshold.
    static std::optional<std::string> Warning(int chain, int days);
};

} // namespace ewidor
