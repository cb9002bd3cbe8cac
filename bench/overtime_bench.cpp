// The overtime register on a site whose Godziny has gathered many years of every group
// (one table for all of them): opening the register of a 60-employee group, saving new
// overtime (the day's largest number is read under the numbering lock), taking time off
// twice (a split), and summing a year.
//   overtime_bench DIR [RECORDS]     (DIR is emptied and reused; 200,000 records by default)
#include "OvertimeRegister.h"
#include "OvertimeSummary.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"
#include "Transaction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ewidor;

namespace {

using Clock = std::chrono::steady_clock;
// Godziny spreads its records over 60 groups of 60 employees; KOS holds only group 33's staff,
// which is the clerk's group.
constexpr int kGroups = 60, kStaff = 60, kGroup = 33, kYear = 2026;

double millis(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The median of `runs` timings of `run`, each after an untimed `prepare`.
void timeRuns(const char* what, int runs, const std::function<void()>& run,
              const std::function<void()>& prepare = {}) {
    // Samples are sorted and ms[size / 2] is printed. With 5 runs that is index 2, the true
    // median; with an even count it would be the upper of the two middle values.
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        auto start = Clock::now();
        run();
        ms.push_back(millis(start));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s %9.2f ms (median of %d)\n", what, ms[ms.size() / 2], runs);
}

// NR_EW is group * 1000 + employee, so group 33's employee 5 is 33005, the same number that
// build() gives that person in KOS. NUMER is the same value on every record.
xb::Record hours(xb::Table& t, int group, int employee, const xb::Date& day, int k) {
    xb::Record r = t.blankRecord();
    r.set("NR_EW", static_cast<double>(group * 1000 + employee));
    r.set("NAZWISKO", "Pracownik " + std::to_string(group) + "/" + std::to_string(employee));
    r.set("JEDN", static_cast<double>(group));
    r.set("NADPRAC_DN", day);
    r.set("G_NADPRAC", 2.0);
    r.set("G_DOWYBRAN", 1.0);
    // The taken day is always 7 days after the overtime day.
    r.set("WYBRANO_DN", xb::Date::fromJulianDay(day.julianDay() + 7));
    r.set("G_WYBRAN", 1.0);
    r.set("STATUS", std::string("W"));
    r.set("KOLEJNY", static_cast<double>(k));
    r.set("NUMER", 261203.0);
    return r;
}

void build(const std::string& root, int records) {
    TableCatalogue catalogue;
    auto staff = xb::Table::open(TableFactory::Create(catalogue.site("KOS"), root));
    for (int e = 1; e <= kStaff; ++e) {
        xb::Record r = staff->blankRecord();
        r.set("NR_EW", static_cast<double>(kGroup * 1000 + e));
        r.set("NAZWISKO", "Pracownik " + std::to_string(kGroup) + "/" + std::to_string(e));
        r.set("IMIE", std::string("Jan"));
        r.set("JEDN", static_cast<double>(kGroup));
        staff->append(r);
    }
    auto godziny = xb::Table::open(TableFactory::Create(catalogue.site("Godziny"), root));
    const long first = xb::Date{kYear - 9, 1, 1}.julianDay();
    std::vector<xb::Record> batch;
    for (int i = 0; i < records; ++i) {
        // The group changes fastest: group = 1 + i % 60, so group 33 gets i = 32, 92, 152, …,
        // which is 3,333 of the default 200,000 records.
        int group = 1 + i % kGroups, employee = 1 + (i / kGroups) % kStaff;
        // Days are spread evenly over 3,650 days from 1 January 2017, with the product computed in
        // long. Record 0 falls on 1 January 2017, and the last default record (199,999 × 3650 /
        // 200,000 = 3649) falls on 29 December 2026.
        xb::Date day = xb::Date::fromJulianDay(first + (i * 3650L) / records);
        batch.push_back(hours(*godziny, group, employee, day, 1 + i % 3));
        // Records are flushed every 10,000 and once more at the last one, with each batch
        // committed in its own Deferred transaction.
        if (batch.size() == 10000 || i + 1 == records) {
            xb::Transaction tx(xb::Durability::Deferred);
            godziny->appendMany(batch);
            tx.commit();
            batch.clear();
        }
    }
    std::filesystem::create_directories(root + "Rok" + std::to_string(kYear));
}

Session clerk(const std::string& root) {
    Session s;
    s.dirs.DataRoot = root;
    s.SelectedYear = kYear;
    s.YearDir = root + "Rok" + std::to_string(kYear) + "/";
    s.SelectedMonth = 12;
    s.GroupNumber = kGroup;
    s.GroupName = "Grupa 33";
    s.settings.EwidencjaNadpracowanych = true;
    UserRecord user;
    user.rights.EdycjaZbior = true;
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = true;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: overtime_bench DIR [RECORDS]\n");
        return 2;
    }
    const std::string root = std::string(argv[1]) + "/";
    const int records = argc > 2 ? std::stoi(argv[2]) : 200000;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    auto start = Clock::now();
    build(root, records);
    std::printf("built Godziny of %d records in %.1f s\n", records, millis(start) / 1000);

    Session session = clerk(root);
    ScriptedPrompter prompter;
    // One register serves every timed run, so its rows and LastSaved carry over from each run to
    // the next.
    OvertimeRegister reg(session, prompter);
    timeRuns("open the register of one group", 5, [&] { reg.Open(RegisterMode::Editing); });
    std::printf("%-52s %9zu rows\n", "  listed", reg.Rows().size());
    // Each call to addOvertime uses the next December day: the 9 saves take days 1 to 9, and the 5
    // untimed prepares take days 10 to 14.
    int day = 1;
    auto addOvertime = [&] {
        reg.BeginNew({kYear, 12, 1});
        // Picks the sixth listed employee, so the group must list at least six.
        reg.ChooseEmployee(reg.Employees().at(5));
        reg.Draft().overtimeDay = xb::Date{kYear, 12, day++};
        SetOvertime(reg.Draft(), 180);
        if (!reg.Save()) std::fprintf(stderr, "not saved\n");
    };
    timeRuns("save new overtime (numbered under the lock)", 9, addOvertime);
    // Every timed run is preceded by an untimed addOvertime, so LastSaved is a fresh overtime
    // record. That record is taken off on the 20th with 60 set by SetTaken, and the result of that
    // save is taken off again on the 21st.
    timeRuns(
        "take time off twice (the second splits)", 5,
        [&] {
            reg.BeginTakeOff(*reg.IndexOf(reg.LastSaved()), {kYear, 12, 20});
            SetTaken(reg.Draft(), 60);
            reg.Save();
            reg.BeginTakeOff(*reg.IndexOf(reg.LastSaved()), {kYear, 12, 21});
            reg.Save();
        },
        addOvertime);
    OvertimeSummary summary(session, prompter);
    timeRuns("sum the group's year", 5, [&] {
        summary.Calculate({{kYear, 1, 1}, {kYear, 12, 31}}, true);
    });
    std::printf("%-52s %9zu rows\n", "  summed", summary.Rows().size());
    // Only the last recorded message is printed.
    if (!prompter.messages().empty())
        std::printf("message: %s\n", prompter.messages().back().text.c_str());
    return 0;
}
