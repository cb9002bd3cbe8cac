#pragma once
// The rules of the password change window TZmianaHasla, in its normal form (from
// the menu) and its forced form (from sign-in, when the password has aged).
//
// One object lives for the run of the program: its counter of wrong old passwords
// starts at 3, apart from the sign-in counter, and is never reset.
#include "EventLog.h"
#include "Prompter.h"
#include "Session.h"

#include <functional>
#include <string>

namespace ewidor {

class PasswordChange {
public:
    enum class Outcome {
        Stay,     // a rule refused: the window stays
        WrongOld, // the old password was wrong: beep, clear and focus it
        Changed,  // stored and written: the window closes
        Closed,   // the old password was wrong too often: the window closes
    };

    // `beep` sounds before the message of a wrong old password.
    PasswordChange(Session& session, Prompter& prompter, std::function<void()> beep = {})
        : session_(session), prompter_(prompter), beep_(std::move(beep)) {}

    // Stands for any old password only where the site switched service access on
    // (DostepSerwisowy); every use is written to the event log.
    static constexpr const char* kMasterWord = "GRUSZA";

    // "O&K" for the signed-in user; writes HasKarU in SystemDir. `now` dates the new
    // password and the log's event.
    Outcome Confirm(const std::string& oldPassword, const std::string& new1,
                    const std::string& new2, bool forced, const EventTime& now);
    // Closing without a change: true when the window may close. The forced form asks.
    bool MayClose(bool forced);
    int AttemptsLeft() const { return attempts_; }
    std::string UsersPath() const;

private:
    void logMasterWord(const UserRecord& user, const EventTime& now);

    Session& session_;
    Prompter& prompter_;
    std::function<void()> beep_;
    int attempts_ = 3;
};

} // namespace ewidor
