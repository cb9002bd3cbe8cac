// Opening the yearly vacation entitlements of a group on a real site.
#include "VacationLimits.h"

#include "AbsenceSite.h"
#include "Dataset.h"

#include <gtest/gtest.h>

namespace {

using absencetest::AbsenceSite;
using ewidor::VacationLimits;

// Tests VacationLimits.Open, which adds a yearly entitlement of 26 days scaled by each employee's
// etat to every employee of the session's group. It asks the question below first, with No as the
// default, and reports the text after it when done. Entitlements are kept in minutes, with a day
// counted as 480, and a partial day rounds up to a whole one. The tests cover that arithmetic, the
// thresholds at which a remaining entitlement makes the year look already opened, a group with no
// employees, and a record held on another desktop, which must leave every employee unchanged.
const std::string kQuestion =
    "Otwarcie urlopów spowoduje dodanie do aktualnego stanu urlopów\n"
    "  pracowników nowego standardowego (26 dni x procent etatu)\n"
    "                limitu urlopu na nowootwarty rok.\n"
    "Operację tę najlepiej wykonać będąc jedynym pracującym w systemie\n"
    "       z grupą: Wydział siódmy\n\n  Czy na pewno chcesz teraz otworzyć urlopy w roku 2026 ?";
const std::string kDone =
    "        Wszystkim pracownikom otwarto urlopy na 2026 rok.\nNależy jeszcze je "
    "sprawdzić i ewentualnie skorygować w \"Katalogu pracowników\" !";

TEST(VacationLimits, AddsEtatTimes26DaysToEveryEmployeeOfTheGroup) {
    AbsenceSite site;
    // The arguments are the employee number, the etat percentage, then hours and minutes left.
    site.setEmployee(11, 100, 80, 30); // 10 days and a half hour left
    site.prompter.AnswerAsk(true);
    ASSERT_TRUE(VacationLimits(site.session, site.prompter).Open());
    // At full time, 26 days of 8 hours add 208 hours. The leftover 30 minutes stay as they were.
    EXPECT_EQ(site.entitlementPair(11), std::make_pair(80 + 208, 30));
    // At half time, 26 × 0.5 gives 13 days.
    EXPECT_EQ(site.entitlement(12), 13 * 480);          // half time
    EXPECT_EQ(site.entitlement(13), 16 * 60 + 4 * 480); // 12.5 %: ceil(3.25) days
    EXPECT_EQ(site.entitlement(21), 0);                 // another group
    const auto& entries = site.prompter.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, kQuestion);
    EXPECT_EQ(entries[0].title, "Wydział siódmy");
    EXPECT_TRUE(entries[0].defaultNo);
    EXPECT_EQ(entries[1].text, kDone);
}

TEST(VacationLimits, AYearSeeminglyOpenedIsRefusedOrAsked) {
    const std::string asked = "Urlopy w roku 2026 już prawdopodobnie były otwarte !\n"
                              "    Proszę sprawdzić w ewidencji pracowników.\n\n"
                              " Czy mimo to chcesz otworzyć urlopy w 2026 roku ?";
    struct Case {
        const char* what;
        int minutes; // Lis's remaining entitlement
        std::vector<bool> answers;
        std::vector<std::string> texts;
        bool opened;
    };
    // 9600 minutes are 20 days and 12480 are 26 days. From 21 days up to 26 the clerk is asked
    // again, and at 27 days the whole group is refused.
    const Case cases[] = {
        {"20 days is not yet suspicious", 9600, {true}, {kQuestion, kDone}, true},
        {"21 days: asked, No", 21 * 480, {true, false}, {kQuestion, asked}, false},
        {"21 days: asked, Yes", 21 * 480, {true, true}, {kQuestion, asked, kDone}, true},
        {"26 days is not yet opened", 12480, {true, true}, {kQuestion, asked, kDone}, true},
        {"27 days: refused for the whole group",
         27 * 480,
         {true},
         {kQuestion, "Urlopy w roku 2026 już są otwarte !"},
         false},
        {"the first question answered No", 0, {false}, {kQuestion}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AbsenceSite site;
        // Lis works at 12.5 %, so an opening adds 4 days to whatever entitlement he had.
        site.setEmployee(13, 12.5, c.minutes / 60, c.minutes % 60);
        for (bool a : c.answers)
            site.prompter.AnswerAsk(a);
        EXPECT_EQ(VacationLimits(site.session, site.prompter).Open(), c.opened);
        std::vector<std::string> texts;
        for (const auto& e : site.prompter.entries())
            texts.push_back(e.text);
        EXPECT_EQ(texts, c.texts);
        // Łukasik starts at zero, so he has 13 days only when the year was opened.
        EXPECT_EQ(site.entitlement(12), c.opened ? 13 * 480 : 0);
        EXPECT_EQ(site.entitlement(13), c.minutes + (c.opened ? 4 * 480 : 0));
    }
}

TEST(VacationLimits, GroupWithoutEmployeesIsRefused) {
    AbsenceSite site;
    // Group 8 has no employees on the site.
    site.session.GroupNumber = 8;
    EXPECT_FALSE(VacationLimits(site.session, site.prompter).Open());
    ASSERT_EQ(site.prompter.entries().size(), 1u);
    EXPECT_EQ(site.prompter.entries()[0].title, "Brak pracowników !");
    EXPECT_EQ(site.prompter.entries()[0].text, "Proszę najpierw uzupełnić spis pracowników !");
}

TEST(VacationLimits, AnEmployeeHeldElsewhereLeavesEveryoneAsTheyWere) {
    AbsenceSite site;
    xb::Dataset other(site.root + "KOS.DBF"); // another desktop edits Lis (the third record)
    other.open();
    // Lis is the third record of the catalogue. Holding it in edit keeps Open from writing him.
    other.go(3);
    other.edit();
    site.prompter.AnswerAsk(true);
    EXPECT_FALSE(VacationLimits(site.session, site.prompter).Open());
    // The record is released only after Open has failed, so the conflict was met while it was
    // held.
    other.cancel();
    EXPECT_EQ(site.prompter.entries().back().title, "Konflikt sieciowy !");
    EXPECT_EQ(site.prompter.entries().back().text,
              "Nie udało się otworzyć urlopów wszystkim pracownikom grupy\n         Wydział "
              "siódmy\n\n         Proszę sprawdzić w ewidencji pracowników.");
    // All or nothing: the two employees before Lis did not keep a new entitlement, so
    // the command can simply be run again.
    EXPECT_EQ(site.entitlement(11), 80 * 60);
    EXPECT_EQ(site.entitlement(12), 0);
    site.prompter.AnswerAsk(true);
    EXPECT_TRUE(VacationLimits(site.session, site.prompter).Open());
    EXPECT_EQ(site.entitlement(11), 80 * 60 + 26 * 480);
}

} // namespace
