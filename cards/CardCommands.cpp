/*
 * Registers the two daily-card commands on the main window and runs them. Each command goes
 * through guarded, which shows any xb::Error with its number, and then through openingChecks,
 * which either refuses with a message or returns the group's staff sorted by Polish collation.
 * Each then loads the month's card references, opens the card table, builds a CardEntry over the
 * session's holidays, extra days and the schedule loaded into HarmMca, and runs its window
 * modally. When the window reports that the month was closed meanwhile, closedMeanwhile stores
 * that state in the session and refreshes the menus.
 */
#include "CardCommands.h"
#include "TSpisZlecQ.h"

#include "CardOpening.h"
#include "Error.h"
#include "FlagFile.h"
#include "MonthSchedule.h"
#include "PackageNumber.h"
#include "PolishCollation.h"
#include "TGlowny.h"
#include "TKartaDzienna.h"
#include "TSpisZlecQ.h"
#include "TUzupKartForm.h"

#include <algorithm>

namespace ewidor {

// The lambdas capture window by reference, so the window must outlive its commands.
void AddCardCommands(TGlowny& window) {
    window.SetCommand("EdycjaKart", [&window] { OpenDailyCards(window); });
    window.SetCommand("Uzupelnij", [&window] { OpenCardFill(window); });
}

namespace {

// The checks before either window, in their order; the staff in list order when they pass.
std::optional<std::vector<CardEmployee>> openingChecks(TGlowny& main, int numer, bool filling) {
    Session& s = main.CurrentSession();
    Prompter& prompter = main.Messages();
    // Shows the refusal and turns it into the empty result that callers test.
    auto refuse = [&](const Message& m) {
        prompter.ShowMessage(m.title, m.text);
        return std::nullopt;
    };
    if (auto refusal = CardRightsRefusal(s)) return refuse(*refusal);
    std::vector<CardEmployee> staff =
        CardStaff(s.dirs.DataRoot, s.GroupNumber, main.Data().Grupy());
    // Sorting here fixes the order in which the staff appear in both windows.
    SortPolish(staff, [](const CardEmployee& e) { return std::string_view(e.name); });
    WaitIndicator& wait = main.Wait();
    wait.SetText("Wczytywanie harmonogramów ...");
    wait.Show();
    // The schedule must be loaded before CardOpeningRefusal, which tests HarmMca.Present().
    s.HarmMca.Load({s.dirs.DataRoot, s.YearDir, s.GroupNumber, s.SelectedMonth,
                    ClosedMonthGuard::PackageState(s.YearDir, numer)});
    // The wait box is closed before any refusal message is shown.
    wait.Close();
    if (auto refusal = CardOpeningRefusal(s, numer, staff.size(), s.HarmMca.Present(), filling))
        return refuse(*refusal);
    // Renovation is checked before HqLoad. On Busy nothing more is shown here, since the prompter
    // was already handed to Check.
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (FlagFile::Check(s.dirs.DataRoot, kind, prompter) == FlagState::Busy)
            return std::nullopt;
    return staff;
}

// An empty state means the month was not closed while the window was open, so nothing changes.
void closedMeanwhile(TGlowny& main, std::optional<char> state) {
    if (!state) return;
    Session& s = main.CurrentSession();
    s.MonthStates.set(s.SelectedMonth, *state);
    main.UpdateMenus();
}

void open(TGlowny& main) {
    Session& s = main.CurrentSession();
    const int numer = PackageNumber::Encode(s.GroupNumber, s.SelectedMonth);
    auto staff = openingChecks(main, numer, false);
    if (!staff) return;
    CardReferences references;
    references.Load(s.YearDir, s.SelectedMonth);
    CardTable cards(CardTable::PathIn(s.YearDir));
    CardEntryContext context = EntryContextOf(s, numer);
    context.emergencyMode = s.params.TrybNadgodzinAwaryjnych != 0;
    // Captures main.Data() by reference; each call draws the next URLOPY counter.
    context.nextVacationId = [&data = main.Data()] { return data.NextCounter("URLOPY"); };
    CardEntry entry(context, cards, references, s.holidays, s.extraDays, LookupInto(s.HarmMca));
    OrderCatalogue orders(s, main.Data(), main.Messages());
    // picker is a local and the lambda in setup refers to it, so both are used only while the
    // window runs.
    TSpisZlecQ picker(orders, &main);
    CardWindowSetup setup{
        "Karta dzienna: " + s.GroupName + " - " + s.MonthLabel + " r.",
        *staff,
        s.settings.ZapisWMinutach,
        s.params.TrybNadgodzinAwaryjnych != 0,
        &main.Wait(),
        [&picker](const OrderPickRequest& request) { return picker.Pick(request); }};
    TKartaDzienna window(entry, cards, setup, main.Messages(), &main);
    window.exec();
    closedMeanwhile(main, window.ClosedMonthState());
}

void openFill(TGlowny& main) {
    Session& s = main.CurrentSession();
    const int numer = PackageNumber::Encode(s.GroupNumber, s.SelectedMonth);
    auto staff = openingChecks(main, numer, true);
    if (!staff) return;
    CardReferences references;
    references.Load(s.YearDir, s.SelectedMonth);
    CardTable cards(CardTable::PathIn(s.YearDir));
    // The filling uses EntryContextOf as it stands, without the emergency mode and vacation
    // counter that the daily card window sets.
    CardEntry entry(EntryContextOf(s, numer), cards, references, s.holidays, s.extraDays,
                    LookupInto(s.HarmMca));
    // The sorted staff list is moved into the filling; it is not used here afterwards.
    CardFill fill(entry, cards, s.GroupName, std::move(*staff), main.Messages());
    TUzupKartForm window(fill, s.GroupName, s.MonthLabel, main.Messages(), &main.Wait(), &main);
    window.exec();
    closedMeanwhile(main, window.ClosedMonthState());
}

// What no rule turned into a message: the engine's own, with its number.
template <class Command> void guarded(TGlowny& main, Command&& command) {
    // Only xb::Error is caught; any other exception passes to the caller.
    try {
        command(main);
    } catch (const xb::Error& e) {
        // The wait box may still be showing if the error came while the schedules were loading.
        main.Wait().Close();
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
}

} // namespace

void OpenDailyCards(TGlowny& main) {
    guarded(main, open);
}

void OpenCardFill(TGlowny& main) {
    guarded(main, openFill);
}

} // namespace ewidor
