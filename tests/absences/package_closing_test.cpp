// Closing and opening the vacation and sick-leave packages of a month on a real site:
// the questions, the reports with their exact texts, the headers written.
#include "AbsencePackageClosing.h"

#include "AbsenceSite.h"
#include "Dataset.h"

#include <gtest/gtest.h>

namespace {

using absencetest::AbsenceSite;
using ewidor::AbsencePackageClosing;
using Kind = ewidor::ScriptedPrompter::Kind;

// The fixed date of every run. It comes back as the header's modification date and as "4 maja 2026
// r." in later reports.
const xb::Date kToday{2026, 5, 4};

// The closing object shares the site's session and prompter, so every question and message it
// shows is recorded in site.prompter.
class PackageClosingTest : public ::testing::Test {
protected:
    AbsenceSite site;
    AbsencePackageClosing closing{site.session, site.prompter};

    // Joins title and text of each recorded entry as "title|text", in the order they were shown.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& e : site.prompter.entries())
            out.push_back(e.title + "|" + e.text);
        return out;
    }
};

// Two April vacations count; the one filed under package 705 does not.
TEST_F(PackageClosingTest, ClosingWritesBothHeadersWithTheirCounts) {
    site.addDocument("Urlopy.dbf", 11, 6, 8);
    site.addDocument("Urlopy.dbf", 12, 9, 9);
    site.addDocument("Urlopy.dbf", 12, 9, 9, 705); // another month
    site.addDocument("Zwoln.dbf", 13, 1, 3);
    // A sick-leave header opened earlier by another person must be updated in place, not
    // duplicated, and take the signed-in user's name.
    site.addHeader("Nag_ZW.dbf", "O", 0, "Inna Osoba"); // opened before
    EXPECT_TRUE(closing.Close(kToday));
    // Both packages are reported in one message, each line starting with a newline.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Wydział siódmy|\nZamknięto paczkę urlopów za Kwiecień 2026 r. !"
                           "\nZamknięto paczkę zwolnień lekarskich za Kwiecień 2026 r. !"}));
    for (const char* file : {"Nag_UR.dbf", "Nag_ZW.dbf"}) {
        SCOPED_TRACE(file);
        auto headers = site.headers(file);
        ASSERT_EQ(headers.size(), 1u);
        EXPECT_EQ(headers[0].stan, "Z");
        EXPECT_EQ(headers[0].nazwisko, "Kadrowa Krystyna");
        // The description is "MM.YYYY" followed by the group name. The year and month are stored
        // as two-digit texts.
        EXPECT_EQ(headers[0].opis, "04.2026 Wydział siódmy");
        EXPECT_EQ(headers[0].rok, "26");
        EXPECT_EQ(headers[0].mc, "04");
        EXPECT_EQ(headers[0].modyf, kToday);
        EXPECT_EQ(headers[0].liczba, std::string(file) == "Nag_UR.dbf" ? 2 : 1);
    }
}

// A second Close of unchanged packages still returns true but only reports who closed them and
// when.
TEST_F(PackageClosingTest, ClosingTwiceReportsBothClosedAndRewritesAChangedCount) {
    site.addDocument("Urlopy.dbf", 11, 6, 8);
    site.addDocument("Zwoln.dbf", 13, 1, 3);
    ASSERT_TRUE(closing.Close(kToday));
    // The empty mark makes back() show nothing new if the second run shows no message, instead of
    // showing the first run's report again.
    site.prompter.ShowMessage("", ""); // a mark between the runs
    ASSERT_TRUE(closing.Close({2026, 5, 5}));
    const std::string twice = site.prompter.entries().back().text;
    EXPECT_EQ(twice,
              "\nPaczka urlopów za Kwiecień 2026 r. została już zamknięta dnia 4 maja 2026 r. "
              "przez Kadrowa Krystyna !"
              "\nPaczka zwolnień lekarskich za Kwiecień 2026 r. została już zamknięta dnia 4 "
              "maja 2026 r. przez Kadrowa Krystyna !");
    // A document appeared behind the closed header (as a headquarters' load may leave it):
    // closing again writes the header anew with the new count.
    site.addDocument("Zwoln.dbf", 12, 10, 12);
    // Only the sick-leave count changed (1 to 2), so only that header is rewritten with the new
    // date; the vacation package is reported as already closed.
    ASSERT_TRUE(closing.Close({2026, 5, 6}));
    EXPECT_EQ(
        site.prompter.entries().back().text,
        "\nPaczka urlopów za Kwiecień 2026 r. została już zamknięta dnia 4 maja 2026 r. przez "
        "Kadrowa Krystyna !\nZamknięto paczkę zwolnień lekarskich za Kwiecień 2026 r. !");
    auto sick = site.headers("Nag_ZW.dbf");
    ASSERT_EQ(sick.size(), 1u);
    EXPECT_EQ(sick[0].liczba, 2);
    EXPECT_EQ(sick[0].modyf, (xb::Date{2026, 5, 6}));
}

// An empty package asks a question defaulting to "no". One refusal leaves both packages unwritten.
// Each run ends with one final message after its questions.
TEST_F(PackageClosingTest, EmptyPackagesAreClosedOnlyWhenAccepted) {
    struct Case {
        const char* what;
        bool vacation, sickLeave; // documents present
        std::vector<bool> answers;
        bool closed;
        size_t questions;
    };
    const Case cases[] = {
        {"no vacation, refused", false, true, {false}, false, 1},
        {"no vacation accepted, sick leave present", false, true, {true}, true, 1},
        {"neither, second refused", false, false, {true, false}, false, 2},
        {"neither, both accepted", false, false, {true, true}, true, 2},
        {"no sick leave, refused", true, false, {false}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new site per case keeps headers and queued answers from carrying over.
        AbsenceSite fresh;
        if (c.vacation) fresh.addDocument("Urlopy.dbf", 11, 6, 8);
        if (c.sickLeave) fresh.addDocument("Zwoln.dbf", 11, 1, 2);
        for (bool a : c.answers)
            fresh.prompter.AnswerAsk(a);
        EXPECT_EQ(AbsencePackageClosing(fresh.session, fresh.prompter).Close(kToday), c.closed);
        const auto& entries = fresh.prompter.entries();
        ASSERT_EQ(entries.size(), c.questions + 1);
        for (size_t i = 0; i < c.questions; ++i) {
            EXPECT_EQ(entries[i].kind, Kind::Question);
            EXPECT_EQ(entries[i].title, "Wydział siódmy - Kwiecień 2026 r.");
            EXPECT_TRUE(entries[i].defaultNo);
        }
        // The first question concerns whichever package is empty: sick leave when vacations exist,
        // otherwise vacations first.
        EXPECT_EQ(entries[0].text,
                  c.vacation ? "W m-cu Kwiecień 2026 r. nie zapisano żadnego zwolnienia !\n\n"
                               "Czy akceptujesz brak zwolnień lekarskich w tym miesiącu ?"
                             : "W m-cu Kwiecień 2026 r. nie zapisano żadnego urlopu !\n\n"
                               "Czy akceptujesz brak urlopów w tym miesiącu ?");
        if (!c.closed) {
            EXPECT_EQ(entries.back().title, "Wydział siódmy");
            EXPECT_EQ(entries.back().text,
                      "Nie zamknięto urlopów ani zwolnień lekarskich za Kwiecień 2026 r. !");
            EXPECT_TRUE(fresh.headers("Nag_UR.dbf").empty());
            EXPECT_TRUE(fresh.headers("Nag_ZW.dbf").empty());
        } else {
            // An accepted empty vacation package is closed with a count of 0.
            EXPECT_EQ(fresh.headers("Nag_UR.dbf").at(0).liczba, c.vacation ? 1 : 0);
            EXPECT_EQ(fresh.headers("Nag_ZW.dbf").at(0).stan, "Z");
        }
    }
}

// For month states "Z" and "A", both Close and Open show one "Uwaga !" message each and write no
// header.
TEST_F(PackageClosingTest, ClosedOrArchivedMonthRefusesBoth) {
    for (const char* state : {"Z", "A"}) {
        SCOPED_TRACE(state);
        AbsenceSite fresh;
        fresh.setMonthState(state);
        EXPECT_FALSE(AbsencePackageClosing(fresh.session, fresh.prompter).Close(kToday));
        EXPECT_FALSE(AbsencePackageClosing(fresh.session, fresh.prompter).Open(kToday));
        std::vector<std::string> seen;
        for (const auto& e : fresh.prompter.entries())
            seen.push_back(e.title + "|" + e.text);
        EXPECT_EQ(seen, (std::vector<std::string>{
                            "Uwaga !|Kwiecień 2026 r. jest już zamknięty !",
                            "Uwaga !|      Kwiecień 2026 r. jest zamknięty !\n\nOtwarcia paczek z "
                            "urlopami i zwolnieniami lekarskimi można dokonać tylko po otwarciu "
                            "miesiąca."}));
        EXPECT_TRUE(fresh.headers("Nag_UR.dbf").empty());
    }
}

// A sent header ('W') and a closed one ('Z') are both reopened to 'O'.
TEST_F(PackageClosingTest, OpeningReopensClosedAndSentAndTellsAnOpenOne) {
    site.addDocument("Urlopy.dbf", 11, 6, 8);
    site.addHeader("Nag_UR.dbf", "W", 1);
    site.addHeader("Nag_ZW.dbf", "Z", 0);
    ASSERT_TRUE(closing.Open(kToday));
    EXPECT_EQ(site.prompter.entries().back().text,
              "\nOtwarto paczkę urlopów za Kwiecień 2026 r. !"
              "\nOtwarto paczkę zwolnień lekarskich za Kwiecień 2026 r. !");
    EXPECT_EQ(site.headers("Nag_UR.dbf").at(0).stan, "O");
    EXPECT_EQ(site.headers("Nag_ZW.dbf").at(0).stan, "O");
    // Opening again reports the first opening's date and user, not 7 May.
    ASSERT_TRUE(closing.Open({2026, 5, 7}));
    EXPECT_EQ(site.prompter.entries().back().text,
              "\nPaczka urlopów za Kwiecień 2026 r. została już otwarta dnia 4 maja 2026 r. przez "
              "Kadrowa Krystyna !\nPaczka zwolnień lekarskich za Kwiecień 2026 r. została już "
              "otwarta dnia 4 maja 2026 r. przez Kadrowa Krystyna !");
}

// With no headers at all, Open creates open headers with a count of 0.
TEST_F(PackageClosingTest, OpeningWithoutHeadersWritesOpenOnes) {
    ASSERT_TRUE(closing.Open(kToday));
    EXPECT_EQ(site.prompter.entries().back().text,
              "\nOtwarto paczkę urlopów za Kwiecień 2026 r. !"
              "\nOtwarto paczkę zwolnień lekarskich za Kwiecień 2026 r. !");
    EXPECT_EQ(site.headers("Nag_UR.dbf").at(0).liczba, 0);
    EXPECT_EQ(site.headers("Nag_ZW.dbf").at(0).stan, "O");
}

// Without MozeUrlopy, each of the two calls shows exactly one warning and writes nothing.
TEST_F(PackageClosingTest, WithoutTheRightNothingIsWritten) {
    site.session.Users[0].rights.MozeUrlopy = false;
    site.addDocument("Urlopy.dbf", 11, 6, 8);
    EXPECT_FALSE(closing.Close(kToday));
    EXPECT_FALSE(closing.Open(kToday));
    ASSERT_EQ(site.prompter.entries().size(), 2u);
    EXPECT_EQ(site.prompter.entries()[0].title, "Uwaga !");
    EXPECT_NE(site.prompter.entries()[0].text.find("Brak uprawnienia"), std::string::npos);
    EXPECT_TRUE(site.headers("Nag_UR.dbf").empty());
}

TEST_F(PackageClosingTest, AHeaderHeldByAnotherDesktopFailsThatPackageOnly) {
    site.addDocument("Urlopy.dbf", 11, 6, 8);
    site.addDocument("Zwoln.dbf", 13, 1, 3);
    site.addHeader("Nag_ZW.dbf", "O", 0);
    // Editing the first record through a second handle holds the sick-leave header until cancel()
    // below.
    xb::Dataset other(site.year + "Nag_ZW.dbf"); // another handle holds the sick-leave header
    other.open();
    other.first();
    other.edit();
    // The held header makes Close return false, yet the vacation package is still closed. The
    // error shows as its own message before the summary, and the summary reports the sick-leave
    // failure in capitals.
    EXPECT_FALSE(closing.Close(kToday));
    std::vector<std::string> seen = texts();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Wydział siódmy|Błąd nr 5035",
                        "Wydział siódmy|\nZamknięto paczkę urlopów za Kwiecień 2026 r. !"
                        "\nNIE UDAŁO SIĘ ZAMKNĄĆ ZWOLNIEŃ LEKARSKICH ZA Kwiecień 2026 r. !"}));
    other.cancel();
    // After the other handle cancels, the sick-leave header is still open and the vacation header
    // is closed.
    EXPECT_EQ(site.headers("Nag_ZW.dbf").at(0).stan, "O");
    EXPECT_EQ(site.headers("Nag_UR.dbf").at(0).stan, "Z");
}

} // namespace
