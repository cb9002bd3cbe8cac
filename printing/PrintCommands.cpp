#include "PrintCommands.h"

#include "Error.h"
#include "MonthlyCards.h"
#include "MonthlyCardsReport.h"
#include "ReportEngine.h"
#include "TGlowny.h"

#include <functional>
#include <optional>

namespace ewidor {
namespace {

// Builds the report (none when a precondition failed and was told) under the wait box and
// shows its preview; an engine error arrives as the engine's own message.
void printout(TGlowny& main, const std::function<std::optional<Report>()>& build) {
    WaitIndicator& wait = main.Wait();
    try {
        wait.SetText("Trwają obliczenia ...");
        wait.Show();
        std::optional<Report> report = build();
        wait.Close();
        if (report) ReportEngine::Preview(*report, &main, [&wait] { wait.Close(); });
    } catch (const xb::Error& e) {
        wait.Close();
        main.Messages().ShowMessage("Błąd !", std::string(e.what()) + "\n  Błąd numer " +
                                                  std::to_string(e.number()));
    }
}

std::optional<Report> monthlyCards(TGlowny& main) {
    MonthlyCards cards(main.CurrentSession(), main.Messages());
    if (!cards.MayOpen() || !cards.Load()) return std::nullopt;
    return MonthlyCardsReport::Build(main.CurrentSession(), cards.Cards(), TodayDate());
}

} // namespace

void AddPrintCommands(TGlowny& window) {
    const std::pair<const char*, std::optional<Report> (*)(TGlowny&)> commands[] = {
        {"DrukMiesiecznych", monthlyCards},
    };
    for (const auto& [name, build] : commands)
        window.SetCommand(name,
                          [&window, build] { printout(window, [&] { return build(window); }); });
}

} // namespace ewidor
