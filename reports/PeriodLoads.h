#pragma once
// The loads of a period, read from the working tables the sums window made (PeriodResult):
// hours per cost centre, department and order with the employees and days behind each row;
// the period's total of every hour class with its employees and days; the statistics of
// the hour kinds for the group and per employee (through the statistics table "WykGGGCC.dbf",
// made here); each employee's balance of overtime against hours taken off; and the series
// the charts draw. Every figure comes from a query on the working tables, in minutes, split
// into hours and minutes as the engine's TRUNCATE/FLOOR and MOD give them. Nothing here
// writes a card; Close() deletes the three working tables.
#include "CardView.h"
#include "PeriodSums.h"
#include "Prompter.h"
#include "ReviewTable.h"
#include "Session.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

struct HoursMinutes {
    long long hours = 0, minutes = 0;
    long long Total() const { return hours * 60 + minutes; }
};

// One row of the loads: a cost centre, department and order with its names.
struct LoadRow {
    std::string costCentre, department;
    int order = 0;
    HoursMinutes time;
    std::string costCentreName, departmentText, orderNumber, orderName;
};

struct EmployeeTime {
    int nrEw = 0;
    std::string name;
    HoursMinutes time;
};

struct DayTime {
    xb::Date day;
    HoursMinutes time;
};

// The filter of the loads: each condition absent means "any".
struct LoadFilter {
    std::optional<std::string> costCentre, department;
    std::optional<int> order;
    // "SK=\"ST001\" AND ODZ=\"O01\" AND ZLID=5"; empty without conditions.
    std::string Text() const;
    bool Matches(const LoadRow& row) const;
};

// What the filter's three lists offer, the first entry of each meaning "any".
struct FilterLists {
    std::vector<std::string> costCentres; // "dowolne", then the codes in order
    std::vector<std::string> departments; // "dowolny", then the codes in order
    std::vector<std::string> orders;      // " dowolne" first, then the order numbers sorted
    std::vector<std::pair<std::string, int>> orderIds; // each listed number with its identifier
    // The identifier of a listed number (the first pair with it); none for " dowolne".
    std::optional<int> OrderId(const std::string& number) const;
};

// One hour class of the "&Suma godzin" page.
struct HourClass {
    std::string button, label, hours, minutes, title;
    HoursMinutes total;
};

// One statistics column: its field in the statistics table, its titles and its minutes.
struct StatValue {
    std::string field, title;
    long long minutes = 0;
};

struct EmployeeStats {
    std::string name;
    std::vector<StatValue> values;
};

// One employee's overtime against hours taken off (emergency-overtime mode).
struct BalanceRow {
    int nrEw = 0;
    std::string name;
    HoursMinutes emergency, other, overtime, off11, off15, offTotal, offConverted, difference;
};

enum class BalanceFilter { All, MoreOvertime, MoreTimeOff };

// A bar or a point of a chart: its label and minutes.
struct ChartPoint {
    std::string label;
    long long minutes = 0;
};

// How the day lists draw a date: red on a Sunday or a holiday, green on an extra day off or
// on a Saturday that is not an extra working day, in the list's own colour otherwise.
enum class DayShade { Plain, Red, Green };
DayShade ShadeOf(const Session& session, const xb::Date& day);

// "przepracowała" for a name whose last letter is "a", "przepracował" otherwise.
std::string WorkedVerb(const std::string& name);

class PeriodLoads {
public:
    // Needs a signed-in user and a computed period; makes the statistics table.
    static std::optional<PeriodLoads> Open(const Session& session, Prompter& prompter,
                                           const PeriodResult& period);

    const PeriodResult& Period() const { return period_; }
    bool EmergencyMode() const { return emergency_; }
    // "Suma godzin w okresie od 2 marca 2026 r. do 4 marca 2026 r."
    std::string Heading() const;
    std::string StatTable() const { return statTable_; }
    bool StatTableMade() const { return statMade_; }

    // The loads, grouped and ordered by cost centre, department and order.
    const std::vector<LoadRow>& Loads() const { return loads_; }
    std::vector<LoadRow> Loads(const LoadFilter& filter) const;
    std::vector<EmployeeTime> Employees(const LoadRow& row) const;
    std::vector<DayTime> Days(const LoadRow& row, int nrEw) const;
    FilterLists Lists() const;

    // The 22 classes with their period totals (a class of total 0 is shown hidden); read at
    // the first call, as the statistics below make their table at the first call: the loads
    // are what the window shows first, and a year of cards makes these the slow part.
    const std::vector<HourClass>& Classes() const;
    std::vector<EmployeeTime> ClassEmployees(const HourClass& c) const;
    std::vector<DayTime> ClassDays(const HourClass& c, int nrEw) const;

    // The statistics: per employee ordered by name, and for the whole group.
    std::vector<EmployeeStats> EmployeeStatistics() const;
    std::vector<StatValue> GroupStatistics() const;
    // The values of one statistics row as a pie shows them: non-zero, largest first.
    static std::vector<StatValue> Slices(const std::vector<StatValue>& values);

    std::vector<BalanceRow> Balance(BalanceFilter filter) const;

    // The chart series over the filtered loads: hours by cost centre, by order (its number,
    // "bez zlecenia" for none) and month by month of the period.
    std::vector<ChartPoint> ByCostCentre(const LoadFilter& filter) const;
    std::vector<ChartPoint> ByOrder(const LoadFilter& filter) const;
    std::vector<ChartPoint> ByMonth(const LoadFilter& filter) const;

    // The tables as the window shows and exports them.
    ReviewTable LoadsTable(const LoadFilter& filter) const;
    ReviewTable EmployeesTable(const LoadRow& row) const;
    ReviewTable BalanceTable(BalanceFilter filter) const;

    // Deletes the load, sum and statistics tables; safe to call more than once.
    void Close();

private:
    PeriodLoads(const Session& session, const PeriodResult& period);
    std::string loadFrom() const;
    std::string sumFrom() const;
    std::string statFrom() const;
    void readLoads();
    void readClasses() const;
    void makeStatTable() const;

    std::string yearDir_;
    PeriodResult period_;
    bool emergency_ = false;
    std::string groupName_;
    std::string statTable_;
    LineNames names_;
    std::vector<LoadRow> loads_;
    mutable std::vector<HourClass> classes_;
    mutable bool classesRead_ = false, statMade_ = false;
};

} // namespace ewidor
