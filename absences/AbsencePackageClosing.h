#pragma once
// Closing ("&Zamknij") and opening ("&Otwórz") of the selected month's vacation and
// sick-leave packages together: each header (Nag_UR, Nag_ZW) gets the number of its
// documents, the date, the user and the state. No widgets.
//
// Concurrency: both header records are locked (vacations first, then sick leaves, so two
// desktops never wait on each other crosswise) before anything is decided; the documents
// are counted and the states read again under the locks. Two desktops closing at once
// thus give one close and one "została już zamknięta". The registers take the same
// header lock while they change a document, so no change falls between a close's count
// and its header. A missing header is appended open first; should another desktop append
// its own at the same moment, the later record deletes itself.
#include "AbsencePackages.h"
#include "Prompter.h"
#include "Session.h"

#include <functional>
#include <string>

namespace xb {
class Dataset;
}

namespace ewidor {

class AbsencePackageClosing {
public:
    AbsencePackageClosing(const Session& session, Prompter& prompter)
        : session_(session), prompter_(prompter) {}

    // True when both packages are closed (by this call or before) without a failure.
    bool Close(const xb::Date& today);
    // True when both packages are open afterwards without a failure.
    bool Open(const xb::Date& today);

    // Called once the first checks passed, before the header locks are taken. Tests use
    // it to make two desktops meet at the worst moment.
    std::function<void()> beforeWrite;

    // The header of the package locked for editing (appended open when missing), run
    // `change` and release. `change` gets the header's state as it is under the lock.
    // Engine errors (5035 after a short wait) reach the caller.
    static void UnderHeaderLock(const std::string& yearDir, AbsenceKind kind, int numer,
                                const std::function<void(char state)>& change);

private:
    int number() const;
    bool monthOpen() const;
    bool rightsHeld() const;
    bool acceptEmpty(int vacations, int sickLeaves) const;
    // Locks both headers and writes them; the report lines are appended to `report`.
    bool run(bool closing, const xb::Date& today, std::string& report);
    // One package under its lock: writes the header unless it is already as wanted.
    void write(xb::Dataset& header, AbsenceKind kind, bool closing, int documents,
               const xb::Date& today, std::string& report) const;
    void failed(AbsenceKind kind, bool closing, int code, std::string& report) const;

    const Session& session_;
    Prompter& prompter_;
};

} // namespace ewidor
