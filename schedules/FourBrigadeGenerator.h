#pragma once
// Generate(employee): a four-brigade employee's month from the rotation. The phase of the
// first day comes from the end of his previous month's schedule, or from the user
// (the dialog THarm4Bryg in the program, a scripted answer in tests).
#include "Prompter.h"
#include "ScheduleGrid.h"

#include <functional>
#include <optional>

namespace ewidor {

// Asks the phase of `day` for the employee; none when the user gave up.
using PhaseQuestion =
    std::function<std::optional<int>(const std::string& name, const xb::Date& day)>;

class FourBrigadeGenerator {
public:
    FourBrigadeGenerator(int variant, Prompter& prompter, PhaseQuestion ask);

    // Fills the row; false when it was left as it was (a card, a cancelled question).
    bool Generate(ScheduleGrid& grid, size_t rowIndex);
    // The phase of the grid's first day from the previous month's record; none without an anchor.
    std::optional<int> PhaseFromPreviousMonth(const ScheduleGrid& grid, const ScheduleRow& row);
    // Fills the cells from `phase` on the first day.
    static void FillFrom(ScheduleRow& row, int variant, int phase);

    int variant() const { return variant_; }

private:
    int variant_;
    Prompter& prompter_;
    PhaseQuestion ask_;
    std::optional<std::map<int, HarmonRow>> previous_; // read once per grid and month
    int previousOf_ = -1;
};

} // namespace ewidor
