#pragma once
// What the overtime summary window TSumaNadG computes: per employee of the group the
// overtime worked, the balance still to be taken and the time off taken, summed over a
// period of the selected year from the register Godziny. The sums go through a scratch
// table of the year directory ("NG_" + group + counter), so that two desktops summing
// the same group at once each keep their own; it is deleted before the next sum and
// when the summary ends. No widgets.
#include "OvertimeRules.h"
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <functional>
#include <string>
#include <vector>

namespace xb {
class Query;
}

namespace ewidor {

// Minutes; the window splits them canonically (a negative sum has both parts <= 0).
struct SummaryRow {
    std::string name;
    long nrEw = 0;
    int overtime = 0, balance = 0, taken = 0;
};

class OvertimeSummary {
public:
    OvertimeSummary(const Session& session, Prompter& prompter, std::function<void()> beep = {});
    ~OvertimeSummary(); // deletes the scratch table

    // The same rights as the register, and no renovation running.
    bool MayOpen();
    std::string Caption() const; // group name + " - suma godzin nadpracowanych"
    // 1 January to the last day of the selected month; both ends stay within the year.
    Period DefaultPeriod() const;
    Period YearBounds() const;

    // "&Oblicz": sums the period; with `withAdvance` records of time taken in advance count
    // by their day of taking. False (with the message) when the engine failed.
    bool Calculate(const Period& period, bool withAdvance, WaitIndicator* wait = nullptr);
    const std::vector<SummaryRow>& Rows() const { return rows_; }
    // The scratch table of the last sum; empty when none is kept.
    const std::string& ScratchPath() const { return scratch_; }
    // "NG_" + group with at least three digits + the two-digit counter + ".dbf".
    static std::string ScratchName(int group, int counter);
    // The where line of the first query.
    static std::string Condition(bool withAdvance);

private:
    void dropScratch();
    // Writes `sums` into the first free scratch table of the year directory.
    std::string newScratch(const xb::Query& sums);

    const Session& session_;
    Prompter& prompter_;
    std::function<void()> beep_;
    std::vector<SummaryRow> rows_;
    std::string scratch_;
};

} // namespace ewidor
