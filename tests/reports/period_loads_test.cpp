// The loads of a period on the hand-worked fixture of LoadsSite.h: the loads and the people
// and days behind them, the hour classes, the statistics table's two kinds of row, the
// overtime balance, the chart series, the filter and the clean-up.
#include "PeriodLoads.h"

#include "Access.h"
#include "LoadsSite.h"
#include "ScriptedPrompter.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace ewidor {
namespace {

// Neither part is zero-padded, so 2:05 prints as "2:5". The sign stays on the hours, so -1:00
// prints as "-1:0".
std::string hm(const HoursMinutes& t) {
    return std::to_string(t.hours) + ":" + std::to_string(t.minutes);
}

std::string people(const std::vector<EmployeeTime>& list) {
    std::ostringstream s;
    for (const auto& e : list)
        s << e.nrEw << " " << e.name << " " << hm(e.time) << "\n";
    return s.str();
}

std::string days(const std::vector<DayTime>& list) {
    std::ostringstream s;
    for (const auto& d : list)
        s << d.day.iso() << " " << hm(d.time) << "\n";
    return s.str();
}

std::string points(const std::vector<ChartPoint>& list) {
    std::ostringstream s;
    for (const auto& p : list)
        s << p.label << "=" << p.minutes << " ";
    return s.str();
}

// Zero values are skipped, so only the categories that occur appear in the expected strings.
std::string values(const std::vector<StatValue>& list) {
    std::ostringstream s;
    for (const auto& v : list)
        if (v.minutes != 0) s << v.title << "=" << v.minutes << " ";
    return s.str();
}

// Inheriting LoadsSite gives each test its own fixture with session, dir and Period(). open()
// computes the period sums again each time it is called.
class PeriodLoadsTest : public ::testing::Test, protected reviewtest::LoadsSite {
protected:
    PeriodLoads open() {
        auto loads = PeriodLoads::Open(session, prompter, Period());
        if (!loads) throw std::runtime_error("not opened");
        return *loads;
    }
    // A class is found by its button name; a missing class throws so the test fails.
    const HourClass& cls(const PeriodLoads& loads, const std::string& button) {
        for (const auto& c : loads.Classes())
            if (c.button == button) return c;
        throw std::runtime_error("no class " + button);
    }
    ScriptedPrompter prompter;
};

// The 14 January and 1 April cards fall outside the period. ST001 is 8:00 + 2:00 + 8:00 + 6:00 =
// 24:00 and ST002 is 8:00 + 1:30 + 2:05 + 7:45 = 19:20. People come in Polish alphabetical order,
// and days are asked for by NR_EW.
TEST_F(PeriodLoadsTest, LoadsGroupEveryLineOfArchivedAndCurrentMonthsWithTheirNames) {
    PeriodLoads loads = open();
    EXPECT_EQ(loads.Heading(), "Suma godzin w okresie od 15 stycznia 2026 r. do 31 marca 2026 r.");
    const auto& rows = loads.Loads();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].costCentre, "ST001");
    EXPECT_EQ(rows[0].costCentreName, "Montaż");
    EXPECT_EQ(rows[0].departmentText, "O01 - Oddział główny");
    EXPECT_EQ(rows[0].orderNumber, "130101");
    EXPECT_EQ(rows[0].orderName, "Remont hali");
    EXPECT_EQ(hm(rows[0].time), "24:0"); // both identical lines of 20 January count
    EXPECT_EQ(rows[1].costCentre, "ST002");
    EXPECT_EQ(rows[1].order, 0);
    EXPECT_EQ(rows[1].orderNumber, ""); // a line without an order: an empty number
    EXPECT_EQ(hm(rows[1].time), "19:20");

    EXPECT_EQ(people(loads.Employees(rows[0])), "101 Łoś Adam 16:0\n103 Żak Ewa 8:0\n");
    EXPECT_EQ(people(loads.Employees(rows[1])),
              "102 Lis Ewa 7:45\n101 Łoś Adam 3:35\n103 Żak Ewa 8:0\n");
    EXPECT_EQ(days(loads.Days(rows[0], 101)), "2026-02-08 2:0\n2026-03-02 8:0\n2026-03-03 6:0\n");
    EXPECT_EQ(days(loads.Days(rows[0], 103)), "2026-01-20 8:0\n");
    EXPECT_EQ(days(loads.Days(rows[1], 101)), "2026-03-02 1:30\n2026-03-03 2:5\n");
    // No question is put to the user while the loads are opened.
    EXPECT_TRUE(prompter.entries().empty());
}

TEST_F(PeriodLoadsTest, TheFilterSelectsByEachConditionAndListsWhatThePeriodHolds) {
    PeriodLoads loads = open();
    FilterLists lists = loads.Lists();
    EXPECT_EQ(lists.costCentres, (std::vector<std::string>{"dowolne", "ST001", "ST002"}));
    EXPECT_EQ(lists.departments, (std::vector<std::string>{"dowolny", "O01"}));
    // The "any" entry of the orders list begins with a space. The empty number stands for lines
    // without an order and is mapped to id 0.
    EXPECT_EQ(lists.orders, (std::vector<std::string>{" dowolne", "", "130101"}));
    EXPECT_EQ(lists.OrderId(""), 0); // the empty number selects lines without an order
    EXPECT_EQ(lists.OrderId("130101"), 1);
    EXPECT_EQ(lists.OrderId(" dowolne"), std::nullopt);

    struct Case {
        LoadFilter filter;
        std::string text;
        size_t rows;
        std::string months;
    };
    // Monthly sums: January 480 is Żak's 20th, February 480 + 120, and March 480 + 90 + 360 + 125
    // + 465 = 1520. ST001 with order 1 leaves 120 and 480 + 360 = 840. O01 without an order leaves
    // Żak's 480 in February and 90 + 125 + 465 = 680 in March.
    const std::vector<Case> cases = {
        {{}, "", 2, "Styczeń=480 Luty=600 Marzec=1520 "},
        {{"ST001", std::nullopt, 1},
         "SK=\"ST001\" AND ZLID=1",
         1,
         "Styczeń=480 Luty=120 Marzec=840 "},
        {{std::nullopt, "O01", 0}, "ODZ=\"O01\" AND ZLID=0", 1, "Styczeń=0 Luty=480 Marzec=680 "},
        {{"ST001", std::nullopt, 0}, "SK=\"ST001\" AND ZLID=0", 0, "Styczeń=0 Luty=0 Marzec=0 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.filter.Text(), c.text);
        EXPECT_EQ(loads.Loads(c.filter).size(), c.rows) << c.text;
        EXPECT_EQ(points(loads.ByMonth(c.filter)), c.months) << c.text;
    }
    // 1440 and 1160 minutes are the 24:00 and 19:20 loads. By order, lines without one are
    // labelled "bez zlecenia".
    EXPECT_EQ(points(loads.ByCostCentre({})), "ST001=1440 ST002=1160 ");
    EXPECT_EQ(points(loads.ByOrder({})), "130101=1440 bez zlecenia=1160 ");
}

// Work is 480 + 480 + 120 + 570 + 485 + 465 = 2600 minutes, which is 43:20. Łoś's 19:35 is 2:00 +
// 9:30 + 8:05, and night time is 3:00 + 1:30.
TEST_F(PeriodLoadsTest, ClassTotalsListTheirPeopleAndDays) {
    PeriodLoads loads = open();
    ASSERT_EQ(loads.Classes().size(), 22u);
    std::ostringstream shown;
    for (const auto& c : loads.Classes())
        if (c.total.Total() > 0) shown << c.label << hm(c.total) << "|";
    EXPECT_EQ(shown.str(), "Pracy : 43:20|Nadliczbowych 50% : 1:30|Z dod. za pracę w nocy : 4:30|"
                           "Z dod. świątecznym : 10:0|Zwolnienia lekarskiego : 8:0|"
                           "Odbiór godzin 1:1,5 : 1:30|");
    const HourClass& work = cls(loads, "PcPRA");
    EXPECT_EQ(work.title, "Godzin pracy");
    EXPECT_EQ(people(loads.ClassEmployees(work)),
              "102 Lis Ewa 7:45\n101 Łoś Adam 19:35\n103 Żak Ewa 16:0\n");
    EXPECT_EQ(days(loads.ClassDays(work, 103)), "2026-01-20 8:0\n2026-02-01 8:0\n");
    EXPECT_EQ(people(loads.ClassEmployees(cls(loads, "PcNOC"))),
              "101 Łoś Adam 1:30\n103 Żak Ewa 3:0\n");
    EXPECT_EQ(cls(loads, "Pc50").title, "Godzin nadliczbowych 50%");
}

// With the emergency flag on the session, the 50% and 100% overtime classes are relabelled as
// non-emergency overtime.
TEST_F(PeriodLoadsTest, TheEmergencyModeNamesTheOrdinaryOvertimeApart) {
    session.params.TrybNadgodzinAwaryjnych = 1;
    PeriodLoads loads = open();
    EXPECT_TRUE(loads.EmergencyMode());
    EXPECT_EQ(cls(loads, "Pc50").label, "Nadl. nieawaryjn. 50% : ");
    EXPECT_EQ(cls(loads, "Pc100").label, "Nadl. nieawaryjn. 100% : ");
    EXPECT_EQ(cls(loads, "Pc50").title, "Godzin nadliczb. 50% nieawaryjnych");
    EXPECT_EQ(cls(loads, "Pc100").title, "Godzin nadliczb. 100% nieawaryjnych");
}

// Night work on a Sunday counts as night on a day off, once: 3:00 of night in 8:00 of
// holiday work is 180 minutes of Noc_Swieta and 300 of Swiateczne; 1:30 of night in 2:00
// leaves 30 minutes of holiday work and no normal time.
TEST_F(PeriodLoadsTest, StatisticsSplitNightWorkOnDaysOffFromTheRest) {
    PeriodLoads loads = open();
    auto employees = loads.EmployeeStatistics();
    ASSERT_EQ(employees.size(), 3u);
    EXPECT_EQ(employees[0].name, "Lis Ewa");
    EXPECT_EQ(values(employees[0].values), "Normalne=465 Chorobowe=480 Odb. godzin 1:1.5=90 ");
    EXPECT_EQ(employees[1].name, "Łoś Adam");
    // Łoś's normal time is 570 + 485 minus the 90 of overtime, which is 965. His Sunday 2:00
    // splits into 90 minutes of night and 30 of holiday work.
    EXPECT_EQ(values(employees[1].values),
              "Normalne=965 Nadliczb. 50%=90 Świąteczne=30 Nocne w święta=90 ");
    EXPECT_EQ(employees[2].name, "Żak Ewa");
    EXPECT_EQ(values(employees[2].values), "Normalne=480 Świąteczne=300 Nocne w święta=180 ");
    // The group slices add the employees: 465 + 965 + 480 = 1910, 30 + 300 = 330 and 90 + 180 =
    // 270.
    EXPECT_EQ(values(PeriodLoads::Slices(loads.GroupStatistics())),
              "Normalne=1910 Chorobowe=480 Świąteczne=330 Nocne w święta=270 Nadliczb. 50%=90 "
              "Odb. godzin 1:1.5=90 ");
    // nobody worked nights on working days: no such slice
    for (const auto& s : PeriodLoads::Slices(loads.GroupStatistics()))
        EXPECT_NE(s.field, "NOCNE");
    EXPECT_EQ(xb::Table::open(dir + "/" + loads.StatTable())->recordCount(), 9u);
}

// Time off taken at 1.5:1 is divided by 1.5, so 90 minutes becomes 60. The difference is overtime
// minus converted time off: Lis has -1:00, Łoś +1:30 and Żak zero. Each filter keeps only one sign
// of the difference.
TEST_F(PeriodLoadsTest, TheBalanceConvertsTimeOffAndFiltersByTheDifference) {
    PeriodLoads loads = open();
    auto all = loads.Balance(BalanceFilter::All);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "Lis Ewa"); // 1:30 taken at 1.5:1 is 1:00 converted
    EXPECT_EQ(hm(all[0].off15), "1:30");
    EXPECT_EQ(hm(all[0].offConverted), "1:0");
    EXPECT_EQ(hm(all[0].difference), "-1:0");
    EXPECT_EQ(hm(all[1].overtime), "1:30");
    EXPECT_EQ(hm(all[1].difference), "1:30");
    EXPECT_EQ(hm(all[2].difference), "0:0");
    auto off = loads.Balance(BalanceFilter::MoreTimeOff);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].nrEw, 102);
    auto over = loads.Balance(BalanceFilter::MoreOvertime);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].nrEw, 101);
}

// The totals hold hours and minutes in separate columns: 43 and 20 for all loads, and 19 and 20
// for the people on ST002.
TEST_F(PeriodLoadsTest, TablesForExportCarryTheShownRowsAndTotals) {
    PeriodLoads loads = open();
    ReviewTable t = loads.LoadsTable({});
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(std::get<std::string>(t.rows[1][0]), "ST002");
    ASSERT_TRUE(t.totals);
    EXPECT_EQ(std::get<long long>((*t.totals)[5]), 43);
    EXPECT_EQ(std::get<long long>((*t.totals)[6]), 20);
    ReviewTable who = loads.EmployeesTable(loads.Loads()[1]);
    ASSERT_EQ(who.rows.size(), 3u);
    EXPECT_EQ(std::get<long long>((*who.totals)[2]), 19);
    EXPECT_EQ(std::get<long long>((*who.totals)[3]), 20);
}

// The statistics table only exists once statistics are computed. Close deletes it together with
// the period's sum and load tables.
TEST_F(PeriodLoadsTest, ClosingLeavesNoWorkingTable) {
    PeriodLoads loads = open();
    const PeriodResult period = loads.Period();
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + loads.StatTable()));
    loads.GroupStatistics(); // the statistics make their table
    for (const auto& name : {period.PeriodSumTable, period.PeriodLoadTable, loads.StatTable()})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
    EXPECT_EQ(loads.StatTable(), "Wyk01701.dbf");
    loads.Close();
    for (const auto& name : {period.PeriodSumTable, period.PeriodLoadTable, loads.StatTable()})
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + name)) << name;
}

// The period is computed while a user is still signed in. Only Open is refused, and it gives
// exactly one sign-in message.
TEST_F(PeriodLoadsTest, NobodySignedInOpensNothing) {
    PeriodResult period = Period();
    session.CurrentUser = -1;
    EXPECT_FALSE(PeriodLoads::Open(session, prompter, period));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].text, Access::kSignInFirst);
}

} // namespace
} // namespace ewidor
