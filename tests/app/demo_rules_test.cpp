// The demo site's months: closed, open and archived as a clerk leaves them, every table
// sound, schedules and cards balanced, and the monthly cards what a closing writes.
#include "DemoRulesSite.h"

#include "CardArchive.h"
#include "CardTable.h"
#include "DemoBuilder.h"
#include "DemoSession.h"
#include "FHarmMca.h"
#include "MonthClosing.h"
#include "MonthOpening.h"
#include "PackageCards.h"
#include "PackageHeaders.h"
#include "PackageNumber.h"
#include "PackageRows.h"
#include "Paths.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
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

// A table's bytes without the date of its last change (bytes 1-3 of the header), which is
// the day the build ran: two builds on either side of midnight still agree.
std::string tableBytes(const fs::path& file) {
    std::string bytes = readAll(file);
    if (bytes.size() > 3) bytes.replace(1, 3, 3, '\0');
    return bytes;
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

// Absence package states by package number, as a header table holds them.
std::map<int, std::string> absenceStates(int year, const char* header) {
    auto table = xb::Table::open(YearDir(year) + header);
    std::map<int, std::string> states;
    for (uint32_t r = 1; r <= table->recordCount(); ++r) {
        xb::Record rec = table->read(r);
        if (!rec.deleted()) states[static_cast<int>(rec.number("NUMER"))] = rec.text("STAN");
    }
    return states;
}

TEST(DemoMonths, MonthsStandAsAClerkLeavesThem) {
    for (int group : demo::GroupNumbers()) {
        for (const auto& [year, month] : ClosedMonths())
            EXPECT_EQ(State(group, month, year),
                      group == 117 && year == kYear && month == 1 ? 'A' : 'Z')
                << group << " " << year << " " << month;
        EXPECT_EQ(State(group, 4), 'O') << group;
        EXPECT_EQ(State(group, 5), 'O') << group;
        for (const char* header : {"Nag_UR.dbf", "Nag_ZW.dbf"}) {
            for (int year : {kPrevious, kYear}) {
                std::map<int, std::string> states = absenceStates(year, header);
                for (int month = 1; month <= (year == kYear ? 4 : 12); ++month)
                    EXPECT_EQ(states[PackageNumber::Encode(group, month)], "Z")
                        << header << year << month;
            }
        }
    }
}

// The archived month's cards are all in the archive, where the card windows read them.
TEST(DemoMonths, TheArchivedMonthIsReadThroughTheArchive) {
    const int numer = PackageNumber::Encode(117, 1);
    CardTable daily(CardTable::PathIn(YearDir(), false));
    CardTable archive(CardTable::PathIn(YearDir(), true));
    EXPECT_TRUE(daily.MainCardsOfPackage(numer, PackageOrder::ByNameThenDay).empty());
    const std::vector<Card> archived =
        archive.MainCardsOfPackage(numer, PackageOrder::ByNameThenDay);
    ASSERT_FALSE(archived.empty());
    std::set<int> employees;
    for (const Card& c : archived)
        employees.insert(static_cast<int>(c.record.number("NR_EW")));
    FHarmMca schedule;
    schedule.Load({SiteRoot() + "BAZY_K/", YearDir(), 117, 1, 'A'});
    EXPECT_EQ(employees.size(), schedule.Entries().size());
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
        for (const auto& [year, month] : ClosedMonths()) {
            const char st = State(group, month, year);
            const int numer = PackageNumber::Encode(group, month);
            FHarmMca schedule;
            schedule.Load({root, YearDir(year), group, month, st});
            ASSERT_TRUE(schedule.Present()) << year << " " << numer;
            std::map<int, MonthSums> sums;
            for (const PackageCard& c : cardsOf(YearDir(year), numer, st)) {
                DailyCard card = PackageCards::ToDailyCard(c.record);
                sums[card.nrEw].add(card.sums);
            }
            EXPECT_EQ(sums.size(), schedule.Entries().size()) << year << " " << numer;
            for (const HarmEntry& e : schedule.Entries())
                EXPECT_EQ(Balance(sums[e.nrEw]), e.monthNorm())
                    << year << " " << numer << " " << e.nrEw;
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
    for (int year : {kPrevious, kYear}) {
        demo::SiteSession clerk(copy.string() + "/", year);
        const std::string yearDir = clerk.session.YearDir;
        for (int group : demo::GroupNumbers()) {
            for (const auto& [closedYear, month] : ClosedMonths()) {
                if (closedYear != year) continue;
                clerk.Select(group, month);
                const int numer = PackageNumber::Encode(group, month);
                if (clerk.session.MonthStates.at(month) == 'A') {
                    ASSERT_TRUE(CardArchive(clerk.session, clerk.prompter).Run()) << numer;
                }
                const std::vector<std::string> stored = monthlyCards(yearDir, numer);
                ASSERT_FALSE(stored.empty()) << year << " " << numer;
                ASSERT_TRUE(MonthOpening(clerk.session, clerk.prompter).Run())
                    << year << " " << numer << " " << clerk.prompter.Last();
                EXPECT_TRUE(monthlyCards(yearDir, numer).empty()) << numer;
                const xb::Date closedOn =
                    month == 12 ? xb::Date{year + 1, 1, 5} : xb::Date{year, month + 1, 5};
                ASSERT_TRUE(
                    MonthClosing(clerk.session, clerk.data.Grupy(), clerk.prompter).Run(closedOn))
                    << year << " " << numer << " " << clerk.prompter.Last();
                EXPECT_EQ(monthlyCards(yearDir, numer), stored) << year << " " << numer;
            }
            if (year == kPrevious) continue;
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
    const std::vector<const char*> local = {"KARTYDZ.DBF",  "ARCHIWDZ.DBF", "PACZKI.DBF",
                                            "NAG_PACZ.DBF", "Harmon.dbf",   "URLOPY.DBF",
                                            "ZWOLN.DBF",    "Nag_UR.dbf"};
    const std::vector<const char*> sent = {"Ke01.dbf", "Ke02.dbf", "Harmon.dbf", "Ur02.dbf"};
    for (int year : {kPrevious, kYear}) {
        const std::string y = "Rok" + std::to_string(year) + "/";
        for (const auto& [dir, tables] :
             {std::pair{"BAZY_K/" + y, local}, {"BAZY_CT/" + y, sent}}) {
            for (const char* table : tables) {
                const std::string first = pathNoCase(SiteRoot() + dir, table);
                const std::string again = pathNoCase(second.string() + "/" + dir, table);
                ASSERT_TRUE(fs::exists(first)) << dir << table;
                EXPECT_GT(fs::file_size(first), 0u) << dir << table;
                EXPECT_TRUE(tableBytes(first) == tableBytes(again)) << dir << table;
            }
        }
    }
    fs::remove_all(second);
}

// A site built on the third of February: the whole previous year closed, its December not sent
// yet and its January of the last group archived; January's absence packages and bonuses closed
// and sent no later than the site's day.
TEST(DemoMonths, ASiteBuiltEarlyInTheYearDoesNothingAfterItsDay) {
    const fs::path dir = fs::path(SiteRoot()).parent_path().string() + "-february";
    fs::remove_all(dir);
    ewidor::DemoOptions options;
    options.currentYear = kYear;
    options.employees = 12;
    options.scheduleMonths = 3;
    options.today = std::chrono::year_month_day{std::chrono::year{kYear}, std::chrono::February,
                                                std::chrono::day{3}};
    ewidor::DemoBuilder(options).Build(dir.string());
    const xb::Date today{kYear, 2, 3};
    auto yearDir = [&](const char* root, int year) {
        return dir.string() + "/" + root + "/Rok" + std::to_string(year) + "/";
    };
    for (int group : demo::GroupNumbers()) {
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(PackageHeaders::State(yearDir("BAZY_K", kPrevious),
                                            PackageNumber::Encode(group, month)),
                      group == 117 && month == 1 ? 'A' : 'Z')
                << group << " " << month;
        EXPECT_EQ(PackageHeaders::State(yearDir("BAZY_K", kYear), PackageNumber::Encode(group, 1)),
                  'O');
        auto sent = xb::Table::open(pathNoCase(yearDir("BAZY_CT", kPrevious), "Ke01.dbf"));
        EXPECT_EQ(RecordsOfPackage(*sent, PackageNumber::Encode(group, 11)).size(), 1u) << group;
        EXPECT_TRUE(RecordsOfPackage(*sent, PackageNumber::Encode(group, 12)).empty()) << group;
    }
    int headers = 0;
    for (int year : {kPrevious, kYear}) {
        for (const char* table : {"NAG_PACZ.DBF", "Nag_UR.dbf", "Nag_ZW.dbf", "Nag_prem.dbf"}) {
            auto t = xb::Table::open(pathNoCase(yearDir("BAZY_K", year), table));
            for (const auto& row : RecordsWhere(*t, [](const xb::Record&) { return true; })) {
                EXPECT_LE(row.record.date("DATA_MODYF"), today) << table << " " << year;
                ++headers;
            }
        }
    }
    EXPECT_GT(headers, 3 * 12 * 3);
    auto bonuses = xb::Table::open(pathNoCase(yearDir("BAZY_K", kYear), "Nag_prem.dbf"));
    const auto january = RecordsOfPackage(*bonuses, PackageNumber::Encode(1, 1));
    ASSERT_EQ(january.size(), 1u);
    EXPECT_EQ(january.front().record.text("PODPIS"), "Kadrowa Krystyna  03.02.2026 14:30:00");
    fs::remove_all(dir);
}
