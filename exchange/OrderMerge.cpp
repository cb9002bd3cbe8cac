/*
 * Merges a headquarters orders table into the local catalogue in three passes. It reads every
 * undeleted row of both tables, then appends each central order whose (NR_ZLEC, POCZ_ROKU) key the
 * catalogue lacks, giving it a fresh identifier. Next it copies the central name onto every
 * matching catalogue row, and KONC_ROKU onto matching rows owned by 999. The counter is read
 * through a shared read-only open before appending, and rewritten through an exclusive open at the
 * end, past every identifier now in use.
 */
#include "OrderMerge.h"

#include "Table.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace ewidor {
namespace {

constexpr int kCentralOwner = 999;

// An order is the same order when number and POCZ_ROKU agree.
using Key = std::pair<std::string, bool>;

// The owner is not part of the key, so a local order with the same number and POCZ_ROKU blocks the
// append and still takes the central name.
Key keyOf(const xb::Record& r) {
    return {r.text("NR_ZLEC"), r.logical("POCZ_ROKU")};
}

struct Row {
    uint32_t recno;
    xb::Record record;
};

// Record numbers run from 1 to recordCount. Deleted rows are left out, so a deleted local order
// neither blocks an append nor gets renamed, although HighestId still counts its ID_ZL.
std::vector<Row> liveRows(xb::Table& table) {
    std::vector<Row> rows;
    const uint32_t count = table.recordCount();
    for (uint32_t recno = 1; recno <= count; ++recno) {
        xb::Record r = table.read(recno);
        if (!r.deleted()) rows.push_back({recno, std::move(r)});
    }
    return rows;
}

void rewrite(xb::Table& table, Row& row) {
    table.lock(row.recno);
    table.write(row.recno, row.record);
}

} // namespace

int OrderMerge::HighestId(xb::Table& catalogue) {
    int highest = 0;
    const uint32_t count = catalogue.recordCount();
    for (uint32_t recno = 1; recno <= count; ++recno)
        highest = std::max(highest, static_cast<int>(catalogue.read(recno).number("ID_ZL")));
    return highest;
}

// An empty table and a stored value below 1 both give 1.
int OrderMerge::CounterOf(xb::Table& counters) {
    if (counters.recordCount() == 0) return 1;
    return std::max(1, static_cast<int>(counters.read(1).number("ZLECENIA")));
}

// With ZLECENIA at 5 and a highest ID_ZL of 12, 13 is written; with ZLECENIA at 20, 20 stays. An
// empty counter table gets its first row appended.
int OrderMerge::RaiseCounter(const std::string& counterFile, int highestId) {
    auto counters = xb::Table::open(counterFile, xb::OpenOptions{.exclusive = true});
    const int value = std::max(CounterOf(*counters), highestId + 1);
    xb::Record row = counters->recordCount() ? counters->read(1) : counters->blankRecord();
    row.set("ZLECENIA", static_cast<double>(value));
    if (counters->recordCount())
        counters->write(1, row);
    else
        counters->append(row);
    return value;
}

OrderMergeResult OrderMerge::Merge(const std::string& centralFile, const std::string& catalogue,
                                   const std::string& counterFile) {
    auto central = xb::Table::open(centralFile, xb::OpenOptions{.readOnly = true});
    auto orders = xb::Table::open(catalogue);
    std::vector<Row> mine = liveRows(*orders);
    const std::vector<Row> theirs = liveRows(*central);
    // Keys appended below are added here too, so several central rows with one key produce only
    // one appended order.
    std::map<Key, bool> present;
    for (const Row& r : mine)
        present[keyOf(r.record)] = true;

    OrderMergeResult result;
    int next = 0;
    {
        auto counters = xb::Table::open(counterFile, xb::OpenOptions{.readOnly = true});
        // With a counter of 4 and a highest ID_ZL of 9, the first appended order gets 10.
        next = std::max(CounterOf(*counters), HighestId(*orders) + 1);
    }
    for (const Row& z : theirs) {
        const Key key = keyOf(z.record);
        if (present.count(key)) continue;
        xb::Record r = orders->blankRecord();
        // An order with an empty number gets identifier 0 and uses up no counter value.
        r.set("ID_ZL", static_cast<double>(key.first.empty() ? 0 : next++));
        r.set("NR_ZLEC", key.first);
        r.set("NAZWA_ZL", z.record.text("NAZWA_ZL"));
        r.set("JEDNOSTKA", static_cast<double>(kCentralOwner));
        r.set("POCZ_ROKU", key.second);
        r.set("KONC_ROKU", z.record.logical("KONC_ROKU"));
        orders->append(r);
        present[key] = true;
        ++result.added;
    }

    // emplace keeps the first row of a key and ignores later duplicates.
    std::map<Key, const xb::Record*> byKey; // the first central row of each order
    for (const Row& z : theirs)
        byKey.emplace(keyOf(z.record), &z.record);
    // mine was read before the appends, so the appended orders, which already carry central
    // values, are not visited again.
    for (Row& k : mine) {
        auto z = byKey.find(keyOf(k.record));
        if (z == byKey.end()) continue;
        bool changed = false;
        if (k.record.text("NAZWA_ZL") != z->second->text("NAZWA_ZL")) {
            k.record.set("NAZWA_ZL", z->second->text("NAZWA_ZL"));
            ++result.renamed;
            changed = true;
        }
        if (static_cast<int>(k.record.number("JEDNOSTKA")) == kCentralOwner &&
            k.record.logical("KONC_ROKU") != z->second->logical("KONC_ROKU")) {
            k.record.set("KONC_ROKU", z->second->logical("KONC_ROKU"));
            ++result.revalidated;
            changed = true;
        }
        if (changed) rewrite(*orders, k);
    }
    // next - 1 is the last identifier handed out, and HighestId rescans the catalogue including
    // the appended rows.
    result.counter = RaiseCounter(counterFile, std::max(HighestId(*orders), next - 1));
    return result;
}

} // namespace ewidor
