// The demo site's months: closed, open and archived as a clerk leaves them, every table
// sound, schedules and cards balanced, and the monthly cards what a closing writes.
#include "DemoRulesSite.h"

#include "CardArchive.h"
#include "DemoSession.h"
#include "FHarmMca.h"
#include "MonthClosing.h"
#include "MonthOpening.h"
#include "PackageCards.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ewidor;
using namespace demorules;

namespace {

// Every card of a package in the table its month state names.
std::vector<PackageCard> cardsOf(const std::string& yearDir, int numer, char state) {
    auto table = xb::Table::open(PackageCards::PathIn(yearDir, state == 'A'));
    return PackageCards::Read(*table, numer);
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The monthly cards of a package as raw records, sorted: what two closings must agree on.
std::vector<std::string> monthlyCards(const std::string& yearDir, int numer) {
    auto table = xb::Table::open(pathNoCase(yearDir, "PACZKI.DBF"));
    std::vector<std::string> out;
    for (const PackageCard& c : PackageCards::Read(*table, numer)) {
        std::string raw;
        for (int i = 0; i < c.record.schema().fieldCount(); ++i)
            raw += std::string(c.record.raw(i)) + "|";
        out.push_back(raw);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(DemoMonths, MonthsStandAsAClerkLeavesThem) {
    for (int group : demo::GroupNumbers()) {
        for (int month = 1; month <= 3; ++month)
            EXPECT_EQ(State(group, month), group == 117 && month == 1 ? 'A' : 'Z')
                << group << " " << month;
        EXPECT_EQ(State(group, 4), 'O') << group;
        EXPECT_EQ(State(group, 5), 'O') << group;
        for (const char* header : {"Nag_UR.dbf", "Nag_ZW.dbf"}) {
            auto table = xb::Table::open(YearDir() + header);
            std::map<int, std::string> states;
            for (uint32_t r = 1; r <= table->recordCount(); ++r) {
                xb::Record rec = table->read(r);
                if (!rec.deleted())
                    states[static_cast<int>(rec.number("NUMER"))] = rec.text("STAN");
            }
            for (int month = 1; month <= 4; ++month)
                EXPECT_EQ(states[PackageNumber::Encode(group, month)], "Z") << header << month;
        }
    }
}

TEST(DemoMonths, EveryTablePassesXbtoolCheck) {
    int tables = 0;
    for (const auto& e : fs::recursive_directory_iterator(SiteRoot())) {
        std::string ext = e.path().extension().string();
        if (ext != ".dbf" && ext != ".DBF") continue;
        ++tables;
        const std::string command =
            std::string(XBTOOL_EXE) + " check '" + e.path().string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << e.path();
    }
    EXPECT_GE(tables, 80);
}

// In every closed month each employee's cards add up to his schedule's norm, as the
// closing requires of them.
TEST(DemoMonths, SchedulesAndCardsBalanceInClosedMonths) {
    const std::string root = SiteRoot() + "BAZY_K/";
    for (int group : demo::GroupNumbers()) {
        for (int month = 1; month <= 3; ++month) {
            const char st = State(group, month);
            const int numer = PackageNumber::Encode(group, month);
            FHarmMca schedule;
            schedule.Load({root, YearDir(), group, month, st});
            ASSERT_TRUE(schedule.Present()) << numer;
            std::map<int, MonthSums> sums;
            for (const PackageCard& c : cardsOf(YearDir(), numer, st)) {
                DailyCard card = PackageCards::ToDailyCard(c.record);
                sums[card.nrEw].add(card.sums);
            }
            EXPECT_EQ(sums.size(), schedule.Entries().size()) << numer;
            for (const HarmEntry& e : schedule.Entries())
                EXPECT_EQ(Balance(sums[e.nrEw]), e.monthNorm()) << numer << " " << e.nrEw;
        }
    }
}

// Opening a closed month and closing it again writes the very monthly cards the demo holds
// (the archived month first comes back from the archive); the previous month closes too.
TEST(DemoMonths, MonthlyCardsAreAFreshClosingOfTheDailyCards) {
    const fs::path site = fs::path(SiteRoot()).parent_path();
    const fs::path copy = site.string() + "-copy";
    fs::remove_all(copy);
    fs::copy(site, copy, fs::copy_options::recursive);
    // The copy's Konfig must name the copy's directories, not the site's.
    std::string konfig = readAll(copy / "Konfig");
    for (size_t at; (at = konfig.find(site.string() + "/")) != std::string::npos;)
        konfig.replace(at, site.string().size(), copy.string());
    std::ofstream(copy / "Konfig", std::ios::binary) << konfig;
    {
        demo::SiteSession clerk(copy.string() + "/", kYear);
        const std::string yearDir = clerk.session.YearDir;
        for (int group : demo::GroupNumbers()) {
            for (int month = 1; month <= 3; ++month) {
                clerk.Select(group, month);
                const int numer = PackageNumber::Encode(group, month);
                if (clerk.session.MonthStates.at(month) == 'A') {
                    ASSERT_TRUE(CardArchive(clerk.session, clerk.prompter).Run()) << numer;
                }
                const std::vector<std::string> stored = monthlyCards(yearDir, numer);
                ASSERT_FALSE(stored.empty()) << numer;
                ASSERT_TRUE(MonthOpening(clerk.session, clerk.prompter).Run())
                    << numer << " " << clerk.prompter.Last();
                EXPECT_TRUE(monthlyCards(yearDir, numer).empty()) << numer;
                ASSERT_TRUE(MonthClosing(clerk.session, clerk.data.Grupy(), clerk.prompter)
                                .Run(xb::Date{kYear, month + 1, 5}))
                    << numer << " " << clerk.prompter.Last();
                EXPECT_EQ(monthlyCards(yearDir, numer), stored) << numer;
            }
            // The previous month is ready for the clerk to close: every card is there.
            clerk.Select(group, 4);
            EXPECT_TRUE(MonthClosing(clerk.session, clerk.data.Grupy(), clerk.prompter)
                            .Run(xb::Date{kYear, 5, 14}))
                << group << " " << clerk.prompter.Last();
        }
    }
    fs::remove_all(copy);
    EXPECT_EQ(State(demo::GroupNumbers().back(), 1), 'A'); // the site itself untouched
}

// The same day gives the same site: the cards, the absences, the schedules and the months.
TEST(DemoMonths, TwoBuildsGiveTheSameSite) {
    const fs::path second = fs::path(SiteRoot()).parent_path().string() + "-again";
    fs::remove_all(second);
    BuildSite(second.string());
    const std::string year = "BAZY_K/Rok" + std::to_string(kYear) + "/";
    for (const char* table : {"KARTYDZ.DBF", "ARCHIWDZ.DBF", "PACZKI.DBF", "NAG_PACZ.DBF",
                              "Harmon.dbf", "URLOPY.DBF", "ZWOLN.DBF", "Nag_UR.dbf"}) {
        const std::string first = pathNoCase(SiteRoot() + year, table);
        const std::string again = pathNoCase(second.string() + "/" + year, table);
        ASSERT_TRUE(fs::exists(first)) << table;
        EXPECT_GT(fs::file_size(first), 0u) << table;
        EXPECT_TRUE(readAll(first) == readAll(again)) << table;
    }
    fs::remove_all(second);
}
