#pragma once
// Who may do a piece of work. Every window and service that needs a signed-in user or
// a right asks here when it opens and again when it acts, so that a command reached
// some other way than the menu (a shortcut, another window, a future caller) meets
// the same refusal as the disabled menu item.
#include "Prompter.h"
#include "Session.h"

#include <string>
#include <vector>

namespace ewidor {

using Right = bool Rights::*;

// How a right is tested: most work also needs the rights' validity dates to hold today;
// a few commands (users, the log, the configuration) do not. The service sign-in passes
// where `service` says so, whatever its user's rights.
struct RightCheck {
    bool validity = true;
    bool service = false;
};

struct RightCaption {
    Right right;
    const char* caption; // the users window's check box
};

class Access {
public:
    // The twelve rights with their captions, in the users window's order.
    static const std::vector<RightCaption>& Rights();
    static std::string CaptionOf(Right right);

    // Somebody is signed in; otherwise the user is told to sign in first.
    static bool SignedIn(const Session& session, Prompter& prompter);
    // Signed in and `right` held, tested as `check` says; otherwise says why.
    static bool Holds(const Session& session, Prompter& prompter, Right right,
                      RightCheck check = {});
    // The same test without a message, for deciding quietly.
    static bool Allows(const Session& session, Right right, RightCheck check = {});

    static constexpr const char* kTitle = "Uwaga !";
    static constexpr const char* kSignInFirst =
        "Należy najpierw wejść do systemu (polecenie \"wEjście\") !";
    static constexpr const char* kRightsExpired = "Minął okres Twoich uprawnień !";
    // "Brak uprawnienia : " + caption, then the remedy.
    static std::string NoRightText(Right right);
};

} // namespace ewidor
