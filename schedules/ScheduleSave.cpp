/*
 * Validates the editor's grid before saving and writes it into the Harmon table. Validate checks
 * every row with CheckRow against the previous month's records. It asks before saving an all-empty
 * month and warns about not-employed days. Write converts every row with ToRecord first and saves
 * the whole package in one call. On a lock conflict it retries if the user agrees.
 */
#include "ScheduleSave.h"

#include "Error.h"

namespace ewidor {
namespace {

const char* const kCannotSave = "\n\n           Takiego harmonogramu nie można zapisać !\n"
                                " Jeśli przerwami w zwolnieniu są święta - proszę je zaznaczyć.";

// The row's stretches of employed and not-employed days, in column order.
std::vector<bool> stretches(const ScheduleRow& row) {
    // Run-lengths of employment: employed, employed, not, not gives {true, false}; an
    // all-not-employed row gives {false}, and a row without cells gives {}.
    std::vector<bool> runs;
    for (const auto& c : row.cells)
        if (runs.empty() || runs.back() != !c.notEmployed) runs.push_back(!c.notEmployed);
    return runs;
}

bool lockConflict(const xb::Error& e) {
    return e.code() == xb::ErrorCode::RecordLocked || e.code() == xb::ErrorCode::TableInUse;
}

void notWhole(Prompter& prompter) {
    prompter.ShowMessage("Błąd zapisu", "Nie zapisano całości harmonogramów\n"
                                        "Można je sprawdzić, skorygować i powtórnie zapisać.");
}

} // namespace

std::optional<std::string> ScheduleSave::CheckRow(const ScheduleGrid& grid, const ScheduleRow& row,
                                                  const std::map<int, HarmonRow>& previous) {
    std::vector<bool> runs = stretches(row);
    // More than three runs means the employment state changed at least three times within the
    // period.
    if (runs.size() > 3) return row.name + " nie może być zwalniany i zatrudniany !" + kCannotSave;
    // Employed, not employed, employed: a dismissal must last to the end of the month.
    if (runs.size() == 3 && runs.front())
        return row.name + " jeśli był zwolniony - to do końca miesiąca !" + kCannotSave;
    // Not employed, employed, not employed: an absence from employment must start with the month.
    if (runs.size() == 3)
        return row.name + " jeśli nie był zatrudniony - to od początku miesiąca !" + kCannotSave;
    // A row that starts not employed and then becomes employed is refused when the last column day
    // of the previous month's period was employed. With no previous record the row passes.
    if (grid.month > 1 && runs.size() == 2 && !runs.front()) {
        auto it = previous.find(row.nrEw);
        if (it != previous.end()) {
            auto days = grid.PreviousMonthDays(it->second);
            if (!days.empty() && DayKind::Employed(days.back().second.kind))
                return "      " + row.name +
                       " był zatrudniony w poprzednim miesiącu !\n"
                       " Jeśli zatem został zwolniony z początkiem miesiąca, to do końca miesiąca. "
                       "!\n\n"
                       "             Takiego harmonogramu nie można zapisać !";
        }
    }
    return std::nullopt;
}

bool ScheduleSave::Validate(const ScheduleGrid& grid, const std::string& monthLabel,
                            Prompter& prompter) {
    const auto previous = grid.PreviousMonthRecords();
    // total sums minutes over all rows; zero means no row has any norm.
    long total = 0;
    bool notEmployed = false;
    for (const auto& row : grid.rows) {
        // The first refused row stops validation with its message, and later rows are not checked.
        if (auto refusal = CheckRow(grid, row, previous)) {
            prompter.ShowMessage("Błędny harmonogram !", *refusal);
            return false;
        }
        total += row.totalNorm();
        notEmployed = notEmployed || row.anyNotEmployed();
    }
    // An all-empty month needs the user's agreement; declining stops the save.
    if (total == 0 &&
        !prompter.Ask("Uwaga !",
                      "Harmonogramy wszystkich pracowników na " + monthLabel +
                          " r.\n"
                          "                  nie są wypełnione  !\n\n"
                          "     Czy chcesz wszystkim zapisać wszystkie dni miesiąca jako wolne  ?",
                      true))
        return false;
    // The not-employed warning only informs and does not stop the save.
    if (notEmployed)
        prompter.ShowMessage(
            "Uwaga !",
            "Za dni zaznaczone jako \"Niezatrudniony\" pracownicy nie otrzymają ŻADNEGO "
            "wynagrodzenia !!!\n\nJeśli tego nie akceptujesz - proszę wejść jeszcze raz do "
            "edycji harmonogramów i dokonać zmian.");
    return true;
}

bool ScheduleSave::Write(const ScheduleGrid& grid, Prompter& prompter, WaitIndicator& wait) {
    std::vector<HarmonRow> records;
    wait.SetText("Zapisywanie harmonogramów ...");
    // The maximum is 2 × rows, e.g. 5 rows give 10 steps: 5 during conversion and 5 at once after
    // the save.
    wait.SetMaximum(2 * static_cast<int>(grid.rows.size()));
    wait.Show();
    for (const auto& row : grid.rows) {
        records.push_back(grid.ToRecord(row));
        wait.Step();
    }
    // Each retry repeats the save of all converted records. The loop ends on success, on a
    // non-lock error, or when the user declines a retry.
    for (;;) {
        try {
            auto path = HarmonTable::PathIn(grid.yearDir);
            // A missing table is raised as NotFound, so it takes the same error path as engine
            // failures.
            if (!path)
                throw xb::Error(xb::ErrorCode::NotFound, "Brak tabeli Harmon.dbf",
                                grid.yearDir + "Harmon.dbf");
            HarmonTable(*path).Save(grid.numer, records);
            wait.Step(static_cast<int>(grid.rows.size()));
            wait.Close();
            return true;
        } catch (const xb::Error& e) {
            wait.Close();
            // Only lock conflicts offer a retry; the indicator was closed for the question and is
            // shown again before retrying.
            if (lockConflict(e) && prompter.Ask("Konflikt sieciowy !",
                                                "Problemy z zapisaniem harmonogramów !\n\n"
                                                "        Czy ponawiamy próbę zapisu  ?",
                                                false)) {
                wait.Show();
                continue;
            }
            // A declined retry shows only the incomplete-save message, while other errors show the
            // database error first.
            if (!lockConflict(e)) prompter.ShowMessage("Błąd bazy danych !", e.what());
            notWhole(prompter);
            return false;
        }
    }
}

} // namespace ewidor
