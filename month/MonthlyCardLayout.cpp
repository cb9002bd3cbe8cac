/*
 * Builds and reads the monthly card records of PACZKI. BuildBreakdown merges an employee's daily
 * card lines into combinations, EmployeeRecords spreads them ten to a record with the sums only on
 * the first, and AmountRecords groups amounts ten to a record per employee. WriteMonthlyCard and
 * ReadMonthlyCard map a record to and from the G/M hour pairs and the numbered slot fields named
 * by SlotField.
 */
#include "MonthlyCardLayout.h"

#include "Field.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ewidor {
namespace {

using Combination = std::tuple<std::string, int, std::string>; // cost centre, order, department

void setPair(xb::Record& out, const std::string& stem, int minutes) {
    // Canonical form: both parts truncated toward zero, so -90 is -1 h -30 min.
    out.set("G" + stem, static_cast<double>(minutes / 60));
    out.set("M" + stem, static_cast<double>(minutes % 60));
}

int pairOf(const xb::Record& in, const std::string& stem) {
    // The pair is read back as doubles and rounded, so fractions stored in the fields do not
    // survive.
    return static_cast<int>(std::lround(60 * in.number("G" + stem) + in.number("M" + stem)));
}

// Every number 0 (amounts default to 0, hours and orders of empty slots are 0, never blank).
void zeroNumbers(xb::Record& out) {
    const xb::Schema& schema = out.schema();
    for (int i = 0; i < schema.fieldCount(); ++i) {
        xb::FieldType type = schema.field(i).type;
        // Text, logical and date fields keep whatever the record already holds.
        if (type == xb::FieldType::Numeric || type == xb::FieldType::Float) out.set(i, 0.0);
    }
}

} // namespace

std::optional<std::vector<BreakdownEntry>>
BuildBreakdown(const std::vector<const DailyCard*>& cards,
               const std::function<std::string(int)>& orderNumber) {
    std::vector<BreakdownEntry> entries;
    std::map<Combination, size_t> position;
    for (int line = 0; line < kCardLines; ++line) {
        // The std::map orders its keys by the tuple, so within one line the combinations come by
        // cost centre, then order id, then department.
        std::map<Combination, int> rows; // the line's rows in the query's order
        for (const DailyCard* card : cards) {
            const CardLine& l = card->lines[static_cast<size_t>(line)];
            // Lines with zero or negative minutes contribute nothing.
            if (l.minutes <= 0) continue;
            rows[{l.costCentre, l.orderId, l.department}] += l.minutes;
        }
        // Later lines are not read once one line gives no rows, even if they hold time.
        if (rows.empty()) break;
        for (const auto& [key, minutes] : rows) {
            if (auto it = position.find(key); it != position.end()) {
                entries[it->second].minutes += minutes;
                continue;
            }
            // The check comes before the append: 200 distinct entries are accepted and the 201st
            // returns none, while merging into an existing entry never fails.
            if (entries.size() == kMaxBreakdown) return std::nullopt;
            position.emplace(key, entries.size());
            const auto& [centre, order, department] = key;
            // orderNumber is called once per new combination, not for merges.
            entries.push_back({centre, order, orderNumber(order), department, minutes});
        }
    }
    return entries;
}

bool MonthlyCardRecord::carriesAmounts() const {
    return std::any_of(slotList.begin(), slotList.end(),
                       [](const CardSlot& s) { return s.amount != 0; });
}

std::vector<MonthlyCardRecord> EmployeeRecords(int nrEw, const std::string& name,
                                               const MonthSums& sums,
                                               const std::vector<BreakdownEntry>& entries) {
    std::vector<MonthlyCardRecord> records;
    size_t next = 0;
    // The do-while always yields one record, even with no entries, so the sums are written.
    // Example: 25 entries give records of 10, 10 and 5 slots, with the sums only on the first.
    do {
        MonthlyCardRecord r{nrEw, name, records.empty() ? sums : MonthSums{}, {}};
        for (; next < entries.size() && r.slotList.size() < kSlots; ++next) {
            const BreakdownEntry& e = entries[next];
            r.slotList.push_back({e.minutes, e.costCentre, e.orderId, e.orderNumber, e.department});
        }
        records.push_back(std::move(r));
    } while (next < entries.size());
    return records;
}

std::vector<MonthlyCardRecord> AmountRecords(const std::vector<AmountRow>& rows) {
    // Employee and field first: the order the amounts are read in.
    using Key =
        std::tuple<int, std::string, std::string, std::string, int, std::string, std::string>;
    std::map<Key, double> sums;
    for (const AmountRow& a : rows) {
        // An empty POLE goes to KWOTA.
        std::string field = a.field.empty() ? "KWOTA" : a.field;
        sums[{a.nrEw, field, a.costCentre, a.orderNumber, a.orderId, a.department, a.name}] +=
            a.amount;
    }
    std::vector<MonthlyCardRecord> records;
    int employee = 0;
    int inRecord = 0;
    // The map sorts by employee and then field, so each employee's amounts arrive together.
    for (const auto& [key, amount] : sums) {
        const auto& [nrEw, field, centre, order, orderId, department, name] = key;
        // Example: 12 amounts of one employee give one record of 10 slots and one of 2, whose
        // slots start again at slot 0.
        if (records.empty() || nrEw != employee || inRecord == kSlots) {
            records.push_back({nrEw, name, {}, {}});
            employee = nrEw;
            inRecord = 0;
        }
        records.back().slotList.push_back(
            {0, centre, orderId, order, department, amount, SlotField(field, inRecord)});
        ++inRecord;
    }
    return records;
}

std::string SlotField(const std::string& stem, int slot) {
    // Slot 0 of "GODZ" is "GODZ" and slot 4 is "GODZ4".
    return slot == 0 ? stem : stem + std::to_string(slot);
}

void WriteMonthlyCard(const MonthlyCardRecord& card, int numer, xb::Record& out) {
    // Zeroing first keeps no numeric value from the record's earlier contents.
    zeroNumbers(out);
    out.set("NUMER", static_cast<double>(numer));
    out.set("NR_EW", static_cast<double>(card.nrEw));
    out.set("NAZWISKO", card.name);
    for (size_t i = 0; i < kHourClasses; ++i)
        setPair(out, ClassStem(ClassAt(i)), card.sums.minutes[i]);
    // Slots past the tenth are not written.
    for (int k = 0; k < kSlots && k < static_cast<int>(card.slotList.size()); ++k) {
        const CardSlot& s = card.slotList[static_cast<size_t>(k)];
        out.set(SlotField("GODZ", k), static_cast<double>(s.minutes / 60));
        out.set(SlotField("MIN", k), static_cast<double>(s.minutes % 60));
        out.set(SlotField("ST_KOSZT", k), s.costCentre);
        out.set(SlotField("ZL_ID", k), static_cast<double>(s.orderId));
        out.set(SlotField("ZLECENIE", k), s.orderNumber);
        out.set(SlotField("ODDZIAL", k), s.department);
        // Hour slots have an empty amountField, so they write no amount.
        if (!s.amountField.empty()) out.set(s.amountField, s.amount);
    }
}

MonthlyCardRecord ReadMonthlyCard(const xb::Record& in) {
    MonthlyCardRecord card;
    card.nrEw = static_cast<int>(std::lround(in.number("NR_EW")));
    card.name = in.text("NAZWISKO");
    for (size_t i = 0; i < kHourClasses; ++i)
        card.sums.minutes[i] = pairOf(in, ClassStem(ClassAt(i)));
    // All ten slots are read, empty ones included, so slotList always has kSlots entries.
    for (int k = 0; k < kSlots; ++k) {
        CardSlot s;
        s.minutes = static_cast<int>(
            std::lround(60 * in.number(SlotField("GODZ", k)) + in.number(SlotField("MIN", k))));
        s.costCentre = in.text(SlotField("ST_KOSZT", k));
        s.orderId = static_cast<int>(std::lround(in.number(SlotField("ZL_ID", k))));
        s.orderNumber = in.text(SlotField("ZLECENIE", k));
        s.department = in.text(SlotField("ODDZIAL", k));
        s.amount = in.number(SlotField("KWOTA", k));
        // Only fields with the KWOTA stem are read back as amounts.
        if (s.amount != 0) s.amountField = SlotField("KWOTA", k);
        card.slotList.push_back(std::move(s));
    }
    return card;
}

} // namespace ewidor
