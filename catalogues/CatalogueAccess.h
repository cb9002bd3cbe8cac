#pragma once
// Who may work in the catalogues: a signed-in user whose rights are valid, holding
// the right to edit cards and catalogues (EdycjaZbior), with a group selected. The
// windows and services of the catalogues ask this when they open and when they act,
// so that a command reached another way meets the same refusal as the menu.
#include "Message.h"
#include "Session.h"

#include <optional>

namespace ewidor {

// The refusal for the session as it is now; none when the work may go on.
std::optional<Message> CatalogueRefusal(const Session& session);

} // namespace ewidor
