// Filling and saving a month's schedules of a 500-employee group: the standard
// distribution (a fifth of the group on the four-brigade rotation), the checks and
// the save into Harmon, first into an empty package and then over the saved one.
// A year of eleven such months is in Harmon beforehand.
//   schedule_bench DIR     (DIR is emptied and reused)
#include "HarmonTable.h"
#include "PackageNumber.h"
#include "ScheduleEditor.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace ewidor;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kEmployees = 500;
constexpr int kGroup = 7;

// Every method is empty, so the editor's progress reporting adds nothing to the timings.
class NoWait : public WaitIndicator {
public:
    void SetText(const std::string&) override {}
    void SetMaximum(int) override {}
    void Step(int) override {}
    void Show() override {}
    void Close() override {}
};

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void createSite(const std::string& root, const std::string& year) {
    TableCatalogue catalogue;
    // The 500 staff are numbered 1000 to 1499, all in group 7. Every fifth one (i = 0, 5, 10, …),
    // 100 in all, gets STATUS 3.0, the id that main gives the brigade category; every seventh gets
    // ETAT 50.
    auto kos = xb::Table::open(TableFactory::Create(catalogue.site("KOS"), root));
    std::vector<xb::Record> staff;
    for (int i = 0; i < kEmployees; ++i) {
        xb::Record r = kos->blankRecord();
        r.set("NR_EW", 1000.0 + i);
        r.set("NAZWISKO", std::string("Pracownik") + std::to_string(1000 + i));
        r.set("IMIE", std::string("Jan"));
        r.set("JEDN", double(kGroup));
        r.set("STATUS", i % 5 == 0 ? 3.0 : 1.0);
        r.set("ETAT", i % 7 == 0 ? 50.0 : 100.0);
        staff.push_back(r);
    }
    kos->appendMany(staff);
    // These year tables start empty, and HARMON fills up as the months are saved.
    for (const char* name : {"HARMON", "KARTYDZ", "URLOPY", "ZWOLN", "KodyUZ"})
        TableFactory::Create(catalogue.site(name), year);
}

// The time covers building the editor, Load, Fill(480) and Save; a failed save is reported, but
// its time is still returned.
double fillAndSave(Session& session, const TDaneGrupy& categories) {
    ScriptedPrompter prompter;
    // Every call gets a new prompter queued with one true answer per employee, 500 in all.
    for (int i = 0; i < kEmployees; ++i) prompter.AnswerAsk(true);  // overwrite the saved rotation
    NoWait wait;
    auto start = Clock::now();
    ScheduleEditor editor(
        session, categories, prompter, wait,
        [](const std::string&, const xb::Date&) { return std::optional<int>(1); });
    editor.Load();
    editor.Fill(480);
    if (!editor.Save()) std::fprintf(stderr, "not saved\n");
    return seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: schedule_bench DIR\n");
        return 2;
    }
    std::filesystem::path dir = std::filesystem::absolute(argv[1]);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Rok2026");
    const std::string root = dir.string() + "/", year = (dir / "Rok2026").string() + "/";
    createSite(root, year);

    TDaneGrupy categories;
    Category office;
    office.id = 1;
    Category brigades;
    brigades.id = 3;
    // Category 3 has all four flags set, while category 1 keeps its defaults.
    brigades.czy4Bryg = brigades.czyCiagly = brigades.czySwiat = brigades.czyNocne = true;
    categories.add(office);
    categories.add(brigades);
    Session session;
    UserRecord user;
    user.rights.EdycjaZbior = true;
    session.Users = {user};
    session.CurrentUser = 0;
    session.RightsValid = true;
    session.GroupCount = 1;
    session.GroupNumber = kGroup;
    session.dirs.DataRoot = root;
    session.SelectedYear = 2026;
    session.YearDir = year;
    session.holidays.SetYear(2026);

    // January to November are saved untimed, so Harmon holds eleven packages before the timed
    // December runs.
    for (int month = 1; month <= 11; ++month) {
        session.SelectedMonth = month;
        fillAndSave(session, categories);
    }
    session.SelectedMonth = 12;
    session.MonthLabel = "Grudzień 2026";
    double first = fillAndSave(session, categories);
    // The second December save goes over the first, which is where the queued answers to Ask are
    // used.
    double again = fillAndSave(session, categories);
    // Reads back group 7's December package to count its records.
    auto rows = HarmonTable(*HarmonTable::PathIn(year)).Package(PackageNumber::Encode(kGroup, 12));
    std::printf("employees %d, Harmon records of the package %zu\n", kEmployees, rows.size());
    std::printf("load, fill and save into an empty package: %.3f s\n", first);
    std::printf("load, fill and save over the saved package: %.3f s\n", again);
    return 0;
}
