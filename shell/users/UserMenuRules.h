#pragma once
// Which commands the signed-in user may choose (UpdateMenus), from the rights, their
// validity, the groups and the settings, on top of what start-up decided. Used after
// sign-in, after sign-out and after every group selection.
#include "StartMenuRules.h"

namespace ewidor {

class UserMenuRules {
public:
    // After start, sign-in, sign-out and every group selection: nobody signed in leaves
    // only sign-in, renovation, the end and help (and the configuration dialog on a site
    // that is not configured).
    static MenuState Evaluate(const Session& session);
    // While the sign-in window is open: the commands that need a signed-in user are off.
    static MenuState WhileSigningIn(const Session& session);
};

} // namespace ewidor
