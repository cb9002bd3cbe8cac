/*
 * Decides whether a card may be posted into a package's month. PackageState reads the header's
 * STAN without any lock. The two Check overloads turn a 'Z' or 'A' state into a refusal carrying
 * the closed-month text. WriteHolding runs the caller's write while a PackageHeaderHold keeps the
 * header record in edit, so the state it checks cannot change before the write. Check and
 * WriteHolding all test enabled_ first: with it off, Check refuses nothing and WriteHolding runs
 * write() at once.
 */
#include "ClosedMonthGuard.h"

#include "Dataset.h"
#include "Error.h"
#include "PackageHeaderRecord.h"
#include "Paths.h"

namespace ewidor {

char ClosedMonthGuard::PackageState(const std::string& yearDir, int packageNumber) {
    auto path = findNoCase(yearDir, "NAG_PACZ.DBF");
    // A year directory without NAG_PACZ counts as open, so Check lets the write through.
    if (!path) return 'O';
    xb::OpenOptions options;
    options.readOnly = true;
    // Opened read-only, so this lookup holds no lock and the state may change right after it is
    // read; WriteHolding is the path that reads it under a hold.
    xb::Dataset headers(*path, options);
    headers.open();
    if (!headers.locate({{"NUMER", static_cast<double>(packageNumber)}})) return 'O';
    std::string stan = headers.text("STAN");
    // A blank STAN counts as open, the same rule PackageHeaderHold::State applies.
    return stan.empty() ? 'O' : stan[0];
}

std::optional<GuardRefusal> ClosedMonthGuard::Check(char packageState,
                                                    const std::string& monthLabel) const {
    // Only 'Z' and 'A' refuse; 'O' and any other character pass.
    if (!enabled_ || (packageState != 'Z' && packageState != 'A')) return std::nullopt;
    return GuardRefusal{packageState, ClosedText("Zapisanie zmian", monthLabel)};
}

Message ClosedMonthGuard::ClosedText(const std::string& what, const std::string& monthLabel) {
    return {"Uwaga !",
            what + " jest niemożliwe !\n\nInny użytkownik już zamknął " + monthLabel + " r. !"};
}

Message ClosedMonthGuard::HeldText(const std::string& what, const std::string& monthLabel) {
    return {"Uwaga !", what +
                           " jest chwilowo niemożliwe !\n\nInny użytkownik zapisuje właśnie "
                           "karty lub zamyka " +
                           monthLabel + " r.\n\nProszę spróbować za chwilę ..."};
}

std::optional<GuardRefusal> ClosedMonthGuard::WriteHolding(const std::string& yearDir,
                                                           int packageNumber,
                                                           const std::string& monthLabel,
                                                           const std::function<void()>& write,
                                                           const std::string& what) const {
    if (!enabled_) {
        write();
        return std::nullopt;
    }
    // Kept in an optional so that the constructor can run inside the try while the hold itself
    // lives on past it; the lock goes when hold leaves scope at the return, after write() has
    // finished.
    std::optional<PackageHeaderHold> hold;
    try {
        hold.emplace(yearDir, packageNumber);
    } catch (const xb::Error& e) {
        // Only a lock still held past the patience becomes a refusal; a missing table or any other
        // engine error propagates to the caller.
        if (e.code() != xb::ErrorCode::RecordLocked) throw;
        return GuardRefusal{'\0', HeldText(what, monthLabel)};
    }
    const char state = hold->State();
    if (state == 'Z' || state == 'A') return GuardRefusal{state, ClosedText(what, monthLabel)};
    // write() runs while this record is still in edit; if it throws, the hold's destructor cancels
    // the edit as the exception leaves.
    write();
    return std::nullopt;
}

std::optional<GuardRefusal> ClosedMonthGuard::Check(const std::string& yearDir, int packageNumber,
                                                    const std::string& monthLabel) const {
    if (!enabled_) return std::nullopt;
    return Check(PackageState(yearDir, packageNumber), monthLabel);
}

} // namespace ewidor
