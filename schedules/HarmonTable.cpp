/*
 * Reads and writes Harmon records through xb::Dataset. The constructor resolves the field
 * positions once into Fields, and decode and encode translate between a record and a HarmonRow.
 * Package selects a package through the WgNum index range and returns it in record order. Save
 * merges rows into a package under the package lock plus the lock of every record it rewrites,
 * then rewrites the existing records and appends new ones.
 */
#include "HarmonTable.h"

#include "Dataset.h"
#include "Error.h"
#include "Paths.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace ewidor {
namespace {

// Record numbers from here on are never reached by a schedule table; their lock bytes
// serve as one named lock per package, taken by every desktop that saves the package.
constexpr uint32_t kPackageLockBase = 900'000'000;

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
int whole(double v) {
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace

// '*' also counts, so a missing day reads as not employed.
bool DayKind::NotEmployed(char kind) {
    return std::string_view("rsw*").find(kind) != std::string_view::npos;
}
bool DayKind::Employed(char kind) {
    return std::string_view("RSW").find(kind) != std::string_view::npos;
}

int HarmonRow::totalMinutes() const {
    int sum = 0;
    for (const auto& d : days)
        sum += d.minutes;
    return sum;
}

// Field positions, found once per open: a package is hundreds of records of 127 fields.
struct HarmonTable::Fields {
    int numer, nrEw, name;
    std::array<int, 31> kind, hours, minutes, shift;
    // Resolves 3 + 4 × 31 = 127 positions once, so decoding a record does no name lookups.
    explicit Fields(const xb::Schema& s)
        : numer(s.require("NUMER")), nrEw(s.require("NR_EW")), name(s.require("NAZWISKO")) {
        for (int n = 1; n <= 31; ++n) {
            const auto i = static_cast<size_t>(n - 1);
            kind[i] = s.require(DayField("D_", n));
            hours[i] = s.require(DayField("GD_", n));
            minutes[i] = s.require(DayField("MN_", n));
            shift[i] = s.require(DayField("Z_", n));
        }
    }
};

std::optional<std::string> HarmonTable::PathIn(const std::string& yearDir) {
    return findNoCase(yearDir, "Harmon.dbf");
}

std::string HarmonTable::DayField(const char* prefix, int day) {
    // A day below 10 gets a leading zero: ("D_", 7) gives "D_07" and ("D_", 31) gives "D_31".
    return std::string(prefix) + (day < 10 ? "0" : "") + std::to_string(day);
}

// The table is opened before Fields reads its schema, which is why fields_ is set in the body and
// not in the initializer list.
HarmonTable::HarmonTable(const std::string& path) : data_(std::make_unique<xb::Dataset>(path)) {
    data_->open();
    fields_ = std::make_unique<Fields>(data_->table().schema());
}

HarmonTable::~HarmonTable() = default;

HarmonRow HarmonTable::decode(uint32_t recno, const xb::Record& r) const {
    const Fields& f = *fields_;
    HarmonRow row;
    row.recno = recno;
    auto number = [&](int index) {
        xb::Value v = r.value(index);
        // A value that is not a double, such as a blank field, reads as 0.
        return std::holds_alternative<double>(v) ? whole(std::get<double>(v)) : 0;
    };
    auto character = [&](int index, char blank) {
        std::string_view raw = r.raw(index);
        // A blank or empty day kind reads as 'W', and a blank shift reads as '0'.
        return raw.empty() || raw[0] == ' ' ? blank : raw[0];
    };
    row.numer = number(f.numer);
    row.nrEw = number(f.nrEw);
    row.name = r.text(r.schema().field(f.name).name);
    for (size_t i = 0; i < 31; ++i) {
        HarmonDay& d = row.days[i];
        d.kind = character(f.kind[i], DayKind::DayOff);
        // GD_nn 7 and MN_nn 35 give 455 minutes.
        d.minutes = 60 * number(f.hours[i]) + number(f.minutes[i]);
        d.shift = character(f.shift[i], '0');
    }
    return row;
}

void HarmonTable::encode(const HarmonRow& row, int numer, xb::Record& r) const {
    const Fields& f = *fields_;
    // The numer argument is written, not row.numer.
    r.set(f.numer, static_cast<double>(numer));
    r.set(f.nrEw, static_cast<double>(row.nrEw));
    r.set(f.name, row.name);
    for (size_t i = 0; i < 31; ++i) {
        const HarmonDay& d = row.days[i];
        r.set(f.kind[i], std::string(1, d.kind));
        // The norm is split back: 455 gives 7 hours and 35 minutes.
        r.set(f.hours[i], static_cast<double>(d.minutes / 60));
        r.set(f.minutes[i], static_cast<double>(d.minutes % 60));
        r.set(f.shift[i], std::string(1, d.shift));
    }
}

std::vector<HarmonRow> HarmonTable::Package(int numer) {
    std::vector<HarmonRow> rows;
    data_->setActiveTag("WgNum");
    // The range limits iteration to records whose key equals numer. The range and tag are cleared
    // afterwards so later reads see the whole table.
    data_->setRange(static_cast<double>(numer), static_cast<double>(numer));
    for (bool more = !data_->eof(); more; more = data_->next())
        rows.push_back(decode(data_->recno(), data_->current()));
    data_->clearRange();
    data_->setActiveTag("");
    // Rows come out in index order, so they are sorted by record number to give record order.
    std::sort(rows.begin(), rows.end(),
              [](const HarmonRow& a, const HarmonRow& b) { return a.recno < b.recno; });
    return rows;
}

std::optional<HarmonRow> HarmonTable::Find(int numer, int nrEw) {
    // Reads the whole package on every call.
    for (auto& row : Package(numer))
        if (row.nrEw == nrEw) return row;
    return std::nullopt;
}

bool HarmonTable::TryLockPackage(int numer) {
    // Each package gets its own lock number above every record a schedule table reaches.
    return data_->table().tryLock(kPackageLockBase + static_cast<uint32_t>(numer));
}

void HarmonTable::UnlockPackage(int numer) {
    data_->table().unlock(kPackageLockBase + static_cast<uint32_t>(numer));
}

void HarmonTable::Save(int numer, const std::vector<HarmonRow>& rows) {
    xb::Table& table = data_->table();
    // The package lock is taken first, so a second desktop saving the same package fails here
    // before touching any record.
    if (!TryLockPackage(numer))
        throw xb::Error(xb::ErrorCode::RecordLocked,
                        "Harmonogramy tej paczki zapisuje inny użytkownik", table.path());
    std::vector<uint32_t> held;
    // Releases the record locks taken so far and then the package lock; it runs on both the
    // success and the failure path.
    auto release = [&] {
        for (uint32_t recno : held)
            table.unlock(recno);
        UnlockPackage(numer);
    };
    try {
        // If an employee has several records, emplace keeps the one with the lowest record number,
        // since Package sorts by record number.
        std::map<int, uint32_t> existing;
        for (const auto& row : Package(numer))
            existing.emplace(row.nrEw, row.recno);
        // Every lock first: a record another desktop holds stops the save before any write.
        std::vector<std::pair<uint32_t, const HarmonRow*>> rewrites;
        std::vector<xb::Record> appends;
        // A row without a record is encoded into a blank record now and appended later. A row with
        // a record only takes that record's lock here.
        for (const auto& row : rows) {
            auto it = existing.find(row.nrEw);
            if (it == existing.end()) {
                xb::Record r = table.blankRecord();
                encode(row, numer, r);
                appends.push_back(std::move(r));
                continue;
            }
            table.lock(it->second);
            held.push_back(it->second);
            rewrites.emplace_back(it->second, &row);
        }
        // Writes start only after every lock is held, so a failed lock leaves no record changed.
        for (const auto& [recno, row] : rewrites) {
            xb::Record r = table.read(recno);
            encode(*row, numer, r);
            table.write(recno, r);
        }
        // New records are appended in a single call while the package lock is still held.
        if (!appends.empty()) table.appendMany(appends);
    } catch (...) {
        // Any exception first releases every lock taken, then propagates unchanged.
        release();
        throw;
    }
    release();
}

} // namespace ewidor
