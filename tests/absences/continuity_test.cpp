// The continuity of illness: the chain of leaves walked back, across the new year, and the
// thresholds told once each.
#include "SickLeaveContinuity.h"

#include <gtest/gtest.h>

namespace {

using ewidor::SickLeaveContinuity;
using ewidor::SickSpan;

// Short date builder for the spans below.
xb::Date d(int y, int m, int day) {
    return {y, m, day};
}

// Counts days inclusively from Julian days, so 1–20 March gives 20 - 1 + 1 = 20 days.
SickSpan span(xb::Date from, xb::Date to) {
    return {from, to, static_cast<int>(to.julianDay() - from.julianDay() + 1)};
}

// The leaves are deliberately unsorted; WalkBack must find, each time, the leave that ends on the
// day before the current chain start.
TEST(SickLeaveContinuity, ChainFollowsLeavesEndingTheDayBefore) {
    const std::vector<SickSpan> leaves = {
        span(d(2026, 3, 1), d(2026, 3, 20)),  // 20 days, joins the next
        span(d(2026, 3, 21), d(2026, 4, 4)),  // 15 days, ends the day before 5 April
        span(d(2026, 2, 1), d(2026, 2, 10)),  // a gap before 1 March
        span(d(2026, 4, 20), d(2026, 4, 25)), // later than the new leave
    };
    struct Case {
        const char* what;
        xb::Date start;
        int days;
        xb::Date chainStart;
    };
    // From 5 April the chain takes 21 March–4 April (15) and then 1–20 March (20), for 35 in all.
    // It stops because the February leave ends on the 10th, not the 28th. From 6 April no leave
    // ends on the 5th, so the chain is 0 days and starts on the start itself.
    for (const Case& c : {Case{"two leaves back to a gap", d(2026, 4, 5), 35, d(2026, 3, 1)},
                          Case{"a gap of one day breaks it", d(2026, 4, 6), 0, d(2026, 4, 6)},
                          Case{"one leave back", d(2026, 3, 21), 20, d(2026, 3, 1)},
                          Case{"nothing before", d(2026, 1, 10), 0, d(2026, 1, 10)}}) {
        SCOPED_TRACE(c.what);
        auto chain = SickLeaveContinuity::WalkBack(leaves, c.start);
        EXPECT_EQ(chain.days, c.days);
        EXPECT_EQ(chain.start, c.chainStart);
    }
}

// The previous year's leaves are optional; std::nullopt stands for a year without that file.
TEST(SickLeaveContinuity, ChainContinuesIntoThePreviousYear) {
    const std::vector<SickSpan> december = {span(d(2025, 12, 12), d(2025, 12, 31)),
                                            span(d(2025, 11, 1), d(2025, 12, 11))};
    const std::vector<SickSpan> january = {span(d(2026, 1, 1), d(2026, 1, 15))};
    struct Case {
        const char* what;
        std::vector<SickSpan> thisYear;
        std::optional<std::vector<SickSpan>> previous;
        xb::Date start;
        int days;
        int chain;
    };
    // The first case sums 15 January days, 20 (12–31 December) and 41 (30 November days plus 11 in
    // December), giving 76. With January empty and a start of 1 January, December alone gives 20 +
    // 41 = 61.
    const Case cases[] = {
        {"chain reaches 1 January", january, december, d(2026, 1, 16), 10, 15 + 20 + 41},
        {"new leave starts on 1 January", {}, december, d(2026, 1, 1), 10, 61},
        {"no previous year's file", january, std::nullopt, d(2026, 1, 16), 10, 15},
        {"chain with the leave already 120 days stays in the year", january, december,
         d(2026, 1, 16), 105, 15},
        {"a gap in January keeps December out", january, december, d(2026, 1, 17), 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SickLeaveContinuity::ChainDays(c.thisYear, c.previous, c.start, c.days), c.chain);
    }
}

// Warning gets the chain before the leave and the leave's days. The 30 and 90 warnings come only
// when chain + days passes the limit while the chain alone did not.
TEST(SickLeaveContinuity, ThresholdsAreToldWhenCrossed) {
    const std::string t30 =
        "Przekroczone 30 dni ciągłości zwolnienia !\n               Badania kontrolne !";
    const std::string t90 = "Przekroczone 90 dni ciągłości zwolnienia !";
    const std::string t120 = "Przekroczone 120 dni ciągłości zwolnienia !";
    struct Case {
        int chain, days;
        std::optional<std::string> told;
    };
    const Case cases[] = {
        {0, 20, std::nullopt}, {20, 10, std::nullopt}, // exactly 30 is not above it
        {20, 15, t30},         {35, 10, std::nullopt}, // 20 + 15, then a third leave: 45
        {0, 31, t30},          {30, 61, t90},          {31, 60, t90},
        {85, 10, t90},         {91, 5, std::nullopt},  {100, 21, t120},
        {121, 3, t120},        {0, 121, t120},         {10, 85, t90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chain) + "+" + std::to_string(c.days));
        EXPECT_EQ(SickLeaveContinuity::Warning(c.chain, c.days), c.told);
    }
}

} // namespace
