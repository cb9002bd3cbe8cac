// The card reviews on a year of about 1,000,000 daily cards: eight groups of 500 employees
// with a main card on every weekday, appended day by day as the sites write them. Times
// the month review grid's data for one group (March), the period sums of that group over
// the first quarter (sum and load tables written, then removed) with their totals, and
// the printout's period table for the same quarter.
//   review_bench DIR [GROUPS]     (DIR is emptied and reused)
#include "CardYear.h"
#include "MonthReview.h"
#include "PeriodCards.h"
#include "PeriodSums.h"
#include "PeriodTotals.h"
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

void staff(const std::string& dir, int groups) {
    auto kos = xb::Table::open(TableFactory::Create(TableCatalogue().site("KOS"), dir));
    std::vector<xb::Record> rows;
    for (int g = 0; g < groups; ++g)
        for (int e = 0; e < kEmployees; ++e) {
            xb::Record r = kos->blankRecord();
            r.set("NR_EW", static_cast<double>(g * 1000 + e + 1));
            r.set("NAZWISKO", "Pracownik" + std::to_string(e % 97));
            r.set("IMIE", "Imię" + std::to_string(e));
            rows.push_back(std::move(r));
        }
    kos->appendMany(rows);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: review_bench DIR [GROUPS]\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const int groups = argc > 2 ? std::stoi(argv[2]) : 8;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    auto start = Clock::now();
    const std::string path = BuildCardYear(dir, groups, kEmployees);
    TableFactory::Create(TableCatalogue().site("ARCHIWDZ"), dir);
    staff(dir, groups);
    std::printf("built %u cards in %.1f s\n", xb::Table::open(path)->recordCount(), Seconds(start));

    Session session;
    session.dirs.DataRoot = dir;
    session.YearDir = dir;
    session.SelectedYear = kYear;
    session.SelectedMonth = 3;
    session.MonthLabel = "marzec 2026";
    session.GroupNumber = kGroup;
    session.GroupName = "Grupa";
    session.Users.push_back(UserRecord{});
    session.CurrentUser = 0;
    for (int m = 1; m <= 12; ++m)
        session.MonthStates.set(m, MonthStates::kOpen);
    ScriptedPrompter prompter;

    TimeRuns("month review of a 500-employee group", 5, [&] {
        auto grid = MonthReview::Open(session, prompter, nullptr);
        return grid ? MonthReview::Table(*grid).rows.size() : 0;
    });
    const xb::Date from{kYear, 1, 1}, to{kYear, 3, 31};
    TimeRuns("period sums over a quarter, with totals", 5, [&] {
        auto result = PeriodSums::Compute(session, prompter, nullptr, from, to);
        if (!result) return size_t{0};
        auto loads = PeriodSums::ReadLoads(dir + result->PeriodLoadTable);
        PeriodTotals::ByEmployee(loads, "");
        PeriodTotals::ByCostCentre(loads, "");
        PeriodSums::Remove(dir, *result);
        return loads.size();
    });
    TimeRuns("printout period table over a quarter", 5, [&] {
        auto table = PeriodCards::Check(session, prompter, nullptr, from, to);
        if (!table) return size_t{0};
        size_t employees = PeriodCards::Employees(dir + *table).size();
        PeriodCards::Remove(dir, *table);
        return employees;
    });
    return prompter.entries().empty() ? 0 : 1;
}
