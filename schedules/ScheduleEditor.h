#pragma once
// What the schedule window THarmonogram decides, without widgets: whether it edits or
// only shows, the grid and its day panel, the standard distribution, the four-brigade
// generator, copying between employees in continuous operation, and saving.
//
// Editing needs a signed-in user with EdycjaZbior or MozeUrlopy, at least one group and
// an open month; the user and the month are checked again when saving.
#include "DayEditing.h"
#include "FourBrigadeGenerator.h"
#include "Message.h"
#include "Prompter.h"
#include "ScheduleGrid.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

class TDane;

class ScheduleEditor {
public:
    static constexpr int kDefaultNorm = 480;
    static constexpr int kMaxDailyNorm = 720;
    static constexpr int kMaxDayNorm = 1080;

    ScheduleEditor(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                   WaitIndicator& wait, PhaseQuestion askPhase);

    // "&Normy czasu pracy": the refusal before the window opens, none when it may open.
    static std::optional<Message> OpenRefusal(Session& session, Prompter& prompter);
    // Whether the session allows editing (else the window only shows the saved schedules).
    static bool EditingAllowed(const Session& session);
    // The four-brigade variant of the installation.
    static int Variant(const Session& session);

    void Load();
    bool Editing() const { return editing_; }
    std::string Caption() const;
    static std::string Hint();

    // "&Wypełnij" with the daily norm.
    void Fill(int normMinutes);
    // A click on an employee's name: four brigades run the generator, continuous operation
    // starts copying (the targets to offer; empty when refused with a message).
    std::vector<size_t> ClickName(size_t row);
    // The day panel's "O&K": false when refused (the message shown).
    bool ApplyDay(const DayPanelState& values) {
        return editing_ && days_.Apply(values, prompter_);
    }
    // "&Kopiuj": copies the schedule of `from` to `to` on the days `to` has no card.
    void Copy(size_t from, size_t to);

    // "&Zapisz": checks, saves, reloads the session's month schedule. True when the window
    // closes (saved, or a save attempt failed and was reported); false when a check or a
    // question stopped it and the user goes on editing.
    bool Save();

    ScheduleGrid& Grid() { return grid_; }
    DayEditing& Days() { return days_; }
    FourBrigadeGenerator& Generator() { return generator_; }

private:
    std::optional<Message> actRefusal() const;
    void reloadMonthSchedule();

    Session& session_;
    const TDaneGrupy& categories_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    ScheduleGrid grid_;
    DayEditing days_{grid_};
    FourBrigadeGenerator generator_;
    bool editing_ = false;
};

} // namespace ewidor
