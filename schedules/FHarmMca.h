#pragma once
// FHarmMca: the month schedule of the selected group and month, one entry per employee
// with 31 day entries (day n at position n). Daily-card entry reads the day of the chosen
// employee; the absence registers read the norms of an absence's days; month closing and
// opening read every entry.
//
// Contract:
// - The session holds the one object (Session::HarmMca). Load() replaces it whole; it is
//   not refreshed by itself. A window that reads it calls Load() with the session's
//   values when it opens (another desktop may have saved schedules since), month closing
//   and opening call it before they start, and the schedule editor after every save.
// - Load() reads Harmon of the year directory and, for an open month, the group's
//   employees from KOS of the data root. Engine errors reach the caller; a year without
//   Harmon.dbf gives entries without any defined day.
// - Entries are in the order of the group's employees by surname (open month) or of the
//   package's records (closed or archived month). Find() looks an employee up by number.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ewidor {

struct HarmDay {
    uint16_t minutes = 0;  // the norm, 60 * GD_nn + MN_nn
    bool night = false;    // shift "3"
    bool dayOff = false;   // kind exactly "W"
    bool working = false;  // kind exactly "R": only these count for the month norm
    bool defined = false;  // filled from a Harmon record
    bool employed = false; // kind one of "R", "S", "W"
    uint8_t shift = 0;     // 0 none, 1 first, 2 second, 3 night
};

struct HarmEntry {
    int nrEw = 0;
    std::array<HarmDay, 32> days{}; // days[1] .. days[31]; days[0] unused

    const HarmDay& day(int n) const { return days.at(static_cast<size_t>(n)); }
    // Sum of the norms of the working ("R") days: what the month's cards must add up to.
    int monthNorm() const;
    // Sum of all norms.
    int totalMinutes() const;
};

// What a load needs; the session holds all of it.
struct HarmSource {
    std::string dataRoot; // holds KOS.DBF
    std::string yearDir;  // holds Harmon.dbf
    int group = 0;
    int month = 1;
    char monthState = 'O'; // 'O' open, 'Z' closed, 'A' archived
};

class FHarmMca {
public:
    void Load(const HarmSource& source);
    void Clear();

    const std::vector<HarmEntry>& Entries() const { return entries_; }
    // The employee's entry; null when the schedule has none.
    const HarmEntry* Find(int nrEw) const;
    // Schedules are present when the norms of all entries add up to more than 0; without
    // them a month can be neither closed nor opened.
    bool Present() const;
    // The package the entries belong to; 0 before the first load.
    int PackageNumber() const { return packageNumber_; }

private:
    std::vector<HarmEntry> entries_;
    int packageNumber_ = 0;
};

} // namespace ewidor
