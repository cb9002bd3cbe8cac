/*
 * Registers each printout as a command of the main window. Every command runs printout(), which
 * shows the wait box, calls the report's builder and opens the preview of the result. Each builder
 * checks what its report needs, such as sign-in, a right or free data, in that order. It returns
 * nullopt once a check fails, so no preview opens. The table in AddPrintCommands pairs each
 * command name with its builder.
 */
#include "PrintCommands.h"

#include "AbsenceReport.h"
#include "Access.h"
#include "BonusReport.h"
#include "Clock.h"
#include "DiagramReport.h"
#include "Error.h"
#include "FlagFile.h"
#include "MonthlyCards.h"
#include "MonthlyCardsReport.h"
#include "OrderReport.h"
#include "PeriodPrintouts.h"
#include "ReportEngine.h"
#include "ScheduleReport.h"
#include "StaffReports.h"
#include "TDane.h"
#include "TGlowny.h"
#include "UsersAdmin.h"
#include "UsersReport.h"

#include <functional>
#include <optional>

namespace ewidor {
namespace {

// Builds the report (none when a precondition failed and was told) under the wait box and
// shows its preview; an engine error arrives as the engine's own message.
void printout(TGlowny& main, const std::function<std::optional<Report>()>& build) {
    // The wait box is closed on every path: after building, before the preview, and on an error.
    WaitIndicator& wait = main.Wait();
    try {
        wait.SetText("Trwają obliczenia ...");
        wait.Show();
        std::optional<Report> report = build();
        // Closed even when build gave nothing, so no wait box lingers after a message.
        wait.Close();
        // The callback closes the wait box once more just before the preview appears; Preview then
        // processes events so that it is gone.
        if (report) ReportEngine::Preview(*report, &main, [&wait] { wait.Close(); });
    } catch (const xb::Error& e) {
        wait.Close();
        // The engine's text, then a new line with the error's number.
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
}

std::optional<Report> monthlyCards(TGlowny& main) {
    MonthlyCards cards(main.CurrentSession(), main.Messages());
    // Load runs only when MayOpen allows it.
    if (!cards.MayOpen() || !cards.Load()) return std::nullopt;
    return MonthlyCardsReport::Build(main.CurrentSession(), cards.Cards(), TodayDate());
}

std::optional<Report> schedules(TGlowny& main) {
    Session& session = main.CurrentSession();
    // DataAvailable is checked only after a successful sign-in check.
    if (!Access::SignedIn(session, main.Messages()) || !DataAvailable(main)) return std::nullopt;
    auto rows = ScheduleReport::Load(session, main.Messages());
    // An empty result ends the command without a preview.
    if (!rows) return std::nullopt;
    return ScheduleReport::Build(session, std::move(*rows), TodayDate());
}

std::optional<Report> diagrams(TGlowny& main) {
    if (!Access::SignedIn(main.CurrentSession(), main.Messages())) return std::nullopt;
    return DiagramReport::Build(main.CurrentSession(), TodayDate());
}

std::optional<Report> users(TGlowny& main) {
    UsersAdmin rules(main.CurrentSession(), main.Messages());
    // Open takes Today() while the report takes TodayDate(); both describe the same day.
    if (!rules.Open(Today())) return std::nullopt;
    return UsersReport::Build(main.CurrentSession(), rules.Users(), TodayDate());
}

std::optional<Report> vacations(TGlowny& main) {
    Session& session = main.CurrentSession();
    // The right to vacations is checked first; MayPrint gets true for vacations and false for sick
    // leaves below.
    if (!Access::Holds(session, main.Messages(), &Rights::MozeUrlopy) ||
        !AbsenceReport::MayPrint(session, main.Messages(), true))
        return std::nullopt;
    return AbsenceReport::Vacations(session, main.Messages(), main.Data().Grupy(), TodayDate());
}

std::optional<Report> sickLeaves(TGlowny& main) {
    Session& session = main.CurrentSession();
    if (!Access::Holds(session, main.Messages(), &Rights::MozeUrlopy) ||
        !AbsenceReport::MayPrint(session, main.Messages(), false))
        return std::nullopt;
    return AbsenceReport::SickLeaves(session, main.Messages(), main.Data().Grupy(), TodayDate());
}

std::optional<Report> bonuses(TGlowny& main) {
    if (!Access::Holds(main.CurrentSession(), main.Messages(), &Rights::MozePremie))
        return std::nullopt;
    return BonusReport::Build(main.CurrentSession(), main.Messages(), TodayDate());
}

std::optional<Report> employees(TGlowny& main) {
    if (!Access::SignedIn(main.CurrentSession(), main.Messages())) return std::nullopt;
    return StaffReports::Employees(main.CurrentSession(), main.Data(), main.Messages(),
                                   TodayDate());
}

std::optional<Report> vacationBalances(TGlowny& main) {
    if (!Access::Holds(main.CurrentSession(), main.Messages(), &Rights::MozeUrlopy))
        return std::nullopt;
    return StaffReports::VacationBalances(main.CurrentSession(), main.Data(), main.Messages(),
                                          TodayDate());
}

std::optional<Report> orders(TGlowny& main) {
    if (!Access::SignedIn(main.CurrentSession(), main.Messages())) return std::nullopt;
    return OrderReport::Build(main.CurrentSession(), main.Data(), main.Messages(), TodayDate());
}

} // namespace

bool DataAvailable(TGlowny& main) {
    // Both flags are checked, and the first one found Busy ends with false.
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (main.Control().CheckFlagFile(kind) == FlagState::Busy) return false;
    return true;
}

void AddPrintCommands(TGlowny& window) {
    // Capture-less lambdas convert to the function pointer type, so the two period sums commands
    // fit beside the plain functions.
    const std::pair<const char*, std::optional<Report> (*)(TGlowny&)> commands[] = {
        {"DrukMiesiecznych", monthlyCards},
        {"DrukHarmonogramow", schedules},
        {"DrukDiagramow", diagrams},
        {"UzytkownicyWydruk", users},
        {"DrukUrlopow", vacations},
        {"DrukZwolnien", sickLeaves},
        {"PremieWydruk", bonuses},
        {"DrukSpisPracownikow", employees},
        {"DrukStanUrlopow", vacationBalances},
        {"DrukSpisZlecen", orders},
        {"DrukKart", DailyCardsPrintout},
        {"DrukObciazenOgolny", [](TGlowny& m) { return PeriodSumsPrintout(m, false); }},
        {"DrukObciazenSzczegolowy", [](TGlowny& m) { return PeriodSumsPrintout(m, true); }},
    };
    // Each closure holds the window by reference and its own copy of the function pointer, so the
    // window must outlive its commands; the inner lambda's reference captures are used only during
    // the synchronous call.
    for (const auto& [name, build] : commands)
        window.SetCommand(name,
                          [&window, build] { printout(window, [&] { return build(window); }); });
}

} // namespace ewidor
