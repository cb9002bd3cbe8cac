// The pure rules of closing: balance, the breakdown of an employee's combinations, the
// layout of monthly card records (also through a real PACZKI file), amount records, the
// settlement periods and the texts that carry numbers.
#include "ClosingTexts.h"
#include "MonthlyCardLayout.h"
#include "SettlementRules.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace ewidor {
namespace {

using H = HourClass;

// Puts the given lines into the first slots of a card for employee 11; it needs no more lines than
// the card has slots.
DailyCard card(std::vector<CardLine> lines) {
    DailyCard c;
    c.nrEw = 11;
    for (size_t i = 0; i < lines.size(); ++i)
        c.lines[i] = lines[i];
    return c;
}

// The order-number lookup for BuildBreakdown: id 0 gives an empty number, any other id "Z" and the
// id, hence "Z1" in the expected entries.
std::string order(int id) {
    return id ? "Z" + std::to_string(id) : "";
}

// The pointers refer into `cards`, which must outlive them and must not grow meanwhile.
std::vector<const DailyCard*> pointers(const std::vector<DailyCard>& cards) {
    std::vector<const DailyCard*> p;
    for (const auto& c : cards)
        p.push_back(&c);
    return p;
}

// Balance here is Praca less G50 and G100A plus Urlop, Chorob and Odbior15; the second argument
// false drops Odbior15; NonEmergencyOvertime adds G50 and G100S, 100 + 5.
TEST(ClosingRulesTest, BalanceCountsWorkLessOvertimePlusAbsences) {
    MonthSums s;
    s[H::Praca] = 10000;
    s[H::G50] = 100;
    s[H::G100A] = 20;
    s[H::Urlop] = 480;
    s[H::Chorob] = 30;
    s[H::Odbior15] = 7;
    s[H::Deleg] = 999; // business trips, nights and supplements do not enter it
    s[H::Nocne] = 999;
    s[H::GDod50] = 999;
    EXPECT_EQ(Balance(s), 10000 - 120 + 480 + 30 + 7);
    EXPECT_EQ(Balance(s, false), 10000 - 120 + 480 + 30);
    s[H::G100S] = 5;
    s[H::G50A] = 1000; // emergency overtime is not limited
    EXPECT_EQ(NonEmergencyOvertime(s), 105);
}

// Every combination has its own cost centre, so entries equal combinations, ten to a record: 25
// give three records with 5 in the last, 200 give 20, and 0 still give one record with no slots.
TEST(ClosingRulesTest, BreakdownRecordsByNumberOfCombinations) {
    struct Case {
        int combinations;
        size_t records;
        size_t slotsOfLast;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {10, 1, 10}, {11, 2, 1}, {25, 3, 5}, {200, 20, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combinations);
        std::vector<DailyCard> cards;
        for (int i = 0; i < c.combinations; ++i)
            cards.push_back(card({{"5" + std::to_string(1000 + i), i % 3, "010", 60 + i}}));
        auto entries = BuildBreakdown(pointers(cards), order);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), static_cast<size_t>(c.combinations));
        MonthSums sums;
        sums[H::Praca] = 4321;
        auto records = EmployeeRecords(11, "Śliwa Ewa", sums, *entries);
        ASSERT_EQ(records.size(), c.records);
        EXPECT_EQ(records.back().slotList.size(), c.slotsOfLast);
        // The month sums go on the first record only; every later record carries zero sums.
        EXPECT_EQ(records[0].sums[H::Praca], 4321);
        for (size_t k = 1; k < records.size(); ++k)
            EXPECT_EQ(records[k].sums, MonthSums{});
        // Record k holds entries 10(k-1)+1 .. 10k in order.
        if (c.combinations > 0) {
            EXPECT_EQ(records.back().slotList.back().costCentre,
                      "5" + std::to_string(999 + c.combinations));
            EXPECT_EQ(records.back().slotList.back().minutes, 59 + c.combinations);
        }
    }
    std::vector<DailyCard> tooMany;
    for (int i = 0; i < 201; ++i)
        tooMany.push_back(card({{"C" + std::to_string(i), 0, "", 60}}));
    // 201 distinct combinations are more than 20 records of 10 can hold, so BuildBreakdown returns
    // a false value.
    EXPECT_FALSE(BuildBreakdown(pointers(tooMany), order));
}

TEST(ClosingRulesTest, BreakdownMergesCombinationsInFirstMetOrderAndStopsAtTheFirstEmptyLine) {
    std::vector<DailyCard> cards = {
        card({{"50200", 2, "020", 120}, {"50100", 1, "010", 60}}),
        card({{"50100", 1, "010", 240}, {"50200", 2, "020", 30}, {"50300", 0, "030", 15}}),
        card({{"50100", 1, "020", 45}}),
    };
    auto entries = BuildBreakdown(pointers(cards), order);
    ASSERT_TRUE(entries);
    // Line 1 sorted by cost centre, order, department; line 2 adds to them; line 3 appends.
    std::vector<BreakdownEntry> expected = {{"50100", 1, "Z1", "010", 300},
                                            {"50100", 1, "Z1", "020", 45},
                                            {"50200", 2, "Z2", "020", 150},
                                            {"50300", 0, "", "030", 15}};
    EXPECT_EQ(*entries, expected);

    // Line 1 is empty on every card: the scan stops before the later lines' hours.
    std::vector<DailyCard> noFirst = {card({{"", 0, "", 0}, {"50100", 1, "010", 480}})};
    auto none = BuildBreakdown(pointers(noFirst), order);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // A line with minutes only counts; a negative remainder does not.
    std::vector<DailyCard> minutesOnly = {card({{"50100", 0, "", 5}}),
                                          card({{"50100", 0, "", -5}})};
    // The -5 line does not reduce the 5 already counted for the same combination.
    EXPECT_EQ(BuildBreakdown(pointers(minutesOnly), order)->at(0).minutes, 5);
}

// Rows are grouped by employee in first-met order: employee 11's twelve centres give records of 10
// and 2, and employee 12, added before the last row, still gets the third record.
TEST(ClosingRulesTest, AmountsGoTenToARecordPerEmployee) {
    std::vector<AmountRow> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back({11, "5" + std::to_string(1000 + i), "100101", 1, "010", "KWOTA",
                        "Śliwa Ewa", 10.0 + i});
    rows.push_back({12, "50100", "", 0, "010", "KWOTA", "Łukasik Jan", 5});
    // Same centre, order and department as the first row ("51000"), so it adds to it: 10 + 0.5 =
    // 10.5.
    rows.push_back({11, "51000", "100101", 1, "010", "KWOTA", "Śliwa Ewa", 0.5}); // summed
    auto records = AmountRecords(rows);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].slotList.size(), 10u);
    EXPECT_EQ(records[1].slotList.size(), 2u);
    EXPECT_EQ(records[0].slotList[0].amount, 10.5);
    EXPECT_EQ(records[0].slotList[0].amountField, "KWOTA");
    // The amount field is "KWOTA" for slot 0 and "KWOTA" plus k for slot k, restarting in each
    // record; record 1 slot 1 is row 11, 10 + 11 = 21.
    EXPECT_EQ(records[0].slotList[9].amountField, "KWOTA9");
    EXPECT_EQ(records[1].slotList[1].amountField, "KWOTA1");
    EXPECT_EQ(records[1].slotList[1].amount, 21.0);
    EXPECT_EQ(records[2].nrEw, 12);
    EXPECT_EQ(records[2].name, "Łukasik Jan");
    for (const auto& r : records) {
        EXPECT_EQ(r.sums, MonthSums{});
        EXPECT_TRUE(r.carriesAmounts());
        for (const auto& s : r.slotList)
            EXPECT_EQ(s.minutes, 0);
    }
}

TEST(ClosingRulesTest, RecordsSurviveAPaczkiFileAndEmptySlotsAreZero) {
    testsupport::TempDir dir;
    // Creates an empty PACZKI from the catalogue in the temp directory; an hours record and an
    // amount record under package 704 are written and read back.
    auto path = TableFactory::Create(TableCatalogue().site("PACZKI"), dir.path().string() + "/");
    MonthSums sums;
    for (size_t i = 0; i < kHourClasses; ++i)
        sums.minutes[i] = static_cast<int>(61 * i + 7);
    // Both parts carry the sign, GN50_N -1 and MN50_N -30, and ReadMonthlyCard joins them back to
    // -90.
    sums[H::G50] = -90; // a correction is kept in canonical form: -1 h -30 min
    MonthlyCardRecord hours{11, "Śliwa Ewa", sums, {{125, "50100", 1, "100101", "010", 0, ""}}};
    auto amounts =
        AmountRecords({{12, "50200", "200202", 2, "020", "KWOTA", "Łukasik Jan", 99.99}});
    {
        auto table = xb::Table::open(path);
        for (const auto* r : {&hours, &amounts[0]}) {
            xb::Record out = table->blankRecord();
            WriteMonthlyCard(*r, 704, out);
            table->append(out);
        }
    }
    auto table = xb::Table::open(path);
    xb::Record first = table->read(1);
    EXPECT_EQ(first.number("NUMER"), 704);
    EXPECT_EQ(first.number("GN50_N"), -1);
    EXPECT_EQ(first.number("MN50_N"), -30);
    EXPECT_EQ(first.number("GODZ"), 2);
    EXPECT_EQ(first.number("MIN"), 5);
    // Unused slots are written as numeric 0 and empty text.
    EXPECT_EQ(first.number("GODZ9"), 0); // not blank
    EXPECT_EQ(first.number("ZL_ID9"), 0);
    EXPECT_EQ(first.number("KWOTA"), 0);
    EXPECT_EQ(first.text("ST_KOSZT9"), "");
    MonthlyCardRecord back = ReadMonthlyCard(first);
    EXPECT_EQ(back.sums, sums);
    EXPECT_EQ(back.slotList[0], hours.slotList[0]);
    EXPECT_FALSE(back.carriesAmounts());
    MonthlyCardRecord amount = ReadMonthlyCard(table->read(2));
    EXPECT_TRUE(amount.carriesAmounts());
    EXPECT_DOUBLE_EQ(amount.slotList[0].amount, 99.99);
    EXPECT_EQ(amount.slotList[0].orderNumber, "200202");
    EXPECT_EQ(amount.sums, MonthSums{});
}

// 'K' with three months is checked only at month 3 and covers 3 months; 'M' gives no period; a
// blank kontrola with one month gives 1; 'K' with zero months is assumed one month and flagged.
TEST(ClosingRulesTest, SettlementPeriods) {
    struct Case {
        char kontrola;
        int ileMcy, month;
        int months; // 0: not checked
        bool assumed;
    } cases[] = {
        {'K', 3, 3, 3, false}, {'K', 3, 2, 0, false},
        {'M', 3, 6, 0, false}, {'K', 0, 5, 1, true}, // no period length: one month, said so
        {' ', 1, 1, 1, false}, {'K', 12, 12, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kontrola) + std::to_string(c.ileMcy) + "/" +
                     std::to_string(c.month));
        auto p = PeriodOf(c.kontrola, c.ileMcy, c.month);
        ASSERT_EQ(p.has_value(), c.months != 0);
        if (p) {
            EXPECT_EQ(p->months, c.months);
            EXPECT_EQ(p->assumedOneMonth, c.assumed);
        }
    }
    // A three-month 'K' runs in month 6 but not 5; blank and 'M' categories alone do not run;
    // ileMcy 0 must not be used as a divisor and the check runs.
    EXPECT_TRUE(SettlementCheckRuns({{'K', 3}}, 6));
    EXPECT_FALSE(SettlementCheckRuns({{'K', 3}}, 5));
    EXPECT_FALSE(SettlementCheckRuns({{' ', 1}, {'M', 1}}, 6));
    EXPECT_TRUE(SettlementCheckRuns({{'K', 0}}, 7)); // no division by zero
}

TEST(ClosingRulesTest, WorkingMinutesAndShares) {
    // April 2026 without the calendar's holidays: 22 weekdays.
    auto weekdays = [](const xb::Date& d) { return (d.julianDay() + 1) % 7 % 6 != 0; };
    EXPECT_EQ(WorkingMinutes(2026, 4, 4, weekdays), 22 * 480);
    // January to March 2026 have 22, 20 and 22 weekdays, each worth 480 minutes.
    EXPECT_EQ(WorkingMinutes(2026, 1, 3, weekdays), (22 + 20 + 22) * 480);
    EXPECT_EQ(ShareOfNorm(100, 10080), 10080);
    // ShareOfNorm takes that percentage of the minutes and truncates: 87.5 % of 480 is 420, 33.33
    // % of 100 is 33.33, giving 33.
    EXPECT_EQ(ShareOfNorm(87.5, 480), 420);
    EXPECT_EQ(ShareOfNorm(33.33, 100), 33); // truncated
    // 2028 is a leap year.
    EXPECT_EQ(DaysInMonth(2028, 2), 29);
}

TEST(ClosingRulesTest, TextsWithDurations) {
    using namespace closingtexts;
    // Durations print as hours plus minutes, with the minute part left out when it is zero: 10079
    // is 167 h 59 min, 10080 is 168 h.
    EXPECT_EQ(BalanceDiffers("Wydział", "Kwiecień 2026", "Lis Adam", 10079, 10080).text,
              "           Lis Adam - ma zapisanych  167 godz. 59 min.  pracy,\nnatomiast wg "
              "harmonogramu  powinien mieć w tym miesiącu 168 godz. pracy  !\n\n      Należy "
              "skorygować jego karty pracy lub harmonogram !\n\n        Kwiecień 2026 r. pozostał "
              "OTWARTY !");
    const std::string whole =
        "           Lis Adam - ma zapisanych  10 godz.  pracy,\n natomiast wg "
        "harmonogramu  powinien mieć w tym miesiącu 10 godz. 30 min. pracy  !";
    // Only the opening part is compared: 600 prints as 10 h with no minutes, 630 as 10 h 30 min.
    EXPECT_EQ(BalanceDiffers("Wydział", "Kwiecień 2026", "Lis Adam", 600, 630)
                  .text.substr(0, whole.size()),
              whole);
    // 10080 minutes is 168 h of working time; 10000 is 166 h 40 min of norm.
    EXPECT_EQ(ScheduleQuestion("Kwiecień 2026", 10080, "Lis Adam", 10000).text,
              "            Kwiecień 2026 r. miał 168 godz.  roboczych , natomiast\nLis Adam - w "
              "harmonogramach ma zapisanych 166 godz. 40 min. normy !\n\n                        "
              "      Czy akceptujesz tę rozbieżność ?");
    // 30270 minutes is 504 h 30 min and 30240 is exactly 504 h.
    EXPECT_EQ(PeriodDiffers("Lis Adam", "Luty - Kwiecień 2026", 30270, 30240).text,
              "W okresie rozliczeniowym (Luty - Kwiecień 2026 r.)  było 504 godz. 30 min. "
              "roboczych,\n  natomiast Lis Adam - ma zapisanych w tym okresie 504 godz. pracy");
}

} // namespace
} // namespace ewidor
