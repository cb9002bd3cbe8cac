// Card table access paths on a year's KARTYDZ of about 1,000,000 cards: 126 groups of
// 30 employees, a main card for every working day, appended day by day as the sites
// write them. Times the main cards of one package (30 employees x 22 days), the main
// card of one employee and day, the employees of a package, and for comparison the
// package query QKartDz run by the SQL layer.
//   card_table_bench DIR [GROUPS]     (DIR is emptied and reused)
#include "CardTable.h"
#include "CardYear.h"
#include "PackageNumber.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"
#include "sql/Query.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace ewidor;
using namespace benchcards;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: card_table_bench DIR [GROUPS]\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    int groups = argc > 2 ? std::stoi(argv[2]) : 126;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    auto start = Clock::now();
    std::string path = BuildCardYear(dir, groups, 30);
    auto count = xb::Table::open(path)->recordCount();
    std::printf("built %u cards in %.1f s\n", count, Seconds(start));

    CardTable cards(path);
    const int numer = PackageNumber::Encode(groups / 2, 3);
    const int nrEw = (groups / 2) * 1000 + 17;
    const xb::Date day{kYear, 3, 18};
    TimeRuns("main cards of a package (by day, name)", 11,
             [&] { return cards.MainCardsOfPackage(numer, PackageOrder::ByDayThenName).size(); });
    TimeRuns("main cards of a package (by name, day)", 11,
             [&] { return cards.MainCardsOfPackage(numer, PackageOrder::ByNameThenDay).size(); });
    TimeRuns("main card of an employee and day", 101,
             [&] { return cards.MainCard(nrEw, day) ? size_t{1} : 0; });
    TimeRuns("supplementary cards of an employee and day", 101,
             [&] { return cards.SupplementaryCards(nrEw, day).size(); });
    TimeRuns("employees of a package", 11, [&] { return cards.EmployeesOfPackage(numer).size(); });
    TimeRuns("days of an employee in a package", 101,
             [&] { return cards.DaysOfEmployee(numer, nrEw).size(); });
    TimeRuns("QKartDz through the SQL layer (scan)", 3, [&] {
        xb::Query q(dir, "SELECT * FROM \"KARTYDZ.DBF\" WHERE (KTORA=0) AND (Numer=:NumPac) ORDER "
                         "BY Z_DNIA, NAZWISKO");
        q.setParam("NumPac", static_cast<double>(numer));
        q.open();
        return q.rowCount();
    });
    return 0;
}
