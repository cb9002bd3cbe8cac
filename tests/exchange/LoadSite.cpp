/*
 * Builds a signed-in site for testing the load of central reference data. It seeds the root and
 * year directories with the old table contents and creates the import and head-office directories.
 * fullSet writes a full set of new reference tables into any directory through TableCatalogue and
 * TableFactory, and load runs ewidor::ReferenceLoad at a fixed moment. read and tables read the
 * resulting DBF files back through a separate Python dbfread process, decoding them strictly, so
 * an encoding mismatch makes the reader fail. last exposes the most recent prompt the load showed.
 */
#include "LoadSite.h"

#include "Paths.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include "TempDir.h"

#include <chrono>
#include <filesystem>
#include <sstream>

namespace loadtest {

namespace fs = std::filesystem;
using xb::Value;

namespace {

// These wrappers turn strings, doubles and bools into xb::Value so the row literals stay short.
// Integer IDs in Numeric fields also go through n.
Value t(const std::string& s) {
    return s;
}
Value n(double d) {
    return d;
}
Value b(bool v) {
    return v;
}

// Site tables a load may change, by directory.
const std::vector<std::pair<bool, const char*>> kTables = {
    {true, "GRUPY.DBF"},     {false, "STAKOSZ.DBF"}, {false, "KATZLEC.DBF"},
    {false, "Oddzialy.dbf"}, {false, "KodyUZ.dbf"},  {false, "RodZW.dbf"},
    {false, "MAPA.DBF"},     {false, "Dni_GS.dbf"},  {false, "Licznik.dbf"}};

} // namespace

// ImportDir and HqFilesDir sit beside the data root's directory. With root "/x/site/data/", the
// first parent_path drops the empty name after the slash, giving "/x/site/data", and the second
// gives "/x/site", so ImportDir is "/x/site/IMPORT/". YearDir is built by plain concatenation, so
// root must end with a slash.
void SignIn(ewidor::Session& s, const std::string& root) {
    using namespace std::chrono;
    s.dirs.DataRoot = root;
    const fs::path top = fs::path(root).parent_path().parent_path();
    s.dirs.ImportDir = (top / "IMPORT").string() + "/";
    s.dirs.HqFilesDir = (top / "CENTRALA").string() + "/";
    s.Years = {kYear};
    s.LastYear = s.SelectedYear = kYear;
    s.YearText = std::to_string(kYear);
    s.YearDir = root + "Rok2026/";
    s.SelectedMonth = 4;
    s.MonthLabel = "Kwiecień 2026";
    s.GroupNumber = 7;
    s.GroupName = "Wydział siódmy";
    s.GroupCount = 1;
    s.State = ewidor::InstallState::Configured;
    ewidor::UserRecord user;
    user.Sign = "KC";
    user.FirstName = "Krystyna";
    user.Surname = "Centralna";
    // The one user holds the Centrala right, and the validity range covers the 2026-05-04 time
    // that load passes to Run.
    user.rights.Centrala = true;
    user.ValidFrom = year_month_day{year{2000}, month{1}, day{1}};
    user.ValidTo = year_month_day{year{2100}, month{1}, day{1}};
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = true;
}

// These rows contrast with the seeded KATZLEC. 100101 appears twice with different start and end
// flags. 200202 is local with JEDNOSTKA 7 but central with 999. 500505 exists only here, and one
// row has an empty number. Locally, 300303 and 400404 are absent from this list.
std::vector<Row> CentralOrders() {
    return {{{"NR_ZLEC", t("100101")},
             {"NAZWA_ZL", t("Remont walcarki nr 2")},
             {"JEDNOSTKA", n(999)},
             {"POCZ_ROKU", b(true)},
             {"KONC_ROKU", b(true)}},
            {{"NR_ZLEC", t("200202")},
             {"NAZWA_ZL", t("Zlecenie centralne")},
             {"JEDNOSTKA", n(999)},
             {"POCZ_ROKU", b(true)},
             {"KONC_ROKU", b(true)}},
            {{"NR_ZLEC", t("500505")},
             {"NAZWA_ZL", t("Nowe zlecenie żółte")},
             {"JEDNOSTKA", n(999)},
             {"POCZ_ROKU", b(true)},
             {"KONC_ROKU", b(false)}},
            {{"NR_ZLEC", t("100101")},
             {"NAZWA_ZL", t("Remont walcarki II półrocze")},
             {"JEDNOSTKA", n(999)},
             {"POCZ_ROKU", b(false)},
             {"KONC_ROKU", b(true)}},
            {{"NR_ZLEC", t("")},
             {"NAZWA_ZL", t("Bez numeru")},
             {"JEDNOSTKA", n(999)},
             {"POCZ_ROKU", b(true)},
             {"KONC_ROKU", b(true)}}};
}

LoadSite::LoadSite() : root(fx.root()), year(fx.yearDir(kYear)) {
    SignIn(session, root);
    // These are read only after SignIn has filled session.dirs.
    importDir = session.dirs.ImportDir;
    hqFiles = session.dirs.HqFilesDir;
    fs::create_directories(importDir);
    fs::create_directories(hqFiles);
    fx.table("GRUPY", root, {{{"ID_GRUPY", n(1)}, {"NAZ_GRUPY", t("Stara kategoria")}}});
    fx.table("KOS", root);
    fx.table("STAKOSZ", year, {{{"KOD", t("S0")}, {"NAZWA", t("Stare stanowisko")}}});
    fx.table("KATZLEC", year,
             {{{"ID_ZL", n(1)},
               {"NR_ZLEC", t("100101")},
               {"NAZWA_ZL", t("Remont walcarki")},
               {"JEDNOSTKA", n(999)},
               {"POCZ_ROKU", b(true)},
               {"KONC_ROKU", b(false)}},
              {{"ID_ZL", n(2)},
               {"NR_ZLEC", t("200202")},
               {"NAZWA_ZL", t("Własne zlecenie")},
               {"JEDNOSTKA", n(7)},
               {"POCZ_ROKU", b(true)},
               {"KONC_ROKU", b(false)}},
              {{"ID_ZL", n(3)},
               {"NR_ZLEC", t("300303")},
               {"NAZWA_ZL", t("Lokalne")},
               {"JEDNOSTKA", n(7)},
               {"POCZ_ROKU", b(true)},
               {"KONC_ROKU", b(true)}},
              {{"ID_ZL", n(5)},
               {"NR_ZLEC", t("400404")},
               {"NAZWA_ZL", t("Już nie wysyłane")},
               {"JEDNOSTKA", n(999)},
               {"POCZ_ROKU", b(true)},
               {"KONC_ROKU", b(true)}}});
    // ZLECENIA is 6, above the highest seeded ID_ZL of 5. The seeded IDs skip 4.
    fx.table("Licznik", year, {{{"ZLECENIA", n(6)}, {"URLOPY", n(1)}, {"ZWOLNIENIA", n(1)}}});
    fx.table("Oddzialy", year, {{{"NR_ODDZ", t("01")}, {"NAZWA_ODDZ", t("Stary oddział")}}});
    fx.table("KodyUZ", year, {{{"KOD", t("UW")}, {"ZNACZENIE", t("Urlop stary")}}});
    fx.table("RodZW", year, {{{"KOD", t("C")}, {"ZNACZENIE", t("Choroba stara")}}});
    fx.table("MAPA", year,
             {{{"ST_KOSZT", t("S0")}, {"ODDZIAL", t("01")}, {"ZLECENIE", t("100101")}}});
    fx.table("Dni_GS", year, {{{"DZIEN", xb::Date{2026, 1, 2}}, {"RODZAJ", t("DW")}}});
    // The data tables are opened only after every seeded table exists. PointToYear then switches
    // to root + "Rok2026/".
    data.OpenRootTables(root);
    data.PointToYear(session.YearDir);
}

// Creates an empty table from the catalogue's definition for stem inside dir, passing forYear to
// the factory. It then appends one record per row, setting only the named fields, so every other
// field keeps the blank record's value. The return value is the created path.
std::string LoadSite::reference(const std::string& dir, const char* stem,
                                const std::vector<Row>& rows, int forYear) const {
    const ewidor::TableCatalogue catalogue;
    const std::string path = ewidor::TableFactory::Create(catalogue.reference(stem), dir, forYear);
    auto table = xb::Table::open(path);
    for (const auto& row : rows) {
        xb::Record r = table->blankRecord();
        for (const auto& [field, value] : row)
            r.set(field, value);
        table->append(r);
    }
    return path;
}

// Writes eight reference tables. In Stk, S2 leaves CZY_ZLEC unset, and Mp maps S2 to 500505, an
// order known only from CentralOrders.
void LoadSite::fullSet(const std::string& dir) const {
    reference(dir, "grupy",
              {{{"ID_GRUPY", n(1)}, {"NAZ_GRUPY", t("Robotnicy")}},
               {{"ID_GRUPY", n(2)}, {"NAZ_GRUPY", t("Pracownicy umysłowi")}}});
    reference(dir, "Zlec", CentralOrders());
    reference(dir, "Stk",
              {{{"KOD", t("S1")}, {"NAZWA", t("Walcownia")}, {"CZY_ZLEC", b(true)}},
               {{"KOD", t("S2")}, {"NAZWA", t("Kuźnia")}}});
    reference(dir, "Oddz", {{{"NR_ODDZ", t("02")}, {"NAZWA_ODDZ", t("Oddział Łódź")}}});
    reference(dir, "KdUz", {{{"KOD", t("UZ")}, {"ZNACZENIE", t("Urlop na żądanie")}}});
    reference(dir, "RoZW", {{{"KOD", t("W")}, {"ZNACZENIE", t("Wypadek w pracy")}}});
    reference(dir, "Mp",
              {{{"ST_KOSZT", t("S2")}, {"ODDZIAL", t("02")}, {"ZLECENIE", t("500505")}},
               {{"ST_KOSZT", t("S1")}, {"ODDZIAL", t("02")}, {"ZLECENIE", t("100101")}}});
    reference(dir, "Dni",
              {{{"DZIEN", xb::Date{2026, 1, 5}}, {"RODZAJ", t("DW")}},
               {{"DZIEN", xb::Date{2026, 3, 14}}, {"RODZAJ", t("SR")}}});
}

bool LoadSite::load() {
    // The time is fixed rather than taken from the clock, so anything the load stamps with it
    // stays the same between runs.
    ewidor::ReferenceLoad loading(session, data, prompter, wait);
    const ewidor::EventTime now{std::chrono::year_month_day{std::chrono::year{2026},
                                                            std::chrono::month{5},
                                                            std::chrono::day{4}},
                                10, 15};
    return loading.Run(now);
}

std::vector<std::string> LoadSite::read(const std::string& path,
                                        const std::vector<std::string>& fields) const {
    std::string list;
    // Joins the names with commas, so {"KOD","NAZWA"} gives "KOD,NAZWA". An empty list makes the
    // script print every field in table order.
    for (const auto& f : fields)
        list += (list.empty() ? "" : ",") + f;
    const std::string script =
        "import dbfread, json, sys\n"
        "t = dbfread.DBF(sys.argv[1], encoding=sys.argv[3], char_decode_errors='strict')\n"
        "names = sys.argv[2].split(',') if sys.argv[2] else t.field_names\n"
        "for r in t:\n"
        "    print(json.dumps([str(r[n]) for n in names], ensure_ascii=False))\n";
    // The stem must equal "MAPA" exactly, including case, for cp1250 to be chosen. Every other
    // table is decoded as cp852.
    const bool mapa = fs::path(path).stem().string() == "MAPA";
    std::string out;
    const int status = testsupport::runCommand(
        "/usr/bin/python3 -c " + testsupport::shellQuote(script) + " " +
            testsupport::shellQuote(path) + " " + testsupport::shellQuote(list) + " " +
            (mapa ? "cp1250" : "cp852"),
        &out);
    // A non-zero status, including a strict decoding failure, becomes an exception instead of
    // partial output.
    if (status != 0) throw std::runtime_error("dbfread failed on " + path);
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Each line is one record as a JSON array of str() values, with non-ASCII characters left
    // unescaped.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Reads every table listed in kTables in a single Python run. Each file is introduced by a "#"
// line with its base name. A missing file prints "(brak)" in place of rows, so that text becomes
// its only entry in the map.
std::map<std::string, std::vector<std::string>> LoadSite::tables() const {
    // One reader for every table: each table's name on a line of its own, then its rows.
    const std::string script =
        "import dbfread, json, os, sys\n"
        "for path in sys.argv[1:]:\n"
        "    print('#' + os.path.basename(path))\n"
        "    if not os.path.exists(path): print('(brak)'); continue\n"
        "    cp = 'cp1250' if os.path.basename(path).startswith('MAPA') else 'cp852'\n"
        "    for r in dbfread.DBF(path, encoding=cp, char_decode_errors='strict'):\n"
        "        print(json.dumps([str(v) for v in r.values()], ensure_ascii=False))\n";
    std::string paths;
    for (const auto& [inRoot, name] : kTables)
        paths += " " + testsupport::shellQuote(ewidor::pathNoCase(inRoot ? root : year, name));
    std::string out;
    if (testsupport::runCommand("/usr/bin/python3 -c " + testsupport::shellQuote(script) + paths,
                                &out) != 0)
        throw std::runtime_error("dbfread failed on the site's tables");
    std::map<std::string, std::vector<std::string>> all;
    std::vector<std::string>* rows = nullptr;
    std::istringstream in(out);
    // rfind with position 0 is a starts-with test. JSON rows begin with '[', so they cannot be
    // mistaken for headers. Lines before the first header are dropped while rows is still null.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("#", 0) == 0)
            rows = &all[line.substr(1)];
        else if (rows)
            rows->push_back(line);
    return all;
}

std::string LoadSite::last() const {
    const auto& e = prompter.entries();
    // Returns "title|text" of the latest prompter entry, or an empty string when nothing was
    // shown.
    return e.empty() ? "" : e.back().title + "|" + e.back().text;
}

} // namespace loadtest
