#pragma once
// The main window's commands of the schedules: "&Normy czasu pracy" (KalendarzClick).
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

class QWidget;

namespace ewidor {

class TDane;
class TGlowny;

// Checks the year's schedule table, the flag files and the group's staff, then opens
// THarmonogram for the session's group and month.
void KalendarzClick(QWidget* parent, Session& session, TDane& data, Prompter& prompter,
                    WaitIndicator& wait);
// Puts the schedule window behind the main window's command.
void AddScheduleCommands(TGlowny& window);

} // namespace ewidor
