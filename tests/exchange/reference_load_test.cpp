// Loading the headquarters' reference files on a real site: every table replaced or merged as
// it should be (read back by python3-dbfread), the orders merged without losing local ones, the
// session following the new tables, and every refusal leaving the tables as they were.
#include "ReferenceLoad.h"

#include "EventLog.h"
#include "FlagFile.h"
#include "Paths.h"
#include "Table.h"
#include "TableCheck.h"

#include "LoadSite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace loadtest {
namespace {

namespace fs = std::filesystem;

// The success message shared by the tests below: the title, then one indented line per table, each
// ending in a newline. The full load appends the central-orders line, and the repeated load drops
// only the last newline, so the orders line is what tells the two apart.
const std::string kLoaded = "Wczytywanie zbiorów z centrali|Uaktualniono następujące zbiory:\n"
                            "      Kategorie pracowników\n"
                            "      Stanowiska kosztów na rok 2026\n"
                            "      Oddziały na rok 2026\n"
                            "      Kody urlopów i zwolnień na rok 2026\n"
                            "      Rodzaje zwolnień lekarskich na rok 2026\n"
                            "      Dodatkowe dni wolne i soboty robocze w roku 2026\n"
                            "      Tabela powiązań na rok 2026\n";

// Reads the catalogue's six order columns, each row as one list string in record order, so
// comparisons check values and row order together.
std::vector<std::string> orders(const LoadSite& site) {
    return site.read(site.year + "KATZLEC.DBF",
                     {"ID_ZL", "NR_ZLEC", "NAZWA_ZL", "JEDNOSTKA", "POCZ_ROKU", "KONC_ROKU"});
}

// The counter table's single value; `.at(0)` throws on an empty table, which fails the test rather
// than comparing garbage.
std::string counter(const LoadSite& site) {
    return site.read(site.year + "Licznik.dbf", {"ZLECENIA"}).at(0);
}

TEST(ReferenceLoadTest, AYearsFilesReplaceTheTablesAndMergeTheCentralOrders) {
    LoadSite site;
    site.fullSet(site.importDir);
    // On failure the refusal message is printed, so a failed load shows why.
    ASSERT_TRUE(site.load()) << site.last();
    EXPECT_EQ(site.last(), kLoaded + "      Zlecenia centralne na rok 2026");

    // Replaced: each table holds exactly the headquarters' rows.
    const std::vector<std::pair<std::string, std::string>> replaced = {
        {site.root + "GRUPY.DBF", "grupy.dbf"},       {site.year + "STAKOSZ.DBF", "Stk2026.dbf"},
        {site.year + "Oddzialy.dbf", "Oddz2026.dbf"}, {site.year + "KodyUZ.dbf", "KdUz2026.dbf"},
        {site.year + "RodZW.dbf", "RoZW2026.dbf"},    {site.year + "Dni_GS.dbf", "Dni2026.dbf"}};
    for (const auto& [table, file] : replaced) {
        SCOPED_TRACE(table);
        // A replaced table must match its import file row for row, across all fields.
        EXPECT_EQ(site.read(table), site.read(site.importDir + file));
    }
    EXPECT_EQ(site.read(site.year + "STAKOSZ.DBF", {"KOD", "NAZWA"}),
              (std::vector<std::string>{R"(["S1", "Walcownia"])", R"(["S2", "Kuźnia"])"}));
    // The permitted combinations with their index built anew.
    EXPECT_EQ(site.read(site.year + "MAPA.DBF", {"ST_KOSZT", "ODDZIAL", "ZLECENIE"}),
              (std::vector<std::string>{R"(["S2", "02", "500505"])", R"(["S1", "02", "100101"])"}));
    // `checkTable` can report several problems; only the first is shown, and only when the check
    // failed.
    const auto mapa = xb::checkTable(site.year + "MAPA.DBF");
    EXPECT_TRUE(mapa.ok()) << (mapa.ok() ? "" : mapa.problems.front());
    EXPECT_TRUE(xb::Table::open(site.year + "MAPA.DBF")->hasStructuralIndex());

    // Merged: local orders stay (200202 takes the central name), an order no longer sent
    // stays, new central ones get identifiers from the counter, one without a number gets 0.
    EXPECT_EQ(orders(site),
              (std::vector<std::string>{
                  R"(["1", "100101", "Remont walcarki nr 2", "999", "True", "True"])",
                  R"(["2", "200202", "Zlecenie centralne", "7", "True", "False"])",
                  R"(["3", "300303", "Lokalne", "7", "True", "True"])",
                  R"(["5", "400404", "Już nie wysyłane", "999", "True", "True"])",
                  R"(["6", "500505", "Nowe zlecenie żółte", "999", "True", "False"])",
                  R"(["7", "100101", "Remont walcarki II półrocze", "999", "False", "True"])",
                  R"(["0", "", "Bez numeru", "999", "True", "True"])"}));
    // The rows above carry identifiers up to 7, and the counter stands one above that at 8.
    EXPECT_EQ(counter(site), R"(["8"])");
    const auto catalogue = xb::checkTable(site.year + "KATZLEC.DBF");
    EXPECT_TRUE(catalogue.ok()) << (catalogue.ok() ? "" : catalogue.problems.front());

    // The session holds what was loaded; the flag is gone; the load is in the event log.
    EXPECT_EQ(site.data.Grupy().size(), 2u);
    // The session's categories are reread from the loaded table, not kept from before the load.
    EXPECT_EQ(site.data.Grupy().nameOf(2), "Pracownicy umysłowi");
    EXPECT_TRUE(site.session.MapaPresent);
    ASSERT_EQ(site.session.extraDays.ExtraWorkDays.size(), 1u);
    EXPECT_FALSE(fs::exists(site.root + "FLAGA.CT"));
    xb::OpenOptions log;
    // The event log is opened only with its password; the load must have added exactly one record.
    log.password = ewidor::EventLog::kPassword;
    auto events = xb::Table::open(site.root + ewidor::EventLog::kFileName, log);
    ASSERT_EQ(events->recordCount(), 1u);
    EXPECT_EQ(events->read(1).number("ID_ZD"), 4);
    EXPECT_EQ(events->read(1).text("UZYTKOWNIK"), "Krystyna Centralna");
    // Nothing of the work is left behind.
    for (const auto& entry : fs::directory_iterator(site.year))
        EXPECT_NE(entry.path().extension(), ".ctn") << entry.path();
    EXPECT_FALSE(fs::exists(site.root + "WCZYT_CT"));
}

TEST(ReferenceLoadTest, LoadingTwiceAddsNoCentralOrdersTheSecondTime) {
    LoadSite site;
    site.fullSet(site.importDir);
    ASSERT_TRUE(site.load());
    const auto once = site.tables();
    ASSERT_TRUE(site.load());
    // The second load reports the same tables but no central-orders line, and changes no row at
    // all.
    EXPECT_EQ(site.last(), kLoaded.substr(0, kLoaded.size() - 1));
    EXPECT_EQ(site.tables(), once);
}

TEST(ReferenceLoadTest, WithoutAFileItsTableStaysAndAYearWithoutCatalogueGetsTheCentralOne) {
    LoadSite site;
    // Only the categories file and the central orders are offered, so every other year table must
    // stay as it was.
    site.reference(site.importDir, "grupy",
                   {{{"ID_GRUPY", 3.0}, {"NAZ_GRUPY", std::string("Nowa")}}});
    site.reference(site.importDir, "Zlec", CentralOrders());
    fs::remove(site.year + "KATZLEC.DBF");
    // The catalogue's index is removed too, found whatever the case of its name, so the load must
    // create both table and index.
    fs::remove(ewidor::pathNoCase(site.year, "KATZLEC.CDX"));
    const auto before = site.tables();
    ASSERT_TRUE(site.load()) << site.last();
    EXPECT_EQ(site.last(), "Wczytywanie zbiorów z centrali|Uaktualniono następujące zbiory:\n"
                           "      Kategorie pracowników\n"
                           "      Katalog zleceń rok 2026");
    const auto after = site.tables();
    for (const char* kept : {"STAKOSZ.DBF", "MAPA.DBF", "Dni_GS.dbf", "Oddzialy.dbf"})
        EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
    // The central file's orders, numbered from 1 as it has no identifiers; indexed.
    EXPECT_EQ(orders(site).size(), 5u);
    EXPECT_EQ(orders(site).front(),
              R"(["1", "100101", "Remont walcarki nr 2", "999", "True", "True"])");
    EXPECT_EQ(orders(site).back(), R"(["0", "", "Bez numeru", "999", "True", "True"])");
    // Five orders numbered 1 to 4 plus one with 0 would leave the counter at 5; 6 shows it kept
    // its earlier value.
    EXPECT_EQ(counter(site), R"(["6"])"); // never below where it stood
    EXPECT_TRUE(xb::checkTable(site.year + "KATZLEC.DBF").ok());
    EXPECT_TRUE(xb::Table::open(site.year + "KATZLEC.DBF")->hasStructuralIndex());
}

// A site with a whole year's files in ImportDir, changed by `make`, refuses the load with a
// message starting `message` and keeps every table, its categories and no flag.
struct Refusal {
    // Shown by SCOPED_TRACE to name the failing case.
    const char* name;
    // Breaks the prepared site after its import files are written and before the snapshot of the
    // tables.
    std::function<void(LoadSite&)> make;
    // Compared only against the start of the shown message.
    std::string message;
};

// Returns the full message so callers can check its end as well; the categories check shows the
// session kept its old data too.
std::string refused(const Refusal& c) {
    LoadSite site;
    site.fullSet(site.importDir);
    c.make(site);
    const auto before = site.tables();
    EXPECT_FALSE(site.load());
    // A prefix comparison: `substr` cuts the shown message to the expected length first.
    EXPECT_EQ(site.last().substr(0, c.message.size()), c.message);
    EXPECT_EQ(site.tables(), before);
    EXPECT_FALSE(fs::exists(site.root + "FLAGA.CT"));
    EXPECT_EQ(site.data.Grupy().nameOf(1), "Stara kategoria");
    return site.last();
}

TEST(ReferenceLoadTest, ADamagedOrForeignFileRefusesTheWholeLoad) {
    const std::vector<Refusal> cases = {
        {"header cut", [](LoadSite& s) { fs::resize_file(s.importDir + "Stk2026.dbf", 20); },
         "Uwaga !|Zbiór Stk2026.dbf nie nadaje się do wczytania:\n"},
        {"records cut",
         [](LoadSite& s) {
             const auto path = s.importDir + "Oddz2026.dbf";
             // Dropping the last 30 bytes leaves a header that promises more records than the file
             // holds.
             fs::resize_file(path, fs::file_size(path) - 30);
         },
         "Uwaga !|Zbiór Oddz2026.dbf nie nadaje się do wczytania:\n"},
        {"another table's layout",
         [](LoadSite& s) {
             fs::remove(s.importDir + "KdUz2026.dbf");
             // A well-formed table with the wrong fields, so the check fails on the missing KOD
             // field, not on the file format.
             fs::copy_file(s.importDir + "Dni2026.dbf", s.importDir + "KdUz2026.dbf");
         },
         "Uwaga !|Zbiór KdUz2026.dbf nie nadaje się do wczytania:\nbrak pola KOD"},
        {"not a table",
         [](LoadSite& s) {
             // Overwrites the file with text that is no table at all.
             std::ofstream(s.importDir + "grupy.dbf", std::ios::trunc) << "<html>nie tabela</html>";
         },
         "Uwaga !|Zbiór grupy.dbf nie nadaje się do wczytania:\n"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Every content refusal ends with the same note that nothing was changed and the files
        // should be fetched again.
        EXPECT_TRUE(refused(c).ends_with("\n\nNie zmieniono żadnych zbiorów.\n"
                                         "Proszę ponownie pobrać zbiory z centrali."));
    }
}

TEST(ReferenceLoadTest, RefusalsBeforeTheLoadChangeNothing) {
    const std::vector<Refusal> cases = {
        {"not the newest year",
         [](LoadSite& s) {
             // 2027 becomes the newest year while the site still works in 2026, so the load must
             // be refused.
             s.session.Years = {2025, 2026, 2027};
             s.session.LastYear = 2027;
         },
         "Operacja niemożliwa !|Teraz można wczytać zbiory Centrali tylko z roku 2027  !\n\n"
         "Należy wybrać rok 2027 z listy."},
        {"no categories file", [](LoadSite& s) { fs::remove(s.importDir + "grupy.dbf"); },
         "Uwaga !|Brak zbiorów do wczytania !"},
        {"no right", [](LoadSite& s) { s.session.Users.front().rights.Centrala = false; },
         "Uwaga !|Brak uprawnienia : "},
        {"nobody signed in", [](LoadSite& s) { s.session.CurrentUser = -2; },
         "Uwaga !|Należy najpierw wejść do systemu (polecenie \"wEjście\") !"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        refused(c);
    }
}

TEST(ReferenceLoadTest, AFlagLeftByAKilledLoadIsNoLock) {
    LoadSite site;
    site.fullSet(site.importDir);
    // A flag as a killed load would leave it, with no process holding it.
    std::ofstream(site.root + "FLAGA.CT") << "Flaga wczytywania\r\n";
    // A half-written table beside the real one; the load must remove it, not use it.
    std::ofstream(site.year + "STAKOSZ.DBF.ctn") << "half a table";
    fs::create_directories(site.root + "WCZYT_CT");
    ASSERT_TRUE(site.load()) << site.last();
    EXPECT_FALSE(fs::exists(site.root + "FLAGA.CT"));
    EXPECT_FALSE(fs::exists(site.year + "STAKOSZ.DBF.ctn"));
    EXPECT_EQ(site.read(site.year + "STAKOSZ.DBF"), site.read(site.importDir + "Stk2026.dbf"));
}

} // namespace
} // namespace loadtest
