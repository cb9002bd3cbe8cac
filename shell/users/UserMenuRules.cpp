/*
 * Computes which menu commands are enabled and visible, as a MenuState built on top of
 * StartMenuRules::Evaluate. Evaluate then applies one of two rule sets. The signed-out rules
 * disable everything outside a short list. The signed-in rules set each command from the user's
 * rights, their validity, the group selection and the settings. WhileSigningIn takes that result
 * and switches off the commands that need a user. The local Rules wrapper edits the state's
 * disabled and hidden name sets, and the signed-in rules read back earlier results, so the order
 * of their steps matters.
 */
#include "UserMenuRules.h"

#include "MainMenu.h"
#include "Paths.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace ewidor {
namespace {

// The commands that the sign-in window disables when it opens.
const std::initializer_list<const char*> kNeedSignIn = {
    "Uzytkownicy",   "Konfiguracja",   "KopiowanieZbiorow", "Edycja",
    "PremieEdycja",  "PremiePrzeglad", "PremieWydruk",      "PremieZamknijOtworz",
    "PremieWysylka", "Premie",         "Wysylka",           "OtwarcieRoku",
    "System",        "Miesiac",        "Katalog",           "Przeglad",
    "Wydruki",       "WyborGrupy",     "ZmianaHasla",       "Nadpracowania"};

class Rules {
public:
    explicit Rules(MenuState& m) : m_(m) {}
    void enable(const char* name, bool on) {
        // Turning a command on removes its name from the set and turning it off inserts it, so
        // repeated calls leave one entry and the last call wins.
        if (on)
            m_.disabled.erase(name);
        else
            m_.disabled.insert(name);
    }
    void show(const char* name, bool on) {
        if (on)
            m_.hidden.erase(name);
        else
            m_.hidden.insert(name);
    }
    // Reads the state built so far, which lets later rules depend on earlier ones.
    bool enabled(const char* name) const { return m_.disabled.count(name) == 0; }

private:
    MenuState& m_;
};

// What stays choosable while nobody is signed in; every other command is disabled.
const std::set<std::string> kWithoutSignIn = {
    "Wejscie", "System",          "Renowacja",         "Konfiguracja", "KoniecPracy",
    "Pomoc",   "ZawartoscPomocy", "KorzystaniePomocy", "Informacje"};

void disableAllBut(const std::vector<MenuItem>& items, const std::set<std::string>& kept,
                   Rules& r) {
    for (const MenuItem& item : items) {
        if (!kept.count(item.name)) r.enable(item.name.c_str(), false);
        // Recurses into submenus: keeping a parent does not keep its children, since each child is
        // checked by its own name.
        disableAllBut(item.children, kept, r);
    }
}

void hideAmounts(Rules& r) {
    for (const char* name : {"EdycjaKwot", "PrzegladKwot", "DrukKwot"})
        r.show(name, false);
}

void signedOut(const Session& s, Rules& r) {
    disableAllBut(MainMenu::Items(), kWithoutSignIn, r);
    // These two override the kept set after the sweep: Renowacja is on only on a configured site,
    // and Konfiguracja only on a site that is not configured.
    r.enable("Renowacja", s.State == InstallState::Configured);
    r.enable("Konfiguracja", s.State != InstallState::Configured);
    hideAmounts(r);
}

// `mailAllowed` and `ftpAllowed` are what the menu adds to the right and the switch.
void sending(const Session& s, Rules& r, const char* prefix, bool local, bool mailAllowed,
             bool ftpAllowed) {
    const Rights& R = s.User()->rights;
    bool V = s.RightsValid;
    std::string p = prefix;
    // Local sending needs the caller's condition and a target directory; for example,
    // PremieWysylka passes VSG && DoCentr, so a user without DoCentr gets no local bonus sending.
    r.enable((p + "Lokalna").c_str(), local && !s.dirs.TargetDir.empty());
    r.enable((p + "Poczta").c_str(), V && s.settings.Internet && R.InterDost && mailAllowed);
    r.enable((p + "Ftp").c_str(), V && s.settings.FTP && R.FtpDost && ftpAllowed);
}

void signedIn(const Session& s, Rules& r) {
    const Rights& R = s.User()->rights;
    // V means the rights are valid, S that a group is selected, and G that the session has at
    // least one group; most editing commands need all three.
    const bool V = s.RightsValid, S = s.GroupNumber != 0, G = s.GroupCount > 0, VSG = V && S && G;
    const bool service = s.ServiceSignIn;
    for (const char* name : {"System", "ZmianaHasla"})
        r.enable(name, true);
    r.enable("Uzytkownicy", R.Kontrup || service);
    r.show("LogAdministracja", R.Kontrup && s.EventLogKept);
    r.enable("Konfiguracja", R.Konfig);
    r.show("WyborGrupy", s.GroupCount > 1 || service);
    r.enable("WyborGrupy", s.GroupCount > 1 || service);
    r.enable("Edycja", VSG && (R.EdycjaZbior || R.MozePremie || R.MozeUrlopy));
    // Cards, vacations and sick leaves are edited only while the staff check passes.
    for (const char* name : {"EdycjaKart", "Uzupelnij"})
        r.enable(name, VSG && R.EdycjaZbior && s.StaffCheckOk);
    for (const char* name : {"Nadpracowania", "Katalog"})
        r.enable(name, VSG && R.EdycjaZbior);
    r.enable("Miesiac", VSG && (R.EdycjaZbior || R.MozeUrlopy));
    for (const char* name : {"EdycjaUrlopow", "EdycjaZwolnien"})
        r.enable(name, VSG && R.MozeUrlopy && s.StaffCheckOk);
    for (const char* name : {"UrlopyIZwolnienia", "DrukUrlopow", "DrukZwolnien"})
        r.enable(name, VSG && R.MozeUrlopy);
    for (const char* name : {"PrzegladUrlopow", "PrzegladZwolnien", "OtwarcieUrlopow"})
        r.enable(name, V && G && R.MozeUrlopy);
    r.show("DrukStanUrlopow", VSG && R.MozeUrlopy && s.settings.KontrolowacUrlopy);
    for (const char* name : {"PremieEdycja", "PremieZamknijOtworz"})
        r.enable(name, VSG && R.MozePremie && s.settings.Premia);
    for (const char* name : {"PremiePrzeglad", "PremieWydruk"})
        r.enable(name, VSG && R.MozePremie);
    sending(s, r, "PremieWysylka", VSG && R.DoCentr, R.MozePremie, R.MozePremie);
    // Must follow the sending call above, since it reads the three entries that call just set; the
    // parent is enabled when any of its children is.
    bool bonusSending = r.enabled("PremieWysylkaLokalna") || r.enabled("PremieWysylkaPoczta") ||
                        r.enabled("PremieWysylkaFtp");
    r.enable("PremieWysylka", bonusSending);
    r.enable("Premie", bonusSending || r.enabled("PremieEdycja") || r.enabled("PremiePrzeglad"));
    r.enable("Wysylka", VSG && R.DoCentr);
    sending(s, r, "Wysylka", true, true, G);
    r.enable("NadprWysylka", V && R.DoCentr);
    sending(s, r, "NadprWysylka", true, true, true);
    for (const char* name : {"Przeglad", "Wydruki"})
        r.enable(name, S && G);
    // With more than one group, a group must be selected first; with exactly one, no selection is
    // needed, and G already rules out zero groups.
    bool fetch = V && G && R.Centrala && !s.dirs.ImportDir.empty() && (s.GroupCount <= 1 || S);
    for (const char* name : {"KopiowanieZbiorow", "PobranieZbiorow"})
        r.enable(name, fetch);
    r.enable("PobranieLokalna", fetch && !s.dirs.HqFilesDir.empty());
    r.enable("PobraniePoczta", V && s.settings.Internet && R.InterDost);
    r.enable("PobranieFtp", V && s.settings.FTP && R.FtpDost);
    r.enable("PobraniePlik", fetch && !s.dirs.DataRoot.empty());
    r.enable("WczytanieZbiorow", V && G && R.Centrala && !s.dirs.ImportDir.empty() &&
                                     existsNoCase(s.dirs.ImportDir, "grupy.dbf"));
    r.enable("OtwarcieRoku", V && R.OtworzRok);
    r.enable("Aktualizacja", V && R.Aktualizacja && s.settings.MoznaAkt);
    // Renovation is never offered to a signed-in user.
    r.enable("Renowacja", false);
    // The amount commands are shown or hidden rather than disabled, and they need valid rights,
    // their own right, the setting, and a selected year above 2007.
    bool amounts = V && R.EdycjaKwotBox && s.SelectedYear > 2007 && s.settings.EdycjaKwot;
    for (const char* name : {"EdycjaKwot", "PrzegladKwot", "DrukKwot"})
        r.show(name, amounts);
}

} // namespace

MenuState UserMenuRules::WhileSigningIn(const Session& session) {
    // The full evaluation comes first, so commands outside kNeedSignIn keep what it gave; the
    // listed commands are then forced off and the amounts hidden.
    MenuState m = Evaluate(session);
    Rules rules(m);
    for (const char* name : kNeedSignIn)
        rules.enable(name, false);
    hideAmounts(rules);
    return m;
}

MenuState UserMenuRules::Evaluate(const Session& session) {
    // Start-up's decisions are the base, and the sign-in rules change only the names they touch.
    MenuState m = StartMenuRules::Evaluate(session);
    Rules rules(m);
    if (session.SignedIn())
        signedIn(session, rules);
    else
        signedOut(session, rules);
    return m;
}

} // namespace ewidor
