// Opening a new year on a demo site: the season and the rights, the new directory with
// empty tables and fresh tags, the counters starting again, the year list, and the
// refusals that leave nothing behind.
#include "Dataset.h"
#include "File.h"
#include "MaintenanceSite.h"
#include "Paths.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "YearOpening.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace ewidor;
using namespace std::chrono;
using ewidor::test::MaintenanceSite;
using ewidor::test::RecordingWait;

namespace {
// Flattens each prompt the prompter recorded into "title | text", in the order shown, so a test
// can compare the whole dialogue with one vector.
std::vector<std::string> texts(const ScriptedPrompter& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries())
        out.push_back(e.title + " | " + e.text);
    return out;
}
} // namespace

// YearFor maps a date to the year that may be opened: December gives the next year, January and
// February the current one, March to November none; the cases sit on both edges, 1 and 31
// December, 30 November and 1 March.
TEST(YearOpening, TheSeasonDecidesTheYear) {
    struct Case {
        year_month_day today;
        std::optional<int> year;
    } cases[] = {{2026y / December / 31, 2027},     {2026y / December / 1, 2027},
                 {2027y / January / 10, 2027},      {2026y / February / 15, 2026},
                 {2026y / March / 1, std::nullopt}, {2026y / November / 30, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(YearOpening::YearFor(c.today), c.year);
}

// Each refusal returns nullopt and adds one prompt: first the missing right (not yet signed in),
// then March out of season, then February 2026 while the session already holds 2026; only the
// signed-in December call yields 2027.
TEST(YearOpening, CommandRefusesOutOfSeasonWithoutTheRightAndAnOpenYear) {
    MaintenanceSite site(2);
    ScriptedPrompter prompter;
    EXPECT_EQ(YearOpening::Command(site.session, 2026y / December / 12, prompter), std::nullopt);
    site.SignInAdministrator();
    EXPECT_EQ(YearOpening::Command(site.session, 2026y / March / 3, prompter), std::nullopt);
    EXPECT_EQ(YearOpening::Command(site.session, 2026y / February / 15, prompter), std::nullopt);
    EXPECT_EQ(YearOpening::Command(site.session, 2026y / December / 12, prompter), 2027);
    EXPECT_EQ(texts(prompter), (std::vector<std::string>{
                                   "Uwaga ! | Brak uprawnień do otwarcia roku !",
                                   "Uwaga ! | Otwarcie roku jest możliwe od grudnia do lutego !",
                                   "Uwaga ! | Rok 2026 jest już otwarty !"}));
}

TEST(YearOpening, OpensTheNextYearWithEmptyTablesFreshTagsAndCountersFromOne) {
    MaintenanceSite site(8);
    site.AddCards(2, 2026);
    site.SignInAdministrator();
    // Counted before opening so the later check can show that opening leaves the root-level KOS
    // table as it was.
    const uint32_t employees = xb::Table::open(pathNoCase(site.root(), "KOS.DBF"))->recordCount();
    ScriptedPrompter prompter;
    RecordingWait wait;
    YearOpening opening(site.session, 2027, prompter, wait);
    EXPECT_EQ(opening.Label(), "Założenie baz danych na rok 2027");
    // ASSERT because every later check reads the new year directory.
    ASSERT_TRUE(opening.Open());

    EXPECT_EQ(texts(prompter),
              (std::vector<std::string>{
                  "UWAGA ! |   Zbiory danych na rok 2027 zostały pomyślnie założone !\n\n"
                  "  Jednak edycja wszystkich danych na rok 2027 będzie niemożliwa,\n"
                  "           dopóki nie zostaną WCZYTANE zbiory z centrali.\n\n"
                  "Należy wykonać \"Kopiowanie zbiorów z centrali\" z menu \"System\"  !"}));
    // Opening appends the new year to the session's list and makes it the last year.
    EXPECT_EQ(site.session.Years, (std::vector<int>{2025, 2026, 2027}));
    EXPECT_EQ(site.session.LastYear, 2027);
    const std::string year = site.yearDir(2027);
    // These three tables are expected absent from the new year directory; the success prompt tells
    // the user to load data from the central site.
    for (const char* delivered : {"STAKOSZ.DBF", "KATZLEC.DBF", "MAPA.DBF"})
        EXPECT_FALSE(existsNoCase(year, delivered)) << delivered;
    // The ".nowy" directory must not remain after a successful opening.
    EXPECT_FALSE(fs::exists(site.root() + "Rok2027.nowy"));
    // Each table FilesToCopy lists for 2026 is recreated with the same field count and no records,
    // except Licznik.dbf, which holds a single record.
    for (const std::string& file : YearOpening::FilesToCopy(site.yearDir(2026))) {
        SCOPED_TRACE(file);
        auto source = xb::Table::open(site.yearDir(2026) + file);
        auto table = xb::Table::open(year + file);
        EXPECT_EQ(table->schema().fields().size(), source->schema().fields().size());
        EXPECT_EQ(table->recordCount(), file == "Licznik.dbf" ? 1u : 0u);
    }
    auto counters = xb::Table::open(year + "Licznik.dbf")->read(1);
    // The counters in that single record restart at 1.
    for (const char* field : {"ZLECENIA", "URLOPY", "ZWOLNIENIA"})
        EXPECT_EQ(counters.number(field), 1) << field;
    xb::Dataset cards(year + "KARTYDZ.DBF");
    cards.open();
    // setActiveTag throws on a missing tag, so these two calls alone prove both tags exist on the
    // empty KARTYDZ table even though the 2026 cards were not carried over.
    cards.setActiveTag("WgPrac"); // throws when the tag was not built
    cards.setActiveTag("WgDat");
    EXPECT_EQ(xb::Table::open(pathNoCase(site.root(), "KOS.DBF"))->recordCount(), employees);
    EXPECT_EQ(site.CheckAll(), std::vector<std::string>{});
    EXPECT_TRUE(wait.Said("Proszę czekać ... Kopiowanie KARTYDZ.DBF"));

    // A fresh prompter so only this call's prompt is compared; December 2026 now points at 2027,
    // which is already open.
    ScriptedPrompter again;
    EXPECT_EQ(YearOpening::Command(site.session, 2026y / December / 20, again), std::nullopt);
    EXPECT_EQ(texts(again), std::vector<std::string>{"Uwaga ! | Rok 2027 jest już otwarty !"});
}

// Each refusal must return false, show exactly one prompt and leave no year directory behind.
TEST(YearOpening, RefusalsCreateNothing) {
    {
        MaintenanceSite site(2); // a previous year without tables
        site.SignInAdministrator();
        // Removing 2026 and emptying 2025 leaves the opening of 2026 with no previous year's
        // tables to copy.
        fs::remove_all(site.yearDir(2026));
        for (const auto& e : fs::directory_iterator(site.yearDir(2025)))
            fs::remove(e.path());
        ScriptedPrompter prompter;
        RecordingWait wait;
        EXPECT_FALSE(YearOpening(site.session, 2026, prompter, wait).Open());
        EXPECT_EQ(texts(prompter), std::vector<std::string>{"Uwaga ! | Brak zbiorów z roku 2025"});
        EXPECT_FALSE(fs::exists(site.root() + "Rok2026"));
    }
    {
        MaintenanceSite site(2); // another desktop holds a table of the year exclusively
        site.SignInAdministrator();
        xb::OpenOptions exclusive;
        exclusive.exclusive = true;
        // `held` keeps the table open exclusively until the end of the block, so the opening of
        // 2027 meets the lock and must also leave the session's year list unchanged.
        auto held = xb::Table::open(site.path("Urlopy.dbf"), exclusive);
        ScriptedPrompter prompter;
        RecordingWait wait;
        EXPECT_FALSE(YearOpening(site.session, 2027, prompter, wait).Open());
        EXPECT_EQ(texts(prompter),
                  std::vector<std::string>{"Konflikt sieciowy ! | Otwarcie roku 2027 jest chwilowo "
                                           "niemożliwe.\n\nInny użytkownik blokuje dane.\n"
                                           "Proszę spróbować za chwilę ..."});
        EXPECT_FALSE(fs::exists(site.root() + "Rok2027"));
        EXPECT_EQ(site.session.Years, (std::vector<int>{2025, 2026}));
    }
}

TEST(YearOpening, LeftoverOfAKilledOpeningIsReplaced) {
    MaintenanceSite site(2);
    site.SignInAdministrator();
    // Leaves a staging directory with a half-written KARTYDZ.DBF; the opening must replace it, so
    // the resulting table reads as a valid empty one.
    fs::create_directories(site.root() + "Rok2027.nowy");
    testsupport::writeFile(site.root() + "Rok2027.nowy/KARTYDZ.DBF", "half");
    ScriptedPrompter prompter;
    RecordingWait wait;
    ASSERT_TRUE(YearOpening(site.session, 2027, prompter, wait).Open());
    EXPECT_EQ(xb::Table::open(site.yearDir(2027) + "KARTYDZ.DBF")->recordCount(), 0u);
}

// Remind only prompts; with both settings on it gives the vacation reminder for the new year and
// the notice about orders active in December of the previous year.
TEST(YearOpening, RemindsOfVacationsAndOrdersAsTheSettingsSay) {
    MaintenanceSite site(2);
    site.session.settings.KontrolowacUrlopy = true;
    site.session.settings.KwiecienKoncemRoku = true;
    ScriptedPrompter prompter;
    RecordingWait wait;
    YearOpening(site.session, 2027, prompter, wait).Remind();
    EXPECT_EQ(texts(prompter),
              (std::vector<std::string>{
                  "Przypomnienie ! | Proszę nie zapomnieć o \"Otwarciu urlopów\" w roku 2027 !",
                  "Uwaga ! | Celem skopiowania zleceń aktywnych w grudniu 2026 roku, do roku "
                  "bieżącego \nnależy wybrać opcję \"Uzupełnienie katalogu zleceń\" z menu "
                  "\"Katalogi\""}));
}
