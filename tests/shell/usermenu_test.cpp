// Which commands a signed-in user may choose.
#include "UserMenuRules.h"
#include "UsersSite.h"

#include <gtest/gtest.h>

using namespace ewidor;
using namespace userstest;

namespace {

// A command counts as on only when it is in neither the disabled nor the hidden set, so the tests
// pass whichever way the rules switch a command off.
struct Probe {
    MenuState m;
    bool on(const char* name) const { return !m.disabled.count(name) && !m.hidden.count(name); }
};

// Builds a configured session with the given user at index 0 as the signed-in user. Rights
// validity, group count and chosen group come from the caller. The event log and staff check flags
// are fixed to true, so the cases differ only in those three arguments.
Session signedIn(const UserRecord& user, bool rightsValid, int groupCount, int group) {
    Session s;
    s.State = InstallState::Configured;
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = rightsValid;
    s.GroupCount = groupCount;
    s.GroupNumber = group;
    s.EventLogKept = true;
    s.StaffCheckOk = true; // the staff check passed; its own cases are in the window's menu test
    return s;
}

} // namespace

// A default Session has nobody signed in, so only the system-level commands may stay on. The
// session is then made unconfigured to show that configuration, off above, turns on.
TEST(UserMenuRules, NobodySignedInLeavesTheSystemMenuAndRenovation) {
    Session s;
    s.State = InstallState::Configured;
    Probe p{UserMenuRules::Evaluate(s)};
    for (const char* name : {"Edycja", "Miesiac", "Przeglad", "ZmianaHasla", "Uzytkownicy",
                             "WyborGrupy", "Konfiguracja", "LogAdministracja", "Aktualizacja",
                             "OtwarcieUrlopow", "OtwarcieRoku", "KopiowanieZbiorow", "Uprawnienia"})
        EXPECT_FALSE(p.on(name)) << name;
    for (const char* name : {"System", "Renowacja", "Wejscie", "KoniecPracy"})
        EXPECT_TRUE(p.on(name)) << name;
    s.State = InstallState::NotConfigured;
    EXPECT_TRUE(Probe{UserMenuRules::Evaluate(s)}.on("Konfiguracja"));
}

// Each case names commands that must be on and commands that must be off; commands in neither list
// are not checked for that case.
TEST(UserMenuRules, RightsValidityAndGroupsDecide) {
    UserRecord clerk = makeUser("AA", "HASLO1");
    clerk.rights.MozeUrlopy = true;
    UserRecord admin = makeUser("AD", "HASLO1");
    // Positional aggregate initialisation: the first, third, fourth and fifth fields of Rights in
    // declaration order are true, all others false.
    admin.rights =
        Rights{true, false, true, true, true, false, false, false, false, false, false, false};
    struct Case {
        const char* what;
        Session session;
        std::vector<const char*> on, off;
    } cases[] = {
        {"clerk with one group",
         signedIn(clerk, true, 1, 17),
         {"Edycja", "EdycjaKart", "Miesiac", "Katalog", "EdycjaUrlopow", "Przeglad", "ZmianaHasla",
          "System"},
         {"Uzytkownicy", "LogAdministracja", "Konfiguracja", "WyborGrupy", "OtwarcieRoku",
          "Renowacja", "Premie"}},
        {"clerk whose rights ended",
         signedIn(clerk, false, 1, 17),
         {"Przeglad", "Wydruki", "ZmianaHasla"},
         {"Edycja", "Miesiac", "Katalog", "EdycjaUrlopow"}},
        {"clerk before choosing among two groups",
         signedIn(clerk, true, 2, 0),
         {"WyborGrupy", "PrzegladUrlopow"},
         {"Edycja", "Przeglad", "Wydruki", "Miesiac"}},
        {"administrator without groups",
         signedIn(admin, true, 0, 0),
         {"Uzytkownicy", "LogAdministracja", "Konfiguracja", "OtwarcieRoku", "System"},
         {"WyborGrupy", "Edycja", "Przeglad", "KopiowanieZbiorow", "Renowacja"}},
    };
    // Each failure message carries the case name and the command, so one loop can report many
    // distinct failures.
    for (const Case& c : cases) {
        Probe p{UserMenuRules::Evaluate(c.session)};
        for (const char* name : c.on)
            EXPECT_TRUE(p.on(name)) << c.what << ": " << name;
        for (const char* name : c.off)
            EXPECT_FALSE(p.on(name)) << c.what << ": " << name;
    }
}

// Three groups with none chosen, plus the service flag. The flag must switch on users, group
// choice and system on its own, since this user from makeUser has no rights set.
TEST(UserMenuRules, ServiceSignOpensUsersGroupsAndSystem) {
    Session s = signedIn(makeUser("AA", "HASLO1"), true, 3, 0);
    s.ServiceSignIn = true;
    Probe p{UserMenuRules::Evaluate(s)};
    for (const char* name : {"Uzytkownicy", "WyborGrupy", "System"})
        EXPECT_TRUE(p.on(name)) << name;
    // Nothing else beyond the first user's own rights (here none).
    for (const char* name : {"KopiowanieZbiorow", "PobranieZbiorow", "Konfiguracja", "OtwarcieRoku",
                             "LogAdministracja", "Aktualizacja"})
        EXPECT_FALSE(p.on(name)) << name;
}
