#include "CardCommands.h"

#include "CardOpening.h"
#include "Error.h"
#include "FlagFile.h"
#include "MonthSchedule.h"
#include "PackageNumber.h"
#include "PolishCollation.h"
#include "TGlowny.h"
#include "TKartaDzienna.h"

#include <algorithm>

namespace ewidor {

void AddCardCommands(TGlowny& window) {
    window.SetCommand("EdycjaKart", [&window] { OpenDailyCards(window); });
}

namespace {

void open(TGlowny& main) {
    Session& s = main.CurrentSession();
    Prompter& prompter = main.Messages();
    auto refuse = [&](const Message& m) { prompter.ShowMessage(m.title, m.text); };
    if (auto refusal = CardRightsRefusal(s)) return refuse(*refusal);
    const int numer = PackageNumber::Encode(s.GroupNumber, s.SelectedMonth);
    std::vector<CardEmployee> staff =
        CardStaff(s.dirs.DataRoot, s.GroupNumber, main.Data().Grupy());
    SortPolish(staff, [](const CardEmployee& e) { return std::string_view(e.name); });
    WaitIndicator& wait = main.Wait();
    wait.SetText("Wczytywanie harmonogramów ...");
    wait.Show();
    s.HarmMca.Load({s.dirs.DataRoot, s.YearDir, s.GroupNumber, s.SelectedMonth,
                    ClosedMonthGuard::PackageState(s.YearDir, numer)});
    wait.Close();
    if (auto refusal = CardOpeningRefusal(s, numer, staff.size(), s.HarmMca.Present()))
        return refuse(*refusal);
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (FlagFile::Check(s.dirs.DataRoot, kind, prompter) == FlagState::Busy) return;

    CardReferences references;
    references.Load(s.YearDir, s.SelectedMonth);
    CardTable cards(CardTable::PathIn(s.YearDir));
    CardEntry entry(EntryContextOf(s, numer), cards, references, s.holidays, s.extraDays,
                    LookupInto(s.HarmMca));
    CardWindowSetup setup{"Karta dzienna: " + s.GroupName + " - " + s.MonthLabel + " r.", staff,
                          s.settings.ZapisWMinutach, s.params.TrybNadgodzinAwaryjnych != 0};
    TKartaDzienna window(entry, cards, setup, prompter, &main);
    window.exec();
    if (auto state = window.ClosedMonthState()) {
        s.MonthStates.set(s.SelectedMonth, *state);
        main.UpdateMenus();
    }
}

} // namespace

void OpenDailyCards(TGlowny& main) {
    try {
        open(main);
    } catch (const xb::Error& e) {
        // What no rule turned into a message: the engine's own, with its number.
        main.Wait().Close();
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
}

} // namespace ewidor
