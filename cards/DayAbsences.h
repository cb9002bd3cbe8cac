#pragma once
// Vacations and sick leaves that block a daily card: read for one employee's day when a
// card is saved (another desktop may have entered one a moment ago), or for a whole
// month at once by a bulk writer.
#include "CardReferences.h"
#include "Field.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

class DayAbsences {
public:
    // Reads the vacations (URLOPY) and sick leaves (ZWOLN) of `yearDir` that touch the
    // days from `first` to `last`, of one employee or (none) of everybody. Time-off
    // records ("10", "0G") and vacations whose code's target field is "EWIDENCJA" do
    // not block a card and are left out. A year without the tables has no absences.
    void Load(const std::string& yearDir, const xb::Date& first, const xb::Date& last,
              std::optional<int> nrEw, const CardReferences& references);

    bool HasVacation(int nrEw, const xb::Date& day) const { return covers(vacations_, nrEw, day); }
    bool HasSickLeave(int nrEw, const xb::Date& day) const {
        return covers(sickLeaves_, nrEw, day);
    }

    struct Span {
        xb::Date from, to;
    };
    using Spans = std::map<int, std::vector<Span>>;

private:
    static bool covers(const Spans& spans, int nrEw, const xb::Date& day);

    Spans vacations_, sickLeaves_;
};

} // namespace ewidor
