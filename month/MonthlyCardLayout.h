#pragma once
// The monthly card records of PACZKI as closing writes them and the monthly card view
// reads them: an employee's main record with the month sums and the first ten
// (cost centre, order, department) slots, continuation records with ten more slots each,
// and amount records with up to ten amounts of one employee. Pure functions: the
// closing tests drive them with tables of cases.
#include "MonthSums.h"
#include "Record.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

// One split line of a daily card (suffix "" and "1".."5").
struct CardLine {
    std::string costCentre;
    int orderId = 0;
    std::string department;
    int minutes = 0;
};

constexpr int kCardLines = 6;

// A daily card (main or supplementary) as closing reads it.
struct DailyCard {
    int nrEw = 0;
    std::string name; // NAZWISKO as stored on the card
    MonthSums sums;
    std::array<CardLine, kCardLines> lines{};
};

// One (cost centre, order, department) combination of an employee's month.
struct BreakdownEntry {
    std::string costCentre;
    int orderId = 0;
    std::string orderNumber;
    std::string department;
    int minutes = 0;
    bool operator==(const BreakdownEntry&) const = default;
};

constexpr size_t kMaxBreakdown = 200;
constexpr int kSlots = 10;

// The employee's combinations: line by line (suffix order), the rows of a line grouped by
// cost centre, order and department over the cards whose line has time, added to the entry
// of the same combination or appended in the order first met. The scan stops at the first
// line that gives no row. None when there would be more than 200 entries.
// `orderNumber` gives NR_ZLEC of an order identifier ("" when the catalogue lacks it: the
// hours still count, booked without an order number).
std::optional<std::vector<BreakdownEntry>>
BuildBreakdown(const std::vector<const DailyCard*>& cards,
               const std::function<std::string(int)>& orderNumber);

// One slot of a monthly card record: hours of a combination, or an amount.
struct CardSlot {
    int minutes = 0;
    std::string costCentre;
    int orderId = 0;
    std::string orderNumber;
    std::string department;
    double amount = 0;
    std::string amountField; // the field the amount goes to ("KWOTA", "KWOTA1", ...); "" for hours
    bool operator==(const CardSlot&) const = default;
};

struct MonthlyCardRecord {
    int nrEw = 0;
    std::string name;
    MonthSums sums;                 // 0 on continuation and amount records
    std::vector<CardSlot> slotList; // at most ten; the rest are empty
    bool operator==(const MonthlyCardRecord&) const = default;
    bool carriesAmounts() const;
};

// Record 1 with the sums and entries 1..10, then one record per further ten entries.
std::vector<MonthlyCardRecord> EmployeeRecords(int nrEw, const std::string& name,
                                               const MonthSums& sums,
                                               const std::vector<BreakdownEntry>& entries);

// One row of Kwoty.
struct AmountRow {
    int nrEw = 0;
    std::string costCentre; // ST_KOSZTOW
    std::string orderNumber;
    int orderId = 0;
    std::string department;
    std::string field; // POLE
    std::string name;
    double amount = 0;
};

// Amounts summed by employee, cost centre, order, department, field and name, read by
// employee and field; each employee's first amount and every eleventh opens a record.
std::vector<MonthlyCardRecord> AmountRecords(const std::vector<AmountRow>& rows);

// The field of slot `slot` (0..9): stem for slot 0, stem + digit for the others.
std::string SlotField(const std::string& stem, int slot);
// Writes the record into a blank PACZKI record of the package (every other field 0 or blank).
void WriteMonthlyCard(const MonthlyCardRecord& card, int numer, xb::Record& out);
// Reads a PACZKI record back (the view).
MonthlyCardRecord ReadMonthlyCard(const xb::Record& in);

} // namespace ewidor
