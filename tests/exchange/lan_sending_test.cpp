// Delivery over the local network into a headquarters directory on disk: the rows the
// headquarters reads (with an independent reader) are the site's, a second delivery replaces
// instead of doubling, and every refusal leaves the headquarters as it was.
#include "LanSending.h"
#include "SendingRules.h"

#include "Dataset.h"
#include "Paths.h"
#include "Table.h"
#include "TableCatalogue.h"

#include "SendSite.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace sendtest {
namespace {

using ewidor::LanSending;
using ewidor::ScriptedPrompter;

// Keeps the order of the remaining names, which read's JSON lists depend on.
std::vector<std::string> without(std::vector<std::string> fields,
                                 const std::vector<std::string>& drop) {
    std::erase_if(fields, [&](const std::string& f) {
        return std::find(drop.begin(), drop.end(), f) != drop.end();
    });
    return fields;
}

// Joins title and text with "|" so whole messages compare against one string.
std::vector<std::string> messages(const ScriptedPrompter& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries())
        out.push_back(e.title + "|" + e.text);
    return out;
}

// Every file of the headquarters' year directory with its bytes: "as before" means byte for byte.
std::vector<std::string> hqView(const SendSite& site) {
    // Directory order is unspecified, hence the sort; a file added, removed or changed in any byte
    // alters the result.
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(site.hqYear))
        all.push_back(entry.path().filename().string() + "=" +
                      testsupport::readFile(entry.path().string()));
    std::sort(all.begin(), all.end());
    return all;
}

// A local table's catalogue key, its headquarters file, and whether it is a header whose STAN and
// ROK_BIEZ are compared apart from the rest.
struct Pair {
    const char* site;
    const char* hq;
    bool header;
};
const Pair kMonthly[] = {
    {"NAG_PACZ", "Ke01.dbf", true},  {"PACZKI", "Ke02.dbf", false}, {"Nag_UR", "Ur01.dbf", true},
    {"URLOPY", "Ur02.dbf", false},   {"Nag_ZW", "ZL01.dbf", true},  {"ZWOLN", "ZL02.dbf", false},
    {"HARMON", "Harmon.dbf", false},
};

void expectDelivered(const SendSite& site) {
    for (const Pair& p : kMonthly) {
        SCOPED_TRACE(p.hq);
        // STAN and ROK_BIEZ are left out of the comparison with the local copy, because at the
        // headquarters they hold fixed values checked below.
        const auto fields =
            p.header ? without(FieldsOf(p.site), {"STAN", "ROK_BIEZ"}) : FieldsOf(p.site);
        const auto local =
            site.read(site.year, ewidor::TableCatalogue().site(p.site).fileName.c_str(), fields);
        // Without this, an empty local table would match an empty headquarters table and pass.
        ASSERT_FALSE(local.empty());
        EXPECT_EQ(site.read(site.hqYear, p.hq, fields), local);
        if (p.header) {
            EXPECT_EQ(site.read(site.hqYear, p.hq, {"STAN", "ROK_BIEZ"}),
                      std::vector<std::string>{"[\"N\", \"26\"]"});
        }
    }
    // The schedule header has no local pair in kMonthly, so only its state and year are checked.
    EXPECT_EQ(site.read(site.hqYear, "NAG_HAR.DBF", {"STAN", "ROK_BIEZ"}),
              std::vector<std::string>{"[\"N\", \"26\"]"});
}

// One message whose lines name cards, schedules, vacations and sick leaves in that order.
const std::string kSentAll =
    "Wydział siódmy|Pomyślnie wysłano paczkę kart pracy za Kwiecień 2026 r. przez sieć lokalną !\n"
    "Pomyślnie wysłano paczkę harmonogramów za Kwiecień 2026 r. przez sieć lokalną !\n"
    "Pomyślnie wysłano paczkę urlopów za Kwiecień 2026 r. przez sieć lokalną !\n"
    "Pomyślnie wysłano paczkę zwolnień lekarskich za Kwiecień 2026 r. przez sieć lokalną !";

// A first delivery into empty headquarters tables: one success message, and every package reads
// the same at both ends.
TEST(LanSendingTest, AClosedMonthArrivesAsTheSiteHasIt) {
    SendSite site;
    std::vector<std::string> statuses;
    // The status callback collects each progress text the sending reports.
    LanSending sending(site.session, site.prompter, nullptr,
                       [&](const std::string& s) { statuses.push_back(s); });
    ASSERT_TRUE(sending.SendMonthly(site.now));
    EXPECT_EQ(messages(site.prompter), std::vector<std::string>{kSentAll});
    expectDelivered(site);
    // Checking cards comes first; the end-of-schedules text only has to appear somewhere in the
    // sequence.
    EXPECT_EQ(statuses.front(), "Sprawdzanie kart pracy ...");
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Zakończono zapis harmonogramów."),
              statuses.end());
}

TEST(LanSendingTest, ASecondDeliveryReplacesAfterTheQuestionAndNeverDoubles) {
    SendSite site;
    // The headquarters is still empty, so this delivery asks nothing.
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendMonthly(site.now));
    site.addVacation(3, 13, 2); // changed after the first delivery
    site.prompter = ScriptedPrompter();
    site.prompter.AnswerAsk(true);
    // Now the cards package exists at the headquarters, so the sending asks, and the scripted
    // answer is yes.
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendMonthly(site.now));
    // Two entries: the question and the one result message.
    ASSERT_EQ(site.prompter.entries().size(), 2u);
    EXPECT_EQ(site.prompter.entries()[0].title, "Uwaga !   Wydział siódmy");
    EXPECT_EQ(site.prompter.entries()[0].text,
              "Istnieje już zapisana paczka kart pracy\nza Kwiecień 2026 r. !\n\nCzy zapisać jej "
              "nową zawartość ?");
    expectDelivered(site);
    // Two vacations from the constructor plus the one added give 3; keeping the first delivery's
    // rows as well would give 5.
    EXPECT_EQ(site.read(site.hqYear, "Ur02.dbf", {"ID_UR"}).size(), 3u);
    EXPECT_EQ(site.read(site.hqYear, "Ke01.dbf", {"NUMER"}).size(), 1u);
}

TEST(LanSendingTest, DecliningTheQuestionSendsNothingNotEvenSchedules) {
    SendSite site;
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendMonthly(site.now));
    const auto before = hqView(site);
    site.addVacation(3, 13, 2);
    site.addSchedule(13, "Lis Adam", 420);
    site.prompter = ScriptedPrompter();
    site.prompter.AnswerAsk(false);
    // Declining the one question refuses every package of the month, so the schedule added above
    // is not written either.
    EXPECT_FALSE(LanSending(site.session, site.prompter).SendMonthly(site.now));
    EXPECT_EQ(messages(site.prompter).back(),
              "Wydział siódmy|Nie zapisano paczek za Kwiecień 2026 r. ! ");
    // Byte-for-byte equality shows no file in the year directory was touched.
    EXPECT_EQ(hqView(site), before);
}

// Edits only the first record; a fatal assertion here ends only this helper, not the calling test.
void setHqState(const SendSite& site, const char* table, const char* stan) {
    xb::Dataset d(ewidor::pathNoCase(site.hqYear, table));
    d.open();
    ASSERT_TRUE(d.first());
    d.edit();
    d.set("STAN", std::string(stan));
    d.post();
}

TEST(LanSendingTest, PackagesPassedOnByTheHeadquartersAreNamedInTheQuestionAndNotice) {
    struct Case {
        const char *cards, *vacations, *sick;
        bool askedAboutPayroll;
        std::string notice;
    };
    const std::string open =
        "\n\nNależy koniecznie powiadomić Centralę o wysłaniu nowej treści paczek, ponieważ\n";
    const std::string vacLine =
        "\nPaczka urlopów za Kwiecień 2026 r. również została już wysłana do systemu kadrowego !";
    const std::string sickLine = "\nPaczka zwolnień lekarskich za Kwiecień 2026 r. także została "
                                 "już wysłana do systemu kadrowego !";
    // Each case sets STAN of the cards, vacations and sick-leave headers. The question mentions
    // payroll only when cards are "W", and the notice lists the packages marked "W". With cards
    // "N" and the others "W", it starts from vacations and adds the sick-leave line. With only
    // sick leave "W", it names that package alone.
    const Case cases[] = {
        {"N", "N", "N", false, ""},
        {"W", "W", "W", true,
         open +
             "poprzednia zawartość paczki kart pracy została już przesłana \nprzez Centralę do "
             "systemu płacowego !" +
             vacLine + sickLine + "\n\n"},
        {"N", "W", "W", false,
         open +
             "poprzednia zawartość paczki urlopów została już przesłana \nprzez Centralę do "
             "systemu kadrowego !" +
             sickLine + "\n\n"},
        {"N", "N", "W", false,
         open + "poprzednia zawartość paczki zwolnień lekarskich została już przesłana \n"
                "przez Centralę do systemu kadrowego !\n\n"},
    };
    // Each case starts from a fresh site and a first delivery, so the three headers exist before
    // their states are set.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cards) + c.vacations + c.sick);
        SendSite site;
        ASSERT_TRUE(LanSending(site.session, site.prompter).SendMonthly(site.now));
        setHqState(site, "Ke01.dbf", c.cards);
        setHqState(site, "Ur01.dbf", c.vacations);
        setHqState(site, "ZL01.dbf", c.sick);
        site.prompter = ScriptedPrompter();
        site.prompter.AnswerAsk(true);
        ASSERT_TRUE(LanSending(site.session, site.prompter).SendMonthly(site.now));
        // The first entry is the question, the second the result.
        const auto& question = site.prompter.entries().at(0).text;
        EXPECT_EQ(
            question.find(
                "Karty pracy zostały już wysłane\nprzez Centralę do systemu płacowego !\n\n") !=
                std::string::npos,
            c.askedAboutPayroll);
        const std::string& result = site.prompter.entries().at(1).text;
        const std::string first =
            "Pomyślnie wysłano paczkę kart pracy za Kwiecień 2026 r. przez sieć lokalną !";
        // Only the part before the schedules' line is compared: the cards' success line followed
        // by the case's notice.
        EXPECT_EQ(result.substr(0, result.find("\nPomyślnie wysłano paczkę harmonogramów")),
                  first + c.notice);
        for (const char* header : {"Ke01.dbf", "Ur01.dbf", "ZL01.dbf"}) // every header back to "N"
            EXPECT_EQ(site.read(site.hqYear, header, {"STAN"}), std::vector<std::string>{"[\"N\"]"})
                << header;
    }
}

TEST(LanSendingTest, RefusalsComeBeforeAnythingIsCopied) {
    struct Case {
        const char* name;
        std::function<void(SendSite&)> change;
        std::string message;
    };
    const std::string noAccess = "Wysłanie paczek niemożliwe !|Brak dostępu do katalogu ";
    // Each case changes one thing on an otherwise ready site and expects exactly one message and
    // an unchanged headquarters.
    const Case cases[] = {
        {"open month", [](SendSite& s) { s.session.MonthStates.set(4, 'O'); },
         "Uwaga !|Brak miesięcznych kart pracy !\n\nKwiecień 2026 r. jest otwarty !"},
        {"last year",
         [](SendSite& s) {
             // February 2027 is past the January allowance, so April 2026 can no longer be sent.
             s.now.today = {2027, 2, 1};
         },
         "Wysyłka niemożliwa !|Można wysyłać jedynie paczki z bieżącego roku !\n\n"
         "Dozwolone jest również wysłanie w styczniu\npaczek za grudzień roku poprzedniego."},
        {"no target", [](SendSite& s) { s.session.dirs.TargetDir.clear(); },
         "Wysyłka siecią lokalną niemożliwa !|Nie określono położenia katalogu baz Centrali !\n\n"
         "Proszę skonfigurować system !"},
        {"payroll", [](SendSite& s) { s.session.dirs.TargetDir = "/srv/tplace/"; },
         "Błędnie określono położenie katalogu baz Centrali !|"
         "Wysyłka siecią lokalną bezpośrednio do sytemu płacowego jest niemożliwa !\n\n"
         "Proszę poprawnie skonfigurować system !"},
        {"no right", [](SendSite& s) { s.session.Users.front().rights.DoCentr = false; }, ""},
        {"no year directory",
         [](SendSite& s) { std::filesystem::rename(s.hqYear, s.hqRoot + "Stary2026"); }, noAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendSite site;
        c.change(site);
        // With the year directory renamed away there is nothing to snapshot, and the comparison
        // below is skipped.
        const auto before =
            std::filesystem::exists(site.hqYear) ? hqView(site) : std::vector<std::string>{};
        EXPECT_FALSE(LanSending(site.session, site.prompter).SendMonthly(site.now));
        ASSERT_EQ(site.prompter.entries().size(), 1u);
        const auto shown = messages(site.prompter).front();
        // For the missing right only a fragment is checked; for missing access, the expected text
        // carries the year directory in upper case.
        if (c.message.empty())
            EXPECT_NE(shown.find("Brak uprawnienia"), std::string::npos) << shown;
        else if (c.message == noAccess)
            EXPECT_EQ(
                shown,
                noAccess + ewidor::SendingRules::Upper(site.hqYear) +
                    " !\nZapis anulowano.\n\n"
                    "Proszę sprawdzić połączenia sieciowe lub poprawnie skonfigurować system !");
        else
            EXPECT_EQ(shown, c.message);
        if (std::filesystem::exists(site.hqYear)) {
            EXPECT_EQ(hqView(site), before);
        }
    }
}

TEST(LanSendingTest, TheYearRule) {
    struct Case {
        int year, month;
        xb::Date today;
        bool allowed;
    };
    // December 2006 may be sent on 15 January 2007 but not on 1 February. November 2006 is refused
    // even in January, and a month of 2008 is refused on 31 December 2007.
    const Case cases[] = {
        {2006, 12, {2007, 1, 15}, true},  {2006, 11, {2007, 1, 15}, false},
        {2006, 12, {2007, 2, 1}, false},  {2007, 1, {2007, 1, 15}, true},
        {2007, 12, {2007, 12, 31}, true}, {2008, 1, {2007, 12, 31}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ewidor::SendingRules::YearAllowed(c.year, c.month, c.today), c.allowed)
            << c.year << "-" << c.month << " on " << c.today.dtos();
}

TEST(LanSendingTest, ABusyHeadquartersTableRefusesWithoutChangingAnything) {
    SendSite site;
    const auto before = hqView(site);
    xb::OpenOptions exclusive;
    exclusive.exclusive = true;
    // Holds the cards' detail table exclusively, as another user at the headquarters would.
    auto held = xb::Table::open(ewidor::pathNoCase(site.hqYear, "Ke02.dbf"), exclusive);
    EXPECT_FALSE(LanSending(site.session, site.prompter).SendMonthly(site.now));
    // The table must be released before the retry below.
    held.reset();
    const auto shown = messages(site.prompter);
    // The conflict message, then the overall refusal.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0],
              "Konflikt sieciowy !|Nie przesłano paczki kart pracy za Kwiecień 2026 r. przez sieć "
              "lokalną !\n\n"
              "Baza jest chwilowo zajęta przez innego użytkownika (prawdopodobnie w Centrali) !\n\n"
              "NALEŻY POWTÓRZYĆ WYSYŁKĘ !!!\nProszę spróbować za chwilę ...");
    EXPECT_EQ(shown[1], "Wydział siódmy|Nie zapisano paczek za Kwiecień 2026 r. ! ");
    // The refusal leaves every headquarters file byte for byte as before.
    EXPECT_EQ(hqView(site), before);
    // Once the headquarters lets go, the same delivery goes through.
    site.prompter = ScriptedPrompter();
    EXPECT_TRUE(LanSending(site.session, site.prompter).SendMonthly(site.now));
    expectDelivered(site);
}

TEST(LanSendingTest, TheBonusPackageIsSignedAndDelivered) {
    SendSite site;
    site.addBonus(11, 250.5);
    site.addBonus(12, 100);
    // An open package is refused before anything is copied.
    site.setAbsenceHeader("Nag_prem.dbf", "O", 0);
    EXPECT_FALSE(LanSending(site.session, site.prompter).SendBonuses(site.now));
    EXPECT_EQ(messages(site.prompter),
              std::vector<std::string>{
                  "Wydział siódmy|Najpierw należy zamknąć paczkę premii za Kwiecień 2026 r. !\n"
                  "Wysyłanie anulowano."});
    // read filters by the package number, so an empty result means no row of this package reached
    // Pe02.
    EXPECT_TRUE(site.read(site.hqYear, "Pe02.dbf", {"NUMER"}).empty());

    // Closing the package lets the sending through.
    site.setAbsenceHeader("Nag_prem.dbf", "Z", 2);
    site.prompter = ScriptedPrompter();
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendBonuses(site.now));
    EXPECT_EQ(messages(site.prompter),
              std::vector<std::string>{"Wydział siódmy|Pomyślnie wysłano paczkę premii za "
                                       "Kwiecień 2026 r. przez sieć lokalną !"});
    // Locally the header becomes "W", signed with the user's name and site.now's date and time;
    // the headquarters' copy carries the same signature with STAN "N".
    EXPECT_EQ(site.bonusHeader(), "W|Kadrowa Krystyna  04.05.2026 10:15:30");
    const auto fields = FieldsOf("PREMIE");
    EXPECT_EQ(site.read(site.hqYear, "Pe02.dbf", fields),
              site.read(site.year, "PREMIE.DBF", fields));
    EXPECT_EQ(site.read(site.hqYear, "Pe01.dbf", {"STAN", "PODPIS"}),
              std::vector<std::string>{"[\"N\", \"Kadrowa Krystyna  04.05.2026 10:15:30\"]"});

    // Passed on to the payroll: the second delivery asks and adds the notice.
    setHqState(site, "Pe01.dbf", "W");
    site.prompter = ScriptedPrompter();
    site.prompter.AnswerAsk(true);
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendBonuses(site.now));
    EXPECT_EQ(messages(site.prompter).at(0),
              "Uwaga !   Wydział siódmy|Istnieje już zapisana paczka premii\nza "
              "Kwiecień 2026 r. !\n\nCzy zapisać jej nową zawartość ?");
    EXPECT_EQ(messages(site.prompter).at(1),
              "Wydział siódmy|Pomyślnie wysłano paczkę premii za Kwiecień 2026 r. przez sieć "
              "lokalną !\n\n"
              "Należy koniecznie powiadomić Centralę o wysłaniu nowej treści premii, ponieważ\n"
              "poprzednia zawartość paczki premii została już przesłana \nprzez Centralę do "
              "systemu płacowego !");
    // Two bonuses, replaced rather than added to the earlier two.
    EXPECT_EQ(site.read(site.hqYear, "Pe02.dbf", fields).size(), 2u);
}

TEST(LanSendingTest, OvertimeRowsJoinReplaceOrLeaveTheHeadquarters) {
    SendSite site;
    site.addOvertime(7, 11, 2, 1, 120);             // new overtime
    site.addOvertime(7, 12, 3, 1, 60);              // overtime to be deleted later
    site.addOvertime(7, 11, 0, 0, 60, "", 0, 9, 1); // a taking
    site.addOvertime(12, 21, 2, 1, 90);             // another group's row
    site.addOvertime(7, 13, 1, 1, 30, "", 260704);  // sent before
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendOvertime());
    EXPECT_EQ(messages(site.prompter),
              std::vector<std::string>{
                  "Wydział siódmy|Pomyślnie wysłano godziny nadpracowane przez sieć lokalną !"});
    const std::vector<std::string> fields = {"NR_EW",     "JEDN",       "NADPRAC_DN",
                                             "G_NADPRAC", "WYBRANO_DN", "STATUS"};
    // Four rows reach the headquarters: all of group 7's, including the one already numbered
    // 260704, and none of group 12's.
    EXPECT_EQ(site.read(site.hqRoot, "Nadprac.dbf", fields, 0).size(), 4u);
    // Our group's rows are marked with the delivery number; the other group's stay unsent.
    EXPECT_EQ(site.read(site.root, "Godziny.dbf", {"NR_EW"}, 0).size(), 5u);
    // After the delivery all four group 7 rows carry 260704, and the group 12 row is the single
    // unsent one.
    EXPECT_EQ(site.read(site.root, "Godziny.dbf", {"NR_EW", "NUMER"}, 260704).size(), 4u);
    EXPECT_EQ(ewidor::SendingRules::UnsentOvertime(site.root, 0), 1);

    // Employee 12's overtime is deleted in the register, employee 11's changed: sent again.
    {
        xb::Dataset d(ewidor::pathNoCase(site.root, "Godziny.dbf"));
        d.open();
        for (bool more = d.first(); more; more = d.next()) {
            const long nr = std::lround(d.number("NR_EW"));
            if (nr != 11 && nr != 12) continue;
            // Only employee 11's overtime row is reset, not the taking; a NUMER of 0 makes a row
            // unsent again.
            if (nr == 11 && std::lround(d.number("KOLEJNY")) != 1) continue;
            d.edit();
            d.set("NUMER", 0.0);
            // STATUS "U" marks employee 12's row as deleted, and the next delivery drops it from
            // the headquarters.
            if (nr == 12) d.set("STATUS", std::string("U"));
            if (nr == 11) d.set("G_NADPRAC", 5.0);
            d.post();
        }
    }
    site.prompter = ScriptedPrompter();
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendOvertime());
    const auto hq = site.read(site.hqRoot, "Nadprac.dbf", fields, 0);
    // Four minus the deleted row leaves 3, and employee 11's changed row shows 5 hours and no
    // taking date.
    ASSERT_EQ(hq.size(), 3u);
    EXPECT_EQ(hq[0], "[\"11\", \"7\", \"2026-04-02\", \"5\", \"None\", \"\"]");
    // Nothing left to send: the refusal.
    site.session.GroupNumber = 12;
    site.prompter = ScriptedPrompter();
    ASSERT_TRUE(LanSending(site.session, site.prompter).SendOvertime());
    site.prompter = ScriptedPrompter();
    // With nothing unsent, the sending returns false and shows kNoOvertime under "Uwaga !".
    EXPECT_FALSE(LanSending(site.session, site.prompter).SendOvertime());
    EXPECT_EQ(
        messages(site.prompter),
        std::vector<std::string>{"Uwaga !|" + std::string(ewidor::SendingRules::kNoOvertime)});
}

} // namespace
} // namespace sendtest
