// Filling empty working days: exactly the missing scheduled working days get a standard
// card, classified for its day; a second run writes nothing; a closed month and an
// empty choice are refused; a failure stops the run with the employees before it whole.
#include "BulkSite.h"
#include "CardFill.h"
#include "ReadyChild.h"
#include "RecordingWait.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cctype>

namespace ewidor {
namespace {

using cardtest::BulkSite;
using cardtest::H;

// Days of the month of each card, in the order returned, so comparing with a list checks both the
// days and their order.
std::vector<int> daysOf(const std::vector<Card>& cards) {
    std::vector<int> days;
    for (const auto& c : cards)
        days.push_back(c.record.date("Z_DNIA").day);
    return days;
}

TEST(CardFill, WritesExactlyTheMissingWorkingDaysOnTheHomeAssignmentAndASecondRunNothing) {
    BulkSite site;
    site.rebuild({}, true); // JestMacierzysteZlecenie: the home order goes on the card too
    // Every filled card must carry this 2 in ZL_ID.
    site.kowalski.homeOrder = 2;
    // Kowalski's own card of the 2nd, 6 * H on 50300 and 2 * H on 54000, must survive the fill
    // untouched.
    xb::Record own = site.card(site.kowalski, 2, 6 * H, "50300", 1);
    BulkSite::setLine(own, 1, 2 * H, "54000");
    ASSERT_FALSE(site.cards->SaveMainCard(own).refusal);
    ScriptedPrompter prompter;
    CardFill fill(*site.entry, *site.cards, "Wydział 17", site.bulkStaff(), prompter);
    // Categories lists both categories; only the first carries true.
    const std::vector<FillCategory> offered = {{1, "Robotnicy", true},
                                               {2, "Pracownicy umysłowi", false}};
    EXPECT_EQ(fill.Categories(), offered);

    testsupport::RecordingWait wait;
    std::vector<std::string> employees, days;
    // Only category 1 is chosen. The two callbacks collect the employee lines and the day lines as
    // the run reports progress.
    FillOutcome out = fill.Run({1}, &wait,
                               {[&](const std::string& t) { employees.push_back(t); },
                                [&](const std::string& t) { days.push_back(t); }});
    EXPECT_TRUE(out.ran);
    // Kowalski: the weekdays but the 2nd (his own card), 10-12 (leave) and 16-17 (sick
    // leave); the 13th (a vacation only registered) and the 19th (time off) are filled.
    const std::vector<int> kowalski = {2,  3,  4,  5,  6,  9,  13, 18, 19,
                                       20, 23, 24, 25, 26, 27, 30, 31};
    EXPECT_EQ(daysOf(site.allCards(101)), kowalski);
    EXPECT_EQ(site.allCards(102).size(), 22u);
    EXPECT_TRUE(site.allCards(103).empty()); // no schedule
    EXPECT_TRUE(site.allCards(104).empty()); // a category not ticked
    // 16 + 22: Kowalski's 17 listed days minus his own card of the 2nd, plus Nowak's 22.
    EXPECT_EQ(out.written, 16 + 22);
    for (const auto& c : site.allCards(101)) {
        const xb::Record& r = c.record;
        if (r.date("Z_DNIA").day == 2) {
            EXPECT_EQ(r.text("ST_KOSZT"), "50300"); // the card already there is left alone
            continue;
        }
        // Each filled card is a standard main card: the site's NUMER, KTORA 0, a line of 8 * H on
        // the home centre, department and order, and no overtime classes.
        EXPECT_EQ(r.number("NUMER"), cardtest::kNumer);
        EXPECT_EQ(r.number("KTORA"), 0);
        EXPECT_EQ(r.text("NAZWISKO"), "Kowalski Jan");
        EXPECT_EQ(CardLayout::LinesMinutes(r), 8 * H);
        EXPECT_EQ(CardLayout::Pair(r, "PRACY_R"), 8 * H);
        EXPECT_EQ(r.text("ST_KOSZT"), "54000");
        EXPECT_EQ(r.text("ODDZIAL"), "O01");
        EXPECT_EQ(r.number("ZL_ID"), 2);
        EXPECT_EQ(CardClasses::Read(r).Overtime(), 0);
    }
    // The wait's maximum and its steps are equal, so the indicator reached its end; shown stays
    // false.
    EXPECT_EQ(wait.maximum, 4 * 31);
    EXPECT_EQ(wait.steps, 4 * 31);
    EXPECT_FALSE(wait.shown);
    const std::vector<std::string> shown = {"Trwa sprawdzanie ...", "   Prac.: Kowalski Jan",
                                            "   Prac.: Nowak Anna", "   Prac.: Zieliński Piotr",
                                            "Zakończono uzupełnianie."};
    EXPECT_EQ(employees, shown);
    // Day lines begin at the 1st, even though that day gets no card.
    EXPECT_EQ(days.front(), " Dnia: 1");
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Wydział 17");
    EXPECT_EQ(prompter.messages()[0].text, "Wszystkim pracownikom należącym do kategorii:\n"
                                           "           Robotnicy\n"
                                           "uzupełniono karty pracy za Marzec 2026 r.");

    uint32_t records = site.records();
    ScriptedPrompter again;
    CardFill second(*site.entry, *site.cards, "Wydział 17", site.bulkStaff(), again);
    FillOutcome none = second.Run({1});
    // A second run over the same category still counts as run, writes nothing and shows the
    // summary for an already complete month.
    EXPECT_TRUE(none.ran);
    EXPECT_EQ(none.written, 0);
    EXPECT_EQ(site.records(), records);
    ASSERT_EQ(again.messages().size(), 1u);
    EXPECT_EQ(again.messages()[0].text, "Wszyscy pracownicy należący do kategorii:\n"
                                        "           Robotnicy\n"
                                        "mają już zapisane karty pracy za Marzec 2026 r.");
}

// One day of one employee, filled alone: the classes the daily card window would give it.
struct DayCase {
    // filled says whether a card for day is expected at all; swieta, soboty and nocne1 are the
    // expected classes of that card.
    const char* what;
    int day;
    ScheduleEntry schedule;
    Category category;
    ClassSwitches switches;
    bool filled;
    int swieta, soboty, nocne1;
};

// Category 1 with only the four flags that the day cases vary.
Category category(bool swiat, bool ciagly, bool brygady, bool nocne) {
    Category c;
    c.id = 1;
    c.name = "Ruch ciągły";
    c.czySwiat = swiat;
    c.czyCiagly = ciagly;
    c.czy4Bryg = brygady;
    c.czyNocne = nocne;
    return c;
}

class CardFillDays : public ::testing::TestWithParam<DayCase> {};

TEST_P(CardFillDays, TheCardOfTheDayIsClassifiedForIt) {
    const DayCase& c = GetParam();
    BulkSite site(c.switches);
    // Only day c.day gets the case's schedule entry.
    site.days[{101, c.day}] = c.schedule;
    CardEmployee who = site.employee(101, "Kowalski Jan", c.category);
    ScriptedPrompter prompter;
    CardFill fill(*site.entry, *site.cards, "Wydział 17", {who}, prompter);
    DayAbsences none;
    // MissingCards builds the cards without writing them, here with no existing cards and no
    // absences.
    std::vector<xb::Record> cards = fill.MissingCards(who, {}, none);
    const xb::Record* card = nullptr;
    for (const auto& r : cards)
        if (r.date("Z_DNIA").day == c.day) card = &r;
    // When a day is expected unfilled, the test ends once no card has been found for it.
    ASSERT_EQ(card != nullptr, c.filled);
    if (!card) return;
    CardClasses k = CardClasses::Read(*card);
    EXPECT_EQ(k.swieta, c.swieta);
    EXPECT_EQ(k.soboty, c.soboty);
    EXPECT_EQ(k.nocne1, c.nocne1);
    EXPECT_EQ(k.Overtime(), 0);
    // In every filled case the card's work equals the scheduled norm and it has no overtime.
    EXPECT_EQ(k.pracy, c.schedule.norm);
}

// Only the first switch is set; the four-brigade Saturday case relies on it to count 8 * H in
// soboty.
const ClassSwitches kSaturdaysAsHolidays{true, false, false, false};

INSTANTIATE_TEST_SUITE_P(
    Days, CardFillDays,
    ::testing::Values(
        DayCase{"a Saturday coded W", 7, {true, 'W', 0, 0}, {}, {}, false, 0, 0, 0},
        DayCase{"a working Saturday coded R", 7, {true, 'R', 8 * H, 1}, {}, {}, true, 0, 0, 0},
        DayCase{"a weekday of norm 0", 3, {true, 'R', 0, 1}, {}, {}, false, 0, 0, 0},
        DayCase{"a weekday before employment", 3, {true, 'r', 8 * H, 1}, {}, {}, false, 0, 0, 0},
        DayCase{"a Sunday of continuous work with holiday rules",
                8,
                {true, 'R', 8 * H, 1},
                category(true, true, false, false),
                {},
                true,
                8 * H,
                0,
                0},
        DayCase{"a Sunday without holiday rules",
                8,
                {true, 'R', 8 * H, 1},
                category(false, true, false, false),
                {},
                true,
                0,
                0,
                0},
        DayCase{"a four-brigade Saturday as a holiday",
                14,
                {true, 'R', 8 * H, 2},
                category(true, false, true, false),
                kSaturdaysAsHolidays,
                true,
                0,
                8 * H,
                0},
        DayCase{"a night shift of 10:00",
                4,
                {true, 'R', 10 * H, 3},
                category(false, false, false, true),
                {},
                true,
                0,
                0,
                8 * H},
        DayCase{"a night shift without night work",
                4,
                {true, 'R', 8 * H, 3},
                category(false, false, false, false),
                {},
                true,
                0,
                0,
                0}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so every other character of what
        // becomes '_'.
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(CardFill, RefusesAnEmptyChoiceAndAMonthClosedMeanwhileWritingNothing) {
    BulkSite site;
    ScriptedPrompter prompter;
    CardFill fill(*site.entry, *site.cards, "Wydział 17", site.bulkStaff(), prompter);
    // An empty choice is refused with one message before anything else is checked.
    EXPECT_FALSE(fill.Run({}).ran);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Uwaga !");
    EXPECT_EQ(prompter.messages()[0].text, "Nie zaznaczono żadnej kategorii pracowników !");

    // With the month closed, Run reports 'A' in monthState, and the record count below shows
    // nothing was written.
    site.closeMonth('A');
    FillOutcome out = fill.Run({1, 2});
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(out.monthState, 'A');
    EXPECT_EQ(prompter.messages().back().text,
              "Zapisanie kart jest niemożliwe !\n\nInny użytkownik już zamknął Marzec 2026 r. !");
    EXPECT_EQ(site.records(), 0u);
}

TEST(CardFill, AFailureStopsTheRunNamingTheEmployeeAndKeepsTheWritesBeforeItWhole) {
    BulkSite site;
    ScriptedPrompter prompter;
    CardFill fill(*site.entry, *site.cards, "Wydział 17", site.bulkStaff(), prompter);
    fill.SetCardsPerWrite(20); // Biały's 22 cards make one write, Kowalski and Nowak the next
    std::unique_ptr<testsupport::ReadyChild> other;
    // The callback fires as each employee line is shown. Starting the holder at Kowalski's line
    // places the conflict between Biały's write and the next one.
    auto employee = [&](const std::string& text) {
        // Between two writes another desktop starts saving a card, and stays.
        if (text == "   Prac.: Kowalski Jan")
            other = std::make_unique<testsupport::ReadyChild>(
                CARD_HOLDER, std::vector<std::string>{site.cardsPath, "append"});
    };
    FillOutcome out = fill.Run({1, 2}, nullptr, {employee, {}});
    // The holder must have started and become ready, or the failure checked below could not come
    // from it.
    ASSERT_TRUE(other && other->ready());
    // Ending the holder frees the table before the rerun.
    other.reset();
    EXPECT_TRUE(out.ran);
    EXPECT_EQ(site.allCards(104).size(), 22u); // Biały's write, before the failure: whole
    EXPECT_TRUE(site.allCards(101).empty());   // the failing one and those after it: nothing
    EXPECT_TRUE(site.allCards(102).empty());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Błąd zapisu !");
    // The other desktop's save holds the table and its index for writing: the run reads on,
    // and stops at Kowalski's first card.
    const std::string expected =
        "Uzupełnianie kart pracy przerwano: nie zapisano karty pracownika Kowalski Jan na dzień 2 marca 2026 r. !\n\n"
        "Karty pracowników od Kowalski Jan do końca listy nie zostały zapisane, zapisane "
        "wcześniej pozostają.\nProszę ponowić uzupełnianie.\n\n";
    // Only the start of the message is fixed. The error text at its end is checked separately for
    // its number.
    EXPECT_EQ(prompter.messages()[0].text.substr(0, expected.size()), expected);
    EXPECT_NE(prompter.messages()[0].text.find("Błąd numer 5035"), std::string::npos)
        << prompter.messages()[0].text;

    // Run again, the fill writes what is still missing.
    ScriptedPrompter again;
    CardFill rerun(*site.entry, *site.cards, "Wydział 17", site.bulkStaff(), again);
    // 17 + 22: all of Kowalski's 17 days, since this site has no card of his own, plus Nowak's 22.
    // Biały's 22 are already there and are not written again.
    EXPECT_EQ(rerun.Run({1, 2}).written, 17 + 22);
    EXPECT_EQ(site.allCards(104).size(), 22u);
}

} // namespace
} // namespace ewidor
