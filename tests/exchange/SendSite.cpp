/*
 * Builds a test site whose April 2026 package is closed and whose headquarters' directory holds
 * empty tables, with helpers that append absence and overtime rows and read tables back. The
 * constructor closes the month first, then adds absences, creates the headquarters' tables above
 * the data root and points the session's target there. Writers open a table through openAt, then
 * append and post one record. read runs dbfread in a python3 child process, a reader independent
 * of the engine.
 */
#include "SendSite.h"

#include "Dataset.h"
#include "MonthClosing.h"
#include "Paths.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include "TempDir.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

namespace sendtest {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<xb::Dataset> openAt(const std::string& dir, const char* table) {
    auto d = std::make_unique<xb::Dataset>(ewidor::pathNoCase(dir, table));
    d->open();
    return d;
}

} // namespace

// Catalogue order is kept, and read's JSON lists are positional, so both sides of a comparison
// need the same list.
std::vector<std::string> FieldsOf(const char* siteTable) {
    std::vector<std::string> names;
    const ewidor::TableCatalogue catalogue;
    for (const auto& f : catalogue.site(siteTable).fields)
        names.push_back(f.name);
    return names;
}

SendSite::SendSite() {
    session.settings.Premia = false;
    ewidor::MonthClosing closing(session, categories, prompter);
    // Closing runs on 4 May 2026, and any failure aborts the fixture with an exception instead of
    // leaving a half-built site.
    if (!closing.MayOpen() || !closing.Run(xb::Date{2026, 5, 4}))
        throw std::runtime_error("closing failed");
    session.MonthStates.set(monthtest::kMonth, 'Z');
    addVacation(1, 11, 3);
    addVacation(2, 12, 1);
    addSickLeave(1, 13, 5);
    // Two parent_path steps: for a root of "/t/s/DANE/" the first drops only the trailing
    // separator, giving "/t/s/DANE", the second gives "/t/s", so hqRoot is "/t/s/BAZY_CT/".
    hqRoot = fs::path(root).parent_path().parent_path().string() + "/BAZY_CT/";
    hqYear = hqRoot + "Rok2026/";
    fs::create_directories(hqYear);
    ewidor::TableCatalogue catalogue;
    for (const auto& def : catalogue.hqTables())
        ewidor::TableFactory::Create(def, def.dir == ewidor::DirKind::HqRoot ? hqRoot : hqYear);
    fx.table("Godziny", root);
    session.dirs.TargetDir = hqRoot;
    AllowSending(session);
    // Drops the messages recorded during closing, so a test's prompter holds only its own.
    prompter = ewidor::ScriptedPrompter();
}

void AllowSending(ewidor::Session& session) {
    using namespace std::chrono;
    // Needs at least one user; the window from 2000 to 2100 covers every date the tests use, 2027
    // included.
    ewidor::UserRecord& user = session.Users.front();
    user.rights.DoCentr = user.rights.MozePremie = true;
    user.ValidFrom = year_month_day{year{2000}, month{1}, day{1}};
    user.ValidTo = year_month_day{year{2100}, month{1}, day{1}};
}

void SendSite::addVacation(int id, int nrEw, int days) const {
    auto opened = openAt(year, "Urlopy.dbf");
    auto& d = *opened;
    d.append();
    d.set("ID_UR", double(id));
    d.set("NUMER", double(monthtest::kPackage));
    d.set("NR_EW", double(nrEw));
    d.set("KOD", std::string("UW"));
    d.set("OD_DNIA", xb::Date{2026, 4, 20});
    // Starts on 20 April: days 3 gives 20 to 22 April with DNI 3, and NUMER ties the row to the
    // site's package.
    d.set("DO_DNIA", xb::Date{2026, 4, 20 + days - 1});
    d.set("DNI", double(days));
    // The non-ASCII letters make the cp852 round trip part of every comparison.
    d.set("OPIS_OBIEK", std::string("Urlop wypoczynkowy żółw"));
    d.post();
}

void SendSite::addSickLeave(int id, int nrEw, int days) const {
    auto opened = openAt(year, "Zwoln.dbf");
    auto& d = *opened;
    d.append();
    d.set("ID_ZW", double(id));
    d.set("NUMER", double(monthtest::kPackage));
    d.set("NR_EW", double(nrEw));
    d.set("KOD", std::string("C"));
    d.set("DATA_OD", xb::Date{2026, 4, 7});
    d.set("DATA_DO", xb::Date{2026, 4, 7 + days - 1});
    d.set("DNI", double(days));
    d.set("OPIS_OBIEK", std::string("Zwolnienie"));
    d.post();
}

void SendSite::addOvertime(int group, int nrEw, int day, int kolejny, int minutes,
                           const std::string& status, long numer, int takenDay, int kolWyb) const {
    auto opened = openAt(root, "Godziny.dbf");
    auto& d = *opened;
    d.append();
    d.set("NUMER", double(numer));
    d.set("NR_EW", double(nrEw));
    d.set("JEDN", double(group));
    d.set("NAZWISKO", std::string("Pracownik ") + std::to_string(nrEw));
    // Only a KOLEJNY of 1 or more gets an overtime date; minutes split into hours and the rest, so
    // 90 gives 1 and 30.
    if (kolejny >= 1) {
        d.set("NADPRAC_DN", xb::Date{2026, 4, day});
        d.set("G_NADPRAC", double(minutes / 60));
        d.set("M_NADPRAC", double(minutes % 60));
    }
    if (takenDay) {
        d.set("WYBRANO_DN", xb::Date{2026, 4, takenDay});
        d.set("G_WYBRAN", double(minutes / 60));
    }
    d.set("KOLEJNY", double(kolejny));
    d.set("KOL_WYB", double(kolWyb));
    d.set("STATUS", status);
    d.post();
}

std::vector<std::string> SendSite::read(const std::string& dir, const char* table,
                                        const std::vector<std::string>& fields, long numer) const {
    std::string list;
    for (const auto& f : fields)
        list += (list.empty() ? "" : ",") + f;
    // Strict cp852 decoding makes an undecodable byte fail python3, and then read throws; a row
    // with an empty NUMER counts as 0 when filtering.
    const std::string script =
        "import dbfread, json, sys\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp852', char_decode_errors='strict')\n"
        "names = sys.argv[2].split(',')\n"
        "for r in t:\n"
        "    if int(sys.argv[3]) and int(r['NUMER'] or 0) != int(sys.argv[3]): continue\n"
        "    print(json.dumps([str(r[n]) for n in names], ensure_ascii=False))\n";
    std::string out;
    const int status =
        testsupport::runCommand("/usr/bin/python3 -c " + testsupport::shellQuote(script) + " " +
                                    testsupport::shellQuote(ewidor::pathNoCase(dir, table)) + " " +
                                    testsupport::shellQuote(list) + " " + std::to_string(numer),
                                &out);
    if (status != 0) throw std::runtime_error("dbfread failed on " + std::string(table));
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string SendSite::bonusHeader() const {
    auto opened = openAt(year, "Nag_prem.dbf");
    auto& d = *opened;
    // NUMER is numeric, so it is rounded before matching; an empty string means the package has no
    // header row.
    for (bool more = d.first(); more; more = d.next())
        if (std::lround(d.number("NUMER")) == monthtest::kPackage)
            return d.text("STAN") + "|" + d.text("PODPIS");
    return "";
}

} // namespace sendtest
