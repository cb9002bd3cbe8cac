/*
 * Exercises the card entry logic against a CardEntrySite fixture. A table of save cases each
 * starts from Kowalski's card of 2 March, changes one thing and calls Save. Each case then checks
 * one of two outcomes: exactly one more record and no prompt, or a single message with the
 * expected title and text, focus on the expected field and nothing written. Further tests call
 * CheckSave directly for the department, headquarters and 50% supplement rules. Others cover
 * locking between two handles of the card table and a forked process, a month closed or a header
 * held by another desktop, deletion, absence cards, filling a new card and the cost-centre and
 * department choice lists. Each test builds its own site, so no state passes between tests.
 */
#include "CardLayout.h"
#include "CardSite.h"
#include "ScriptedPrompter.h"
#include "Table.h"

#include "ReadyChild.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace ewidor {
namespace {

using cardtest::CardEntrySite;
using cardtest::H;
using cardtest::kNumer;

// One save scenario. prepare may change the fresh card, the employee handed to Save, or the site
// itself before Save runs. title, text and focus describe the single expected refusal.
struct SaveCase {
    const char* name;
    std::function<void(CardEntrySite&, xb::Record&, CardEmployee&)> prepare;
    const char* title; // empty: the card is saved
    const char* text;
    CardFocus focus;
};

const CardFocus kLine0{CardField::Line, 0};

// Cases with an empty title act as controls beside the refusals they follow: OrderDigitRefused and
// OrderDigitAccepted differ only in the last argument of setLine, so the refusal is shown to turn
// on that one value.
const SaveCase kSaveCases[] = {
    {"NoEmployee",
     [](CardEntrySite&, xb::Record& r, CardEmployee& who) {
         // Clearing the name and zeroing nrEw makes the test pass nullptr as the employee, because
         // it hands over &who only when nrEw is nonzero.
         r.set("NAZWISKO", std::string());
         who.nrEw = 0; // none chosen
     },
     "Uwaga ...",
     "Proszę wybrać pracownika !",
     {CardField::EmployeeList, 0, true}},
    {"SecondMainCard",
     [](CardEntrySite& s, xb::Record& r, CardEmployee&) {
         // Stores a main card for the same employee and day straight through the card table, so
         // the entry's own Save meets an existing main card. A failing ASSERT here only leaves the
         // lambda.
         ASSERT_FALSE(s.cards->SaveMainCard(s.card(s.kowalski, 2, 8 * H)).refusal);
         // The new card's line must carry the full 8 * H, so the duplicate is the only thing left
         // to report.
         CardEntrySite::setLine(r, 0, 8 * H, "54000");
     },
     "Uwaga !", "Kowalski Jan ma już zapisaną kartę na dzień 2 marca 2026 r.  !", kLine0},
    {"NoSchedule",
     [](CardEntrySite& s, xb::Record& r, CardEmployee& who) {
         // The employee, NR_EW and NAZWISKO change together, so the record and the employee passed
         // to Save name the same person. The expected text ties the refusal to Nowak having no
         // schedule for March.
         who = s.nowak;
         r.set("NR_EW", 102.0);
         r.set("NAZWISKO", s.nowak.name);
     },
     "Nie można zapisać tej karty !",
     "Nowak Anna nie ma zapisanego harmonogramu na Marzec 2026 r. !",
     {}},
    {"NotEmployed",
     [](CardEntrySite& s, xb::Record& r, CardEmployee& who) {
         // Same switch for Zieliński. Here the refusal names employment not covering 2 March.
         who = s.zielinski;
         r.set("NR_EW", 103.0);
         r.set("NAZWISKO", s.zielinski.name);
     },
     "Nie można zapisać tej karty !",
     "Zieliński Piotr nie był zatrudniony w dniu 2 marca 2026 !",
     {}},
    {"LineWithoutCostCentre",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         CardEntrySite::setLine(r, 0, 6 * H, "54000");
         CardEntrySite::setLine(r, 2, 2 * H, "");
     },
     "Uwaga ...",
     "Proszę określić stanowisko kosztów !",
     {CardField::CostCentre, 2, true}},
    {"SingleCostCentreWithoutHome",
     [](CardEntrySite&, xb::Record& r, CardEmployee& who) {
         // With jednoSk set, an empty cost centre on the only line is reported against the
         // employee's home cost centre. The message sends the clerk to the employee catalogue and
         // leaves focus empty.
         who.category.jednoSk = true;
         CardEntrySite::setLine(r, 0, 8 * H, "");
     },
     "Uwaga !",
     "Kowalski Jan posiada błędnie określone macierzyste stanowisko kosztów !\n\n"
     "    Należy mu je poprawić w katalogu pracowników !",
     {}},
    {"OrderDigitRefused",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // Cost centre 50100 with order argument 2 is refused, while the next case with 1 is
         // accepted. The expected text shows the centre as 5010.
         CardEntrySite::setLine(r, 0, 8 * H, "50100", 2);
     },
     "Uwaga !",
     "Proszę wprowadzić poprawne zlecenie na stanowisku kosztów 5010  !",
     {CardField::CostCentre, 0, true}},
    {"OrderDigitAccepted",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         CardEntrySite::setLine(r, 0, 8 * H, "50100", 1);
     },
     "",
     "",
     {}},
    {"AnyOrderButNone",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // 50300 with order 0 is refused, while the next case with 2 is accepted.
         CardEntrySite::setLine(r, 0, 8 * H, "50300", 0);
     },
     "Uwaga !",
     "Proszę wprowadzić poprawne zlecenie na stanowisku kosztów 5030  !",
     {CardField::CostCentre, 0, true}},
    {"AnyOrderGiven",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         CardEntrySite::setLine(r, 0, 8 * H, "50300", 2);
     },
     "",
     "",
     {}},
    {"WorkOutsideOrdersAllowed",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // 52100 accepts a line with order 0, unlike 50300; the headquarters test below refuses
         // this same combination.
         CardEntrySite::setLine(r, 0, 8 * H, "52100", 0);
     },
     "",
     "",
     {}},
    {"NoDepartment",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         CardEntrySite::setLine(r, 0, 8 * H, "54000", 0, "");
     },
     "Błędnie określony oddział !",
     "Proszę poprawić oddział !",
     {CardField::Department, 0, true}},
    {"NoTime",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) { CardEntrySite::setLine(r, 0, 0, ""); },
     "Uwaga ...", "Ta karta nie zawiera żadnych godzin !", kLine0},
    {"OvertimeOverWork",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // Pairs are set directly on the record, bypassing classification. N50_N at 9 * H against
         // PRACY_R at 8 * H trips the overtime check.
         CardLayout::SetPair(r, "PRACY_R", 8 * H);
         CardLayout::SetPair(r, "N50_N", 9 * H);
     },
     "Uwaga ...",
     "Godzin nadliczbowych jest więcej niż godzin pracy !",
     {CardField::N50}},
    {"CoursesOverWork",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         CardLayout::SetPair(r, "PRACY_R", 8 * H);
         // NOCNE2_I exceeds PRACY_R by a single unit, and that is already refused, with focus on
         // the courses field.
         CardLayout::SetPair(r, "NOCNE2_I", 8 * H + 1);
     },
     "Uwaga ...",
     "Godzin kursów i ćwiczeń jest więcej niż godzin pracy !",
     {CardField::Courses}},
    {"TripOverWork",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         CardLayout::SetPair(r, "PRACY_R", 8 * H);
         // DELEG_U at 9 * H against 8 * H of work is refused, with focus on the trip field.
         CardLayout::SetPair(r, "DELEG_U", 9 * H);
     },
     "Uwaga ...",
     "Godzin delegacji jest więcej niż godzin pracy !",
     {CardField::Trip}},
    {"Vacation",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // The expected text reports a vacation on 11 March. Moving the card there refuses it,
         // with focus on the date picker.
         r.set("Z_DNIA", xb::Date{2026, 3, 11});
     },
     "Zapis karty niemożliwy !",
     "W tym dniu Kowalski Jan ma urlop !",
     {CardField::DatePicker}},
    {"VacationKeptForTheRecordOnly",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // 13 March holds a vacation that does not block the save.
         r.set("Z_DNIA", xb::Date{2026, 3, 13});
     },
     "",
     "",
     {}},
    {"TimeOffRecordIsNoVacation",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // 19 March holds a time-off record, and the card saves.
         r.set("Z_DNIA", xb::Date{2026, 3, 19});
     },
     "",
     "",
     {}},
    {"SickLeave",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // 17 March holds a sick leave, and the save is refused the same way as a vacation.
         r.set("Z_DNIA", xb::Date{2026, 3, 17});
     },
     "Zapis karty niemożliwy !",
     "W tym dniu Kowalski Jan ma zwolnienie lekarskie !",
     {CardField::DatePicker}},
    {"BalanceShort",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // 7 * H against a norm of 8 * H fails the balance. The trailing hint about a
         // supplementary card goes away in the next case, where czyKilka is cleared.
         CardEntrySite::setLine(r, 0, 7 * H, "54000");
     },
     "Uwaga !",
     "         Kowalski Jan\n\nBilans godzin niezgodny z normą czasu pracy\n  na dzień 2 marca "
     "2026 r. "
     "(8 godz. 0 min.)  !\n\nMożesz resztę godzin zapisać w karcie uzupełniajacej !",
     kLine0},
    {"BalanceShortWithoutSeveralCards",
     [](CardEntrySite&, xb::Record& r, CardEmployee& who) {
         who.category.czyKilka = false;
         CardEntrySite::setLine(r, 0, 7 * H, "54000");
     },
     "Uwaga !",
     "         Kowalski Jan\n\nBilans godzin niezgodny z normą czasu pracy\n  na dzień 2 marca "
     "2026 r. "
     "(8 godz. 0 min.)  !",
     kLine0},
    {"ShortDayWithExcusedAbsence",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         CardEntrySite::setLine(r, 0, 7 * H, "54000");
         // 1 * H of UN_U makes up the missing hour, so 7 * H + 1 * H meets the norm of 8 * H and
         // the card saves.
         CardLayout::SetPair(r, "UN_U", 1 * H);
     },
     "",
     "",
     {}},
    {"UnclassifiedOvertimeFailsTheBalance",
     [](CardEntrySite&, xb::Record& r, CardEmployee&) {
         // 11 * H on one line, with no Classify call, leaves 3 * H over the norm in no overtime
         // class. The balance then fails as a short day does;
         // ASavedCardCarriesItsClassesAndPackedLines shows the classified form of the same line
         // saving.
         CardEntrySite::setLine(r, 0, 11 * H, "54000");
     },
     "Uwaga !",
     "         Kowalski Jan\n\nBilans godzin niezgodny z normą czasu pracy\n  na dzień 2 marca "
     "2026 r. "
     "(8 godz. 0 min.)  !\n\nMożesz resztę godzin zapisać w karcie uzupełniajacej !",
     kLine0},
};

class SaveChecks : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveChecks, MessageFocusAndNothingWritten) {
    const SaveCase& c = GetParam();
    // A fresh site per case keeps record counts and stored cards independent of the other cases.
    CardEntrySite site;
    // Kowalski's card for day 2 with 8 * H; with an empty prepare it would save.
    xb::Record r = site.card(site.kowalski, 2, 8 * H);
    CardEmployee who = site.kowalski;
    c.prepare(site, r, who);
    // Counting records before Save lets each branch check the write: one more on success, none on
    // refusal.
    uint32_t before = site.records();
    ScriptedPrompter prompter;
    ClassBounds bounds;
    // 0 is passed for a new card, whereas edits pass the recno returned by BeginEdit. A zero nrEw
    // becomes a null employee pointer.
    SaveOutcome out = site.entry->Save(r, 0, who.nrEw ? &who : nullptr, bounds, prompter);
    if (std::string(c.title).empty()) {
        EXPECT_TRUE(out.saved);
        // The streamed text is evaluated only when the expectation fails, that is when entries are
        // not empty, so the [0] is reached only when an entry exists.
        EXPECT_TRUE(prompter.entries().empty()) << prompter.entries()[0].text;
        EXPECT_EQ(site.records(), before + 1);
        return;
    }
    EXPECT_FALSE(out.saved);
    // ASSERT stops here, so the indexing below never runs on an empty list.
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, c.title);
    EXPECT_EQ(prompter.messages()[0].text, c.text);
    // Every refusal must carry a focus, even when the expected one is the default {}.
    ASSERT_TRUE(out.focus);
    EXPECT_EQ(*out.focus, c.focus);
    EXPECT_EQ(site.records(), before);
}

// The name lambda turns each case's name into the test name, so a failure reads as
// Card/SaveChecks.Vacation.
INSTANTIATE_TEST_SUITE_P(Card, SaveChecks, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardEntryChecks, FixedDepartmentsSendTheClerkToTheCatalogue) {
    CardEntrySite site;
    // The entry is rebuilt with false as the third argument of makeEntry. Compared with the
    // NoDepartment case, the same empty department now gets a catalogue message instead of a line
    // focus.
    site.entry = site.makeEntry(*site.cards, {}, false);
    xb::Record r = site.card(site.kowalski, 2, 8 * H);
    CardEntrySite::setLine(r, 0, 8 * H, "54000", 0, "");
    ClassBounds bounds;
    // CheckSave returns the refusal instead of showing it, so no prompter is involved and title
    // and text are read from the optional.
    auto refusal = site.entry->CheckSave(r, 0, &site.kowalski, 0, DayAbsences{}, bounds);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message.title, "Błędnie określony oddział pracownika !");
    EXPECT_EQ(refusal->message.text,
              "     Tej karty nie można zapisać dla pracownika Kowalski Jan !\n\n"
              "Proszę poprawić oddział pracownika Kowalski Jan w katalogu pracowników !");
}

TEST(CardEntryChecks, TheHeadquartersTableOfCombinations) {
    // A site built with true applies the headquarters table of combinations, and the plain card
    // still passes.
    CardEntrySite site(true);
    ClassBounds bounds;
    xb::Record ok = site.card(site.kowalski, 2, 8 * H);
    EXPECT_FALSE(site.entry->CheckSave(ok, 0, &site.kowalski, 0, DayAbsences{}, bounds));
    xb::Record withOrder = site.card(site.kowalski, 2, 8 * H, "50100", 1); // allowed only from May
    auto refusal = site.entry->CheckSave(withOrder, 0, &site.kowalski, 0, DayAbsences{}, bounds);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message.title,
              "Błędnie określone stanowisko kosztów, oddział lub zlecenie !");
    // The message spells out the refused centre, department and order and the months January to
    // April 2026 in which they are barred.
    EXPECT_EQ(refusal->message.text,
              "              Centrala nie dopuszcza możliwości pracy\n"
              "na stanowisku kosztów 50100 , oddziale O01 i zleceniu 130101\n"
              "            w m-cach styczeń-kwiecień 2026 r.  !");
    // Order 0 on 52100 passes on an ordinary site, as WorkOutsideOrdersAllowed shows. Here it is
    // refused with the message form for work outside an order.
    xb::Record noOrder = site.card(site.kowalski, 2, 8 * H, "52100", 0);
    refusal = site.entry->CheckSave(noOrder, 0, &site.kowalski, 0, DayAbsences{}, bounds);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message.text, "Centrala nie dopuszcza możliwości pracy poza zleceniem\n"
                                     "          na stanowisku kosztów 52100 i oddziale O01\n"
                                     "            w m-cach styczeń-kwiecień 2026 r.  !");
}

TEST(CardEntryChecks, ShiftSupplementAboveWork) {
    CardEntrySite site;
    ClassSwitches switches;
    // With JestDodatek50 on, DOD50_I counts with N50_N against the work: 2 * H + 8 * H + 1 is one
    // unit above the 10 * H of PRACY_R.
    switches.JestDodatek50 = true;
    site.entry = site.makeEntry(*site.cards, switches);
    xb::Record r = site.card(site.kowalski, 3, 10 * H);
    CardLayout::SetPair(r, "PRACY_R", 10 * H);
    CardLayout::SetPair(r, "N50_N", 2 * H);
    CardLayout::SetPair(r, "DOD50_I", 8 * H + 1);
    ClassBounds bounds;
    auto refusal = site.entry->CheckSave(r, 0, &site.kowalski, 0, DayAbsences{}, bounds);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message.text,
              "Suma godzin nadliczbowych i godzin z dodatkiem 50% przekracza ilość godzin pracy !");
    // Focus goes to the supplement field rather than to the overtime field.
    EXPECT_EQ(refusal->focus, CardFocus{CardField::Dod50});
}

TEST(CardEntrySave, ASavedCardCarriesItsClassesAndPackedLines) {
    CardEntrySite site;
    xb::Record r = site.card(site.kowalski, 2, 0);
    CardEntrySite::setLine(r, 3, 11 * H, "54000");
    ClassBounds bounds;
    // Classify splits the 11 * H beyond the norm of 8 * H into classes, read back below as 2 * H
    // in N50_N and 1 * H in N100_N. Without this call the balance would refuse the card, as
    // UnclassifiedOvertimeFailsTheBalance shows.
    site.entry->Classify(r, site.kowalski, 0, true,
                         bounds); // as the window does after a line change
    ScriptedPrompter prompter;
    SaveOutcome out = site.entry->Save(r, 0, &site.kowalski, bounds, prompter);
    ASSERT_TRUE(out.saved) << (prompter.entries().empty() ? "" : prompter.entries()[0].text);
    // Reading through a newly opened table checks what reached the file rather than the entry's
    // own state.
    xb::Record stored = xb::Table::open(site.cardsPath)->read(out.recno);
    EXPECT_EQ(CardLayout::LineMinutes(stored, 0), 11 * H);
    EXPECT_EQ(CardLayout::Pair(stored, "PRACY_R"), 11 * H);
    EXPECT_EQ(CardLayout::Pair(stored, "N50_N"), 2 * H);
    EXPECT_EQ(CardLayout::Pair(stored, "N100_N"), 1 * H);
}

// Two desktops: each has its own handle of the card table, as two programs have.
TEST(CardEntryDesktops, TheSecondEditorOfACardGetsTheLockConflict) {
    CardEntrySite site;
    ScriptedPrompter prompter;
    ClassBounds bounds;
    xb::Record r = site.card(site.kowalski, 2, 8 * H);
    // The card must be stored before BeginEdit can lock it.
    ASSERT_TRUE(site.entry->Save(r, 0, &site.kowalski, bounds, prompter).saved);

    CardTable otherTable(site.cardsPath);
    // The second entry works only through otherTable.
    auto other = site.makeEntry(otherTable);
    uint32_t mine = 0, theirs = 0;
    // BeginEdit takes the lock and returns the card's record number through mine; that number is
    // passed to Save later to end the edit.
    ASSERT_TRUE(site.entry->BeginEdit(101, {2026, 3, 2}, prompter, mine));
    ScriptedPrompter otherPrompter;
    // The second handle is refused, and shows exactly one network-conflict message.
    EXPECT_FALSE(other->BeginEdit(101, {2026, 3, 2}, otherPrompter, theirs));
    ASSERT_EQ(otherPrompter.messages().size(), 1u);
    EXPECT_EQ(otherPrompter.messages()[0].title, "Konflikt sieciowy !");
    EXPECT_EQ(otherPrompter.messages()[0].text,
              "     Operacja chwilowo niemożliwa !!\n"
              "Ta karta jest edytowana przez innego użytkownika !\n\n"
              "    Proszę spróbować za chwilę ...");
    // A delete from the other desktop is refused the same way and deletes nothing.
    otherPrompter.AnswerAsk(true);
    // The ask is answered yes, so the refusal comes from the lock itself, and the card is still
    // there afterwards.
    EXPECT_FALSE(other->Delete(101, {2026, 3, 2}, true, otherPrompter, nullptr));
    EXPECT_EQ(otherPrompter.messages().back().title, "Konflikt sieciowy !");
    EXPECT_TRUE(otherTable.MainCard(101, {2026, 3, 2}));

    // Another process is refused too.
    pid_t child = fork();
    // The child checks its refusal itself and reports only through its exit code. _exit leaves the
    // process without running exit handlers inherited from the parent.
    if (child == 0) {
        CardTable table(site.cardsPath);
        auto entry = site.makeEntry(table);
        ScriptedPrompter p;
        uint32_t recno = 0;
        bool refused = !entry->BeginEdit(101, {2026, 3, 2}, p, recno) && p.messages().size() == 1 &&
                       p.messages()[0].title == "Konflikt sieciowy !";
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    // A child that crashed fails WIFEXITED, so the expectation fails rather than reading a stray
    // exit code.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The post releases the lock.
    xb::Record edited = site.cards->MainCard(101, {2026, 3, 2})->record;
    // Saving with recno mine ends the edit, after which the other handle can lock the card.
    ASSERT_TRUE(site.entry->Save(edited, mine, &site.kowalski, bounds, prompter).saved);
    EXPECT_TRUE(other->BeginEdit(101, {2026, 3, 2}, otherPrompter, theirs));
    // Releases the other handle's lock before the test ends.
    other->CancelEdit();
}

// Kowalski's saved 8-hour card of 2 March, opened for editing and split into 7 + 1 hours.
struct EditedCard {
    CardEntrySite site;
    ScriptedPrompter prompter;
    ClassBounds bounds;
    uint32_t recno = 0;
    xb::Record edited;
    EditedCard() {
        xb::Record r = site.card(site.kowalski, 2, 8 * H);
        EXPECT_TRUE(site.entry->Save(r, 0, &site.kowalski, bounds, prompter).saved);
        EXPECT_TRUE(site.entry->BeginEdit(101, {2026, 3, 2}, prompter, recno));
        edited = site.cards->MainCard(101, {2026, 3, 2})->record;
        CardEntrySite::setLine(edited, 0, 7 * H, "54000");
        CardEntrySite::setLine(edited, 1, 1 * H, "54000");
    }
};

TEST(CardEntryDesktops, ACardSavedAfterAnotherDesktopClosedTheMonthIsRefused) {
    EditedCard card;
    // The structured binding names the fixture's members by reference, in declaration order.
    auto& [site, prompter, bounds, recno, edited] = card;

    // The argument is the state reported back later in monthState and through Delete's optional.
    site.closeMonth('Z'); // another desktop closes March meanwhile
    SaveOutcome out = site.entry->Save(edited, recno, &site.kowalski, bounds, prompter);
    EXPECT_FALSE(out.saved);
    EXPECT_TRUE(out.editCancelled);
    EXPECT_EQ(out.monthState, 'Z');
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Uwaga !");
    EXPECT_EQ(prompter.messages()[0].text,
              "Zapisanie zmian jest niemożliwe !\n\nInny użytkownik już zamknął Marzec 2026 r. !");
    xb::Record stored = xb::Table::open(site.cardsPath)->read(recno);
    EXPECT_EQ(stored.number("GODZ"), 8);
    EXPECT_EQ(CardLayout::LineMinutes(stored, 1), 0);
    // A save refused for a closed month cancels the edit itself, unlike the header case below,
    // where the lock stays.
    EXPECT_EQ(site.entry->LockedRecno(), 0u); // the edit was cancelled and its lock released

    ScriptedPrompter deleting;
    std::optional<char> state;
    // Delete reports the closed month through the optional pointer and leaves the card in place.
    EXPECT_FALSE(site.entry->Delete(101, {2026, 3, 2}, false, deleting, &state));
    EXPECT_EQ(state, 'Z');
    EXPECT_EQ(deleting.messages()[0].text,
              "Usuwanie jest niemożliwe !\n\nInny użytkownik już zamknął Marzec 2026 r. !");
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 2}));
}

// Another desktop holds the package header (it is saving a card or closing the month): the
// save waits a moment, then says so and stays in edit, so the clerk loses nothing and saves
// again once the header is free.
TEST(CardEntryDesktops, ASaveWhileAnotherDesktopHoldsTheHeaderStaysInEdit) {
    EditedCard card;
    auto& [site, prompter, bounds, recno, edited] = card;
    {
        // CARD_HOLDER holds the package header of kNumer in site.dir. The enclosing block limits
        // other's lifetime, so the header is free again by the second Save.
        testsupport::ReadyChild other(CARD_HOLDER, {"--header", site.dir, std::to_string(kNumer)});
        ASSERT_TRUE(other.ready());
        SaveOutcome out = site.entry->Save(edited, recno, &site.kowalski, bounds, prompter);
        EXPECT_FALSE(out.saved);
        EXPECT_FALSE(out.editCancelled);
        // No month state is reported, since the month is still open.
        EXPECT_FALSE(out.monthState);
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages()[0].text,
                  "Zapisanie zmian jest chwilowo niemożliwe !\n\nInny użytkownik zapisuje "
                  "właśnie karty lub zamyka Marzec 2026 r.\n\nProszę spróbować za chwilę ...");
        EXPECT_EQ(site.entry->LockedRecno(), recno); // still editing
        EXPECT_EQ(CardLayout::LineMinutes(xb::Table::open(site.cardsPath)->read(recno), 1), 0);
    }
    SaveOutcome again = site.entry->Save(edited, recno, &site.kowalski, bounds, prompter);
    EXPECT_TRUE(again.saved);
    EXPECT_EQ(CardLayout::LineMinutes(xb::Table::open(site.cardsPath)->read(recno), 1), 1 * H);
}

TEST(CardEntryDelete, AskedFirstAndTheWholeDayGoes) {
    CardEntrySite site;
    ScriptedPrompter prompter;
    ClassBounds bounds;
    xb::Record r = site.card(site.kowalski, 2, 8 * H);
    ASSERT_TRUE(site.entry->Save(r, 0, &site.kowalski, bounds, prompter).saved);
    // A supplementary card of the same day is stored directly, to show that Delete removes it
    // together with the main card.
    xb::Record extra = site.card(site.kowalski, 2, 1 * H);
    ASSERT_FALSE(site.cards->SaveSupplementaryCard(extra).refusal);
    // A no answer keeps the card. The expectations below also check the question's text and that
    // its default is no.
    prompter.AnswerAsk(false);
    EXPECT_FALSE(site.entry->Delete(101, {2026, 3, 2}, true, prompter, nullptr));
    EXPECT_EQ(prompter.entries().back().title, "Proszę odpowiedzieć ...");
    EXPECT_EQ(prompter.entries().back().text, "Czy na pewno usunąć tę kartę ?");
    EXPECT_TRUE(prompter.entries().back().defaultNo);
    prompter.AnswerAsk(true);
    EXPECT_TRUE(site.entry->Delete(101, {2026, 3, 2}, true, prompter, nullptr));
    EXPECT_FALSE(site.cards->MainCard(101, {2026, 3, 2}));
    EXPECT_TRUE(site.cards->SupplementaryCards(101, {2026, 3, 2}).empty());
    ScriptedPrompter again;
    // A second Delete finds no card and reports it as already deleted by another user.
    EXPECT_FALSE(site.entry->Delete(101, {2026, 3, 2}, true, again, nullptr));
    EXPECT_EQ(again.messages()[0].text, "Ta karta została już usunięta przez innego użytkownika !");
}

TEST(CardEntryEdit, ACardOfTheAbsenceRegistersIsNotEditedHere) {
    CardEntrySite site;
    xb::Record r = site.card(site.kowalski, 2, 0);
    // A card holding only UWYP_U hours is stored straight through the table. BeginEdit refuses it
    // with one message and takes no lock.
    CardLayout::SetPair(r, "UWYP_U", 8 * H);
    ASSERT_FALSE(site.cards->SaveMainCard(r).refusal);
    ScriptedPrompter prompter;
    uint32_t recno = 0;
    EXPECT_FALSE(site.entry->BeginEdit(101, {2026, 3, 2}, prompter, recno));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(site.entry->LockedRecno(), 0u);
}

TEST(CardEntryNewCard, StartsWithTheDaysNormOnTheHomeCostCentre) {
    CardEntrySite site;
    xb::Record r = site.card(site.kowalski, 4, 0, "");
    site.entry->FillNewCard(r, site.kowalski);
    EXPECT_EQ(CardLayout::LineMinutes(r, 0), 8 * H);
    EXPECT_EQ(r.text("ST_KOSZT"), "54000");
    EXPECT_EQ(r.text("ODDZIAL"), "O01");
}

// The lists of a card line: cost centres of the employee's category, ordered by code and,
// with the year split after April, valid in the month's part of the year; departments valid
// in the month.
TEST(CardLineLists, CostCentresOfTheCategoryAndSeasonDepartmentsOfTheSeason) {
    test::Fixture fx;
    const std::string dir = fx.yearDir(2026);
    auto centre = [](const char* kod, const char* name, bool g1, bool g2, bool pocz, bool konc) {
        return test::Row{{"KOD", kod},    {"NAZWA", name},     {"GRUPA_1", g1},
                         {"GRUPA_2", g2}, {"POCZ_ROKU", pocz}, {"KONC_ROKU", konc}};
    };
    // Rows differ in GRUPA_1/GRUPA_2 and POCZ_ROKU/KONC_ROKU, and the expectations below show how
    // each flag filters the lists.
    fx.table("STAKOSZ", dir,
             {centre("50100", "Walcownia", true, false, true, true),
              centre("50200", "Kuźnia", true, true, false, true),
              centre("50300", "Biuro", false, true, true, true),
              centre("40000", "Magazyn", true, false, true, false)});
    // KATZLEC is created empty.
    fx.table("KATZLEC", dir);
    fx.table(
        "Oddzialy", dir,
        {{{"NR_ODDZ", "O02"}, {"NAZWA_ODDZ", "Drugi"}, {"POCZ_ROKU", true}, {"KONC_ROKU", true}},
         {{"NR_ODDZ", "O01"},
          {"NAZWA_ODDZ", "Pierwszy"},
          {"POCZ_ROKU", false},
          {"KONC_ROKU", true}}});
    CardReferences references;
    references.Load(dir, 3);
    auto codes = [](const std::vector<LineChoice>& list) {
        std::vector<std::string> out;
        for (const LineChoice& c : list)
            out.push_back(c.code);
        return out;
    };
    using Codes = std::vector<std::string>;
    // Category 1, month 3, with the third argument true: 40000 and 50100 have GRUPA_1 and
    // POCZ_ROKU, while 50200 lacks POCZ_ROKU. The list is ordered by code, and each label is code,
    // dash, name.
    EXPECT_EQ(
        references.CostCentreChoices(1, 3, true),
        (std::vector<LineChoice>{{"40000", "40000 - Magazyn"}, {"50100", "50100 - Walcownia"}}));
    // Month 6 uses KONC_ROKU instead: 50100 and 50200 have it, 40000 does not.
    EXPECT_EQ(codes(references.CostCentreChoices(1, 6, true)), (Codes{"50100", "50200"}));
    // With false, the season flags are not applied, and every GRUPA_1 centre is listed.
    EXPECT_EQ(codes(references.CostCentreChoices(1, 3, false)), (Codes{"40000", "50100", "50200"}));
    // Category 2 in month 3: 50300 qualifies, while 50200 fails on POCZ_ROKU.
    EXPECT_EQ(codes(references.CostCentreChoices(2, 3, true)), (Codes{"50300"}));
    // No row belongs to category 3, so the list is empty.
    EXPECT_TRUE(references.CostCentreChoices(3, 3, true).empty());
    // Departments follow the same season flags: in month 3 only O02 has POCZ_ROKU, while in month
    // 6 both are listed, ordered by code although O02 comes first in the table.
    EXPECT_EQ(references.DepartmentChoices(3), (std::vector<LineChoice>{{"O02", "O02 - Drugi"}}));
    EXPECT_EQ(codes(references.DepartmentChoices(6)), (Codes{"O01", "O02"}));
}

} // namespace
} // namespace ewidor
