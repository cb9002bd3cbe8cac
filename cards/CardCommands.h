#pragma once
// The main-window commands of the daily cards: "&Dziennych kart pracy" opens the daily
// card window after the checks the main window runs before it.
namespace ewidor {

class TGlowny;

void AddCardCommands(TGlowny& window);
// The command itself: rights, the opening checks with the month's schedule loaded
// under the wait box, the flag files, then the window.
void OpenDailyCards(TGlowny& window);

} // namespace ewidor
