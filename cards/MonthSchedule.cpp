/*
 * Adapts the month schedule to the card rules' per-day lookup. ScheduleEntryOf maps a stored day
 * to an entry, and LookupInto wraps an existing schedule by reference. LoadMonthSchedule loads the
 * session's group and month and keeps that schedule alive inside the lookup it returns.
 */
#include "MonthSchedule.h"

#include "ClosedMonthGuard.h"

#include <memory>

namespace ewidor {

ScheduleEntry ScheduleEntryOf(const HarmDay& day) {
    char code = day.working ? 'R' : day.dayOff ? 'W' : day.employed ? 'S' : 'r';
    return {day.defined, code, static_cast<int>(day.minutes), static_cast<int>(day.shift)};
}

ScheduleLookup LookupInto(const FHarmMca& schedule) {
    return [&schedule](int nrEw, int day) {
        const HarmEntry* entry = schedule.Find(nrEw);
        // An employee missing from the schedule, or a day outside 1..31, gives a
        // default-constructed entry.
        return entry && day >= 1 && day <= 31 ? ScheduleEntryOf(entry->day(day)) : ScheduleEntry{};
    };
}

std::optional<ScheduleLookup> LoadMonthSchedule(const Session& s, TDane&, int packageNumber) {
    auto schedule = std::make_shared<FHarmMca>();
    schedule->Load({s.dirs.DataRoot, s.YearDir, s.GroupNumber, s.SelectedMonth,
                    ClosedMonthGuard::PackageState(s.YearDir, packageNumber)});
    if (!schedule->Present()) return std::nullopt;
    // The lambda owns the shared schedule, so the reference that LookupInto captures stays valid
    // as long as the returned lookup lives.
    return ScheduleLookup(
        [schedule](int nrEw, int day) { return LookupInto(*schedule)(nrEw, day); });
}

} // namespace ewidor
