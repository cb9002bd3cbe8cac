#pragma once
// The main-window commands of the daily cards: "&Dziennych kart pracy" opens the daily
// card window and "&Uzupełnij" the filling of empty working days, each after the checks
// the main window runs before it.
namespace ewidor {

class TGlowny;

void AddCardCommands(TGlowny& window);
// The command itself: rights, the opening checks with the month's schedule loaded
// under the wait box, the flag files, then the window.
void OpenDailyCards(TGlowny& window);
// The same checks in the words of the filling, then the window TUzupKartForm.
void OpenCardFill(TGlowny& window);

} // namespace ewidor
