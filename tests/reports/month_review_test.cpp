/*
 * Tests the month review, which builds a day-by-employee grid of saved work cards for the
 * session's selected month. Each test creates empty card, archive and staff tables in a temporary
 * directory and fills the staff table with three employees. It then saves cards through CardTable
 * before opening the review, so the grid is read from the tables on disk. The checks cover the
 * message for a month without cards, row ordering, and minute sums per cell. They also cover
 * reading archived months, leap February, the bar heights and the no-card warning text.
 */
#include "MonthReview.h"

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

namespace ewidor {
namespace {

class MonthReviewTest : public ::testing::Test {
protected:
    // root_ ends in '/' so that later paths such as root_ + "KOS.DBF" and root_ + "2026/" join
    // correctly. The tables must exist before the staff records are appended.
    void SetUp() override {
        root_ = tmp_.path().string() + "/";
        std::filesystem::create_directory(root_ + "2026");
        std::string year = root_ + "2026/";
        TableFactory::Create(TableCatalogue().site("KOS"), root_);
        TableFactory::Create(TableCatalogue().site("KARTYDZ"), year);
        TableFactory::Create(TableCatalogue().site("ARCHIWDZ"), year);
        session_.dirs.DataRoot = root_;
        session_.YearDir = year;
        session_.SelectedYear = 2026;
        session_.SelectedMonth = 3;
        session_.MonthLabel = "marzec 2026";
        session_.GroupNumber = 17;
        session_.GroupName = "Warsztat";
        session_.Users.push_back(UserRecord{});
        session_.CurrentUser = 0;
        auto kos = xb::Table::open(root_ + "KOS.DBF");
        for (auto [nr, surname, first] :
             {std::tuple{101, "Łoś", "Adam"}, {102, "Lis", "Ewa"}, {103, "Żak", "Ewa"}}) {
            xb::Record r = kos->blankRecord();
            r.set("NR_EW", double(nr));
            r.set("NAZWISKO", std::string(surname));
            r.set("IMIE", std::string(first));
            kos->append(r);
        }
    }

    // NUMER is 1700 plus the month, matching group 17 of the session. GODZ of 8 gives each card
    // 8:00 of work, which is the 480 the cell comparisons expect. The surname placeholder is what
    // the grid shows for an employee missing from the staff table.
    xb::Record card(int nrEw, xb::Date day, bool archive = false) {
        CardTable cards(CardTable::PathIn(session_.YearDir, archive));
        xb::Record r = cards.BlankCard();
        r.set("NUMER", double(1700 + day.month));
        r.set("NR_EW", double(nrEw));
        r.set("Z_DNIA", day);
        r.set("NAZWISKO", std::string("Nazwisko z karty"));
        r.set("GODZ", 8.0);
        return r;
    }
    // A refused save fails the test, so a wrong card cannot pass unnoticed.
    void save(const xb::Record& r, bool archive = false) {
        ASSERT_FALSE(
            CardTable(CardTable::PathIn(session_.YearDir, archive)).SaveMainCard(r).refusal);
    }

    testsupport::TempDir tmp_;
    std::string root_;
    Session session_;
    ScriptedPrompter prompter_;
};

// The only card is dated in April while March is selected, so Open returns nothing. It shows a
// single message titled with the group name.
TEST_F(MonthReviewTest, AMonthWithoutCardsShowsTheMessageAndNoGrid) {
    save(card(101, {2026, 4, 2})); // another month
    EXPECT_FALSE(MonthReview::Open(session_, prompter_, nullptr));
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_EQ(prompter_.messages()[0].title, "Uwaga:  Warsztat");
    EXPECT_EQ(prompter_.messages()[0].text,
              "Za marzec 2026 r. nie ma zapisanej żadnej karty pracy !");
}

// Rows are sorted in Polish order, so Ł comes after L and Ż comes last. Employee 104 is not in the
// staff table and is listed under the name on its card. The cells are indexed by day minus one,
// then by row: cells[4][1] is Łoś on 5 March. There, 135 is 1:30 + 0:45, 480 is the 8:00 of work
// and 75 is 1:00 + 0:15.
TEST_F(MonthReviewTest, RowsInPolishOrderCellsOnTheirDaysClassesSummedInMinutes) {
    xb::Record r = card(101, {2026, 3, 5});
    r.set("GN50_N", 1.0);
    r.set("MN50_N", 30.0);
    r.set("MN100A_N", 45.0);
    r.set("GUWYP_U", 1.0);
    r.set("MUB_U", 15.0);
    save(r);
    save(card(102, {2026, 3, 31}));
    save(card(103, {2026, 3, 1}));
    save(card(104, {2026, 3, 2})); // not in the staff table
    auto grid = MonthReview::Open(session_, prompter_, nullptr);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->caption, "Warsztat - zapisane karty pracy za marzec 2026 r.");
    ASSERT_EQ(grid->days.size(), 31u);
    std::vector<std::string> names;
    for (const auto& row : grid->rows)
        names.push_back(row.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Lis Ewa", "Łoś Adam", "Nazwisko z karty", "Żak Ewa"}));
    GridCell expected{true, 135, 45, 8 * 60, 75, 0, 0, 0, 0};
    EXPECT_EQ(grid->cells[4][1], expected);
    // Lis (row 0) has 31 March and Żak (row 3) has 1 March, but Lis has nothing on the 5th.
    EXPECT_TRUE(grid->cells[30][0].hasCard);
    EXPECT_TRUE(grid->cells[0][3].hasCard);
    EXPECT_FALSE(grid->cells[4][0].hasCard);
}

// An archived month is read from ARCHIWDZ, so the card is both built and saved in the archive. The
// 2028 grid has 29 days, and 29 February is at index 28.
TEST_F(MonthReviewTest, AnArchivedMonthIsReadFromTheArchiveAndLeapFebruaryHas29Days) {
    session_.SelectedMonth = 2;
    session_.SelectedYear = 2028;
    session_.MonthStates.set(2, MonthStates::kArchived);
    save(card(102, {2028, 2, 29}, true), true);
    auto grid = MonthReview::Open(session_, prompter_, nullptr);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->days.size(), 29u);
    ASSERT_EQ(grid->rows.size(), 1u);
    EXPECT_TRUE(grid->cells[28][0].hasCard);
}

// The expected heights fit scaling by the larger of the norm and the total work, in a cell 50
// high. With a norm of 480 and work of 600, 120 gives 120*50/600 = 10 and 60 gives 5. With no
// norm, 480 is used, so 240 gives 25. A bar never exceeds 50. Against 240, the values 300, 120 and
// 60 give 62.5 capped at 50, then 25, then 12.5 rounded to 13. A cell without a card has no bars.
TEST(MonthReviewRules, BarsScaleToTheNormOrTheTotalWork) {
    const int H = 50;
    struct Case {
        GridCell cell;
        int norm;
        std::vector<Bar> bars;
    } cases[] = {
        {{true, 120, 0, 600}, 480, {{BarColour::Red, false, 10}}},
        {{true, 120, 60, 600}, 480, {{BarColour::Red, false, 10}, {BarColour::Green, false, 5}}},
        {{true, 0, 0, 480, 0, 0, 240}, 0, {{BarColour::Silver, true, 25}}}, // no norm: 480
        {{true, 0, 0, 0, 0, 480}, 240, {{BarColour::Blue, false, 50}}},     // never past the cell
        {{true, 0, 0, 0, 120, 0, 0, 60, 300},
         240,
         {{BarColour::DarkRed, true, 50},
          {BarColour::Lime, true, 25},
          {BarColour::Fuchsia, false, 13}}},
        {{false}, 480, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(MonthReview::Bars(cases[i].cell, cases[i].norm, H), cases[i].bars) << i;
}

// The warning puts the day number before the month label exactly as it is given and appends the
// weekday. 5 March 2026 is a Thursday and 8 March 2026 is a Sunday.
TEST(MonthReviewRules, TheWarningNamesTheDayAndItsWeekday) {
    EXPECT_EQ(MonthReview::NoCardWarning(" Lis Ewa", {2026, 3, 5}, "marzec 2026"),
              " Lis Ewa nie ma zapisanej karty pracy \nna 5 marzec 2026 r. (Czwartek) !");
    EXPECT_EQ(MonthReview::WeekdayName({2026, 3, 8}), "Niedziela");
}

} // namespace
} // namespace ewidor
