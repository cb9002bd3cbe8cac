// Which working tables the renovation removes: the seven name patterns, and a time
// stamp a whole day or more before the start of today.
#include "MaintenanceSite.h"
#include "WorkTables.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ewidor;

TEST(WorkTables, NamesFollowThePatternsWithoutRegardToCase) {
    struct Case {
        const char* name;
        bool matches;
    } cases[] = {{"Sum01601.dbf", true},  {"obc01601.DBF", true}, {"Dru01601.cdx", true},
                 {"Wyk01601.cdx", true},  {"Dia12345.dbf", true}, {"NG_01601.dbf", true},
                 {"Wyk01601.dbf", false}, {"Sum0160.dbf", false}, {"Sum016011.dbf", false},
                 {"KARTYDZ.DBF", false},  {"Dia12345.cdx", false}};
    for (const Case& c : cases)
        EXPECT_EQ(WorkTables::Matches(c.name), c.matches) << c.name;
}

TEST(WorkTables, OnlyThoseWrittenBeforeYesterdayGo) {
    testsupport::TempDir dir;
    const std::time_t today = 1'700'000'000; // any midnight will do: the rule is relative
    struct Case {
        const char* name;
        std::time_t written;
        bool stays;
    } cases[] = {{"Sum00101.dbf", today - 86400 - 1, false}, // the day before yesterday, 23:59:59
                 {"Sum00102.dbf", today - 86400, false},     // yesterday 00:00
                 {"Sum00103.dbf", today - 86400 + 36000, true}, // yesterday 10:00
                 {"Sum00104.dbf", today + 3600, true},          // today
                 {"Kwoty001.dbf", today - 10 * 86400, true}};   // not a working table
    for (const Case& c : cases) {
        testsupport::writeFile(dir.file(c.name), "x");
        test::MaintenanceSite::Touch(dir.file(c.name), c.written);
    }
    auto removed = WorkTables::RemoveStale(dir.path().string() + "/", today);
    EXPECT_EQ(removed, (std::vector<std::string>{"Sum00101.dbf", "Sum00102.dbf"}));
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), c.stays) << c.name;
}
