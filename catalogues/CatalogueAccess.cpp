/*
 * Decides whether the session may work in the catalogues. The checks run in a fixed order and the
 * first one that fails gives the refusal message; when all pass the result is empty.
 */
#include "CatalogueAccess.h"

namespace ewidor {

std::optional<Message> CatalogueRefusal(const Session& s) {
    const UserRecord* user = s.User();
    if (!user) return Message{"Uwaga !", "Proszę się najpierw zalogować !"};
    if (!s.RightsValid) return Message{"Uwaga !", "Minął okres Twoich uprawnień !"};
    if (!user->rights.EdycjaZbior)
        return Message{"Uwaga !", "Brak uprawnienia \"Edycja kart pracy, katalogów, Otw./Zam. "
                                  "miesięcy\" !"};
    // A zero group number or a group count of zero or less both count as no group selected.
    if (s.GroupNumber == 0 || s.GroupCount <= 0)
        return Message{"Uwaga !", "Proszę najpierw wybrać grupę pracowników !"};
    return std::nullopt;
}

} // namespace ewidor
