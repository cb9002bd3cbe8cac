/*
 * Registers the review commands on the main window and runs them. Each command first passes
 * mayStart, which checks the sign-in and the renovation flag, and runs inside guarded, which
 * closes the wait box and shows the engine's message on an xb::Error. The month review opens the
 * grid window with the month's schedule loaded. The sums command follows the sums window with the
 * loads window and removes the period's tables when loading fails or throws. The print helpers
 * return the period window's choice or the sums result to their caller.
 */
#include "ReviewCommands.h"

#include "Access.h"
#include "CardView.h"
#include "Clock.h"
#include "Error.h"
#include "FlagFile.h"
#include "PackageNumber.h"
#include "TDiagramKart.h"
#include "TGlowny.h"
#include "TPrzegObc.h"
#include "TPrzegSum.h"
#include "TWybOkres.h"

namespace ewidor {
namespace {

// Turns the clock's current date into an xb::Date of year, month and day.
xb::Date today() {
    auto t = Today();
    return {static_cast<int>(t.year()), static_cast<int>(static_cast<unsigned>(t.month())),
            static_cast<int>(static_cast<unsigned>(t.day()))};
}

// Sign-in, then the wait box at 0 and the renovation flag: a renovation running on
// another desktop stops the command before any window opens.
bool mayStart(TGlowny& main) {
    Session& s = main.CurrentSession();
    if (!Access::SignedIn(s, main.Messages())) return false;
    WaitIndicator& wait = main.Wait();
    wait.SetText("");
    wait.SetMaximum(100);
    wait.Show();
    if (FlagFile::Check(s.dirs.DataRoot, FlagKind::Renovation, main.Messages()) ==
        FlagState::Busy) {
        // The wait box is closed here only when the flag is busy; on success it stays shown and
        // each caller closes it.
        wait.Close();
        return false;
    }
    return true;
}

void review(TGlowny& main) {
    if (!mayStart(main)) return;
    Session& s = main.CurrentSession();
    WaitIndicator& wait = main.Wait();
    auto grid = MonthReview::Open(s, main.Messages(), &wait, s.params.DzienRozliczenia);
    if (!grid) return;
    const char state = s.MonthStates.at(s.SelectedMonth);
    s.HarmMca.Load({s.dirs.DataRoot, s.YearDir, s.GroupNumber, s.SelectedMonth,
                    state ? state : MonthStates::kOpen});
    wait.Close();
    GridSetup setup{CardView::SourceOf(s),
                    PackageNumber::Encode(s.GroupNumber, s.SelectedMonth),
                    s.SelectedMonth,
                    s.MonthLabel,
                    s.YearDir,
                    s.params.TrybNadgodzinAwaryjnych != 0,
                    &s.HarmMca,
                    &s.holidays};
    TDiagramKart window(std::move(*grid), std::move(setup), main.Messages(), &main);
    window.exec();
}

void sums(TGlowny& main) {
    if (!mayStart(main)) return;
    main.Wait().Close();
    Session& s = main.CurrentSession();
    TPrzegSum window(s, SumsMode::Review, main.Messages(), main.Wait(), today(), &main);
    window.exec();
    if (!window.Result()) return;
    const PeriodResult period = *window.Result();
    std::optional<PeriodLoads> loads;
    // If opening the loads throws, the period's sums tables are removed before the exception goes
    // on, so guarded reports it without leaving working tables behind.
    try {
        loads = PeriodLoads::Open(s, main.Messages(), period);
    } catch (...) {
        PeriodSums::Remove(s.YearDir, period);
        throw;
    }
    main.Wait().Close();
    // No loads also removes the tables; the loads window, which would otherwise delete them, is
    // never opened.
    if (!loads) {
        PeriodSums::Remove(s.YearDir, period);
        return;
    }
    // The loads window deletes the period's working tables when it closes.
    TPrzegObc loadsWindow(s, std::move(*loads), main.Messages(), today(), &main);
    loadsWindow.exec();
}

// What no rule turned into a message: the engine's own, with its number.
template <class Command> auto guarded(TGlowny& main, Command&& command) {
    try {
        // Exceptions other than xb::Error are not caught here and pass on to the caller.
        return command(main);
    } catch (const xb::Error& e) {
        main.Wait().Close();
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
    // After a caught error the command's result type is value-initialised: nothing for the void
    // commands, an empty optional for the print helpers.
    return decltype(command(main))();
}

} // namespace

void AddReviewCommands(TGlowny& window) {
    // The lambdas capture the window by reference, so it must outlive its commands.
    window.SetCommand("PrzegladKart", [&window] { OpenMonthReview(window); });
    window.SetCommand("PrzegladSum", [&window] { OpenPeriodSums(window); });
}

void OpenMonthReview(TGlowny& main) {
    guarded(main, review);
}

void OpenPeriodSums(TGlowny& main) {
    guarded(main, sums);
}

std::optional<CardPrintChoice> ChooseCardPrintout(TGlowny& main) {
    return guarded(main, [](TGlowny& m) -> std::optional<CardPrintChoice> {
        if (!mayStart(m)) return std::nullopt;
        m.Wait().Close();
        TWybOkres window(m.CurrentSession(), m.Messages(), m.Wait(), today(), &m);
        window.exec();
        // The period window's choice after exec is returned as is, empty when nothing was chosen.
        return window.Choice();
    });
}

std::optional<PeriodResult> ComputePrintSums(TGlowny& main) {
    return guarded(main, [](TGlowny& m) -> std::optional<PeriodResult> {
        if (!mayStart(m)) return std::nullopt;
        m.Wait().Close();
        TPrzegSum window(m.CurrentSession(), SumsMode::Print, m.Messages(), m.Wait(), today(), &m);
        window.exec();
        return window.Result();
    });
}

} // namespace ewidor
