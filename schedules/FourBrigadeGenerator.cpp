/*
 * Fills one employee's row of the schedule grid from the four-brigade rotation. Generate refuses a
 * row that has any saved card. It then takes the first day's phase from the previous month's
 * schedule, or from the ask_ callback, and asks before overwriting existing norms. FillFrom writes
 * the cells. The previous month's records are read once and cached, keyed on the grid's package
 * number.
 */
#include "FourBrigadeGenerator.h"

#include "FourBrigade.h"

#include <algorithm>

namespace ewidor {

// An invalid variant falls back to the default, so the variant_ passed on later is always 2, 3 or
// 4.
FourBrigadeGenerator::FourBrigadeGenerator(int variant, Prompter& prompter, PhaseQuestion ask)
    : variant_(FourBrigade::ValidVariant(variant) ? variant : FourBrigade::kDefaultVariant),
      prompter_(prompter), ask_(std::move(ask)) {}

std::optional<int> FourBrigadeGenerator::PhaseFromPreviousMonth(const ScheduleGrid& grid,
                                                                const ScheduleRow& row) {
    // With the first month, or with no columns, there is no previous month to use, and Generate
    // falls back to the question.
    if (grid.month <= 1 || grid.columns.empty()) return std::nullopt;
    // The cache is reread only when the grid's package number differs from the one it was read
    // for.
    if (!previous_ || previousOf_ != grid.numer) {
        previous_ = grid.PreviousMonthRecords();
        previousOf_ = grid.numer;
    }
    auto it = previous_->find(row.nrEw);
    if (it == previous_->end()) return std::nullopt;
    std::vector<PastDay> days;
    for (const auto& [date, d] : grid.PreviousMonthDays(it->second))
        days.push_back({date, d.kind, d.shift});
    auto anchor = FourBrigade::Anchor(variant_, days);
    if (!anchor) return std::nullopt;
    // The result is the phase of the grid's first column, counted from the anchor found at the end
    // of the previous month.
    return FourBrigade::PhaseOn(grid.columns.front(), *anchor);
}

void FourBrigadeGenerator::FillFrom(ScheduleRow& row, int variant, int phase) {
    // Each cell takes the current phase, then the phase advances, so 16 is followed by 1. A day
    // off gets norm 0 and shift 0, and every cell is marked changed.
    for (auto& cell : row.cells) {
        RotationPhase p = FourBrigade::Phase(variant, phase);
        cell.changed = true;
        cell.dayOff = !p.work;
        cell.norm = p.work ? FourBrigade::kNorm : 0;
        cell.shift = p.work ? p.shift : 0;
        phase = FourBrigade::Next(phase);
    }
}

bool FourBrigadeGenerator::Generate(ScheduleGrid& grid, size_t rowIndex) {
    ScheduleRow& row = grid.rows.at(rowIndex);
    if (std::any_of(row.cells.begin(), row.cells.end(),
                    [](const ScheduleCell& c) { return c.hasCard; })) {
        prompter_.ShowMessage(
            "Uwaga !", row.name +
                           " ma już zapisaną co najmniej jedną kartę pracy !\n\n"
                           "      W takim przypadku można tylko edytować poszczególne dni !");
        return false;
    }
    std::optional<int> phase = PhaseFromPreviousMonth(grid, row);
    // The user is asked only when the previous month gives no anchor; with no callback, the row is
    // left as it was.
    if (!phase && ask_) phase = ask_(row.name, grid.columns.front());
    if (!phase) return false;
    // The confirmation is asked only when the row already has some norm.
    if (row.totalNorm() > 0 &&
        !prompter_.Ask("Uwaga !",
                       row.name + " posiada już wprowadzony harmonogram.\n\n"
                                  "        Czy nadpisać go standardowym rozkładem  ?",
                       true))
        return false;
    FillFrom(row, variant_, *phase);
    return true;
}

} // namespace ewidor
