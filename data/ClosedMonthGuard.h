#pragma once
// The closed-month guard: before a daily card is posted, the package header is read
// again, because another desktop may have closed the month while the card was edited.
// Bulk writers of cards switch it off for their run.
#include "Message.h"

#include <functional>
#include <optional>
#include <string>

namespace ewidor {

struct GuardRefusal {
    char state; // 'Z' or 'A': the state to copy into the session; '\0' when the
                // header was held by another desktop and the write may be tried again
    Message message;
};

class ClosedMonthGuard {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Reads STAN of the header with NUMER = packageNumber from NAG_PACZ in yearDir;
    // 'O' when there is no header (or no table). Engine errors reach the caller.
    static char PackageState(const std::string& yearDir, int packageNumber);
    // The refusal for a closed or archived month, none when the card may be posted.
    std::optional<GuardRefusal> Check(char packageState, const std::string& monthLabel) const;
    std::optional<GuardRefusal> Check(const std::string& yearDir, int packageNumber,
                                      const std::string& monthLabel) const;
    // Runs write() holding the package header, the state read under the hold: a month
    // closing on another desktop reads the cards holding the same header, so a card is
    // either among its monthly cards or refused here, never lost between the two. The
    // refusal (its text begins with `what`) means write() did not run. Engine errors of
    // write() reach the caller. With the guard off write() just runs.
    std::optional<GuardRefusal> WriteHolding(const std::string& yearDir, int packageNumber,
                                             const std::string& monthLabel,
                                             const std::function<void()>& write,
                                             const std::string& what = "Zapisanie zmian") const;
    // The refusals of a write of `what` in a closed month and while the header is held.
    static Message ClosedText(const std::string& what, const std::string& monthLabel);
    static Message HeldText(const std::string& what, const std::string& monthLabel);

private:
    bool enabled_ = true;
};

} // namespace ewidor
