/*
 * Decides whether the session's user may do a piece of work. Allows tests quietly, while SignedIn
 * and Holds also tell the user why not. Rights are pointers to bool members of the user's rights,
 * and one fixed caption table both names them in refusals and sets the users window's order.
 */
#include "Access.h"

namespace ewidor {

const std::vector<RightCaption>& Access::Rights() {
    using R = ewidor::Rights;
    // Built once, on the first call; CaptionOf searches it and gives an empty caption for a member
    // it does not list.
    static const std::vector<RightCaption> rights = {
        {&R::Centrala, "Pobranie i wczytanie zbiorów Centrali"},
        {&R::EdycjaZbior, "Edycja kart pracy, katalogów, Otw./Zam. miesięcy"},
        {&R::OtworzRok, "Założenie zbiorów na rok następny"},
        {&R::Konfig, "Konfiguracja systemu"},
        {&R::Kontrup, "Kontrola uprawnień użytkowników"},
        {&R::DoCentr, "Wysłanie miesięcznych paczek do Centrali"},
        {&R::InterDost, "Dostep do sieci Internet"},
        {&R::MozePremie, "Edycja i wydruk premii"},
        {&R::MozeUrlopy, "Edycja urlopów i zwolnień lekarskich"},
        {&R::FtpDost, "Dostęp do serwera FTP"},
        {&R::Aktualizacja, "Pobranie nowej wersji Ewidor.EXE"},
        {&R::EdycjaKwotBox, "Edycja kwot pracowników"},
    };
    return rights;
}

std::string Access::CaptionOf(Right right) {
    for (const RightCaption& r : Rights())
        if (r.right == right) return r.caption;
    return {};
}

std::string Access::NoRightText(Right right) {
    return "Brak uprawnienia : \"" + CaptionOf(right) +
           "\" !\n\nNależy zwrócić się do administratora systemu.";
}

bool Access::Allows(const Session& session, Right right, RightCheck check) {
    const UserRecord* user = session.User();
    if (!user) return false;
    // A service sign-in passes only when the check allows it, and then the user's own rights are
    // not read.
    if (check.service && session.ServiceSignIn) return true;
    // With validity off, a user whose dates have lapsed still passes on a held right; with it on,
    // the same user fails.
    return (session.RightsValid || !check.validity) && user->rights.*right;
}

bool Access::SignedIn(const Session& session, Prompter& prompter) {
    if (session.SignedIn()) return true;
    prompter.ShowMessage(kTitle, kSignInFirst);
    return false;
}

bool Access::Holds(const Session& session, Prompter& prompter, Right right, RightCheck check) {
    if (!SignedIn(session, prompter)) return false;
    if (Allows(session, right, check)) return true;
    // Tells a held right whose dates have lapsed apart from a right not held at all, to choose the
    // message.
    bool expired = check.validity && !session.RightsValid && session.User()->rights.*right;
    prompter.ShowMessage(kTitle, expired ? std::string(kRightsExpired) : NoRightText(right));
    return false;
}

} // namespace ewidor
