// The vacations register on a real site: the cards it writes through the card rules, the
// entitlement kept, every refusal of a save with its exact text (and nothing written),
// all-or-nothing saves when a card or the employee cannot be written, and a package closed
// on another desktop while a vacation is entered.
#include "VacationRegister.h"

#include "AbsencePackageClosing.h"
#include "AbsenceSite.h"
#include "Dataset.h"
#include "TDane.h"

#include <gtest/gtest.h>

namespace {

using absencetest::AbsenceSite;
using namespace ewidor;

// Runs VacationRegister directly against an AbsenceSite; the fixture adds the register tables and
// points TDane at the site's year, open() builds a register numbered from the URLOPY counter and
// returns null on any refusal to open, and enter() pairs BeginInsert with Save and cancels on a
// refusal. Entitlements are in minutes, and Śliwa starts with 80 hours. The tests check the cards
// and entitlement changes for inserts, edits and deletes, each refusal text with nothing written,
// a card or employee record held by another dataset, a package closed from a second session, and
// the checks MayOpen makes before any window.
constexpr int kSliwa = 11, kLukasik = 12, kLis = 13;

// Every day the tests use lies in April 2026, the month of the site's session.
xb::Date april(int day) {
    return {2026, 4, day};
}

class VacationRegisterTest : public ::testing::Test {
protected:
    VacationRegisterTest() {
        site.addRegisterTables();
        data.OpenRootTables(site.root);
        data.PointToYear(site.year);
    }

    std::unique_ptr<VacationRegister> open(RegisterMode mode = RegisterMode::Editing) {
        auto r = std::make_unique<VacationRegister>(site.session, site.prompter, categories,
                                                    [this] { return data.NextCounter("URLOPY"); });
        if (!r->MayOpen(mode) || !r->Open(mode)) return nullptr;
        return r;
    }

    // Enters a new vacation; the failure's last message tells why it was not saved.
    ::testing::AssertionResult enter(VacationRegister& r, int nrEw, const char* kod, int from,
                                     int to) {
        // The draft is built from the employee, kind and dates, in that order.
        if (r.BeginInsert() && r.Save({nrEw, kod, april(from), april(to)}))
            return ::testing::AssertionSuccess();
        r.Cancel();
        const auto& said = site.prompter.entries();
        return ::testing::AssertionFailure() << (said.empty() ? "" : said.back().text);
    }

    // The check does not stop the test. The reference points into the register's list, so a later
    // save or reload may replace it.
    const Vacation& only(VacationRegister& r) {
        EXPECT_EQ(r.Vacations().size(), 1u);
        return r.Vacations().front();
    }

    AbsenceSite site;
    TDane data;
    TDaneGrupy categories;
};

TEST_F(VacationRegisterTest, AVacationOverAWeekendWritesCardsOnItsWorkingDaysOnly) {
    auto r = open();
    ASSERT_TRUE(r);
    // Friday 10 to Monday 13 April.
    ASSERT_TRUE(enter(*r, kSliwa, "01", 10, 13));
    const Vacation& v = only(*r);
    // Friday 10 and Monday 13 are the only working days of the four.
    EXPECT_EQ(v.dni, 2);
    // Two working days at 480 minutes give 960.
    EXPECT_EQ(v.minutes, 960);
    EXPECT_EQ(v.idUr, 40); // the counter URLOPY stood at 40
    EXPECT_EQ(v.opis, "Śliwa Ewa");
    EXPECT_EQ(site.cards(), 2);
    for (int day : {10, 13}) {
        auto card = site.card(kSliwa, day);
        ASSERT_TRUE(card) << day;
        EXPECT_EQ(card->number("GUWYP_U"), 8);
        EXPECT_EQ(card->number("MUWYP_U"), 0);
        EXPECT_EQ(card->number("GPRACY_R"), 0);
        EXPECT_EQ(card->number("NUMER"), absencetest::kPackage);
        EXPECT_EQ(card->text("NAZWISKO"), "Śliwa Ewa");
    }
    // The vacation's 960 minutes are taken from Śliwa's 80 hours.
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60 - 960);
    // Unpaid leave over the same weekend counts its calendar days and leaves the entitlement.
    ASSERT_TRUE(enter(*r, kSliwa, "UB", 17, 20));
    auto unpaid = std::find_if(r->Vacations().begin(), r->Vacations().end(),
                               [](const Vacation& x) { return x.kod == "UB"; });
    // Unpaid leave counts all four calendar days, 17 to 20, but its minutes come from the two
    // working days only.
    EXPECT_EQ(unpaid->dni, 4);
    EXPECT_EQ(unpaid->minutes, 960);
    EXPECT_EQ(site.card(kSliwa, 17)->number("GUB_U"), 8);
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60 - 960);
}

TEST_F(VacationRegisterTest, EveryRefusalOfASaveHasItsTextAndWritesNothing) {
    // A sick leave on 27-28 April and a work card of 480 minutes on the 23rd give the overlap
    // cases something to collide with.
    site.addDocument("Zwoln.dbf", kSliwa, 27, 28);
    site.addWorkCard(kSliwa, 23, 480);
    {
        auto r = open();
        // The saved vacation on 14-15 April is the one the 0C case overlaps. It is also the single
        // document every case must leave in place.
        ASSERT_TRUE(enter(*r, kSliwa, "01", 14, 15));
    }
    struct Case {
        int nrEw;
        const char* kod;
        int from, to;
        std::string title, text;
    };
    // 11 April is a Saturday and 12 April a Sunday. The 6th is a free day in the schedule even
    // though it is a Monday.
    const Case cases[] = {
        {0, "01", 7, 8, "Uwaga !", "Proszę wybrać pracownika !"},
        {kLis, "01", 7, 8, "Uwaga !",
         "Lis Adam nie ma zapisanych harmonogramów na Kwiecień 2026 r. !"},
        {kSliwa, "", 7, 8, "UWAGA !", "Proszę określić rodzaj urlopu !"},
        {kLukasik, "01", 13, 16, "Uwaga !",
         "Łukasik Jan nie był zatrudniony dnia 13 Kwiecień 2026 r. !"},
        {kSliwa, "UM", 10, 13, "Uwaga !",
         "Ten rodzaj urlopu nie może obejmować dni wolnych od pracy !"},
        {kSliwa, "01", 11, 13, "Uwaga !",
         "Urlop nie może się zaczynać w dniu wolnym według harmonogramu !"},
        {kSliwa, "01", 6, 6, "Uwaga !",
         "Urlop nie może się zaczynać w dniu wolnym według harmonogramu !"},
        {kSliwa, "01", 9, 12, "Uwaga !",
         "Urlop nie może się kończyć w dniu wolnym według harmonogramu !"},
        {kSliwa, "0C", 13, 14, "Uwaga !", "Śliwa Ewa posiada już zapisany urlop w tym okresie !"},
        {kSliwa, "UO", 24, 27, "Uwaga !",
         "Śliwa Ewa posiada już zapisane zwolnienie lekarskie w tym okresie !"},
        {kSliwa, "UO", 22, 24, "Uwaga !",
         "Śliwa Ewa posiada już zapisane robocze karty pracy w tym okresie !"},
    };
    const int cards = site.cards();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the prompter lets each case prove that its refusal said exactly one thing.
        site.prompter = {};
        auto r = open();
        ASSERT_TRUE(r->BeginInsert());
        EXPECT_FALSE(r->Save({c.nrEw, c.kod, april(c.from), april(c.to)}));
        ASSERT_EQ(site.prompter.entries().size(), 1u);
        EXPECT_EQ(site.prompter.entries()[0].title, c.title);
        EXPECT_EQ(site.prompter.entries()[0].text, c.text);
        EXPECT_TRUE(r->Editing()); // the clerk corrects the entry
        r->Cancel();
        // No refusal may add, change or remove a card or a document.
        EXPECT_EQ(site.cards(), cards);
        EXPECT_EQ(site.documents("Urlopy.dbf"), 1);
    }
    // A record-only kind writes no card, and may lie over the days of work cards.
    auto r = open();
    // The UM kind writes no card, so it may lie over the work card on the 23rd, which the UO case
    // could not.
    ASSERT_TRUE(enter(*r, kSliwa, "UM", 21, 23));
    EXPECT_EQ(site.cards(), cards);
}

TEST_F(VacationRegisterTest, EntitlementQuestionAndTheArithmeticOfChanges) {
    // Łukasik gets half time and an entitlement of zero.
    site.setEmployee(kLukasik, 50, 0, 0);
    auto r = open();
    ASSERT_TRUE(r->BeginInsert());
    // The queued No answers the question about exceeding the entitlement. The save is refused and
    // nothing is written.
    site.prompter.AnswerAsk(false);
    EXPECT_FALSE(r->Save({kLukasik, "01", april(16), april(16)}));
    ASSERT_EQ(site.prompter.entries().size(), 1u);
    EXPECT_EQ(site.prompter.entries()[0].title, "Uwaga !");
    EXPECT_EQ(site.prompter.entries()[0].text,
              "Łukasik Jan ma tylko 0 dni urlopu !\n\nZapisanie tego urlopu spowoduje "
              "przekroczenie\n limitu urlopu temu pracownikowi na rok 2026 !\nMożna to skorygować "
              "w ewidencji pracowników.\n\n        Czy mimo to chcesz go zapisać  ?");
    EXPECT_TRUE(site.prompter.entries()[0].defaultNo);
    EXPECT_EQ(site.cards(), 0);
    site.prompter.AnswerAsk(true);
    ASSERT_TRUE(r->Save({kLukasik, "01", april(16), april(16)}));
    // The day's 420 minutes would take the entitlement below zero, so it stops at zero instead.
    EXPECT_EQ(site.entitlementPair(kLukasik), std::make_pair(0, 0)); // never negative
    // The 7 hours written here differ from Śliwa's 8-hour days.
    EXPECT_EQ(site.card(kLukasik, 16)->number("GUWYP_U"), 7);

    // Śliwa: 80 hours. 01 over two days, changed to 0C (same time), then to UO (given back).
    ASSERT_TRUE(enter(*r, kSliwa, "01", 20, 21));
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60 - 960);
    auto sliwa = [&] {
        for (const Vacation& v : r->Vacations())
            if (v.nrEw == kSliwa) return v;
        return Vacation{};
    };
    ASSERT_TRUE(r->BeginEdit(sliwa()));
    ASSERT_TRUE(r->Save({kSliwa, "0C", april(20), april(21)}));
    // Changing to 0C keeps the same time taken, so the entitlement does not move.
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60 - 960);
    ASSERT_TRUE(r->BeginEdit(sliwa()));
    ASSERT_TRUE(r->Save({kSliwa, "UO", april(20), april(21)}));
    // UO takes nothing from the entitlement, so the 960 minutes are given back.
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60);
    EXPECT_EQ(site.card(kSliwa, 20)->number("GUWYP_U"), 0); // rewritten for the new kind
    EXPECT_EQ(site.card(kSliwa, 20)->number("GUOKOL_U"), 8);
    // Moved to 21-22 as 01: the 20th's card goes, the 22nd's comes, a day is taken.
    ASSERT_TRUE(r->BeginEdit(sliwa()));
    ASSERT_TRUE(r->Save({kSliwa, "01", april(21), april(22)}));
    EXPECT_FALSE(site.card(kSliwa, 20));
    EXPECT_EQ(site.card(kSliwa, 21)->number("GUWYP_U"), 8);
    EXPECT_EQ(site.card(kSliwa, 22)->number("GUWYP_U"), 8);
    // Back to 01 on 21-22, two working days are taken again: 4800 - 960.
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60 - 960);
    // Deleting gives the time back and removes the cards.
    site.prompter.AnswerAsk(true);
    ASSERT_TRUE(r->Delete(sliwa()));
    EXPECT_EQ(site.prompter.entries().back().text, "Czy na pewno usunąć ten urlop ?");
    EXPECT_EQ(site.prompter.entries().back().title, "Śliwa Ewa");
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60);
    EXPECT_FALSE(site.card(kSliwa, 21));
    // The only card left is Łukasik's card of the 16th.
    EXPECT_EQ(site.cards(), 1);
}

TEST_F(VacationRegisterTest, ACardThatCannotBeWrittenLeavesNothingHalfWritten) {
    // An empty card stands on the 9th and another desktop holds it in its card window: the
    // third day cannot get its vacation hours, so neither the first two days' cards, the
    // entitlement nor the document stay.
    site.addWorkCard(kSliwa, 9, 0);
    xb::Dataset window(site.year + "KARTYDZ.DBF");
    window.open();
    // The first card record is the empty card of the 9th made above.
    window.first();
    window.edit();
    auto r = open();
    ASSERT_TRUE(r->BeginInsert());
    EXPECT_FALSE(r->Save({kSliwa, "01", april(7), april(9)}));
    window.cancel();
    EXPECT_EQ(site.prompter.entries().back().text,
              "                  Błąd zapisu dziennych kart pracy !\n\nNależy sprawdzić i "
              "ewentualnie skorygować poprawność zapisu urlopu i kart pracy !");
    EXPECT_EQ(site.cards(), 1);
    EXPECT_FALSE(site.card(kSliwa, 7));
    // The held card keeps its zero hours.
    EXPECT_EQ(site.card(kSliwa, 9)->number("GUWYP_U"), 0);
    EXPECT_EQ(site.documents("Urlopy.dbf"), 0);
    EXPECT_EQ(site.entitlement(kSliwa), 80 * 60);
    // Unlike the validation refusals, a failed write ends the edit.
    EXPECT_FALSE(r->Editing());
    // Released, the same vacation takes the empty card over.
    ASSERT_TRUE(enter(*r, kSliwa, "01", 7, 9));
    EXPECT_EQ(site.cards(), 3);
    EXPECT_EQ(site.card(kSliwa, 9)->number("GUWYP_U"), 8);
}

TEST_F(VacationRegisterTest, AnEmployeeHeldElsewhereLeavesNothingHalfWritten) {
    auto r = open();
    // Śliwa is the first record of the catalogue. Holding it keeps the save from updating her
    // entitlement.
    xb::Dataset kos(site.root + "KOS.DBF"); // the employee catalogue edits Śliwa
    kos.open();
    kos.first();
    kos.edit();
    ASSERT_TRUE(r->BeginInsert());
    EXPECT_FALSE(r->Save({kSliwa, "01", april(7), april(8)}));
    kos.cancel();
    EXPECT_EQ(site.prompter.entries().back().title, "Konflikt sieciowy !");
    EXPECT_EQ(site.prompter.entries().back().text, "Zapisanie zmian było niemożliwe !");
    EXPECT_EQ(site.cards(), 0);
    EXPECT_EQ(site.documents("Urlopy.dbf"), 0);
}

TEST_F(VacationRegisterTest, APackageClosedMeanwhileRefusesTheSave) {
    auto r = open();
    ASSERT_TRUE(r->BeginInsert());
    // Another desktop closes the month's packages while the clerk picks the days.
    Session other = site.session;
    ScriptedPrompter elsewhere;
    elsewhere.AnswerAsk(true);
    elsewhere.AnswerAsk(true);
    ASSERT_TRUE(AbsencePackageClosing(other, elsewhere).Close({2026, 5, 2}));
    // The save checks the package state again and finds it closed, although the register was
    // opened while it was open.
    EXPECT_FALSE(r->Save({kSliwa, "01", april(7), april(8)}));
    EXPECT_EQ(site.prompter.entries().back().title, "Zapis urlopu niemożliwy !");
    EXPECT_EQ(site.prompter.entries().back().text,
              "Urlopy za Kwiecień 2026 r. już zostały zamknięte !");
    EXPECT_EQ(site.cards(), 0);
    EXPECT_EQ(site.documents("Urlopy.dbf"), 0);
    // Opened again, the register opens read-only while the package stays closed: not now.
    site.prompter = {};
    // Editing is refused because the package is closed. The register falls back to review, and
    // with no vacation recorded that is refused as well, which gives two messages.
    auto again = open();
    ASSERT_FALSE(again); // read-only and no vacation: the window does not open
    std::vector<std::string> texts;
    for (const auto& e : site.prompter.entries())
        texts.push_back(e.title + "|" + e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Edycja urlopów niemożliwa !|Urlopy za Kwiecień 2026 r. zostały już "
                         "zamknięte !",
                         "Wydział siódmy|Na Kwiecień 2026 r. nie zapisano żadnego urlopu !"}));
}

TEST_F(VacationRegisterTest, TheCommandsChecksBeforeTheWindow) {
    struct Case {
        const char* what;
        std::function<void(AbsenceSite&)> change;
        RegisterMode mode;
        std::string text;
    };
    const Case cases[] = {
        {"closed month", [](AbsenceSite& s) { s.setMonthState("Z"); }, RegisterMode::Editing,
         "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć Kwiecień 2026 !"},
        {"archived month", [](AbsenceSite& s) { s.setMonthState("A"); }, RegisterMode::Editing,
         "Aby dokonać zmian w tym miesiącu, należy najpierw \"odarchiwować\" i otworzyć Kwiecień "
         "2026 !"},
        {"no schedules", [](AbsenceSite& s) { s.session.HarmMca.Clear(); }, RegisterMode::Editing,
         "   Brak harmonogramów pracy na Kwiecień 2026 r. !\n\nProszę wybrać \"Normy czasu pracy\" "
         "z menu \"Miesiąc\"  !"},
        {"no reference files",
         [](AbsenceSite& s) { std::filesystem::remove(s.year + "RodZW.dbf"); },
         RegisterMode::Review,
         "Przegląd urlopów na rok 2026 jest niemożliwy,\n              dopóki nie WCZYTASZ "
         "zbiorów z centrali."},
        {"no employees", [](AbsenceSite& s) { s.session.GroupNumber = 8; }, RegisterMode::Editing,
         "Wydział siódmy\n\nnie ma zapisanego żadnego pracownika !"},
    };
    // Each case starts from a fresh site, so one change cannot leak into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AbsenceSite fresh;
        fresh.addRegisterTables();
        c.change(fresh);
        // The counter returns a constant because the register is never opened.
        VacationRegister r(fresh.session, fresh.prompter, categories, [] { return 1; });
        // Each refusal comes before the register opens, with a single message.
        EXPECT_FALSE(r.MayOpen(c.mode));
        ASSERT_EQ(fresh.prompter.entries().size(), 1u);
        EXPECT_EQ(fresh.prompter.entries()[0].text, c.text);
    }
}

TEST_F(VacationRegisterTest, KindsOfferedAreActiveTwoLetterCodesByZusWithoutTimeOff) {
    auto r = open();
    std::vector<std::string> codes;
    for (const auto& k : r->OfferedKinds())
        codes.push_back(k.kod);
    // This list gives the kinds offered and their order.
    EXPECT_EQ(codes, (std::vector<std::string>{"UO", "01", "0C", "UB", "UM"}));
    // The vacation is written straight to the file, so Reload is needed before the register lists
    // it.
    site.addDocument("Urlopy.dbf", kSliwa, 1, 1);
    r->Reload();
    Vacation timeOff = only(*r);
    timeOff.kod = "10";
    // A vacation whose kind is 10, a code not among the offered kinds, is refused by MayChange.
    EXPECT_FALSE(r->MayChange(timeOff));
}

} // namespace
