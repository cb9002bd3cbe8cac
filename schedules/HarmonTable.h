#pragma once
// The schedule table Harmon of a year directory: one record per employee and package
// (NUMER), with the day kind D_nn, the norm GD_nn/MN_nn and the shift Z_nn of days 1..31.
//
// Contract:
// - Nothing is kept between calls: every read sees what other desktops wrote.
// - Save() writes a package's rows so that no other desktop's save of the same package
//   can interleave with it and no row is written half: it takes the package's save lock
//   and the lock of every record it rewrites before the first write; when any is held
//   elsewhere it throws xb::Error 5035 with nothing written. Rows of employees without a
//   record are appended together under the save lock, so two desktops never both append
//   a row for one employee.
#include "Record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xb {
class Dataset;
}

namespace ewidor {

// Day kinds of a schedule: upper case for employed days, lower case for days outside
// employment, '*' for a day the month lacks.
namespace DayKind {
inline constexpr char Working = 'R', DayOff = 'W', Holiday = 'S', Missing = '*';
// "rsw*": the employee was not employed on the day (or the day does not exist).
bool NotEmployed(char kind);
// "RSW".
bool Employed(char kind);
} // namespace DayKind

struct HarmonDay {
    char kind = DayKind::DayOff;
    int minutes = 0;  // norm: 60 * GD_nn + MN_nn
    char shift = '0'; // '0' none, '1' first, '2' second, '3' night
    bool operator==(const HarmonDay&) const = default;
};

struct HarmonRow {
    uint32_t recno = 0; // 0 for a row not read from the table
    int numer = 0;
    int nrEw = 0;
    std::string name; // NAZWISKO: surname, a blank, first name
    std::array<HarmonDay, 31> days{};

    // Day n = 1..31.
    HarmonDay& day(int n) { return days.at(static_cast<size_t>(n - 1)); }
    const HarmonDay& day(int n) const { return days.at(static_cast<size_t>(n - 1)); }
    // Sum of the norms of all days.
    int totalMinutes() const;
};

class HarmonTable {
public:
    // Harmon.dbf of a year directory whatever the case of its name; none when the year has none.
    static std::optional<std::string> PathIn(const std::string& yearDir);
    // A day field's name: DayField("GD_", 7) == "GD_07".
    static std::string DayField(const char* prefix, int day);

    // Opens the table at `path` shared.
    explicit HarmonTable(const std::string& path);
    ~HarmonTable();
    HarmonTable(const HarmonTable&) = delete;
    HarmonTable& operator=(const HarmonTable&) = delete;

    // Every record of the package, in record order.
    std::vector<HarmonRow> Package(int numer);
    // The employee's record of the package; none when absent.
    std::optional<HarmonRow> Find(int numer, int nrEw);
    // Writes the rows (their NUMER set to `numer`): a row goes into the package's record of
    // its employee, or a new record. See the contract above.
    void Save(int numer, const std::vector<HarmonRow>& rows);

    // The lock that makes one package's saves take turns across desktops. Tests hold it
    // from another process to stand for a save in progress.
    bool TryLockPackage(int numer);
    void UnlockPackage(int numer);

private:
    struct Fields;
    HarmonRow decode(uint32_t recno, const xb::Record& record) const;
    void encode(const HarmonRow& row, int numer, xb::Record& record) const;

    std::unique_ptr<xb::Dataset> data_;
    std::unique_ptr<Fields> fields_;
};

} // namespace ewidor
