// Month closing and the archive on a year of about 1,000,000 daily cards: eight groups of 500
// employees with a main card of 8 hours on every weekday, appended day by day as the sites
// write them. Times closing March for one group (its 500 monthly cards and the header in one
// synced transaction), archiving that month's 11,000 cards and moving them back.
//   month_close_bench DIR [GROUPS]     (DIR is emptied and reused)
#include "CardArchive.h"
#include "HarmonTable.h"
#include "MonthClosing.h"
#include "MonthOpening.h"
#include "PackageNumber.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ewidor;
using Clock = std::chrono::steady_clock;

namespace {

// The timed close is of March 2026 for group 1, and site() writes staff, headers and schedules for
// that same group and month, so the close finds a complete package; kEmployees is the head count
// of every group.
constexpr int kYear = 2026, kMonth = 3, kEmployees = 500, kGroup = 1;

// Elapsed wall time in seconds, measured on steady_clock so that changes to the system clock do
// not distort it.
double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool weekday(const xb::Date& d) {
    // With 0 as Sunday, 6 is Saturday, so only Monday to Friday pass; 2026 has 261 such days.
    long w = (d.julianDay() + 1) % 7; // 0 = Sunday
    return w != 0 && w != 6;
}

// Numbers are group * 1000 + e + 1: group 1's employees are 1001 to 1500 and group 2's are 2001 to
// 2500, so groups stay apart while kEmployees is under 1000.
int nrEw(int group, int e) {
    return group * 1000 + e + 1;
}

// Creates the table described by the catalogue in dir and opens the path that TableFactory::Create
// returns.
std::unique_ptr<xb::Table> create(const std::string& name, const std::string& dir) {
    return xb::Table::open(TableFactory::Create(TableCatalogue().site(name), dir));
}

// Every Numeric field is set to 0.0, so the fields the bench leaves unset hold zero instead of the
// blank that blankRecord produced.
xb::Record zeroed(xb::Table& t) {
    xb::Record r = t.blankRecord();
    for (int i = 0; i < r.schema().fieldCount(); ++i)
        if (r.schema().field(i).type == xb::FieldType::Numeric) r.set(i, 0.0);
    return r;
}

// Builds the whole year's card table: 261 weekdays × groups × 500 cards, which is 1,044,000 with
// the default 8 groups, in date, then group, then employee order.
void cardYear(const std::string& year, int groups) {
    TableCatalogue catalogue;
    const TableDef& def = catalogue.site("KARTYDZ");
    const std::string path = year + def.fileName;
    // The table is created directly from the catalogue's fields, and its index tags are added only
    // at the end by CreateIndexTags.
    xb::Table::create(path, def.fields);
    auto table = xb::Table::open(path);
    const xb::Record blank = zeroed(*table);
    std::vector<xb::Record> day;
    for (long jd = xb::Date{kYear, 1, 1}.julianDay(); jd <= xb::Date{kYear, 12, 31}.julianDay();
         ++jd) {
        xb::Date d = xb::Date::fromJulianDay(jd);
        if (!weekday(d)) continue;
        // One day's records for all groups are gathered in `day` and appended as one batch, then
        // the buffer is cleared for the next day.
        for (int g = 1; g <= groups; ++g)
            for (int e = 0; e < kEmployees; ++e) {
                xb::Record r = blank;
                // NUMER uses the same PackageNumber::Encode as site(), so group 1's March cards
                // carry the package number of the headers and schedules.
                r.set("NUMER", static_cast<double>(PackageNumber::Encode(g, d.month)));
                r.set("NR_EW", static_cast<double>(nrEw(g, e)));
                r.set("Z_DNIA", d);
                r.set("NAZWISKO", "Pracownik " + std::to_string(g) + "/" + std::to_string(e));
                r.set("GPRACY_R", 8.0);
                r.set("GODZ", 8.0);
                // e % 3 is 1 or 2 for two employees in three, who get "50100"; every third
                // employee (e = 0, 3, 6, …) gets "50200". ZL_ID cycles through 0, 1 and 2.
                r.set("ST_KOSZT", e % 3 ? "50100" : "50200");
                r.set("ZL_ID", static_cast<double>(e % 3));
                day.push_back(std::move(r));
            }
        table->appendMany(day);
        day.clear();
    }
    // The table handle is released before CreateIndexTags works on the same path.
    table.reset();
    TableFactory::CreateIndexTags(def, path);
}

// Writes the rest of the site. KOS at the root holds only group 1's 500 employees, the listed year
// tables are left empty, Nag_UR and Nag_ZW each get one March record with STAN "Z", and HARMON
// gets one March schedule per employee.
void site(const std::string& root, const std::string& year) {
    auto kos = create("KOS", root);
    std::vector<xb::Record> staff;
    for (int e = 0; e < kEmployees; ++e) {
        xb::Record r = zeroed(*kos);
        r.set("NR_EW", static_cast<double>(nrEw(kGroup, e)));
        r.set("NAZWISKO", "Pracownik " + std::to_string(kGroup) + "/" + std::to_string(e));
        r.set("JEDN", static_cast<double>(kGroup));
        r.set("STATUS", 1.0);
        r.set("ETAT", 100.0);
        staff.push_back(std::move(r));
    }
    kos->appendMany(staff);
    for (const char* name : {"KATZLEC", "ARCHIWDZ", "NAG_PACZ", "PACZKI", "URLOPY", "ZWOLN",
                             "PREMIE", "Nag_prem", "Kwoty"})
        create(name, year);
    const int numer = PackageNumber::Encode(kGroup, kMonth);
    for (const char* name : {"Nag_UR", "Nag_ZW"}) {
        auto t = create(name, year);
        xb::Record r = zeroed(*t);
        r.set("NUMER", static_cast<double>(numer));
        r.set("STAN", std::string("Z"));
        t->append(r);
    }
    auto harmon = create("HARMON", year);
    std::vector<xb::Record> schedules;
    for (int e = 0; e < kEmployees; ++e) {
        xb::Record r = zeroed(*harmon);
        r.set("NUMER", static_cast<double>(numer));
        r.set("NR_EW", static_cast<double>(nrEw(kGroup, e)));
        r.set("NAZWISKO", "Pracownik " + std::to_string(kGroup) + "/" + std::to_string(e));
        // March has 31 days: weekdays get "R" with 8.0 in GD_, and other days get "W" with 0.0.
        for (int d = 1; d <= 31; ++d) {
            bool w = weekday(xb::Date{kYear, kMonth, d});
            r.set(HarmonTable::DayField("D_", d), std::string(w ? "R" : "W"));
            r.set(HarmonTable::DayField("GD_", d), w ? 8.0 : 0.0);
        }
        schedules.push_back(std::move(r));
    }
    harmon->appendMany(schedules);
}

Session session(const std::string& root) {
    Session s;
    s.dirs.DataRoot = root;
    s.SelectedYear = kYear;
    // This must be the same directory that main passes to cardYear and site, root + "Rok2026/".
    s.YearDir = root + "Rok2026/";
    s.SelectedMonth = kMonth;
    s.MonthLabel = "Marzec 2026";
    s.GroupNumber = kGroup;
    s.GroupName = "Wydział pierwszy";
    s.holidays.SetYear(kYear);
    s.settings.Premia = false;
    UserRecord user;
    user.FirstName = "Krystyna";
    user.Surname = "Kadrowa";
    user.rights.EdycjaZbior = true;
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = true;
    return s;
}

// Prints the label padded to 52 columns and the elapsed seconds, and marks the run "(refused)"
// when it returned false.
void timed(const char* what, const std::function<bool()>& run) {
    auto start = Clock::now();
    bool done = run();
    std::printf("%-52s %8.3f s%s\n", what, seconds(start), done ? "" : "  (refused)");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: month_close_bench DIR [GROUPS]\n");
        return 2;
    }
    const std::string root = std::string(argv[1]) + "/BAZY_K/";
    const int groups = argc > 2 ? std::stoi(argv[2]) : 8;
    // Deletes everything under DIR before rebuilding.
    std::filesystem::remove_all(argv[1]);
    std::filesystem::create_directories(root + "Rok2026");
    const std::string year = root + "Rok2026/";
    auto start = Clock::now();
    cardYear(year, groups);
    site(root, year);
    std::printf("built %u cards in %.1f s\n", xb::Table::open(year + "KARTYDZ.DBF")->recordCount(),
                seconds(start));

    Session s = session(root);
    ScriptedPrompter prompter;
    TDaneGrupy categories;
    timed("closing March of a 500-employee group", [&] {
        MonthClosing closing(s, categories, prompter);
        // Because of the short circuit, Run is skipped when MayOpen refuses, and MayOpen's time is
        // counted either way.
        return closing.MayOpen() && closing.Run(xb::Date{kYear, 4, 2});
    });
    std::printf("  monthly cards written: %u\n",
                xb::Table::open(year + "PACZKI.DBF")->recordCount());
    // Each step gets a fresh CardArchive on the same session and prompter, so the second run
    // starts from the state the first one left.
    timed("archiving its daily cards", [&] { return CardArchive(s, prompter).Run(); });
    timed("de-archiving them", [&] { return CardArchive(s, prompter).Run(); });
    timed("opening the month again", [&] { return MonthOpening(s, prompter).Run(); });
    // Prints what the prompter recorded, leaving out messages titled "Sukces !" or "Uwaga !".
    for (const auto& e : prompter.entries())
        if (e.title != "Sukces !" && e.title != "Uwaga !")
            std::printf("  said: %s\n", e.text.c_str());
    return 0;
}
