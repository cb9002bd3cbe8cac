#pragma once
// The bonus package of the selected group and month: its header in NAG_PREM, the
// closing ("&Zamknij") and opening ("&Otwórz") of the package, the texts of the
// header panel. No widgets.
//
// Concurrency: the header is changed only under the record lock of the package's
// first header record, and its state is checked again once the lock is held, so two
// desktops closing the same package at once give one close and one refusal. When no
// header exists yet an open one is appended first; should another desktop append
// its own at the same moment, the later record deletes itself and both go on with
// the first one.
#include "Field.h"
#include "Message.h"
#include "Prompter.h"
#include "Session.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xb {
class Dataset;
class Error;
} // namespace xb

namespace ewidor {

struct BonusHeader {
    int numer = 0;
    std::string opis;
    xb::Date closedOn;    // DATA_MODYF
    std::string closedBy; // NAZWISKO
    int documents = 0;    // LICZBA_DOK
    char state = 'O';     // STAN
    std::string podpis;   // PODPIS
};

class BonusPackage {
public:
    static constexpr char kOpen = 'O';
    static constexpr char kClosed = 'Z';
    static constexpr char kSent = 'W';

    BonusPackage(const Session& session, Prompter& prompter, std::function<void()> beep = {})
        : session_(session), prompter_(prompter), beep_(std::move(beep)) {}

    // The package number of the selected group and month.
    int Number() const;
    // The first header of the package in record order; none when there is none.
    // Engine errors reach the caller.
    std::optional<BonusHeader> Header() const;
    // STAN of the header, 'O' without one.
    char State() const;
    // The header panel's lines; empty while the package is open.
    static std::vector<std::string> HeaderLines(const std::optional<BonusHeader>& header);

    // Runs `change` while the package's header record is locked and the package is
    // open; false (and nothing run) when it is closed or sent. Closing and opening take
    // the same lock, so no change of rows falls between a close's count and its header.
    // Engine errors (5035 after a short wait) reach the caller.
    bool ChangeWhileOpen(const std::function<void()>& change);
    // "&Zamknij": true when this call closed the package.
    bool Close(const xb::Date& today);
    // "&Otwórz": true when this call opened the package.
    bool Open();

    // Called once the first checks of closing passed, before anything is written.
    // Tests use it to make two desktops meet at the worst moment.
    std::function<void()> beforeWrite;

    // The messages of a failed write of the package (also of filling the list).
    static Message WriteError(const xb::Error& error, const std::string& lockedText);
    static std::string UserName(const Session& session);
    // The signed-in user may work on the group's bonuses (`changing`: also edit, close
    // and open them, which the setting Premia allows); else the refusal is shown.
    static bool RightsHeld(const Session& session, Prompter& prompter, bool changing);

private:
    bool renovationRunning() const;
    std::string about() const; // "Paczka premii za " + month label + " r."
    // The record number of the package's first header, appending an open one when none exists.
    uint32_t headerRecord(xb::Dataset& headers) const;
    // Edit() on the header record, waiting a moment for another desktop's short write.
    void lockHeader(xb::Dataset& headers, uint32_t recno) const;
    bool closeLocked(xb::Dataset& headers, const xb::Date& today);
    bool openLocked(xb::Dataset& headers);
    int nonZeroBonuses() const;
    std::string headersPath() const;

    const Session& session_;
    Prompter& prompter_;
    std::function<void()> beep_;
};

} // namespace ewidor
