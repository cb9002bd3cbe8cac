/*
 * Registers four month commands on the main window and runs each through a guard: an engine error
 * closes the wait indicator and is shown with its number, and the menus are refreshed after every
 * run, whether it succeeded, was refused or failed. Closing, opening and archive each build their
 * rules object. They show the wait indicator while that object's MayOpen check runs and open the
 * month window in the matching mode only when the check passes. The review must both pass MayOpen
 * and load the monthly cards before its window opens.
 */
#include "MonthCommands.h"

#include "CardArchive.h"
#include "Error.h"
#include "MonthClosing.h"
#include "MonthOpening.h"
#include "MonthlyCards.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TKartaMies.h"
#include "TMiesiacF.h"

#include <functional>

namespace ewidor {
namespace {

// Runs a command; what no rule turned into a message arrives as the engine's own.
void guarded(TGlowny& main, const std::function<void()>& command) {
    try {
        command();
    } catch (const xb::Error& e) {
        // The error can come while the indicator from monthWindow is still up, so it is closed
        // before the message is shown.
        main.Wait().Close();
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
    main.UpdateMenus(); // the month state label follows what the operation found or wrote
}

void monthWindow(TGlowny& main, MonthMode mode, const std::function<bool()>& mayOpen) {
    WaitIndicator& wait = main.Wait();
    wait.SetText("Wczytywanie harmonogramów ...");
    wait.Show();
    const bool may = mayOpen();
    // Closed before the early return, so a refused check does not leave the indicator open.
    wait.Close();
    if (!may) return;
    TMiesiacF window(mode, main.CurrentSession(), main.Data().Grupy(), main.Messages(), &main);
    window.exec();
}

void closing(TGlowny& main) {
    MonthClosing rules(main.CurrentSession(), main.Data().Grupy(), main.Messages());
    monthWindow(main, MonthMode::Closing, [&] { return rules.MayOpen(); });
}

void opening(TGlowny& main) {
    MonthOpening rules(main.CurrentSession(), main.Messages());
    monthWindow(main, MonthMode::Opening, [&] { return rules.MayOpen(); });
}

void archive(TGlowny& main) {
    CardArchive rules(main.CurrentSession(), main.Messages());
    monthWindow(main, MonthMode::Archive, [&] { return rules.MayOpen(); });
}

void review(TGlowny& main) {
    MonthlyCards cards(main.CurrentSession(), main.Messages());
    if (!cards.MayOpen() || !cards.Load()) return;
    TKartaMies window(cards, &main);
    window.exec();
}

} // namespace

void AddMonthCommands(TGlowny& window) {
    const std::pair<const char*, void (*)(TGlowny&)> commands[] = {
        {"ZamkniecieMiesiaca", closing},
        {"OtwarcieMiesiaca", opening},
        {"Archiwum", archive},
        {"PrzegladMiesiecznych", review}};
    for (const auto& [name, run] : commands)
        window.SetCommand(name, [&window, run] { guarded(window, [&] { run(window); }); });
}

} // namespace ewidor
