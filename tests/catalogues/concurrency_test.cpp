// Two desktops adding orders at once, as two real processes on one site: every order
// gets its own identifier from the counter, and none is lost.
#include "CatalogueSite.h"

#include "Paths.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace cataloguetest;

TEST(OrderConcurrency, TwoProcessesAddingOrdersNeverShareAnIdentifier) {
    CatalogueSite site;
    constexpr int kEach = 40;
    std::string helper = testsupport::shellQuote(ORDER_ADDER);
    std::string args =
        " " + testsupport::shellQuote(site.root) + " " + testsupport::shellQuote(site.year) + " ";
    std::string out;
    int status = testsupport::runCommand(
        "(" + helper + args + "100000 " + std::to_string(kEach) + " > " +
            testsupport::shellQuote(site.root + "a.txt") + " & " + helper + args + "200000 " +
            std::to_string(kEach) + " > " + testsupport::shellQuote(site.root + "b.txt") +
            " & wait %1 && wait %2)",
        &out);
    ASSERT_EQ(status, 0) << out;

    std::set<int> printed;
    for (const char* file : {"a.txt", "b.txt"}) {
        std::istringstream lines(testsupport::readFile(site.root + file));
        for (int id; lines >> id;)
            EXPECT_TRUE(printed.insert(id).second) << "identifier " << id << " given twice";
    }
    EXPECT_EQ(printed.size(), 2u * kEach);

    auto rows = readTable(ewidor::pathNoCase(site.year, "KATZLEC.DBF"), {"ID_ZL", "NR_ZLEC"});
    ASSERT_EQ(rows.size(), 8u + 2 * kEach);
    std::set<int> ids;
    std::set<std::string> numbers;
    for (const auto& r : rows) {
        EXPECT_TRUE(ids.insert(std::stoi(r[0])).second) << "ID_ZL " << r[0] << " twice in KATZLEC";
        numbers.insert(r[1]);
    }
    for (int i = 0; i < kEach; ++i) {
        EXPECT_TRUE(numbers.count(std::to_string(100000 + i)));
        EXPECT_TRUE(numbers.count(std::to_string(200000 + i)));
    }
    // The counter handed out 20, 21, ... without a gap and stands above the last.
    EXPECT_EQ(*printed.begin(), kCounter);
    EXPECT_EQ(*printed.rbegin(), kCounter + 2 * kEach - 1);
    EXPECT_EQ(site.counter(), kCounter + 2 * kEach);
}
