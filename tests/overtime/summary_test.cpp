// The overtime summary on a register worked out by hand: which records count in the
// period, the totals per employee in Polish order, and the scratch tables of two
// desktops summing at once.
#include "OvertimeSummary.h"

#include "Paths.h"
#include "RegisterSite.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ewidor;
using overtimetest::RegisterSite;

namespace {

// Checks OvertimeSummary on a fixture of eight stored records whose totals SetUp's comments work
// out. Each test makes a summary over the shared site and calls Calculate with a period and a flag
// that keeps employees with a negative balance. Rows is rendered by table as one line per employee
// (name, number, overtime, balance and taken minutes), so a whole result compares at once.
// Calculate writes its rows into a scratch table named per group and slot, which exists while the
// summary object lives and is gone after it.
class SummaryTest : public ::testing::Test {
protected:
    RegisterSite site;
    // The first four months, both ends inclusive.
    const Period firstFourMonths{{2026, 1, 1}, {2026, 4, 30}};

    void SetUp() override {
        // Lis Adam: 2 h 10 min at x 1.5, and 1 h taken the same month; a deleted record
        // and one of May do not count.
        site.add({.overtimeDay = {2026, 2, 10}, .overtime = 130, .balance = 195, .kolejny = 1});
        site.add({.overtimeDay = {2026, 3, 5},
                  .overtime = 60,
                  .balance = 0,
                  .takenDay = {2026, 3, 10},
                  .taken = 60,
                  .status = "W",
                  .kolejny = 1});
        site.add({.overtimeDay = {2026, 3, 6},
                  .overtime = 300,
                  .balance = 300,
                  .status = "U",
                  .kolejny = 1});
        site.add({.overtimeDay = {2026, 5, 2}, .overtime = 240, .balance = 240, .kolejny = 1});
        // Śliwa Ewa: only time taken in advance, 2 h 15 min in March.
        site.add({.nrEw = 11,
                  .name = "Śliwa Ewa",
                  .balance = -135,
                  .takenDay = {2026, 3, 15},
                  .taken = 135,
                  .status = "W",
                  .kolWyb = 1});
        // Łukasik Jan: 45 min in April; last year's record does not count.
        site.add({.nrEw = 12,
                  .name = "Łukasik Jan",
                  .overtimeDay = {2026, 4, 20},
                  .overtime = 45,
                  .balance = 45,
                  .kolejny = 1});
        site.add({.nrEw = 12,
                  .name = "Łukasik Jan",
                  .overtimeDay = {2025, 12, 31},
                  .overtime = 600,
                  .balance = 600,
                  .kolejny = 1});
        // Another group's employee.
        site.add({.nrEw = 21,
                  .name = "Obcy Piotr",
                  .overtimeDay = {2026, 4, 1},
                  .overtime = 60,
                  .balance = 60,
                  .group = 12,
                  .kolejny = 1});
    }

    // The line order is the order of Rows, so the comparison also checks sorting.
    static std::string table(const std::vector<SummaryRow>& rows) {
        std::string seen;
        for (const auto& r : rows)
            seen += r.name + " " + std::to_string(r.nrEw) + ": " + std::to_string(r.overtime) +
                    " " + std::to_string(r.balance) + " " + std::to_string(r.taken) + "\n";
        return seen;
    }
};

TEST_F(SummaryTest, TotalsOfThePeriodWithAndWithoutTimeTakenInAdvance) {
    // Employee 13 counts 130 + 60 = 190 minutes of overtime (the deleted 300 and May's 240 are
    // out), balance 195 + 0 = 195, taken 60; employee 12 counts 45, last year's 600 out; employee
    // 11 has only −135 and 135 taken; the group 12 employee never appears. Ł sorts between L and
    // Ś.
    OvertimeSummary summary(site.session, site.prompter);
    ASSERT_TRUE(summary.MayOpen());
    EXPECT_EQ(summary.Caption(), "Wydział siódmy - suma godzin nadpracowanych");
    ASSERT_TRUE(summary.Calculate(firstFourMonths, true));
    EXPECT_EQ(table(summary.Rows()), "Lis Adam 13: 190 195 60\n"
                                     "Łukasik Jan 12: 45 45 0\n"
                                     "Śliwa Ewa 11: 0 -135 135\n");
    // With the flag off the employee whose balance is negative is dropped.
    ASSERT_TRUE(summary.Calculate(firstFourMonths, false));
    EXPECT_EQ(table(summary.Rows()), "Lis Adam 13: 190 195 60\n"
                                     "Łukasik Jan 12: 45 45 0\n");
    // March alone keeps employee 13's record of 5 March (60 overtime, 0 balance, 60 taken) and
    // employee 11's taking of 15 March.
    ASSERT_TRUE(summary.Calculate({{2026, 3, 1}, {2026, 3, 31}}, true));
    EXPECT_EQ(table(summary.Rows()), "Lis Adam 13: 60 0 60\n"
                                     "Śliwa Ewa 11: 0 -135 135\n");
    EXPECT_TRUE(site.prompter.messages().empty());
}

TEST_F(SummaryTest, PeriodDefaultsToTheYearUpToTheSelectedMonth) {
    OvertimeSummary summary(site.session, site.prompter);
    // DefaultPeriod reads the selected month on each call: April gives 30 April, month 2 gives 28
    // February, 2026 being no leap year.
    EXPECT_EQ(summary.DefaultPeriod().from, (xb::Date{2026, 1, 1}));
    EXPECT_EQ(summary.DefaultPeriod().to, (xb::Date{2026, 4, 30}));
    site.session.SelectedMonth = 2;
    EXPECT_EQ(summary.DefaultPeriod().to, (xb::Date{2026, 2, 28}));
    EXPECT_EQ(summary.YearBounds().to, (xb::Date{2026, 12, 31}));
}

TEST_F(SummaryTest, TwoDesktopsKeepTheirOwnScratchTablesUntilTheyEnd) {
    // Scratch names are the group padded to three digits and then a slot padded to two: group 17,
    // slot 1 gives NG_01701.dbf.
    EXPECT_EQ(OvertimeSummary::ScratchName(17, 1), "NG_01701.dbf");
    EXPECT_EQ(OvertimeSummary::ScratchName(123, 12), "NG_12312.dbf");
    namespace fs = std::filesystem;
    std::string first, second;
    {
        OvertimeSummary one(site.session, site.prompter);
        OvertimeSummary two(site.session, site.prompter);
        // Two summaries alive at once take slots 01 and 02 of group 7, each with its own rows:
        // three with the flag on, two with it off.
        ASSERT_TRUE(one.Calculate(firstFourMonths, true));
        ASSERT_TRUE(two.Calculate(firstFourMonths, false));
        first = one.ScratchPath();
        second = two.ScratchPath();
        EXPECT_EQ(fs::path(first).filename(), "NG_00701.dbf");
        EXPECT_EQ(fs::path(second).filename(), "NG_00702.dbf");
        EXPECT_EQ(one.Rows().size(), 3u);
        EXPECT_EQ(two.Rows().size(), 2u);
        // A new sum drops the old table first and takes the lowest free name again.
        ASSERT_TRUE(one.Calculate(firstFourMonths, false));
        // The file is still there while its summary lives.
        EXPECT_EQ(one.ScratchPath(), first);
        EXPECT_TRUE(fs::exists(first));
    }
    // Both scratch files are removed once their summaries are destroyed.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(SummaryTest, RefusedWithoutTheRight) {
    // Without the right both MayOpen and Calculate refuse, each telling a message, and no scratch
    // path is set; the second message starts with the 19-character refusal prefix.
    site.session.Users[0].rights.EdycjaZbior = false;
    OvertimeSummary summary(site.session, site.prompter);
    EXPECT_FALSE(summary.MayOpen());
    EXPECT_FALSE(summary.Calculate(firstFourMonths, true));
    EXPECT_TRUE(summary.ScratchPath().empty());
    ASSERT_EQ(site.prompter.messages().size(), 2u);
    EXPECT_EQ(site.prompter.messages()[1].text.substr(0, 19), "Brak uprawnienia : ");
}

} // namespace
