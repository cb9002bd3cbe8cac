#pragma once
// Checking and saving the editor's schedules: the checks of every employee's month,
// the questions about empty and not-employed schedules, and the save into Harmon with
// its retry question. The retry repeats the whole save; a refused save writes nothing
// (HarmonTable::Save).
#include "Prompter.h"
#include "ScheduleGrid.h"
#include "WaitIndicator.h"

#include <optional>
#include <string>

namespace ewidor {

class ScheduleSave {
public:
    // The refusal of one employee's month (title "Błędny harmonogram !"), none when it may be
    // saved.
    static std::optional<std::string> CheckRow(const ScheduleGrid& grid, const ScheduleRow& row,
                                               const std::map<int, HarmonRow>& previous);
    // Every check and question before saving; false when nothing may be saved.
    static bool Validate(const ScheduleGrid& grid, const std::string& monthLabel,
                         Prompter& prompter);
    // Writes every row; true when all were written. Shows the retry question on a lock
    // conflict and the failure messages otherwise.
    static bool Write(const ScheduleGrid& grid, Prompter& prompter, WaitIndicator& wait);
};

} // namespace ewidor
