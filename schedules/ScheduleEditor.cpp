/*
 * Holds the widget-free decisions of the schedule window over one Session. The static checks
 * decide whether the window opens and whether it edits, and Load fills the ScheduleGrid. Fill,
 * ClickName, Copy and Save then act on that grid. Load must run first because it sets editing_;
 * until then Fill, ClickName and Save do nothing. Save re-checks the month and the rights, then
 * validates and writes through ScheduleSave. Last it reloads the session's month schedule from the
 * saved package.
 */
#include "ScheduleEditor.h"

#include "Error.h"
#include "FlagFile.h"
#include "GroupStaff.h"
#include "HarmonTable.h"
#include "MainServices.h"
#include "ScheduleSave.h"
#include "StandardDistribution.h"

#include <algorithm>

namespace ewidor {

ScheduleEditor::ScheduleEditor(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                               WaitIndicator& wait, PhaseQuestion askPhase)
    : session_(session), categories_(categories), prompter_(prompter), wait_(wait),
      generator_(Variant(session), prompter, std::move(askPhase)) {}

int ScheduleEditor::Variant(const Session& session) {
    return session.params.WariantCzterobrygadowy;
}

std::optional<Message> ScheduleEditor::OpenRefusal(Session& session, Prompter& prompter) {
    // The checks run in a fixed order (sign-in and group, the year's schedule table, the flag
    // files, the staff list), and the first one that fails is returned. GroupNumber 0 counts as no
    // group chosen.
    if (!session.SignedIn() || session.GroupNumber == 0)
        return Message{"Uwaga !", "Proszę się najpierw zalogować i wybrać grupę pracowników."};
    if (!HarmonTable::PathIn(session.YearDir))
        return Message{"Uwaga !", "W roku " + std::to_string(session.SelectedYear) +
                                      " nie ma zapisanych harmonogramów !"};
    // A busy flag gives an empty Message, which the caller treats as a refusal with nothing more
    // to show.
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (FlagFile::Check(session.dirs.DataRoot, kind, prompter) == FlagState::Busy)
            return Message{};
    if (GroupStaff::Read(session.dirs.DataRoot, session.GroupNumber).empty())
        return Message{"Brak pracowników !", "Proszę najpierw uzupełnić spis pracowników !"};
    return std::nullopt;
}

bool ScheduleEditor::EditingAllowed(const Session& session) {
    const UserRecord* user = session.User();
    if (!user || !session.RightsValid || session.GroupCount <= 0) return false;
    // Either right is enough; only a user with neither is refused.
    if (!user->rights.EdycjaZbior && !user->rights.MozeUrlopy) return false;
    return session.MonthStates.at(session.SelectedMonth) == MonthStates::kOpen;
}

std::optional<Message> ScheduleEditor::actRefusal() const {
    // The month-state refusal is checked first, so a closed month is reported with its own message
    // rather than the rights message.
    if (auto refusal = MainServices::MonthStateRefusal(session_)) return refusal;
    if (!EditingAllowed(session_))
        return Message{"Uwaga !", "Brak uprawnień do zmiany harmonogramów."};
    return std::nullopt;
}

void ScheduleEditor::Load() {
    // editing_ is decided again on each Load and controls every later editing action.
    editing_ = EditingAllowed(session_);
    wait_.SetText("Wczytywanie harmonogramów ...");
    wait_.Show();
    try {
        grid_.Load(session_, categories_, editing_, prompter_);
    } catch (...) {
        wait_.Close();
        throw;
    }
    wait_.Close();
}

std::string ScheduleEditor::Hint() {
    return "PORADA !\nAby zaznaczyć kilka dni JEDNEGO pracownika, należy je zaznaczać przy "
           "wciśniętym klawiszu SHIFT.";
}

std::string ScheduleEditor::Caption() const {
    return session_.GroupName + " - harmonogramy na " + session_.MonthLabel + " r.";
}

void ScheduleEditor::Fill(int normMinutes) {
    if (!editing_) return;
    // The daily norm is clamped to 0..kMaxDailyNorm, e.g. 800 becomes 720 and -5 becomes 0.
    StandardDistribution::Fill(grid_, std::clamp(normMinutes, 0, kMaxDailyNorm), session_,
                               prompter_, generator_);
}

std::vector<size_t> ScheduleEditor::ClickName(size_t row) {
    std::vector<size_t> targets;
    if (!editing_ || row >= grid_.rows.size()) return targets;
    const ScheduleRow& source = grid_.rows[row];
    // A four-brigade row gets its rotation generated instead of being copied, and no targets are
    // returned.
    if (source.fourBrigade) {
        generator_.Generate(grid_, row);
        return targets;
    }
    if (!source.continuous) return targets;
    const char* title = "Brak możliwości kopiowania harmonogramu !";
    // A row whose norms are all zero has no schedule to copy.
    if (source.totalNorm() == 0) {
        prompter_.ShowMessage(title, source.name + " nie ma wprowadzonego harmonogramu !");
        return targets;
    }
    if (source.anyNotEmployed()) {
        prompter_.ShowMessage(title,
                              "Nie można kopiować harmonogramu z okresem \"Niezatrudnionym\" !");
        return targets;
    }
    // The offer list holds the indices of the other continuous-operation rows that are not
    // four-brigade.
    for (size_t i = 0; i < grid_.rows.size(); ++i)
        if (i != row && grid_.rows[i].continuous && !grid_.rows[i].fourBrigade)
            targets.push_back(i);
    if (targets.empty()) prompter_.ShowMessage(title, "Nie ma innego pracownika w ruchu ciągłym !");
    return targets;
}

void ScheduleEditor::Copy(size_t from, size_t to) {
    const ScheduleRow& source = grid_.rows.at(from);
    ScheduleRow& target = grid_.rows.at(to);
    prompter_.ShowMessage("Uwaga !", "Zostaną skopiowane normy tylko na te dni, na które " +
                                         target.name + "  nie ma już zapisanych kart pracy.");
    // Cells are paired by index, so both rows follow the grid's columns. Target days with a card
    // are skipped, and every other day is marked changed for the save.
    for (size_t i = 0; i < target.cells.size(); ++i) {
        ScheduleCell& t = target.cells[i];
        if (t.hasCard) continue;
        const ScheduleCell& s = source.cells[i];
        t.changed = true;
        t.dayOff = s.dayOff;
        t.holiday = s.holiday;
        t.shift = s.shift;
        t.norm = s.norm;
    }
}

void ScheduleEditor::reloadMonthSchedule() {
    try {
        session_.HarmMca.Load({session_.dirs.DataRoot, session_.YearDir, session_.GroupNumber,
                               session_.SelectedMonth,
                               session_.MonthStates.at(session_.SelectedMonth)});
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
    }
}

bool ScheduleEditor::Save() {
    // A read-only window closes without saving.
    if (!editing_) return true;
    if (auto refusal = actRefusal()) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    // Write reports its own failures, so Save returns true after it whether or not the write
    // succeeded.
    if (!ScheduleSave::Validate(grid_, session_.MonthLabel, prompter_)) return false;
    ScheduleSave::Write(grid_, prompter_, wait_);
    // Database errors in the reload become a message and do not change Save's result.
    reloadMonthSchedule();
    return true;
}

} // namespace ewidor
