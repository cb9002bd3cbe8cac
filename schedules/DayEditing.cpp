/*
 * DayEditing holds a schedule grid of employee rows with one cell per day, plus the state of a
 * single editing panel. A plain click on a cell selects that cell alone and loads the panel from
 * it. A click with extend adds the cell to the selection, but only within the same employee's row.
 * A header click selects that day for every single-shift employee whose cell can be edited. Apply
 * writes the panel's values into every selected cell and marks them changed, then clears the
 * selection and panel as Cancel does. A fixed cell is never selected; a plain click on one returns
 * a message saying what blocks it.
 */
#include "DayEditing.h"

#include "DayTexts.h"

namespace ewidor {
namespace {

std::string hint(const ScheduleRow& row, const ScheduleCell& cell) {
    // A card takes precedence over a sick leave, and a leave is the fallback when neither flag is
    // set.
    const std::string when = LongDay(cell.date) + " r.  !\n";
    if (cell.hasCard)
        return row.name + " już ma zapisaną kartę na " + when +
               " Normę na ten dzień można zmienić dopiero po usunięciu tej karty.";
    if (cell.hasSickLeave)
        return row.name + " już ma zapisane zwolnienie na " + when +
               " Normę na ten dzień można zmienić dopiero po usunięciu tego zwolnienia.";
    return row.name + " już ma zapisany urlop na " + when +
           " Normę na ten dzień można zmienić dopiero po usunięciu tego urlopu.";
}

} // namespace

int DayEditing::SelectedCount() const {
    int n = 0;
    for (const auto& row : grid_.rows)
        for (const auto& c : row.cells)
            n += c.selected ? 1 : 0;
    return n;
}

void DayEditing::clearSelection() {
    for (auto& row : grid_.rows)
        for (auto& c : row.cells)
            c.selected = false;
}

void DayEditing::showCell(int row, int column) {
    const ScheduleRow& r = grid_.rows[static_cast<size_t>(row)];
    const ScheduleCell& c = r.cells[static_cast<size_t>(column)];
    panel_ = {};
    panel_.open = true;
    panel_.row = row;
    panel_.employee = r.name;
    panel_.day = LongDay(c.date);
    panel_.norm = c.norm;
    // Choice 0 means a working day and 1 a day off, matching the order of Choices().
    panel_.choice = c.dayOff ? 1 : 0;
    panel_.notEmployed = c.notEmployed;
    // Cells keep shifts 1-based with 0 for none, while the panel uses a 0-based index and -1 for
    // not employed. A cell shift of 2 becomes 1, and 0 stays 0. Apply maps these back.
    panel_.shift = c.notEmployed ? -1 : (c.shift > 0 ? c.shift - 1 : 0);
    panel_.nightOffered = r.nightAllowed;
}

std::optional<std::string> DayEditing::ClickCell(int row, int column, bool extend) {
    ScheduleRow& r = grid_.rows.at(static_cast<size_t>(row));
    ScheduleCell& c = r.cells.at(static_cast<size_t>(column));
    // Extending works only while the panel is open for a single cell of this same row, not in
    // header mode.
    if (extend && panel_.open && !panel_.headerMode && panel_.row == row) {
        if (c.fixed()) return std::nullopt; // skipped silently while extending
        c.selected = true;
        // Once two or more cells are selected, only the panel's day text changes; its values stay
        // those of the first cell.
        if (SelectedCount() > 1) panel_.day = "zaznaczone dni";
        return std::nullopt;
    }
    // A plain click on a fixed cell leaves the selection and panel as they were.
    if (c.fixed()) return hint(r, c);
    clearSelection();
    c.selected = true;
    showCell(row, column);
    return std::nullopt;
}

void DayEditing::ClickHeader(int column) {
    // Clicking the same header a second time closes the panel. The holiday flag is taken from the
    // first row's cell in that column.
    const bool again = panel_.open && panel_.headerMode && panel_.headerColumn == column;
    const bool holiday =
        !grid_.rows.empty() && grid_.rows.front().cells.at(static_cast<size_t>(column)).holiday;
    clearSelection();
    if (again || holiday || grid_.rows.empty()) {
        panel_ = {};
        return;
    }
    const ScheduleCell* first = nullptr;
    for (auto& row : grid_.rows) {
        ScheduleCell& c = row.cells.at(static_cast<size_t>(column));
        // Only single-shift employees take part, and their fixed or not-employed days are skipped.
        if (!row.singleShift || c.fixed() || c.notEmployed) continue;
        c.selected = true;
        if (!first) first = &c;
    }
    panel_ = {};
    panel_.open = true;
    panel_.headerMode = true;
    panel_.headerColumn = column;
    panel_.employee = "Dla pracowników jednozmianowych";
    panel_.day = LongDay(grid_.columns.at(static_cast<size_t>(column)));
    // The panel starts from the first selected cell; with none it shows norm 0 and a day off.
    panel_.norm = first ? first->norm : 0;
    panel_.choice = first && !first->dayOff ? 0 : 1;
    panel_.shift = 0;
    panel_.notEmployedEnabled = false;
    panel_.shiftEnabled = false;
}

std::vector<std::string> DayEditing::Choices() const {
    if (!panel_.notEmployed) return {"jest dn. &Roboczym", "jest dn. &Wolnym"};
    // The third entry, index 2, exists only for several not-employed cells, and Apply treats it as
    // keeping each cell's day type and norm.
    if (SelectedCount() > 1)
        return {"byłyby dn. &Roboczymi", "byłyby dn. &Wolnymi", "byłyby &Takie, jak są"};
    return {"byłby dn. &Roboczym", "byłby dn. &Wolnym"};
}

bool DayEditing::Apply(const DayPanelState& v, Prompter& prompter) {
    const bool asTheyAre = v.notEmployed && v.choice == 2;
    // A working day with norm 0 is rejected before any cell changes.
    if (!asTheyAre && v.choice == 0 && v.norm == 0) {
        prompter.ShowMessage("Błąd !", "W dniu roboczym nie może być takiej normy !");
        return false;
    }
    std::string name;
    for (auto& row : grid_.rows) {
        for (auto& c : row.cells) {
            if (!c.selected) continue;
            name = row.name;
            c.changed = true;
            if (!asTheyAre) {
                c.dayOff = v.choice == 1;
                c.norm = v.norm;
            }
            c.notEmployed = v.notEmployed;
            // A not-employed day, or a panel with no shift chosen, stores shift 0.
            c.shift = v.notEmployed || v.shift < 0 ? 0 : v.shift + 1;
        }
    }
    // The warning names the last employee found with a selected cell.
    if (v.notEmployed && !name.empty())
        prompter.ShowMessage("Uwaga !", "Za dni zaznaczone jako \"Niezatrudniony\" " + name +
                                            " nie otrzyma ŻADNEGO wynagrodzenia !");
    Cancel();
    return true;
}

void DayEditing::Cancel() {
    clearSelection();
    panel_ = {};
}

} // namespace ewidor
