// The sick-leave register on a real site: the sickness cards of the working days, every
// refusal of a save with its exact text, the continuity of illness told after a save, the
// changes and the delete of a leave with its cards.
#include "SickLeaveRegister.h"

#include "AbsenceSite.h"
#include "Dataset.h"
#include "TDane.h"

#include <gtest/gtest.h>

namespace {

using absencetest::AbsenceSite;
using namespace ewidor;

// Runs SickLeaveRegister directly against an AbsenceSite; the fixture adds the register tables and
// points TDane at the site's year before every test. open() builds a register whose numbers come
// from the ZWOLNIENIA counter and returns null when MayOpen or Open refuses, while enter() pairs
// BeginInsert with Save and, on a refusal, cancels and reports the prompter's last text. The tests
// cover the cards written for the working days, each refusal with its title and text, the
// percentage field, the continuity warning, edits and deletes, and refusals to open; the constants
// are the site's employee numbers used as nrEw.
constexpr int kSliwa = 11, kLukasik = 12, kLis = 13;

// Every day the tests use lies in April 2026, the month of the site's session.
xb::Date april(int day) {
    return {2026, 4, day};
}

class SickLeaveRegisterTest : public ::testing::Test {
protected:
    SickLeaveRegisterTest() {
        site.addRegisterTables();
        data.OpenRootTables(site.root);
        data.PointToYear(site.year);
    }

    // The counter lambda captures the fixture, so the register must not outlive it. Editing is the
    // default mode.
    std::unique_ptr<SickLeaveRegister> open(RegisterMode mode = RegisterMode::Editing) {
        auto r =
            std::make_unique<SickLeaveRegister>(site.session, site.prompter, categories,
                                                [this] { return data.NextCounter("ZWOLNIENIA"); });
        if (!r->MayOpen(mode) || !r->Open(mode)) return nullptr;
        return r;
    }

    // Only the employee, kind and dates are set. The hospital days, late days, percentage and
    // statistic code keep the defaults of SickLeaveDraft.
    static SickLeaveDraft draft(int nrEw, const char* kod, int from, int to) {
        SickLeaveDraft d;
        d.nrEw = nrEw;
        d.kod = kod;
        d.from = april(from);
        d.to = april(to);
        return d;
    }

    // Enters a new sick leave; the failure's last message tells why it was not saved.
    ::testing::AssertionResult enter(SickLeaveRegister& r, const SickLeaveDraft& d) {
        if (r.BeginInsert() && r.Save(d)) return ::testing::AssertionSuccess();
        // A refused Save leaves the register editing, as the refusal test checks. Cancelling here
        // means the next enter starts from no edit.
        r.Cancel();
        const auto& said = site.prompter.entries();
        return ::testing::AssertionFailure() << (said.empty() ? "" : said.back().text);
    }

    // An illness of an employee in an earlier month of the year (Zwoln, another package).
    void addEarlierIllness(int nrEw, xb::Date from, xb::Date to) {
        // The document is written straight into the year's Zwoln.dbf under number 703. It
        // therefore belongs to no package the register opens, but still counts toward continuity.
        xb::Dataset d(site.year + "Zwoln.dbf");
        d.open();
        d.append();
        d.set("NUMER", 703.0);
        d.set("NR_EW", static_cast<double>(nrEw));
        d.set("KOD", std::string("1"));
        d.set("DATA_OD", from);
        d.set("DATA_DO", to);
        // The days are counted inclusively: 12 to 31 March gives 31 - 12 + 1 = 20.
        d.set("DNI", static_cast<double>(to.julianDay() - from.julianDay() + 1));
        d.post();
    }

    AbsenceSite site;
    TDane data;
    TDaneGrupy categories;
};

TEST_F(SickLeaveRegisterTest, SicknessCardsOnWorkingDaysAndCalendarDaysRecorded) {
    auto r = open();
    ASSERT_TRUE(r);
    // Saturday 11 and Sunday 12 April: recorded, no card.
    ASSERT_TRUE(enter(*r, draft(kSliwa, "2", 11, 12)));
    ASSERT_EQ(r->SickLeaves().size(), 1u);
    EXPECT_EQ(r->SickLeaves()[0].dni, 2);
    EXPECT_EQ(r->SickLeaves()[0].idZw, 70); // the counter ZWOLNIENIA stood at 70
    // A leave made only of weekend days records its two calendar days and writes no card.
    EXPECT_EQ(site.cards(), 0);
    // Thursday 16 to Monday 20: cards on 16, 17 and 20 with the day's norm as sickness.
    SickLeaveDraft d = draft(kSliwa, "1", 16, 20);
    d.nrStat = "B";
    d.szpital = "5"; // all of it in hospital: accepted
    ASSERT_TRUE(enter(*r, d));
    // Of the five calendar days from 16 to 20 April, only the three working days get a card.
    EXPECT_EQ(site.cards(), 3);
    for (int day : {16, 17, 20}) {
        auto card = site.card(kSliwa, day);
        ASSERT_TRUE(card) << day;
        // Each card carries the day's norm of 8 hours as sickness.
        EXPECT_EQ(card->number("GROBCHOR"), 8);
        EXPECT_EQ(card->number("GODZ"), 0); // no cost split by default
        EXPECT_EQ(card->number("GPRACY_R"), 0);
    }
    const SickLeave& saved = r->SickLeaves()[1];
    EXPECT_EQ(saved.dni, 5);
    EXPECT_EQ(saved.szpital, 5);
    EXPECT_EQ(saved.nrStat, "B");
    EXPECT_EQ(r->InformationText(saved.nrStat), "B - Choroba w okresie ciąży");
}

TEST_F(SickLeaveRegisterTest, EveryRefusalOfASaveHasItsTextAndWritesNothing) {
    // A vacation on 27-28 April and a work card of 480 minutes on the 23rd give the overlap cases
    // something to collide with.
    site.addDocument("Urlopy.dbf", kSliwa, 27, 28);
    site.addWorkCard(kSliwa, 23, 480);
    {
        auto r = open();
        // The saved leave on 13-14 April is the one the overlapping case collides with. It is also
        // the single document every case must leave in place.
        ASSERT_TRUE(enter(*r, draft(kSliwa, "1", 13, 14)));
    }
    // The draft is taken by value, so each case changes its own copy.
    auto with = [](SickLeaveDraft d, std::function<void(SickLeaveDraft&)> change) {
        change(d);
        return d;
    };
    struct Case {
        SickLeaveDraft d;
        std::string title, text;
    };
    // Titles differ by case: the missing employee, the schedule, employment and overlap refusals
    // use "Uwaga !", while the field checks use "UWAGA !".
    const Case cases[] = {
        {draft(0, "1", 7, 8), "Uwaga !", "Proszę wybrać pracownika !"},
        {draft(kLis, "1", 7, 8), "Uwaga !",
         "Lis Adam nie ma zapisanych harmonogramów na Kwiecień 2026 r. !"},
        {draft(kSliwa, "", 7, 8), "UWAGA !", "Proszę określić rodzaj zwolnienia !"},
        {with(draft(kSliwa, "1", 7, 8), [](auto& d) { d.szpital = "-1"; }), "UWAGA !",
         "Ilość dni w szpitalu nie może być ujemna !"},
        {with(draft(kSliwa, "1", 7, 8), [](auto& d) { d.dni25 = "-2"; }), "UWAGA !",
         "Ilość dni z zasiłkiem 75% nie może być ujemna !"},
        {with(draft(kSliwa, "1", 7, 8), [](auto& d) { d.szpital = "3"; }), "UWAGA !",
         "Ilość dni w szpitalu nie może być większa niż długość zwolnienia !"},
        {with(draft(kSliwa, "1", 7, 8), [](auto& d) { d.dni25 = "3"; }),
         "UWAGA !  Proszę poprawić dni po terminie.",
         "        Zawartość tego pola określa ilość dni zwolnienia z obniżonym zasiłkiem "
         "chorobowym z powodu niedostarczenia dokumentów na czas. Zatem jeśli zwolnienie trwało "
         "2 dni, a dokumenty dostarczono 3 dni po terminie - proszę tu wpisać 2 dni !"},
        {draft(kLukasik, "1", 13, 16), "Uwaga !",
         "Łukasik Jan nie był zatrudniony dnia 13 Kwiecień 2026 r. !"},
        {draft(kSliwa, "2", 14, 15), "Uwaga !",
         "Śliwa Ewa posiada już zapisane zwolnienie w tym okresie !"},
        {draft(kSliwa, "1", 24, 27), "Uwaga !",
         "Śliwa Ewa posiada już zapisany urlop w tym okresie !"},
        {draft(kSliwa, "1", 22, 23), "Uwaga !",
         "Śliwa Ewa posiada już zapisane robocze karty pracy w tym okresie !"},
    };
    const int cards = site.cards();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the prompter lets each case prove that its refusal said exactly one thing.
        site.prompter = {};
        auto r = open();
        ASSERT_TRUE(r->BeginInsert());
        EXPECT_FALSE(r->Save(c.d));
        ASSERT_EQ(site.prompter.entries().size(), 1u);
        EXPECT_EQ(site.prompter.entries()[0].title, c.title);
        EXPECT_EQ(site.prompter.entries()[0].text, c.text);
        EXPECT_TRUE(r->Editing());
        r->Cancel();
        // No refusal may add, change or remove a card or a document.
        EXPECT_EQ(site.cards(), cards);
        EXPECT_EQ(site.documents("Zwoln.dbf"), 1);
    }
}

TEST_F(SickLeaveRegisterTest, ThePercentageIsAskedForWhenShownAndKeptAsTyped) {
    // With this setting on, the percentage field is shown and must be filled.
    site.session.settings.ProcentChorobowego = true;
    auto r = open();
    SickLeaveDraft d = draft(kSliwa, "1", 7, 8);
    d.percent = "";
    ASSERT_TRUE(r->BeginInsert());
    EXPECT_FALSE(r->Save(d));
    EXPECT_EQ(site.prompter.entries().back().text,
              "Proszę wpisać procent zasiłku lub wybrać \"Normalny\" !");
    // A typed 180 is accepted and stored as 100.
    d.percent = "180";
    ASSERT_TRUE(r->Save(d));
    EXPECT_EQ(r->SickLeaves()[0].proc, "100");
    // As these checks show, characters other than digits are dropped and the value is capped:
    // "8a0" gives 80 and "1000" gives 100.
    EXPECT_EQ(SickLeaveRegister::ClampPercent("8a0"), "80");
    EXPECT_EQ(SickLeaveRegister::ClampPercent("1000"), "100");
}

TEST_F(SickLeaveRegisterTest, ContinuityIsToldAcrossTheMonthOnce) {
    addEarlierIllness(kSliwa, {2026, 3, 12}, {2026, 3, 31}); // 20 days
    auto r = open();
    // The 20 days of March and the 15 of April make 35 continuous days of illness, over the 30-day
    // limit.
    ASSERT_TRUE(enter(*r, draft(kSliwa, "1", 1, 15))); // 15 more: 35 in all
    const auto& told = site.prompter.entries().back();
    EXPECT_EQ(told.title, "   Śliwa Ewa");
    EXPECT_EQ(told.text, "Przekroczone 30 dni ciągłości zwolnienia !\n               Badania "
                         "kontrolne !");
    const size_t before = site.prompter.entries().size();
    // Reaching 45 days brings no second warning, since the limit was already passed.
    ASSERT_TRUE(enter(*r, draft(kSliwa, "1", 16, 25))); // 45 in all: nothing new
    EXPECT_EQ(site.prompter.entries().size(), before);
    // Another kind is not illness: no continuity at all.
    ASSERT_TRUE(enter(*r, draft(kSliwa, "2", 26, 30)));
    EXPECT_EQ(site.prompter.entries().size(), before);
}

TEST_F(SickLeaveRegisterTest, ChangesMoveTheCardsAndDeleteTakesThemAll) {
    // With this setting on, illness cards get a cost split.
    site.session.settings.ZwolnieniaDoRozdzielnika = true;
    auto r = open();
    ASSERT_TRUE(enter(*r, draft(kSliwa, "2", 7, 9)));
    // Kind 2 is not illness, so even with the setting on its card has no split hours.
    EXPECT_EQ(site.card(kSliwa, 7)->number("GODZ"), 0); // not illness: no cost split
    // Illness from the 8th to the 10th: the 7th's card goes, the 8th's split follows the kind.
    ASSERT_TRUE(r->BeginEdit(r->SickLeaves()[0]));
    ASSERT_TRUE(r->Save(draft(kSliwa, "1", 8, 10)));
    EXPECT_FALSE(site.card(kSliwa, 7));
    for (int day : {8, 9, 10}) {
        auto card = site.card(kSliwa, day);
        ASSERT_TRUE(card) << day;
        EXPECT_EQ(card->number("GROBCHOR"), 8);
        EXPECT_EQ(card->number("GODZ"), 8);
        // The split puts the day's 8 hours on the cost centre 50100.
        EXPECT_EQ(card->text("ST_KOSZT"), "50100");
    }
    EXPECT_EQ(r->SickLeaves()[0].dni, 3);
    // Its own cards, split lines and all, are no work cards: the leave can be changed again.
    ASSERT_TRUE(r->BeginEdit(r->SickLeaves()[0]));
    ASSERT_TRUE(r->Save(draft(kSliwa, "1", 8, 10)));
    // The answer is queued before Delete asks for confirmation.
    site.prompter.AnswerAsk(true);
    ASSERT_TRUE(r->Delete(r->SickLeaves()[0]));
    EXPECT_EQ(site.prompter.entries().back().text, "Czy na pewno usunąć to zwolnienie ?");
    EXPECT_EQ(site.cards(), 0);
    EXPECT_EQ(site.documents("Zwoln.dbf"), 0);
}

TEST_F(SickLeaveRegisterTest, ReviewOfAnEmptyPackageDoesNotOpen) {
    EXPECT_FALSE(open(RegisterMode::Review));
    EXPECT_EQ(site.prompter.entries().back().text,
              "Na Kwiecień 2026 r. nie zapisano żadnego zwolnienia lekarskiego !");
    std::filesystem::remove(site.year + "KodyUZ.dbf");
    // The counter returns a constant because this register is never opened or saved.
    SickLeaveRegister r(site.session, site.prompter, categories, [] { return 1; });
    // Without the codes file, editing is refused before anything is opened.
    EXPECT_FALSE(r.MayOpen(RegisterMode::Editing));
    EXPECT_EQ(site.prompter.entries().back().text,
              "Edycja zwolnień lekarskich na rok 2026 jest niemożliwa,\n              dopóki nie "
              "WCZYTASZ zbiorów z centrali.\n\nProszę wybrać \"Kopiowanie zbiorów z centrali\" z "
              "menu \"System\"  !");
}

} // namespace
