// The services behind the review windows: the card view's texts and choices, the cards of
// a period for the printout, and the month grid as the exports write it.
#include "CardView.h"
#include "MonthReview.h"
#include "PeriodCards.h"
#include "PeriodSums.h"
#include "ReviewSite.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ewidor {
namespace {

using reviewtest::Line;
using reviewtest::ReviewSite;

// ReviewSite is inherited to give each test the session, dir and the march(), card() and save()
// helpers. The prompter records what the services show.
class ReviewServicesTest : public ::testing::Test, protected ReviewSite {
protected:
    ScriptedPrompter prompter;
};

TEST_F(ReviewServicesTest, TheCardViewNamesEachLineAndShowsOnlyClassesThatAreNotZero) {
    march();
    // The source string from SourceOf is passed to every card lookup below. MainCard finds a card
    // by package number, employee number and day.
    const std::string source = CardView::SourceOf(session);
    auto card = CardView::MainCard(source, 1703, 101, {2026, 3, 2});
    ASSERT_TRUE(card);
    LineNames names;
    names.Load(dir);
    // Lines resolves centre, department and order names through the LineNames loaded from dir. The
    // third line is listed among the six although it carries 0 minutes.
    auto lines = CardView::Lines(*card, names);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].centreName, "Montaż");
    EXPECT_EQ(lines[0].departmentName, "Oddział główny");
    EXPECT_EQ(lines[0].orderNumber, "130101");
    EXPECT_EQ(lines[0].orderName, "Remont hali");
    EXPECT_EQ(lines[0].minutes, 480);
    EXPECT_EQ(lines[1].centreName, "Lakiernia");
    EXPECT_EQ(lines[1].orderNumber, ""); // no order on this line
    EXPECT_EQ(lines[2].minutes, 0);
    // Classes lists every class, zeros included; here only Nadl50 carries minutes.
    auto classes = CardView::Classes(*card);
    EXPECT_EQ(CardView::Minutes(classes, "Nadl50"), 90);
    for (const auto& c : classes)
        EXPECT_EQ(c.minutes, c.name == "Nadl50" ? 90 : 0) << c.name;
    // Another package's number finds nothing: the grid read only its package.
    EXPECT_FALSE(CardView::MainCard(source, 1704, 101, {2026, 3, 2}));
}

TEST_F(ReviewServicesTest, TheDerived100PercentAddsTheSundayPairWithMinutesCarried) {
    // The 100 percent class adds its plain and Sunday fields, N100_N 50 + N100S_N 40 = 90. The
    // emergency class adds its own pair the same way, 30 + 45 = 75.
    xb::Record r = card(101, "Łoś Adam", {2026, 3, 8}, {{600, "ST001"}},
                        {{"N100_N", 50}, {"N100S_N", 40}, {"N100A_N", 30}, {"N100SA_N", 45}});
    EXPECT_EQ(CardView::Minutes(CardView::Classes(r), "Nadl100"), 90);
    EXPECT_EQ(CardView::Minutes(CardView::EmergencyClasses(r), "Aw100"), 75);
}

TEST_F(ReviewServicesTest, SupplementaryCardsAreOfferedOnlyWhenSixLinesFallShortOfTheDay) {
    march();
    const std::string source = CardView::SourceOf(session);
    auto full = CardView::MainCard(source, 1703, 101, {2026, 3, 3});
    ASSERT_TRUE(full);
    // PRACY_R is 6 * 60 + 125 = 485. The 125 minutes beyond 6 * 60 sit on the supplementary card's
    // first line.
    EXPECT_EQ(CardLayout::Pair(*full, "PRACY_R"), 6 * 60 + 125);
    EXPECT_TRUE(CardView::OffersSupplementary(*full));
    auto supplementary = CardView::SupplementaryCards(source, 101, {2026, 3, 3});
    ASSERT_EQ(supplementary.size(), 1u);
    EXPECT_EQ(CardLayout::LineMinutes(supplementary[0], 0), 125);
    // Five lines with a supplementary card: not offered.
    std::vector<Line> five(5, Line{60, "ST001"});
    // save's second argument stores the card as supplementary.
    save(card(103, "Żak Ewa", {2026, 3, 5}, five));
    save(card(103, "Żak Ewa", {2026, 3, 5}, {{60, "ST002"}}), true);
    auto fiveLines = CardView::MainCard(source, 1703, 103, {2026, 3, 5});
    ASSERT_TRUE(fiveLines);
    EXPECT_FALSE(CardView::OffersSupplementary(*fiveLines));
    EXPECT_FALSE(
        CardView::OffersSupplementary(*CardView::MainCard(source, 1703, 101, {2026, 3, 2})));
}

TEST(CardViewRules, HeaderColourAndHeadings) {
    HarmEntry entry;
    // days is indexed by day of the month.
    entry.days[7].dayOff = true;  // Saturday 7 March a day off
    entry.days[10].dayOff = true; // a Tuesday made free by the schedule
    struct Case {
        xb::Date day;
        bool holiday;
        const HarmEntry* schedule;
        HeaderColour colour;
    } cases[] = {{{2026, 3, 8}, false, &entry, HeaderColour::Red},      // Sunday
                 {{2026, 3, 9}, true, &entry, HeaderColour::Red},       // holiday
                 {{2026, 3, 10}, false, &entry, HeaderColour::Green},   // free by schedule
                 {{2026, 3, 10}, false, nullptr, HeaderColour::Silver}, // no schedule
                 {{2026, 3, 11}, false, &entry, HeaderColour::Silver}};
    // Sunday and holiday win over the schedule and give red. A day off by schedule on a weekday
    // gives green. Without a schedule, or on a working day, the header is silver.
    for (const auto& c : cases)
        EXPECT_EQ(CardView::Colour(c.day, c.holiday, c.schedule), c.colour) << c.day.day;
    EXPECT_EQ(CardView::OvertimeHeading(true), "w tym nadliczbowe :");
    EXPECT_EQ(CardView::OvertimeHeading(false), "w tym :");
}

TEST_F(ReviewServicesTest, TheMonthTableCarriesEveryDayAndTotalsInMinutesCarriedOnce) {
    march();
    auto grid = MonthReview::Open(session, prompter, nullptr);
    ASSERT_TRUE(grid);
    ReviewTable t = MonthReview::Table(*grid);
    // Two leading columns (number and name, as the export shows), one column per day of March, and
    // two totals for hours and minutes.
    ASSERT_EQ(t.columns.size(), 2u + 31u + 2u);
    EXPECT_EQ(t.columns[2], "1");
    // Rows are the employees with cards, sorted by name so that Ł follows L.
    ASSERT_EQ(t.rows.size(), 2u);
    // Lis before Łoś.
    EXPECT_EQ(t.rows[0][1], ReviewCell(std::string("Lis Ewa")));
    // Day d sits at column d + 1, so column 3 is 2 March.
    EXPECT_EQ(t.rows[0][3], ReviewCell(std::string("7:45")));
    EXPECT_EQ(t.rows[0][5], ReviewCell(std::string("0:00"))); // a card without work
    EXPECT_EQ(t.rows[0][2], ReviewCell(std::string()));       // no card
    EXPECT_EQ(t.rows[1][4], ReviewCell(std::string("8:05")));
    // 9:30 + 8:05 + 7:45 = 25:20.
    EXPECT_EQ((*t.totals)[3], ReviewCell(std::string("17:15")));
    EXPECT_EQ((*t.totals)[33], ReviewCell(25LL));
    EXPECT_EQ((*t.totals)[34], ReviewCell(20LL));
}

TEST_F(ReviewServicesTest, ThePrintoutPeriodReadsArchiveAndCurrentTableIntoOneTable) {
    // With February marked archived, February is read from the archive only. The third save
    // argument writes the two February cards there.
    session.MonthStates.set(2, MonthStates::kArchived);
    save(card(103, "Żak Ewa", {2026, 2, 27}, {{60, "ST001"}}), false, true);
    save(card(102, "Lis Ewa", {2026, 2, 26}, {{60, "ST001"}}), false, true);
    save(card(103, "Żak Ewa", {2026, 2, 28}, {{60, "ST001"}})); // February is read from the archive
    march();
    auto table = PeriodCards::Check(session, prompter, nullptr, {2026, 2, 1}, {2026, 3, 3});
    ASSERT_TRUE(table);
    // The name is the prefix Dru followed by the group and a counter, in the same form as the
    // period sums' table names.
    EXPECT_EQ(*table, "Dru01701.dbf");
    const std::string path = dir + *table;
    auto employees = PeriodCards::Employees(path);
    std::vector<std::string> names;
    for (const auto& e : employees)
        names.push_back(e.name);
    // Each employee appears once, sorted with Polish letters after their base letters.
    EXPECT_EQ(names, (std::vector<std::string>{"Lis Ewa", "Łoś Adam", "Żak Ewa"}));
    auto cards = PeriodCards::CardsOf(path, 101);
    ASSERT_EQ(cards.size(), 3u); // 2 March, 3 March and its supplementary card
    EXPECT_EQ(cards[1].date("Z_DNIA"), (xb::Date{2026, 3, 3}));
    // KTORA orders the cards of one day: 0 for the main card, 1 for its first supplementary card.
    EXPECT_EQ(cards[1].number("KTORA"), 0);
    EXPECT_EQ(cards[2].number("KTORA"), 1);
    EXPECT_EQ(PeriodCards::Title("Łoś Adam", {2026, 2, 1}, {2026, 3, 3}),
              "Łoś Adam - zestawienie dziennych kart pracy za okres od dnia 1 lutego 2026 r. do "
              "dnia 3 marca 2026 r.");
    // The caller owns the table until it removes it.
    PeriodCards::Remove(dir, *table);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ReviewServicesTest, APrintoutPeriodWithoutCardsSaysSoAndLeavesNoTable) {
    march();
    EXPECT_FALSE(PeriodCards::Check(session, prompter, nullptr, {2026, 5, 1}, {2026, 5, 31}));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Uwaga !");
    EXPECT_EQ(prompter.messages()[0].text,
              "Za ten okres nie ma zapisanej żadnej dziennej karty pracy !");
    // An empty period leaves no print table behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "Dru01701.dbf"));
}

TEST(PeriodRules, TheFirstPeriodOfferedFollowsTodayWithinTheSelectedYear) {
    using P = std::pair<xb::Date, xb::Date>;
    // When today is in the selected year, the period runs from the first of today's month to
    // today. Otherwise it runs from the first day of that month in the selected year to 31
    // December.
    EXPECT_EQ(PeriodSums::DefaultPeriod(2026, {2026, 7, 14}), (P{{2026, 7, 1}, {2026, 7, 14}}));
    EXPECT_EQ(PeriodSums::DefaultPeriod(2025, {2026, 7, 14}), (P{{2025, 7, 1}, {2025, 12, 31}}));
}

} // namespace
} // namespace ewidor
