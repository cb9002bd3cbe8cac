/*
 * Tests the period sums. A fixture writes daily work cards into the archive and current card
 * tables of a temporary year directory. It then calls PeriodSums::Compute with a session, a
 * scripted prompter and a counting wait box, and checks the sum and load tables left behind and
 * the messages given. Pure rules for package numbers, departments and the default period are
 * tested on their own. Each fixture gets a fresh directory in SetUp, so the counter in the table
 * names starts at 01 in every test.
 */
#include "PeriodSums.h"

#include "Access.h"
#include "CardLayout.h"
#include "CardTable.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace ewidor {
namespace {

// Every fixture card uses this group except the one written for group 117. It is also the group
// that the session and the table names carry.
const int kGroup = 17;

// Counts the wait box's points, to see that the bar reaches its end.
struct CountingWait : WaitIndicator {
    void SetText(const std::string&) override {}
    void SetMaximum(int) override {}
    // Step adds up the amounts it is given, so a test can compare the total with how far Compute
    // is expected to move the bar.
    void Step(int by) override { points += by; }
    void Show() override {}
    // Tests check that a successful Compute leaves the box open for its caller and that an empty
    // period closes it.
    void Close() override { closed = true; }
    int points = 0;
    bool closed = false;
};

// One card line: hours and minutes worked, the cost centre, and the order identifier written to
// ZL_ID.
struct Line {
    int hours, minutes;
    std::string centre;
    int order;
};

class PeriodSumsTest : public ::testing::Test {
protected:
    // Both card tables are created empty before any card is saved. The month states set here
    // decide which table Compute reads each month from. A blank UserRecord with CurrentUser 0
    // counts as a signed-in user; the sign-in test undoes this.
    void SetUp() override {
        dir_ = tmp_.path().string() + "/";
        TableFactory::Create(TableCatalogue().site("KARTYDZ"), dir_);
        TableFactory::Create(TableCatalogue().site("ARCHIWDZ"), dir_);
        session_.YearDir = dir_;
        session_.SelectedYear = 2026;
        session_.GroupNumber = kGroup;
        session_.Users.push_back(UserRecord{});
        session_.CurrentUser = 0;
        session_.MonthStates.set(1, MonthStates::kArchived);
        session_.MonthStates.set(2, MonthStates::kClosed);
    }

    // A main card (supplementary = false) or the next supplementary card of the day.
    void card(bool archive, int group, int nrEw, const std::string& name, xb::Date day,
              std::vector<Line> lines, bool supplementary = false) {
        CardTable cards(CardTable::PathIn(dir_, archive));
        xb::Record r = cards.BlankCard();
        // NUMER packs the group and the month. Group 17 in January gives 17 % 100 * 100 + 17 / 100
        // * 20 + 1 = 1701. Group 117 gives 1700 + 20 + 1 = 1721, so the two differ only by the 20
        // that group / 100 adds.
        r.set("NUMER", static_cast<double>(group % 100 * 100 + group / 100 * 20 + day.month));
        r.set("NR_EW", static_cast<double>(nrEw));
        r.set("Z_DNIA", day);
        r.set("NAZWISKO", name);
        for (size_t k = 0; k < lines.size(); ++k) {
            int n = static_cast<int>(k);
            r.set(CardLayout::LineField("GODZ", n), static_cast<double>(lines[k].hours));
            r.set(CardLayout::LineField("MIN", n), static_cast<double>(lines[k].minutes));
            r.set(CardLayout::LineField("ST_KOSZT", n), lines[k].centre);
            r.set(CardLayout::LineField("ZL_ID", n), static_cast<double>(lines[k].order));
            // Every line is written with department O01.
            r.set(CardLayout::LineField("ODDZIAL", n), "O01");
        }
        // Saving may refuse. The assertion prints the refusal's text, so a fixture that breaks the
        // table's rules shows why.
        CardSave saved = supplementary ? cards.SaveSupplementaryCard(r) : cards.SaveMainCard(r);
        ASSERT_FALSE(saved.refusal) << saved.refusal->text;
    }

    // January archived, February closed, March open; the period 15.01 .. 10.03.
    void handWorkedFixture() {
        card(true, kGroup, 101, "Kowalski Jan", {2026, 1, 14},
             {{8, 0, "ST001", 1}}); // before the period
        card(true, kGroup, 101, "Kowalski Jan", {2026, 1, 20},
             {{3, 40, "ST001", 1}, {2, 35, "ST002", 2}});
        card(true, kGroup, 101, "Kowalski Jan", {2026, 1, 20}, {{0, 50, "ST003", 3}}, true);
        card(true, 117, 102, "Nowak Anna", {2026, 1, 21},
             {{5, 0, "ST001", 1}}); // group 117 shares NUMER's low digits
        // A January card left behind in the current table: January is read from the archive only.
        card(false, kGroup, 101, "Kowalski Jan", {2026, 1, 22}, {{4, 0, "ST001", 1}});
        // Two lines alike in everything: both are hours worked.
        card(false, kGroup, 101, "Kowalski Jan", {2026, 2, 10},
             {{1, 55, "ST001", 1}, {0, 45, "ST002", 2}, {0, 45, "ST002", 2}});
        card(false, kGroup, 103, "Żak Ewa", {2026, 2, 11}, {{0, 59, "ST001", 1}});
        card(false, kGroup, 103, "Żak Ewa", {2026, 3, 10}, {{7, 30, "ST002", 2}});
        card(false, kGroup, 103, "Żak Ewa", {2026, 3, 11},
             {{8, 0, "ST002", 2}}); // after the period
    }

    // Returns no value when nothing is summed, such as when the period has no cards or nobody is
    // signed in.
    std::optional<PeriodResult> compute(xb::Date from, xb::Date to) {
        return PeriodSums::Compute(session_, prompter_, &wait_, from, to);
    }
    // The path is built by appending to dir_, which SetUp ends with a slash.
    bool exists(const std::string& name) { return std::filesystem::exists(dir_ + name); }

    testsupport::TempDir tmp_;
    std::string dir_;
    Session session_;
    ScriptedPrompter prompter_;
    CountingWait wait_;
};

// Five cards fall in the period for group 17. The 14.01 and 11.03 cards lie outside it, the group
// 117 card belongs to another group, and the January card in the current table is ignored. That
// leaves 8 lines: 3 from 20.01 (main and supplementary), 3 from 10.02, 1 from 11.02 and 1 from
// 10.03.
TEST_F(PeriodSumsTest, APeriodOverArchivedClosedAndOpenMonthsSumsEveryLineOnce) {
    handWorkedFixture();
    auto result = compute({2026, 1, 15}, {2026, 3, 10});
    ASSERT_TRUE(result);
    // A period with cards neither asks nor warns anything.
    EXPECT_TRUE(prompter_.entries().empty());
    // A table name is a prefix, the group padded to three digits and a two-digit counter.
    EXPECT_EQ(result->PeriodSumTable, "Sum01701.dbf");
    EXPECT_EQ(result->PeriodLoadTable, "Obc01701.dbf");
    EXPECT_EQ(result->PeriodTitle, "za okres od dnia 15 stycznia 2026 r. do dnia 10 marca 2026 r.");
    EXPECT_EQ(wait_.points, 93); // 5 + 75 + 11 + 2; the wait box stays open for the caller
    EXPECT_FALSE(wait_.closed);

    // Cards: 20.01 main and supplementary, 10.02, 11.02, 10.03.
    EXPECT_EQ(xb::Table::open(dir_ + result->PeriodSumTable)->recordCount(), 5u);

    auto loads = PeriodSums::ReadLoads(dir_ + result->PeriodLoadTable);
    ASSERT_EQ(loads.size(), 8u);
    std::map<int, int> perEmployee;
    std::map<std::string, int> perCentre;
    for (const auto& l : loads) {
        perEmployee[l.nrEw] += l.minutes;
        perCentre[l.costCentre] += l.minutes;
    }
    // 101: 3:40 + 2:35 + 0:50 + 1:55 + 0:45 + 0:45 = 10:30; 103: 0:59 + 7:30 = 8:29.
    EXPECT_EQ(perEmployee, (std::map<int, int>{{101, 10 * 60 + 30}, {103, 8 * 60 + 29}}));
    // ST001: 3:40 + 1:55 + 0:59; ST002: 2:35 + 0:45 + 0:45 + 7:30; ST003: 0:50.
    EXPECT_EQ(perCentre,
              (std::map<std::string, int>{{"ST001", 394}, {"ST002", 695}, {"ST003", 50}}));
}

// Two computations over one period, as from two desktops sharing the directory, must not overwrite
// each other, so the second takes the next free counter. Remove deletes both tables of a result.
// FreeName then returns counter 01 again, so a removed name is reused.
TEST_F(PeriodSumsTest, AnotherDesktopsTablesMoveTheCounterOn) {
    handWorkedFixture();
    auto first = compute({2026, 2, 1}, {2026, 2, 28});
    auto second = compute({2026, 2, 1}, {2026, 2, 28});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->PeriodSumTable, "Sum01702.dbf");
    EXPECT_EQ(second->PeriodLoadTable, "Obc01702.dbf");
    PeriodSums::Remove(dir_, *first);
    EXPECT_FALSE(exists("Sum01701.dbf"));
    EXPECT_FALSE(exists("Obc01701.dbf"));
    EXPECT_EQ(PeriodSums::FreeName(dir_, "Sum", kGroup), "Sum01701.dbf");
}

TEST_F(PeriodSumsTest, APeriodWithoutCardsSaysSoAndLeavesNoTable) {
    handWorkedFixture();
    // April has no cards in the fixture. Compute returns nothing, closes the wait box, says so
    // once and creates neither table.
    EXPECT_FALSE(compute({2026, 4, 1}, {2026, 4, 30}));
    auto messages = prompter_.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Uwaga !");
    EXPECT_EQ(messages[0].text, "Za ten okres nie ma żadnej dziennej karty pracy !");
    EXPECT_TRUE(wait_.closed);
    EXPECT_FALSE(exists("Sum01701.dbf"));
    EXPECT_FALSE(exists("Obc01701.dbf"));
}

TEST_F(PeriodSumsTest, NobodySignedInGetsNoSums) {
    handWorkedFixture();
    // -2 leaves no current user, and the refusal comes before any table is made.
    session_.CurrentUser = -2;
    EXPECT_FALSE(compute({2026, 1, 1}, {2026, 3, 31}));
    auto messages = prompter_.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Access::kSignInFirst);
    EXPECT_FALSE(exists("Sum01701.dbf"));
}

// Each case follows the packing used in card(). 1723 = 1700 + 20 + 3 is group 117 in March, not
// group 17. 352 = 300 + 40 + 12 is group 203 in December, not group 3. 1741 = 1700 + 40 + 1 is
// group 217 in January.
TEST(PeriodSumsRules, TheGroupIsDecodedFromThePackageNumber) {
    struct Case {
        int numer, group;
        bool in;
    } cases[] = {{1703, 17, true}, {1723, 17, false}, {1723, 117, true}, {1712, 17, true},
                 {312, 3, true},   {352, 203, true},  {352, 3, false},   {1741, 217, true}};
    for (const auto& c : cases)
        EXPECT_EQ(PeriodSums::InGroup(c.numer, c.group), c.in) << c.numer << " " << c.group;
}

// In these cases, a period within January to April gives YearStart and one within May to December
// gives YearEnd. A period crossing from April into May gives None.
TEST(PeriodSumsRules, DepartmentsFollowTheHalfOfTheYear) {
    struct Case {
        int fromMonth, toMonth;
        DepartmentFilter filter;
    } cases[] = {{1, 4, DepartmentFilter::YearStart},
                 {5, 12, DepartmentFilter::YearEnd},
                 {4, 5, DepartmentFilter::None},
                 {2, 2, DepartmentFilter::YearStart}};
    for (const auto& c : cases)
        EXPECT_EQ(PeriodSums::Departments({2026, c.fromMonth, 1}, {2026, c.toMonth, 1}), c.filter)
            << c.fromMonth;
}

} // namespace
} // namespace ewidor
