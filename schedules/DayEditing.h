#pragma once
// The day panel's rules: which cells a click selects, what the panel shows, and what
// "O&K" writes into the selected cells. No widgets.
#include "Prompter.h"
#include "ScheduleGrid.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

// What the day panel shows.
struct DayPanelState {
    bool open = false;
    bool headerMode = false; // a day's header: every single-shift employee
    int row = -1;            // the employee; -1 in header mode
    int headerColumn = -1;
    std::string employee; // EtPrac
    std::string day;      // EtDnia
    int norm = 0;
    int choice = 0; // 0 working, 1 day off, 2 as they are (several not-employed days)
    bool notEmployed = false;
    int shift = 0; // 0 first, 1 second, 2 night; -1 none
    bool nightOffered = false;
    bool notEmployedEnabled = true;
    bool shiftEnabled = true;
};

class DayEditing {
public:
    explicit DayEditing(ScheduleGrid& grid) : grid_(grid) {}

    // A click on a day cell; with `extend` (SHIFT held) the cell joins the selection of the
    // same employee. Returns the hint when the day cannot be changed.
    std::optional<std::string> ClickCell(int row, int column, bool extend);
    // A click on a day's header; a Sunday or holiday, or the same header again, closes the panel.
    void ClickHeader(int column);
    // The captions of the working/day-off choice for the not-employed box and selection.
    std::vector<std::string> Choices() const;
    // "O&K" with the panel's values; false (and the message shown) when refused.
    bool Apply(const DayPanelState& values, Prompter& prompter);
    // "&Rezygnuj": the panel closes and the selection is cleared.
    void Cancel();

    const DayPanelState& Panel() const { return panel_; }
    DayPanelState& Panel() { return panel_; }
    int SelectedCount() const;

private:
    void clearSelection();
    void showCell(int row, int column);
    ScheduleGrid& grid_;
    DayPanelState panel_;
};

} // namespace ewidor
