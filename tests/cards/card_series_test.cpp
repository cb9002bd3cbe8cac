// Card series: a card with supplementary cards replicated to ten days is classified for
// each day; refusals for absences and norms come one by one; the calendar shows what may
// be marked; deleting a series removes exactly the chosen days, and a day another desktop
// (another process) holds is refused with nothing of it deleted.
#include "BulkSite.h"
#include "CardSeries.h"
#include "CardSeriesDeletion.h"
#include "Paths.h"
#include "ReadyChild.h"
#include "RecordingWait.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace ewidor {
namespace {

using cardtest::BulkSite;
using cardtest::H;

// Kowalski and Nowak hold the same post in a category with supplementary cards.
class CardSeriesTest : public ::testing::Test {
protected:
    // All three employees share a category with czyKilka set. A different etat puts Biały on
    // another post, so he is not offered as a target of a series.
    CardSeriesTest() {
        several.id = 3;
        several.name = "Monterzy";
        several.czyKilka = true;
        kowalski = site.employee(101, "Kowalski Jan", several);
        nowak = site.employee(102, "Nowak Anna", several);
        other = site.employee(104, "Biały Adam", several);
        other.etat = 0.5; // another post
    }
    // Biały comes first in the list, but the targets contain only Kowalski and Nowak.
    std::vector<CardEmployee> staff() const { return {other, kowalski, nowak}; }
    // Kowalski's card of 3 March: six lines of 1:30 and a supplementary card of 1:00.
    void sourceWithSupplementary() {
        xb::Record main = site.card(kowalski, 3, 90);
        for (int line = 1; line < 6; ++line)
            BulkSite::setLine(main, line, 90, "54000");
        ClassBounds bounds;
        site.entry->Classify(main, kowalski, 60, true, bounds);
        ASSERT_FALSE(site.cards->SaveMainCard(main).refusal);
        ASSERT_FALSE(site.cards->SaveSupplementaryCard(site.card(kowalski, 3, 60)).refusal);
    }
    // The dates keep the order they are given in, so tests can hand over days out of order.
    std::vector<xb::Date> march(std::initializer_list<int> days) {
        std::vector<xb::Date> dates;
        for (int d : days)
            dates.push_back({2026, 3, d});
        return dates;
    }

    BulkSite site;
    Category several;
    CardEmployee kowalski, nowak, other;
    ScriptedPrompter prompter;
};

// The days are handed over with 13 first, yet the summary lists them from the 4th to the 13th. The
// wait is given a maximum of 10 and is stepped once per day.
TEST_F(CardSeriesTest, ACardWithSupplementaryCardsCopiedToTenDaysIsClassifiedForEachDay) {
    sourceWithSupplementary();
    CardSeries series(*site.entry, *site.cards, staff(), prompter);
    ASSERT_TRUE(series.LoadSource(101, {2026, 3, 3}));
    std::vector<std::string> targets;
    for (const auto& e : series.Targets())
        targets.push_back(e.name);
    EXPECT_EQ(targets, (std::vector<std::string>{"Kowalski Jan", "Nowak Anna"}));

    testsupport::RecordingWait wait;
    // Nowak is a target, so the source card is copied to him: his name is on every copy and each
    // copy is classified again for its own day.
    ReplicationOutcome out =
        series.Replicate(nowak, march({13, 4, 5, 6, 7, 8, 9, 10, 11, 12}), &wait);
    EXPECT_TRUE(out.closeWindow);
    EXPECT_EQ(out.written.size(), 10u);
    EXPECT_EQ(wait.maximum, 10);
    EXPECT_EQ(wait.steps, 10);
    for (int d = 4; d <= 13; ++d) {
        SCOPED_TRACE(d);
        auto main = site.cards->MainCard(102, {2026, 3, d});
        ASSERT_TRUE(main);
        const xb::Record& r = main->record;
        EXPECT_EQ(r.text("NAZWISKO"), "Nowak Anna");
        EXPECT_EQ(CardLayout::LinesMinutes(r), 9 * H);
        CardClasses c = CardClasses::Read(r);
        EXPECT_EQ(c.pracy, 10 * H); // the supplementary card's hour counts
        if (d == 7) {               // a Saturday off: all of it overtime at 100 %
            EXPECT_EQ(c.n50, 0);
            EXPECT_EQ(c.n100, 10 * H);
        } else if (d == 8) { // a Sunday: 100 % on a red day
            EXPECT_EQ(c.n100s, 10 * H);
            EXPECT_EQ(c.n50 + c.n100, 0);
        } else { // a working day of norm 8:00: two hours at 50 %
            EXPECT_EQ(c.n50, 2 * H);
            EXPECT_EQ(c.n100 + c.n100s, 0);
        }
        auto extra = site.cards->SupplementaryCards(102, {2026, 3, d});
        ASSERT_EQ(extra.size(), 1u);
        // The copy keeps the supplementary card's KTORA of 1 and its 1 h of lines; its classes
        // stay empty, as on the source.
        EXPECT_EQ(extra[0].record.number("KTORA"), 1);
        EXPECT_EQ(CardLayout::LinesMinutes(extra[0].record), 1 * H);
        EXPECT_EQ(CardClasses::Read(extra[0].record), CardClasses{});
        EXPECT_EQ(extra[0].record.text("NAZWISKO"), "Nowak Anna");
    }
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Nowak Anna");
    EXPECT_EQ(prompter.messages()[0].text,
              "Zapisano karty z dnia:\n\n4 marca 2026 r.\n5 marca 2026 r.\n6 marca 2026 r.\n"
              "7 marca 2026 r.\n8 marca 2026 r.\n9 marca 2026 r.\n10 marca 2026 r.\n"
              "11 marca 2026 r.\n12 marca 2026 r.\n13 marca 2026 r.");
}

// The 3rd is the source's own day and already holds a card, so it is skipped without a message.
// The 9th is refused for its 7-hour norm, and the 11th and the 16th for the vacation and the sick
// leave the site has on them; only the 18th is written. The messages come out in date order even
// though the days were given in reverse.
TEST_F(CardSeriesTest, AbsencesAndAnotherNormAreRefusedDayByDayAndCardsThereSkipped) {
    // 6:00 worked and 2:00 excused unpaid absence make the norm of 8:00.
    xb::Record source = site.card(kowalski, 3, 6 * H);
    CardLayout::SetPair(source, "UN_U", 2 * H);
    ClassBounds bounds;
    site.entry->Classify(source, kowalski, 0, true, bounds);
    ASSERT_FALSE(site.cards->SaveMainCard(source).refusal);
    // Gives Kowalski a day of type 'R' with a 7:00 norm on the 9th, which differs from the
    // source's 8:00.
    site.days[{101, 9}] = {true, 'R', 7 * H, 1};
    CardSeries series(*site.entry, *site.cards, staff(), prompter);
    ASSERT_TRUE(series.LoadSource(101, {2026, 3, 3}));
    ReplicationOutcome out = series.Replicate(kowalski, march({18, 16, 11, 9, 3}));
    EXPECT_EQ(out.written, march({18}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Kowalski Jan", "Nie zapisano karty pracy na dzień 9 marca 2026 r. !\n\n"
                         "W tym dniu jest inna norma czasu pracy\n"
                         "                 (7 godz. 0 min.)  !"},
        {"UWAGA !", "Nie zapisano karty pracy w dniu 11 marca 2026 r. !\n\n"
                    "     Kowalski Jan ma w tym dniu urlop !"},
        {"UWAGA !", "Nie zapisano karty pracy w dniu 16 marca 2026 r. !\n\n"
                    "Kowalski Jan ma w tym dniu zwolnienie lekarskie !"},
        {"Kowalski Jan", "Zapisano karty z dnia:\n\n18 marca 2026 r."}};
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& m : prompter.messages())
        shown.emplace_back(m.title, m.text);
    EXPECT_EQ(shown, expected);
    // The excused absence is carried over into the copy: the 18th has 2 h in UN_U.
    EXPECT_EQ(CardClasses::Read(site.cards->MainCard(101, {2026, 3, 18})->record).un, 2 * H);
    EXPECT_FALSE(site.cards->MainCard(101, {2026, 3, 9}));
}

// Four steps of the wait matter here. Step 1 starts the 4th, which is saved whole. Step 2 starts
// the 5th and at the same moment starts the holder, which keeps the cards table's append lock
// inside an open transaction. The 5th therefore fails with error 5035, and neither its main card
// nor its supplementary card is written. The run then stops, so the 6th is never attempted.
TEST_F(CardSeriesTest, AnErrorStopsTheRunWithTheDaysBeforeItWhole) {
    sourceWithSupplementary();
    CardSeries series(*site.entry, *site.cards, staff(), prompter);
    ASSERT_TRUE(series.LoadSource(101, {2026, 3, 3}));
    // As the second day begins another desktop starts saving a card, and stays.
    struct Interrupting : testsupport::RecordingWait {
        std::string table;
        std::unique_ptr<testsupport::ReadyChild> other;
        // The child is started inside Step, so the lock is already taken when the second day's
        // save begins.
        void Step(int by) override {
            RecordingWait::Step(by);
            if (steps == 2)
                other = std::make_unique<testsupport::ReadyChild>(
                    CARD_HOLDER, std::vector<std::string>{table, "append"});
        }
    } wait;
    wait.table = site.cardsPath;
    ReplicationOutcome out = series.Replicate(nowak, march({4, 5, 6}), &wait);
    // Confirms that the holder was started and reported ready, so the failure comes from its lock;
    // resetting it drops the holder before the cards are checked.
    ASSERT_TRUE(wait.other && wait.other->ready());
    wait.other.reset();
    EXPECT_EQ(out.written, march({4}));
    EXPECT_TRUE(site.cards->MainCard(102, {2026, 3, 4}));
    EXPECT_EQ(site.cards->SupplementaryCards(102, {2026, 3, 4}).size(), 1u);
    EXPECT_FALSE(site.cards->MainCard(102, {2026, 3, 5}));
    EXPECT_TRUE(site.cards->SupplementaryCards(102, {2026, 3, 5}).empty());
    EXPECT_FALSE(site.cards->MainCard(102, {2026, 3, 6}));
    // There are two messages: the save error for the 5th, then the summary that lists only the
    // 4th.
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[0].title, "Nowak Anna");
    EXPECT_EQ(
        prompter.messages()[0].text.rfind("Błąd zapisu karty z dnia 5 marca 2026 r. !\n\n", 0), 0u)
        << prompter.messages()[0].text;
    EXPECT_NE(prompter.messages()[0].text.find("Błąd numer 5035"), std::string::npos);
    EXPECT_EQ(prompter.messages()[1].text, "Zapisano karty z dnia:\n\n4 marca 2026 r.");
}

// An empty day list writes nothing, keeps the window open and asks for days to be marked. After
// the month is closed as 'Z', a run reports that state, shows its refusal and leaves the record
// count unchanged.
TEST_F(CardSeriesTest, NoDayMarkedAndAMonthClosedMeanwhileWriteNothing) {
    sourceWithSupplementary();
    CardSeries series(*site.entry, *site.cards, staff(), prompter);
    ASSERT_TRUE(series.LoadSource(101, {2026, 3, 3}));
    ReplicationOutcome none = series.Replicate(nowak, {});
    EXPECT_FALSE(none.closeWindow);
    EXPECT_EQ(prompter.messages().back().title, "Nowak Anna");
    EXPECT_EQ(prompter.messages().back().text,
              "                   Nie wybrano żadnego dnia !\n\nProszę najpierw zaznaczyć dni, na "
              "które należy powielić kartę z dnia 3 marca 2026 !");
    uint32_t records = site.records();
    site.closeMonth('Z');
    ReplicationOutcome closed = series.Replicate(nowak, march({4}));
    EXPECT_EQ(closed.monthState, 'Z');
    EXPECT_EQ(prompter.messages().back().text,
              "Zapisanie kart jest niemożliwe !\n\nInny użytkownik już zamknął Marzec 2026 r. !");
    EXPECT_EQ(site.records(), records);
}

// With no card on the 3rd the source is refused. A card whose only time is in UWYP_U is refused as
// well, with one more message, so the total reaches two.
TEST_F(CardSeriesTest, ASourceGoneOrOwnedByTheAbsenceRegistersIsNotReplicated) {
    CardSeries series(*site.entry, *site.cards, staff(), prompter);
    EXPECT_FALSE(series.LoadSource(101, {2026, 3, 3}));
    EXPECT_EQ(prompter.messages().back().text,
              "Ta karta została już usunięta przez innego użytkownika !");
    xb::Record leave = site.card(kowalski, 3, 0);
    CardLayout::SetPair(leave, "UWYP_U", 8 * H);
    ASSERT_FALSE(site.cards->SaveMainCard(leave).refusal);
    EXPECT_FALSE(series.LoadSource(101, {2026, 3, 3}));
    EXPECT_EQ(prompter.messages().size(), 2u);
}

// Nowak's days are set up as follows: the 5th is a day of norm 8:00 with shift 3; the 2nd is
// marked 'r', before employment; the 23rd is a schedule holiday with a zero norm. Cards are saved
// for Nowak on the 4th and for Kowalski on the 3rd.
TEST_F(CardSeriesTest, TheCalendarShowsCardsShiftsAndTheDaysThatMayBeMarked) {
    site.days[{102, 5}] = {true, 'R', 8 * H, 3}; // a night shift
    site.days[{102, 2}] = {true, 'r', 8 * H, 1}; // before employment
    site.days[{102, 23}] = {true, 'S', 0, 0};    // a holiday of the schedule
    ASSERT_FALSE(site.cards->SaveMainCard(site.card(nowak, 4, 8 * H)).refusal);
    ASSERT_FALSE(site.cards->SaveMainCard(site.card(kowalski, 3, 8 * H)).refusal);
    CardSeries series(*site.entry, *site.cards, staff(), prompter);
    ASSERT_TRUE(series.LoadSource(101, {2026, 3, 3}));
    SeriesMonth m = series.MonthOf(nowak);
    EXPECT_EQ(m.saved, (std::set<int>{4}));
    // The string holds one character for each of March's 31 days.
    EXPECT_EQ(m.dayTypes, "SWRRRRWSRRRRRWSRRRRRWSWRRRRWSRR"); // no "R" code: the 2nd, the 23rd
    EXPECT_TRUE(m.nightShift.empty()); // no night work in the category: a day shift
    EXPECT_TRUE(m.dayShift.count(5));
    EXPECT_FALSE(m.workingFree.count(2)); // not employed
    EXPECT_FALSE(m.workingFree.count(4)); // has a card
    // Kowalski's card on the 3rd does not block that day for Nowak; only Nowak's own cards do.
    EXPECT_TRUE(m.workingFree.count(3));
    EXPECT_TRUE(m.otherFree.count(23));
    EXPECT_TRUE(m.otherFree.count(7));
    EXPECT_FALSE(m.otherFree.count(3));

    // Once the category allows night work, the 5th moves from the day shifts to the night shifts.
    nowak.category.czyNocne = true;
    EXPECT_EQ(series.MonthOf(nowak).nightShift, (std::set<int>{5}));
}

// Deleting series: Kowalski's working cards of 2, 3 and 4 March (3 with a supplementary
// card), a card of the vacation register on 5 March.
class CardSeriesDeletionTest : public CardSeriesTest {
protected:
    // Deletion fixture: saves Kowalski's working cards on the 2nd, 3rd and 4th, a supplementary
    // card on the 3rd, and a card on the 5th that holds only UWYP_U. It also saves Nowak's card on
    // the 3rd, which must survive every deletion of Kowalski's days.
    CardSeriesDeletionTest() {
        for (int d : {2, 3, 4})
            EXPECT_FALSE(site.cards->SaveMainCard(site.card(kowalski, d, 8 * H)).refusal);
        EXPECT_FALSE(site.cards->SaveSupplementaryCard(site.card(kowalski, 3, 60)).refusal);
        xb::Record leave = site.card(kowalski, 5, 0);
        CardLayout::SetPair(leave, "UWYP_U", 8 * H);
        EXPECT_FALSE(site.cards->SaveMainCard(leave).refusal);
        EXPECT_FALSE(site.cards->SaveMainCard(site.card(nowak, 3, 8 * H)).refusal);
    }
    const PackageEmployee who{101, "Kowalski Jan"};
};

// Passes false for the flag that the emergency-mode test sets to true. The 5th is missing from
// saved, so it cannot be marked. The days are given as 3 then 2 and come back sorted; the
// supplementary card of the 3rd goes with its day, while the 4th, the 5th and Nowak's card on the
// 3rd stay.
TEST_F(CardSeriesDeletionTest, RemovesExactlyTheChosenDaysWithTheirSupplementaryCards) {
    CardSeriesDeletion deletion(*site.entry, *site.cards, false, prompter);
    SeriesMonth m = deletion.MonthOf(who);
    EXPECT_EQ(m.saved, (std::set<int>{2, 3, 4})); // the register's card cannot be marked
    EXPECT_EQ(m.workingFree, m.saved);
    DeletionOutcome out = deletion.Delete(who, march({3, 2}));
    EXPECT_TRUE(out.closeWindow);
    EXPECT_EQ(out.deleted, march({2, 3}));
    EXPECT_FALSE(site.cards->MainCard(101, {2026, 3, 2}));
    EXPECT_FALSE(site.cards->MainCard(101, {2026, 3, 3}));
    EXPECT_TRUE(site.cards->SupplementaryCards(101, {2026, 3, 3}).empty());
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 4}));
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 5}));
    EXPECT_TRUE(site.cards->MainCard(102, {2026, 3, 3}));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Kowalski Jan");
    EXPECT_EQ(prompter.messages()[0].text,
              "Usunięto następujące karty:\n      2 marca 2026\n      3 marca 2026");

    // A register's card is kept even when asked for.
    DeletionOutcome kept = deletion.Delete(who, march({5}));
    EXPECT_TRUE(kept.deleted.empty());
    EXPECT_EQ(prompter.messages().back().text, "Nie usunięto żadnej karty !");
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 5}));
}

// The holder locks only the supplementary record of the 3rd. That is enough to refuse the whole
// day: the main card stays as well, and the prompter shows a conflict message followed by "nothing
// deleted".
TEST_F(CardSeriesDeletionTest, ADayAnotherDesktopHoldsIsRefusedAndNothingOfItDeleted) {
    auto held = site.cards->SupplementaryCards(101, {2026, 3, 3});
    ASSERT_EQ(held.size(), 1u);
    testsupport::ReadyChild other(CARD_HOLDER, {site.cardsPath, std::to_string(held[0].recno)});
    ASSERT_TRUE(other.ready());
    CardSeriesDeletion deletion(*site.entry, *site.cards, false, prompter);
    DeletionOutcome alone = deletion.Delete(who, march({3}));
    EXPECT_TRUE(alone.deleted.empty());
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[0].title, "Konflikt sieciowy !");
    EXPECT_EQ(prompter.messages()[0].text,
              "            Operacja chwilowo niemożliwa !!\n"
              "Karta z dnia 3 marca 2026r. jest edytowana przez innego użytkownika !\n\n"
              "          Proszę spróbować za chwilę ...");
    EXPECT_EQ(prompter.messages()[1].text, "Nie usunięto żadnej karty !");
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 3}));
    EXPECT_EQ(site.cards->SupplementaryCards(101, {2026, 3, 3}).size(), 1u);

    // With other days chosen too, those go and the held day stays whole.
    DeletionOutcome some = deletion.Delete(who, march({2, 3, 4}));
    EXPECT_EQ(some.deleted, march({2, 4}));
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 3}));
    EXPECT_EQ(site.cards->SupplementaryCards(101, {2026, 3, 3}).size(), 1u);

    // Once the holder is killed and its lock is gone, the same request deletes the 3rd together
    // with its supplementary card.
    other.kill(); // the other desktop lets go
    EXPECT_EQ(deletion.Delete(who, march({3})).deleted, march({3}));
    EXPECT_TRUE(site.cards->SupplementaryCards(101, {2026, 3, 3}).empty());
}

// Adds three records for employee 101 under kNumer to Urlopy.dbf, two on the 2nd and one on the
// 4th. The table is closed before the deletion runs. With the flag set to true, deleting the 2nd
// also removes both records of that day, so exactly one record more than before remains, and it is
// the 4th's.
TEST_F(CardSeriesDeletionTest, InTheEmergencyModeTheTimeOffRecordsOfTheDayGoToo) {
    auto urlopy = xb::Table::open(site.dir + "Urlopy.dbf");
    auto mirror = [&](const char* code, int day, int numer) {
        xb::Record r = urlopy->blankRecord();
        r.set("NUMER", static_cast<double>(numer));
        r.set("NR_EW", 101.0);
        r.set("KOD", std::string(code));
        r.set("OD_DNIA", xb::Date{2026, 3, day});
        r.set("DO_DNIA", xb::Date{2026, 3, day});
        urlopy->append(r);
    };
    uint32_t before = urlopy->recordCount();
    mirror("10", 2, cardtest::kNumer);
    mirror("0G", 2, cardtest::kNumer);
    mirror("10", 4, cardtest::kNumer);
    urlopy.reset();
    CardSeriesDeletion deletion(*site.entry, *site.cards, true, prompter);
    EXPECT_EQ(deletion.Delete(who, march({2})).deleted, march({2}));
    xb::Dataset left(site.dir + "Urlopy.dbf");
    left.open();
    std::vector<std::pair<std::string, int>> kept;
    // Walks the remaining records with first and next, and keeps the trimmed code and the starting
    // day of each one.
    for (bool more = left.first(); more; more = left.next())
        kept.emplace_back(trim(left.current().text("KOD")), left.current().date("OD_DNIA").day);
    // The vacations of the site stay; of the mirror records only the 4th's.
    ASSERT_EQ(kept.size(), before + 1u);
    EXPECT_EQ(kept.back(), (std::pair<std::string, int>{"10", 4}));
}

// Łuczak is placed between Kowalski and Nowak. A plain byte comparison of the UTF-8 names would
// put the Ł after the N.
TEST_F(CardSeriesDeletionTest, EmployeesInPolishOrderAndTheRefusalsBeforeAnyDelete) {
    ASSERT_FALSE(
        site.cards->SaveMainCard(site.card(site.employee(105, "Łuczak Ewa", several), 2, 8 * H))
            .refusal);
    CardSeriesDeletion deletion(*site.entry, *site.cards, false, prompter);
    std::vector<std::string> names;
    for (const auto& e : deletion.Employees())
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kowalski Jan", "Łuczak Ewa", "Nowak Anna"}));

    // An empty selection deletes nothing and keeps the window open. After the month is closed as
    // 'A', a deletion reports that state and leaves the card of the 2nd in place.
    EXPECT_FALSE(deletion.Delete(who, {}).closeWindow);
    EXPECT_EQ(prompter.messages().back().text, "Nie zaznaczono żadnej karty do usunięcia !");
    site.closeMonth('A');
    DeletionOutcome closed = deletion.Delete(who, march({2}));
    EXPECT_EQ(closed.monthState, 'A');
    EXPECT_EQ(prompter.messages().back().text,
              "Usuwanie kart jest niemożliwe !\n\nInny użytkownik już zamknął Marzec 2026 r. !");
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 2}));

    // An employee with no saved working cards gets an empty calendar and a message titled with the
    // month.
    PackageEmployee nobody{106, "Wiśniewska Ewa"};
    EXPECT_TRUE(deletion.MonthOf(nobody).saved.empty());
    EXPECT_EQ(prompter.messages().back().title, "Marzec 2026 r.");
    EXPECT_EQ(prompter.messages().back().text,
              "Wiśniewska Ewa - nie ma zapisanej żadnej roboczej karty pracy !");
}

} // namespace
} // namespace ewidor
