/*
 * Checks a password change for the signed-in user and writes it to the users file in the system
 * directory. The session's record is updated only after the write succeeds. Wrong old passwords
 * count down a counter that closes the window at zero. Where service access is on, a master word
 * may replace the old password, and its use is logged.
 */
#include "PasswordChange.h"

#include "Error.h"
#include "SignIn.h"
#include "TextCut.h"
#include "UsersFile.h"

namespace ewidor {

std::string PasswordChange::UsersPath() const {
    return session_.dirs.SystemDir + "HasKarU";
}

PasswordChange::Outcome PasswordChange::Confirm(const std::string& oldPassword,
                                                const std::string& new1, const std::string& new2,
                                                bool forced, const EventTime& now) {
    if (!session_.SignedIn()) return Outcome::Closed;
    // user is a reference into the session, so the assignment at the end updates the signed-in
    // record.
    UserRecord& user = session_.Users[static_cast<size_t>(session_.CurrentUser)];
    const bool master = session_.params.DostepSerwisowy && oldPassword == kMasterWord;
    if (oldPassword != user.Password && !master) {
        // With attempts_ at 3, the first two wrong tries leave 2 and 1 and return WrongOld; the
        // third reaches 0 and closes.
        if (--attempts_ > 0) {
            if (beep_) beep_();
            prompter_.ShowMessage("Błędne hasło !",
                                  "Masz jeszcze " + std::to_string(attempts_) + " szanse !");
            return Outcome::WrongOld;
        }
        // Held at 0, so every later wrong try closes at once.
        attempts_ = 0;
        prompter_.ShowMessage("Błędne hasło !", "Nie znasz dotychczasowego hasła !");
        return Outcome::Closed;
    }
    // Logged only when the master word was needed, not when it is also the user's own password.
    if (master && oldPassword != user.Password) logMasterWord(user, now);
    // Length in characters, not bytes, so "ŁÓDŹ1" counts as 5.
    if (TextLength(new1) < 5) {
        prompter_.ShowMessage("Za krótkie hasło !", "Minimum 5 znaków !");
        return Outcome::Stay;
    }
    if (new1 != new2) {
        prompter_.ShowMessage("Błąd !", "Druga wersja różna od pierwszej !");
        return Outcome::Stay;
    }
    if (forced && new1 == user.Password) {
        prompter_.ShowMessage("Błąd !", "Nowe hasło musi być inne od poprzedniego !");
        return Outcome::Stay;
    }
    UserRecord changed = user;
    changed.Password = new1;
    changed.PasswordDate = now.day;
    // The current sign goes along with the changed copy; a false result leaves the session's
    // record as it was.
    if (!UsersFile::WriteUser(UsersPath(), static_cast<size_t>(session_.CurrentUser), changed,
                              user.Sign)) {
        prompter_.ShowMessage("Nie zapisano zmian !",
                              "Prawdopodobnie inny użytkownik zmieniał hasło\n\n"
                              "Proszę spróbować powtórzyć operację.");
        return Outcome::Stay;
    }
    user = changed;
    prompter_.ShowMessage("Sukces !", "Hasło zostało zmienione !");
    return Outcome::Changed;
}

void PasswordChange::logMasterWord(const UserRecord& user, const EventTime& now) {
    try {
        EventLog(session_.dirs.DataRoot)
            .WriteEvent(CutText("Serwis-hasło: " + SignIn::UserText(user), 46), EventKind::SignIn,
                        now);
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
    }
}

bool PasswordChange::MayClose(bool forced) {
    if (!forced) return true;
    return prompter_.Ask(
        "Uwaga !",
        "Jeśli nie zmienisz hasła - dalsza praca z systemem będzie niemożliwa !\n\n"
        "      Czy na pewno rezygnujesz ze zmiany hasła  ?",
        true);
}

} // namespace ewidor
