/*
 * Builds the month schedule of a group and month from its Harmon package. Load encodes the package
 * number, reads that package's rows and turns each Harmon day into a HarmDay. For an open month
 * the entries follow the group's current staff, and rows of anyone not on the staff are dropped;
 * otherwise each package row becomes one entry in record order. Find, Present and the norm sums
 * then read only the stored entries.
 */
#include "FHarmMca.h"

#include "GroupStaff.h"
#include "HarmonTable.h"
#include "PackageNumber.h"

#include <unordered_map>

namespace ewidor {
namespace {

// Every converted day gets defined = true, so days[0] and the days of an employee without a Harmon
// row stay undefined. A shift character outside '0'..'3' becomes 0.
HarmDay dayOf(const HarmonDay& d) {
    HarmDay h;
    h.minutes = static_cast<uint16_t>(d.minutes);
    h.night = d.shift == '3';
    h.dayOff = d.kind == DayKind::DayOff;
    h.working = d.kind == DayKind::Working;
    h.defined = true;
    h.employed = DayKind::Employed(d.kind);
    h.shift = d.shift >= '0' && d.shift <= '3' ? static_cast<uint8_t>(d.shift - '0') : 0;
    return h;
}

// row.day(n) is index n-1 of the Harmon row, while entry.days keeps day n at position n; days[0]
// is never written.
void fill(HarmEntry& entry, const HarmonRow& row) {
    for (int n = 1; n <= 31; ++n)
        entry.days[static_cast<size_t>(n)] = dayOf(row.day(n));
}

} // namespace

int HarmEntry::monthNorm() const {
    int sum = 0;
    for (const auto& d : days)
        if (d.working) sum += d.minutes;
    return sum;
}

int HarmEntry::totalMinutes() const {
    int sum = 0;
    for (const auto& d : days)
        sum += d.minutes;
    return sum;
}

void FHarmMca::Clear() {
    entries_.clear();
    packageNumber_ = 0;
}

void FHarmMca::Load(const HarmSource& source) {
    const int numer = PackageNumber::Encode(source.group, source.month);
    std::vector<HarmonRow> rows;
    if (auto path = HarmonTable::PathIn(source.yearDir)) rows = HarmonTable(*path).Package(numer);
    std::vector<HarmEntry> entries;
    if (source.monthState == 'O') {
        // The group as it is now: rows of employees who left are not read.
        std::unordered_map<int, size_t> position;
        for (const auto& m : GroupStaff::Read(source.dataRoot, source.group)) {
            position.emplace(m.nrEw, entries.size());
            entries.push_back(HarmEntry{m.nrEw, {}});
        }
        for (const auto& row : rows)
            if (auto it = position.find(row.nrEw); it != position.end())
                fill(entries[it->second], row);
    } else {
        // Duplicate rows for one employee give duplicate entries here; Find returns the first.
        for (const auto& row : rows) {
            entries.push_back(HarmEntry{row.nrEw, {}});
            fill(entries.back(), row);
        }
    }
    // Both members change only after every read has succeeded, so an exception from HarmonTable or
    // GroupStaff leaves the previous load in place.
    entries_ = std::move(entries);
    packageNumber_ = numer;
}

const HarmEntry* FHarmMca::Find(int nrEw) const {
    for (const auto& e : entries_)
        if (e.nrEw == nrEw) return &e;
    return nullptr;
}

bool FHarmMca::Present() const {
    long sum = 0;
    for (const auto& e : entries_)
        sum += e.totalMinutes();
    return sum > 0;
}

} // namespace ewidor
