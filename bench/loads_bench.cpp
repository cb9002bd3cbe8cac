// The loads of one group over a whole year of about 1,000,000 daily cards (eight groups of
// 500 employees with a main card on every weekday). Times the period sums of the year (sum
// and load tables written) followed by the loads window's queries: the loads, the class
// totals, the statistics table, the filter lists, the people and days of the first load and
// the month-by-month series; then the same queries alone on the tables already made.
//   loads_bench DIR [GROUPS]     (DIR is emptied and reused)
#include "CardYear.h"
#include "PeriodLoads.h"
#include "PeriodSums.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

using namespace ewidor;
using namespace benchcards;

namespace {

constexpr int kEmployees = 500, kGroup = 3;

// A card as the program writes it (every number 0, not blank), the day split between two
// of twelve cost centres, five departments and forty orders, with overtime on Fridays and
// night hours for every fourth employee.
void shapeCard(xb::Record& r, int employee, const xb::Date& day) {
    for (int i = 0; i < r.schema().fieldCount(); ++i)
        if (r.schema().field(i).type == xb::FieldType::Numeric && r.blankField(i)) r.set(i, 0.0);
    const int seed = employee * 31 + day.day + day.month * 7;
    char centre[8], department[4];
    std::snprintf(centre, sizeof centre, "ST%03d", seed % 12 + 1);
    std::snprintf(department, sizeof department, "O%02d", employee % 5 + 1);
    r.set("GODZ", 6.0);
    r.set("ST_KOSZT", centre);
    r.set("ZL_ID", static_cast<double>(seed % 40));
    r.set("ODDZIAL", department);
    std::snprintf(centre, sizeof centre, "ST%03d", (seed + 5) % 12 + 1);
    r.set("GODZ1", 2.0);
    r.set("ST_KOSZT1", centre);
    r.set("ZL_ID1", static_cast<double>((seed + 7) % 40));
    r.set("ODDZIAL1", department);
    const long weekday = (day.julianDay() + 1) % 7;
    r.set("GPRACY_R", weekday == 5 ? 10.0 : 8.0);
    if (weekday == 5) r.set("GN50_N", 2.0), r.set("GODZ1", 4.0);
    if (employee % 4 == 0) r.set("GNOCNE1_I", 8.0);
}

// What the window reads on opening and on the first row of its lists.
size_t readLoads(const Session& session, ScriptedPrompter& prompter, const PeriodResult& period,
                 bool close) {
    auto loads = PeriodLoads::Open(session, prompter, period);
    if (!loads) return 0;
    size_t rows = loads->Loads().size();
    loads->Lists();
    if (!loads->Loads().empty()) {
        auto people = loads->Employees(loads->Loads().front());
        if (!people.empty())
            rows += loads->Days(loads->Loads().front(), people.front().nrEw).size();
    }
    rows += loads->ByMonth({}).size();
    if (close)
        loads->Close();
    else
        std::filesystem::remove(std::filesystem::path(session.YearDir) / loads->StatTable());
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: loads_bench DIR [GROUPS]\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const int groups = argc > 2 ? std::stoi(argv[2]) : 8;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    auto start = Clock::now();
    const std::string path = BuildCardYear(dir, groups, kEmployees, shapeCard);
    TableFactory::Create(TableCatalogue().site("ARCHIWDZ"), dir);
    std::printf("built %u cards in %.1f s\n", xb::Table::open(path)->recordCount(), Seconds(start));

    Session session;
    session.dirs.DataRoot = dir;
    session.YearDir = dir;
    session.SelectedYear = kYear;
    session.GroupNumber = kGroup;
    session.GroupName = "Grupa";
    session.Users.push_back(UserRecord{});
    session.CurrentUser = 0;
    for (int m = 1; m <= 12; ++m)
        session.MonthStates.set(m, MonthStates::kOpen);
    ScriptedPrompter prompter;
    const xb::Date from{kYear, 1, 1}, to{kYear, 12, 31};

    TimeRuns("year's period sums of a group (sum and load tables)", 3, [&] {
        auto period = PeriodSums::Compute(session, prompter, nullptr, from, to);
        if (period) PeriodSums::Remove(dir, *period);
        return period ? size_t{1} : 0;
    });
    auto period = PeriodSums::Compute(session, prompter, nullptr, from, to);
    if (!period) return 1;
    std::printf("load table rows: %u\n",
                xb::Table::open(dir + period->PeriodLoadTable)->recordCount());
    const std::clock_t cpu = std::clock();
    TimeRuns("year's loads of a group (window opening)", 5,
             [&] { return readLoads(session, prompter, *period, false); });
    std::printf("  processor time per opening: %.0f ms\n",
                double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC / 5);
    auto loads = PeriodLoads::Open(session, prompter, *period);
    TimeRuns("  overtime balance (emergency mode page)", 3,
             [&] { return loads->Balance(BalanceFilter::All).size(); });
    TimeRuns("  statistics per employee", 3, [&] { return loads->EmployeeStatistics().size(); });
    TimeRuns("  people of a class (work)", 3,
             [&] { return loads->ClassEmployees(loads->Classes().front()).size(); });
    loads->Close();
    return prompter.entries().empty() ? 0 : 1;
}
