/*
 * Registers the main window's absence commands: editing and review of both registers, closing and
 * opening of the month's packages, and the opening of vacation limits. Every command runs inside
 * guarded, which closes the wait indicator and shows any engine error with its number. The
 * register commands reload the month's schedule first. The register rules then check the mode, the
 * flag files and the opening before the modal window runs.
 */
#include "AbsenceCommands.h"

#include "AbsencePackageClosing.h"
#include "Clock.h"
#include "ClosedMonthGuard.h"
#include "Error.h"
#include "FlagFile.h"
#include "PackageNumber.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TUrlopyForm.h"
#include "TZwolnieniaF.h"
#include "VacationLimits.h"

#include <QApplication>

namespace ewidor {
namespace {

// Today()'s year, month and day are cast field by field into the three integers xb::Date takes.
xb::Date today() {
    auto d = Today();
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

// Runs one command; what no rule turned into a message is shown with its number.
template <class Work> void guarded(TGlowny& main, Work&& work) {
    // Only xb::Error is caught here; any other exception passes out of the command.
    try {
        work();
    } catch (const xb::Error& e) {
        // A command may fail while the indicator is up, so it is closed before the message
        // appears.
        main.Wait().Close();
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
}

// The month's schedule as it is now: another desktop may have saved schedules since.
void loadSchedule(TGlowny& main) {
    Session& s = main.CurrentSession();
    WaitIndicator& wait = main.Wait();
    wait.SetText("Wczytywanie harmonogramów ...");
    wait.Show();
    // The package number comes from the group and month; its closed-month state is passed along to
    // the schedule load.
    const int numer = PackageNumber::Encode(s.GroupNumber, s.SelectedMonth);
    s.HarmMca.Load({s.dirs.DataRoot, s.YearDir, s.GroupNumber, s.SelectedMonth,
                    ClosedMonthGuard::PackageState(s.YearDir, numer)});
    wait.Close();
}

bool flagsFree(TGlowny& main) {
    // Renovation is checked first, then the central load; the first busy flag stops the command,
    // and the check beeps through the callback.
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (FlagFile::Check(main.CurrentSession().dirs.DataRoot, kind, main.Messages(),
                            [] { QApplication::beep(); }) == FlagState::Busy)
            return false;
    return true;
}

// A register's command: the schedule, the register's checks, the flag files, the window.
template <class Rules, class Window>
void openRegister(TGlowny& main, RegisterMode mode, const char* counter) {
    loadSchedule(main);
    TDane& data = main.Data();
    Rules rules(
        main.CurrentSession(), main.Messages(), data.Grupy(),
        [&data, counter] { return data.NextCounter(counter); }, &main.Wait());
    // Short-circuit order: when MayOpen fails the flag files are not checked, and the window opens
    // only if Open succeeds.
    if (!rules.MayOpen(mode) || !flagsFree(main) || !rules.Open(mode)) return;
    Window window(rules, &main);
    // Modal: the rules object outlives the window, which exits with this call.
    window.exec();
}

} // namespace

void AddAbsenceCommands(TGlowny& window) {
    const std::pair<const char*, RegisterMode> modes[] = {{"Edycja", RegisterMode::Editing},
                                                          {"Przeglad", RegisterMode::Review}};
    // Each prefix gives two commands, e.g. "EdycjaUrlopow" and "EdycjaZwolnien", with the mode
    // captured by value.
    for (auto [prefix, mode] : modes) {
        // The window is captured by reference, so it must outlive every command set here.
        window.SetCommand(std::string(prefix) + "Urlopow", [&window, mode] {
            guarded(window,
                    [&] { openRegister<VacationRegister, TUrlopyForm>(window, mode, "URLOPY"); });
        });
        window.SetCommand(std::string(prefix) + "Zwolnien", [&window, mode] {
            guarded(window, [&] {
                openRegister<SickLeaveRegister, TZwolnieniaF>(window, mode, "ZWOLNIENIA");
            });
        });
    }
    window.SetCommand("UrlopyZamknij", [&window] {
        guarded(window, [&] {
            // today() is read when the command runs, not when it is registered.
            AbsencePackageClosing(window.CurrentSession(), window.Messages()).Close(today());
        });
    });
    window.SetCommand("UrlopyOtworz", [&window] {
        guarded(window, [&] {
            AbsencePackageClosing(window.CurrentSession(), window.Messages()).Open(today());
        });
    });
    window.SetCommand("OtwarcieUrlopow", [&window] {
        guarded(window, [&] {
            VacationLimits(window.CurrentSession(), window.Messages(), &window.Wait(), [] {
                QApplication::beep();
            }).Open();
        });
    });
}

} // namespace ewidor
