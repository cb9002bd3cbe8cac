#include "MaintenanceCommands.h"

#include "Clock.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TOtworzRok.h"
#include "TReindeks.h"

namespace ewidor {

namespace {

void renovation(TGlowny& window) {
    Session& session = window.CurrentSession();
    if (!Renovation::MayRun(session, window.Messages())) return;
    // This desktop's own handles would keep the tables from the exclusive opens.
    for (TableHandle* table : window.Data().tables())
        table->close();
    for (QueryHandle* query : window.Data().queries())
        query->close();
    TReindeks dialog(session, window.Messages(), window.Wait(), &window);
    dialog.exec();
}

void yearOpening(TGlowny& window) {
    Session& session = window.CurrentSession();
    std::optional<int> year = YearOpening::Command(session, Today(), window.Messages());
    if (!year) return;
    TOtworzRok dialog(session, *year, window.Messages(), window.Wait(), &window);
    if (dialog.exec() != QDialog::Accepted) return;
    YearOpening(session, *year, window.Messages(), window.Wait()).Remind();
    // The year list gains the new year; the selected year stays selected.
    session.PreselectedYear = session.SelectedYear;
    window.ShowSession();
    window.ChooseGroup();
}

} // namespace

void AddMaintenanceCommands(TGlowny& window) {
    window.SetCommand("Renowacja", [&window] { renovation(window); });
    window.SetCommand("OtwarcieRoku", [&window] { yearOpening(window); });
}

} // namespace ewidor
