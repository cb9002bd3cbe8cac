// The renovation on a demo site: damage that crashes and long use leave is repaired and
// reported table by table, refusals say what the user must do, the rescue rebuilds
// indexes from the catalogue, the data check puts names and package numbers right.
#include "Dataset.h"
#include "File.h"
#include "FlagFile.h"
#include "MaintenanceSite.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "Renovation.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "WorkTables.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace ewidor;
using ewidor::test::MaintenanceSite;
using ewidor::test::RecordingWait;

namespace {

// Looks a row up by table name; a name with no row throws out_of_range, which fails the test
// instead of reading a wrong row.
const RenovationRow& row(const Renovation& r, const std::string& name) {
    for (const auto& row : r.Rows())
        if (row.name == name) return row;
    throw std::out_of_range(name);
}

// Joins title and text with " | " so a test can compare the whole sequence of prompts, order
// included, in one expectation.
std::vector<std::string> texts(const ScriptedPrompter& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries())
        out.push_back(e.title + " | " + e.text);
    return out;
}

// Adds one vacation per id, all for the first employee in KOS record order, by raw append.
void addVacations(MaintenanceSite& site, const std::vector<int>& ids) {
    std::vector<std::vector<std::pair<std::string, double>>> rows;
    auto employee = site.Employees().front().number;
    for (int id : ids)
        rows.push_back({{"ID_UR", double(id)}, {"NR_EW", double(employee)}});
    site.Append(site.path("Urlopy.dbf"), rows);
}

// The table handle lives only for this call, so the count is read without keeping the file open.
uint32_t records(const std::string& path) {
    return xb::Table::open(path)->recordCount();
}

} // namespace

TEST(Renovation, RepairsWhatCrashesLeftAndReportsItTableByTable) {
    MaintenanceSite site;
    site.AddCards(5);
    // The count before any damage, which the repaired table must come back to.
    const uint32_t cards = records(site.path("KARTYDZ.DBF"));
    site.Append(site.path("KARTYDZ.DBF"), {{{"NR_EW", 0}}});    // a card without an employee
    // Worked through: N cards plus the empty one make N + 1 records while the header now says N -
    // 1; the renovation recovers 2 and then drops the empty card, leaving N.
    site.CutCount(site.path("KARTYDZ.DBF"), 2);                 // appends killed before their count
    addVacations(site, {1, 2, 3});  // before the damage: it looks the employee up
    site.AppendBehindIndex(pathNoCase(site.root(), "KOS.DBF")); // a record its tags do not list
    site.GarbleIndex(site.path("PACZKI.DBF"));                  // an index nobody can read
    // With vacation ids 1..3 and the counter at 2, the check raises it to 4, one past the highest
    // id.
    site.SetCounter("URLOPY", 2); // fell behind the data
    // Pinning the start of today, here and in SetStartOfToday below, keeps the leftovers' ages
    // fixed however close to midnight the test runs.
    const std::time_t today = WorkTables::StartOfToday();
    struct Leftover {
        const char* name;
        std::time_t written;
        // Of these leftover work tables, the two written no later than yesterday 00:00 are
        // removed, while the one from yesterday 10:00 and the one just after today's start stay.
        bool stays;
    } leftovers[] = {{"Sum01601.dbf", today - 3 * 86400, false},
                     {"OBC01603.DBF", today - 86400, false},            // yesterday 00:00
                     {"Dru01602.dbf", today - 86400 + 10 * 3600, true}, // yesterday 10:00
                     {"Wyk01604.cdx", today + 60, true}};
    for (const auto& l : leftovers) {
        testsupport::writeFile(site.yearDir() + l.name, "x");
        MaintenanceSite::Touch(site.yearDir() + l.name, l.written);
    }
    // The damage must be visible to the checker before the run, so the empty result afterwards
    // means something.
    ASSERT_FALSE(site.CheckAll().empty());

    ScriptedPrompter prompter;
    RecordingWait wait;
    Renovation renovation(site.root(), 2026, prompter, wait);
    renovation.SetStartOfToday(today);
    RenovationOutcome outcome = renovation.Run(RenovationForm::Maintenance);

    EXPECT_TRUE(outcome.ran);
    EXPECT_TRUE(outcome.allDone);
    EXPECT_EQ(outcome.status, "Zregenerowano wszystkie indeksy.");
    EXPECT_EQ(outcome.counters, CounterResult::Repaired);
    // A run that repairs everything shows no prompt; on failure the prompts are printed.
    EXPECT_TRUE(prompter.entries().empty()) << ::testing::PrintToString(texts(prompter));
    EXPECT_EQ(site.CheckAll(), std::vector<std::string>{});
    EXPECT_EQ(records(site.path("KARTYDZ.DBF")), cards);
    // The row reports the final record count, after recovery and removal.
    EXPECT_EQ(row(renovation, "KARTYDZ").records, long(cards));
    EXPECT_NE(row(renovation, "KARTYDZ").note.find("odzyskano rekordy zapisane poza licznikiem: 2"),
              std::string::npos);
    EXPECT_NE(row(renovation, "KARTYDZ").note.find("usunięto puste karty: 1"), std::string::npos);
    EXPECT_NE(row(renovation, "KOS").note.find("nie zgadzał się z tabelą"), std::string::npos)
        << row(renovation, "KOS").note;
    EXPECT_NE(row(renovation, "PACZKI").note.find("odtworzono nieczytelny indeks"),
              std::string::npos);
    // A table that needed nothing has an empty note.
    EXPECT_EQ(row(renovation, "NAG_PACZ").note, "");
    EXPECT_EQ(site.Counter("URLOPY"), 4);
    for (const auto& l : leftovers)
        EXPECT_EQ(fs::exists(site.yearDir() + l.name), l.stays) << l.name;
    // Only the removed leftovers are listed, in this order.
    EXPECT_EQ(outcome.removedWorkTables,
              (std::vector<std::string>{"OBC01603.DBF", "Sum01601.dbf"}));
    EXPECT_TRUE(wait.Said("Trwa indeksowanie ...  proszę czekać ... "));
    EXPECT_TRUE(wait.Said("Trwa kontrola liczników urlopów - proszę czekać ..."));
    // The flag file FLAGA.!!! is gone after a finished run.
    EXPECT_FALSE(fs::exists(site.root() + "FLAGA.!!!"));
    // Every row ends Done, including those that needed repairs.
    for (const auto& r : renovation.Rows())
        EXPECT_EQ(r.state, RowState::Done) << r.name;
}

TEST(Renovation, MissingTablesAndIndexFilesAreReportedWithTheRemedy) {
    struct Case {
        // Each case removes one file of the year from a fresh site, runs one form, and compares
        // allDone and every prompt in order.
        const char* removed; // a file of the year directory
        RenovationForm form;
        bool allDone;
        std::vector<std::string> messages;
    } cases[] = {
        {"Harmon.dbf",
         RenovationForm::Maintenance,
         true,
         {"Uwaga ! | W roku 2026 nie było harmonogramów."}},
        {"PREMIE.cdx",
         RenovationForm::Maintenance,
         false,
         {"Uwaga ! | Regeneracja indeksów tabeli \"Premie - rok 2026\" nie jest możliwa !\n\n"
          "Należy skorzystać z opcji \"Ratunek\" !",
          "Uwaga ! | Nie naprawiono wszystkich indeksów !"}},
        {"PREMIE.cdx", RenovationForm::Rescue, true, {}},
        {"KATZLEC.DBF",
         RenovationForm::Rescue,
         false,
         {"Uwaga ! | Brak bazy zawierającej Spis zleceń - rok 2026 !\n\n"
          "Należy wykonać \"Wczytanie zbiorów z centrali\" !",
          "Uwaga ! | Brak możliwości sprawdzenia liczników !\nNie są wczytane zbiory centrali na "
          "rok 2026 !",
          "Uwaga ! | Nie odtworzono wszystkich indeksów !"}},
    };
    // A missing Harmon.dbf only brings a notice; a missing PREMIE.cdx stops Maintenance with a
    // pointer to Rescue, while Rescue rebuilds it silently; a missing KATZLEC stops even Rescue,
    // asks for loading from headquarters and leaves the counters unchecked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        MaintenanceSite site(4);
        xb::removeFile(site.path(c.removed));
        // For KATZLEC the index goes with the table, so the whole table is missing, not just its
        // index file.
        if (std::string(c.removed) == "KATZLEC.DBF") xb::removeFile(site.path("KATZLEC.cdx"));
        ScriptedPrompter prompter;
        RecordingWait wait;
        Renovation renovation(site.root(), 2026, prompter, wait);
        RenovationOutcome outcome = renovation.Run(c.form);
        EXPECT_EQ(outcome.allDone, c.allDone);
        EXPECT_EQ(texts(prompter), c.messages);
        // The site is checked only when the run claims completion, since failed cases leave
        // missing files the checker would report.
        if (c.allDone) {
            EXPECT_EQ(site.CheckAll(), std::vector<std::string>{});
        }
    }
}

TEST(Renovation, RescueBuildsTheCatalogueTagsAnew) {
    MaintenanceSite site(6);
    site.AddCards(2);
    // Rescue must build the tags anew, as the garbled index holds nothing readable.
    site.GarbleIndex(site.path("KARTYDZ.DBF"));
    ScriptedPrompter prompter;
    RecordingWait wait;
    Renovation renovation(site.root(), 2026, prompter, wait);
    RenovationOutcome outcome = renovation.Run(RenovationForm::Rescue);
    EXPECT_EQ(outcome.status, "Odtworzono wszystkie indeksy.");
    EXPECT_EQ(site.CheckAll(), std::vector<std::string>{});
    // Seeking the first employee's number on WgPrac shows the rebuilt tag is keyed by employee
    // number and finds a card.
    xb::Dataset cards(site.path("KARTYDZ.DBF"));
    cards.open();
    cards.setActiveTag("WgPrac");
    EXPECT_TRUE(cards.seek(double(site.Employees().front().number)));
}

TEST(Renovation, TableHeldByAnotherDesktopAsksAndGivingUpFailsIt) {
    MaintenanceSite site(4);
    site.AddCards(1);
    // The handle stays open until the end of the test, so every attempt during the run finds the
    // table busy.
    auto held = xb::Table::open(site.path("KARTYDZ.DBF")); // another desktop's open handle
    ScriptedPrompter prompter;
    // Answers are consumed in order: the first no gives up the regeneration of KARTYDZ, the second
    // gives up the data check on it.
    prompter.AnswerAsk(false); // regeneration
    prompter.AnswerAsk(false); // data check
    RecordingWait wait;
    Renovation renovation(site.root(), 2026, prompter, wait);
    RenovationOutcome outcome = renovation.Run(RenovationForm::Maintenance);
    const std::string busy =
        "Tabela \"Dzienne karty pracy - rok 2026\" jest otwarta przez innego użytkownika !\n\n"
        "        Czy próbować jeszcze raz  ?";
    // In order: the regeneration prompt names the table with its year, the counter check is
    // skipped with other users at work, the data-check prompt names the table without the year,
    // and the summary comes last.
    EXPECT_EQ(
        texts(prompter),
        (std::vector<std::string>{
            "Konflikt sieciowy ! | " + busy,
            "Uwaga ! | Brak możliwości sprawdzenia liczników !\n       Pracują inni użytkownicy !",
            "Konflikt sieciowy ! | Tabela \"Dzienne karty pracy\" jest otwarta przez innego "
            "użytkownika !\n\n        Czy próbować jeszcze raz  ?",
            "Uwaga ! | Nie naprawiono wszystkich indeksów !"}));
    EXPECT_EQ(row(renovation, "KARTYDZ").state, RowState::Failed);
    // A failed table does not stop the others: PREMIE is still regenerated.
    EXPECT_EQ(row(renovation, "PREMIE").state, RowState::Done);
    EXPECT_EQ(outcome.counters, CounterResult::NotChecked);
    EXPECT_EQ(outcome.data, DataResult::NotChecked);
    EXPECT_EQ(CounterCheck::ResultLine(outcome.counters), "Nie można sprawdzić liczników !");
    EXPECT_EQ(DataCheck::ResultLine(outcome.data), "Dane nie sprawdzone");
}

TEST(Renovation, DataCheckPutsNamesAndPackageNumbersRight) {
    MaintenanceSite site(6);
    auto employees = site.Employees();
    const auto& first = employees.front();
    // A package in the first employee's group; its header below is given state A.
    const int package = PackageNumber::Encode(first.group, 3);
    // The empty card is removed, and the unknown employee's card is left as it is.
    site.Append(site.path("KARTYDZ.DBF"), {{{"NUMER", 0}, {"NR_EW", 0}},        // empty card
                                           {{"NUMER", 0}, {"NR_EW", 999999}}}); // unknown employee
    {
        auto cards = xb::Table::open(site.path("KARTYDZ.DBF"));
        // With a blank NUMER and an old name, the check numbers this card into the package whose
        // header follows and, that package being in state A, moves it to ARCHIWDZ with the name
        // from KOS.
        xb::Record stale = cards->blankRecord(); // lost its number; name written before a rename
        stale.set("NR_EW", double(first.number));
        stale.set("Z_DNIA", xb::Date{2026, 3, 4});
        stale.set("NAZWISKO", std::string("Dawne Nazwisko"));
        cards->append(stale);
        auto headers = xb::Table::open(site.path("NAG_PACZ.DBF"));
        xb::Record h = headers->blankRecord();
        h.set("NUMER", double(package));
        h.set("STAN", std::string("A"));
        headers->append(h);
    }
    ScriptedPrompter prompter;
    RecordingWait wait;
    Renovation renovation(site.root(), 2026, prompter, wait);
    RenovationOutcome outcome = renovation.Run(RenovationForm::Maintenance);
    EXPECT_EQ(outcome.data, DataResult::Corrected);
    EXPECT_EQ(DataCheck::ResultLine(outcome.data), "Poprawiono wszystkie dane");
    {
        auto cards = xb::Table::open(site.path("KARTYDZ.DBF"));
        ASSERT_EQ(cards->recordCount(), 1u); // the unknown employee's card stays as it was
        EXPECT_EQ(cards->read(1).number("NR_EW"), 999999);
        EXPECT_EQ(cards->read(1).number("NUMER"), 0);
        auto archive = xb::Table::open(site.path("ARCHIWDZ.DBF"));
        ASSERT_EQ(archive->recordCount(), 1u); // numbered into an archived package: moved there
        EXPECT_EQ(archive->read(1).number("NUMER"), package);
        EXPECT_EQ(archive->read(1).text("NAZWISKO"), first.name);
    }
    EXPECT_EQ(site.CheckAll(), std::vector<std::string>{});
    EXPECT_TRUE(wait.Said("Kontrola bieżących kart pracy - proszę czekać ..."));

    // A second run finds the data Correct, so the corrections hold.
    Renovation again(site.root(), 2026, prompter, wait);
    EXPECT_EQ(again.Run(RenovationForm::Maintenance).data, DataResult::Correct);
}

TEST(Renovation, RefusedWhileSomebodyIsSignedInOnThisDesktop) {
    MaintenanceSite site(2);
    ScriptedPrompter prompter;
    // Nobody is signed in yet, so the run is allowed without a prompt.
    EXPECT_TRUE(Renovation::MayRun(site.session, prompter));
    site.SignInAdministrator();
    EXPECT_FALSE(Renovation::MayRun(site.session, prompter));
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].title, "Uwaga !");
}

TEST(Renovation, YearsAndRowsFollowTheSite) {
    MaintenanceSite site(2);
    // A selected year outside the site's list does not carry over: the preselection falls back to
    // 2026.
    site.session.SelectedYear = 2019;
    EXPECT_EQ(Renovation::Years(site.session), (std::vector<int>{2025, 2026}));
    EXPECT_EQ(Renovation::PreselectedYear(site.session), 2026);
    ScriptedPrompter prompter;
    RecordingWait wait;
    Renovation renovation(site.root(), 2025, prompter, wait);
    std::vector<std::string> descriptions;
    for (const auto& r : renovation.Rows())
        descriptions.push_back(r.description);
    // Rows start with the root's employee table and end with tables of the chosen year, whose
    // descriptions carry the year.
    EXPECT_EQ(descriptions.front(), "Spis pracowników");
    EXPECT_EQ(descriptions.back(), "Tabela powiązań - rok 2025");
    // SetYear rebuilds the rows from the files present, so removing MAPA.DBF drops its row and
    // Harmonogramy becomes the last of 10.
    xb::removeFile(site.path("MAPA.DBF", 2025));
    renovation.SetYear(2025);
    EXPECT_EQ(renovation.Rows().back().description, "Harmonogramy pracy - rok 2025");
    EXPECT_EQ(renovation.Rows().size(), 10u);
}
