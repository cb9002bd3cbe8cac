#pragma once
// What the daily card window and the card import need before they start: the group's
// staff as the card windows know them, and the opening checks in their fixed order.
#include "CardEntry.h"
#include "Message.h"
#include "PackageHeaderRecord.h"
#include "Session.h"
#include "TDaneGrupy.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

// The employees of the group (KOS, JEDN = group) in table order.
std::vector<CardEmployee> CardStaff(const std::string& dataRoot, int group,
                                    const TDaneGrupy& categories);

// The signed-in user may edit the cards of the selected group: refusal otherwise.
std::optional<Message> CardRightsRefusal(const Session& session);

// The first failing opening check (reference files of the year, month state, staff,
// schedules); the flag files are checked by the caller. The session's year, group and
// month label must be set. `filling`: the words of the filling of empty days.
std::optional<Message> CardOpeningRefusal(const Session& session, int packageNumber, size_t staff,
                                          bool schedulesPresent, bool filling = false);

// A bulk writer's run (series, filling, deleting a series) holds the package header while
// it writes, so no desktop closes the month half-way through it. `header` is empty when the
// run is refused: `what` + " jest niemożliwe !" was shown and `closedState` is the state for
// the session when another desktop closed or archived the month meanwhile; when the header
// stays held by another desktop there is no state and the run may be tried again.
struct RunHold {
    std::unique_ptr<PackageHeaderHold> header;
    std::optional<char> closedState;
};
RunHold HoldForRun(const CardEntryContext& context, const std::string& what, Prompter& prompter);

// The entry context of the session's group and month.
CardEntryContext EntryContextOf(const Session& session, int packageNumber);

} // namespace ewidor
