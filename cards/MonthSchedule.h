#pragma once
// The month schedule FHarmMca as the card rules read it: one day of one employee.
#include "CardEntry.h"
#include "FHarmMca.h"
#include "Session.h"
#include "TDane.h"

#include <optional>

namespace ewidor {

// The day's entry: the day code rebuilt from the kind flags ("R", "W", "S"; a
// not-employed day gets "r", which no check accepts as a day of work).
ScheduleEntry ScheduleEntryOf(const HarmDay& day);
// A lookup into `schedule`, which must outlive it.
ScheduleLookup LookupInto(const FHarmMca& schedule);
// The command's source: loads the session's group and month into a schedule of its own;
// none when the month has no norm at all.
std::optional<ScheduleLookup> LoadMonthSchedule(const Session& session, TDane& data,
                                                int packageNumber);

} // namespace ewidor
