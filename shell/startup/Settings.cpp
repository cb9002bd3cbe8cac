/*
 * Reads and writes the settings through one table, kKeys, which pairs each key's section and name
 * with a pointer to its member. Read and Write both walk the table, and std::visit picks IniFile's
 * string, int or bool accessor from the member's type. A new setting therefore needs only a member
 * and one table entry. The table's order is the order in which Write adds keys missing from the
 * file.
 */
#include "Settings.h"

#include <variant>

namespace ewidor {
namespace {

using Member = std::variant<std::string Settings::*, int Settings::*, bool Settings::*>;

// One row of the table; the variant records which of the three member types the row points to.
struct Key {
    const char* section;
    const char* name;
    Member member;
};

// Names the key after its member, so the two cannot drift apart.
#define EWIDOR_KEY(section, name) Key{section, #name, &Settings::name}

const Key kKeys[] = {
    EWIDOR_KEY("Katalogi", BazySystemuEwidor), EWIDOR_KEY("Katalogi", ZbioryCentrali),
    EWIDOR_KEY("Katalogi", BazyDocelowe), EWIDOR_KEY("Katalogi", KwiecienKoncemRoku),

    EWIDOR_KEY("Internet", Internet), EWIDOR_KEY("Internet", EMailSkrzynki),
    EWIDOR_KEY("Internet", SerwerPocztyWychodzacej), EWIDOR_KEY("Internet", SerwerPocztyPrzychodzacej),
    EWIDOR_KEY("Internet", PortSMTP), EWIDOR_KEY("Internet", PortPOP3),
    EWIDOR_KEY("Internet", TimeOutSMTP), EWIDOR_KEY("Internet", TimeOutPOP3),
    EWIDOR_KEY("Internet", SMTPSSL), EWIDOR_KEY("Internet", SMTPAutoryzacja),
    EWIDOR_KEY("Internet", POP3SSL),

    EWIDOR_KEY("Lokalne", Barborka), EWIDOR_KEY("Lokalne", Premia),
    EWIDOR_KEY("Lokalne", UrlopyDoRozdzielnika), EWIDOR_KEY("Lokalne", ZwolnieniaDoRozdzielnika),
    EWIDOR_KEY("Lokalne", ZapisWMinutach), EWIDOR_KEY("Lokalne", ProcentChorobowego),
    EWIDOR_KEY("Lokalne", JestMacierzysteZlecenie), EWIDOR_KEY("Lokalne", SprawdzacHarmonogramy),
    EWIDOR_KEY("Lokalne", JestDodatek50), EWIDOR_KEY("Lokalne", MoznaEdytowacSetki),
    EWIDOR_KEY("Lokalne", KontrolowacUrlopy), EWIDOR_KEY("Lokalne", BlokadaPonad120),
    EWIDOR_KEY("Lokalne", EwidencjaNadpracowanych), EWIDOR_KEY("Lokalne", SobotySwiateczne),
    EWIDOR_KEY("Lokalne", DodatekSwDodatkoweDniWolne), EWIDOR_KEY("Lokalne", ForsowanieHasla),
    EWIDOR_KEY("Lokalne", IleDniHasla), EWIDOR_KEY("Lokalne", EdycjaKwot),

    EWIDOR_KEY("FTP", FTP), EWIDOR_KEY("FTP", Serwer), EWIDOR_KEY("FTP", User),
    EWIDOR_KEY("FTP", Katalog), EWIDOR_KEY("FTP", PortFTP), EWIDOR_KEY("FTP", TimeOutFTP),
    EWIDOR_KEY("FTP", PassiveMode), EWIDOR_KEY("FTP", PROXY), EWIDOR_KEY("FTP", SerwerPROXY),
    EWIDOR_KEY("FTP", PortPROXY), EWIDOR_KEY("FTP", UserPROXY), EWIDOR_KEY("FTP", HasPROXY),
    EWIDOR_KEY("FTP", TypPROXY),

    EWIDOR_KEY("Aktualizacja", MoznaAkt), EWIDOR_KEY("Aktualizacja", SerwerAkt),
    EWIDOR_KEY("Aktualizacja", UserAkt), EWIDOR_KEY("Aktualizacja", KatalogAkt),
    EWIDOR_KEY("Aktualizacja", PortAkt), EWIDOR_KEY("Aktualizacja", TimeOutAkt),
    EWIDOR_KEY("Aktualizacja", PassiveModeAkt), EWIDOR_KEY("Aktualizacja", PROXYAkt),
    EWIDOR_KEY("Aktualizacja", SerwerPROXYAkt), EWIDOR_KEY("Aktualizacja", UserPROXYAkt),
    EWIDOR_KEY("Aktualizacja", HasPROXYAkt), EWIDOR_KEY("Aktualizacja", PortPROXYAkt),
    EWIDOR_KEY("Aktualizacja", TypPROXYAkt),
};

#undef EWIDOR_KEY

// A method in 0..5 leaves both values untouched; any other, say 7, becomes 0 and switches the
// proxy off.
void checkProxy(int& method, bool& on) {
    if (method < 0 || method > 5) {
        method = 0;
        on = false;
    }
}

} // namespace

// Resetting first makes every key absent from the file keep its default rather than a value from
// an earlier read.
void Settings::Read(const IniFile& ini) {
    *this = Settings{};
    for (const Key& k : kKeys) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(this->*member)>;
                // The member's current value, its default after the reset, is the fallback for a
                // missing or unreadable key.
                if constexpr (std::is_same_v<T, std::string>)
                    this->*member = ini.GetString(k.section, k.name, this->*member);
                else if constexpr (std::is_same_v<T, int>)
                    this->*member = ini.GetInt(k.section, k.name, this->*member);
                else
                    this->*member = ini.GetBool(k.section, k.name, this->*member);
            },
            k.member);
    }
    // Runs after the loop so the check sees the values read from the file.
    checkProxy(TypPROXY, PROXY);
    checkProxy(TypPROXYAkt, PROXYAkt);
}

void Settings::Write(IniFile& ini) const {
    for (const Key& k : kKeys) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(this->*member)>;
                // Set replaces an existing line or adds one to the section; booleans go through
                // SetBool as 1 or 0.
                if constexpr (std::is_same_v<T, std::string>)
                    ini.Set(k.section, k.name, this->*member);
                else if constexpr (std::is_same_v<T, int>)
                    ini.SetInt(k.section, k.name, this->*member);
                else
                    ini.SetBool(k.section, k.name, this->*member);
            },
            k.member);
    }
}

// find gives npos when there is no "@", and substr then keeps the whole text: "jan@host" gives
// "jan", and "jan" gives "jan".
std::string Settings::MailboxUser() const { return EMailSkrzynki.substr(0, EMailSkrzynki.find('@')); }

} // namespace ewidor
