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
#include <filesystem>
#include <string>

using namespace ewidor;
using namespace benchcards;

namespace {

constexpr int kEmployees = 500, kGroup = 3;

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
    const std::string path = BuildCardYear(dir, groups, kEmployees);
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

    TimeRuns("year's loads of a group, sums and queries", 3, [&] {
        auto period = PeriodSums::Compute(session, prompter, nullptr, from, to);
        return period ? readLoads(session, prompter, *period, true) : 0;
    });
    auto period = PeriodSums::Compute(session, prompter, nullptr, from, to);
    if (!period) return 1;
    std::printf("load table rows: %u\n",
                xb::Table::open(dir + period->PeriodLoadTable)->recordCount());
    TimeRuns("year's loads of a group, queries only", 3,
             [&] { return readLoads(session, prompter, *period, false); });
    PeriodSums::Remove(dir, *period);
    return prompter.entries().empty() ? 0 : 1;
}
