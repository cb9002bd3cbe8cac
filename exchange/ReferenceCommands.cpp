/*
 * Registers the main window's commands for fetching and loading the headquarters' reference files.
 * The four fetch commands come from one shared table of command names and FetchWay values, which
 * also feeds Names, so the name list and the registered commands cannot drift apart. Every command
 * runs inside guarded, which turns an xb::Error that escapes it into a message box instead of
 * letting it leave the command handler.
 */
#include "ReferenceCommands.h"

#include "Clock.h"
#include "Error.h"
#include "ReferenceFetching.h"
#include "ReferenceLoad.h"
#include "StaffCheck.h"
#include "TGlowny.h"
#include "TransferDialogs.h"

#include <QFileDialog>

namespace ewidor {
namespace {

const std::vector<std::pair<std::string, FetchWay>>& fetchCommands() {
    static const std::vector<std::pair<std::string, FetchWay>> all = {
        {"PobranieLokalna", FetchWay::Lan},
        {"PobraniePoczta", FetchWay::Mailbox},
        {"PobranieFtp", FetchWay::Ftp},
        {"PobraniePlik", FetchWay::File}};
    return all;
}

// Opens in InterDir and accepts one existing .zvq file. It returns nullopt on cancel or when
// nothing is selected.
std::optional<std::string> chooseDelivered(QWidget* parent, const Session& session) {
    QFileDialog dialog(parent, ReferenceFetching::kFileDialogTitle,
                       QString::fromStdString(session.dirs.InterDir));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter("pliki zbiorów \"Sentaru\"  (*.zvq)");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// The callbacks capture window and session by reference and are used only while Fetch runs.
// UpdateMenus runs whatever Fetch returned.
void fetch(FetchWay way, TGlowny& window) {
    const Session& session = window.CurrentSession();
    ReferenceFetching fetching(session, window.Messages(), &window.Wait());
    fetching.askPassword = [&](const std::string& prompt) {
        return AskTransferPassword(&window, prompt);
    };
    fetching.chooseFile = [&] { return chooseDelivered(&window, session); };
    fetching.Fetch(way);
    window.UpdateMenus();
}

void load(TGlowny& window) {
    Session& session = window.CurrentSession();
    ReferenceLoad loading(session, window.Data(), window.Messages(), window.Wait());
    // The staff check runs only after a successful load, and only when a group is selected
    // (GroupNumber is not 0).
    if (!loading.Run(Now())) return;
    if (session.GroupNumber != 0)
        StaffCheck(session, window.Data(), window.Messages(), window.Wait()).Run();
    window.UpdateMenus();
}

// Engine errors no service turned into a message of its own.
void guarded(TGlowny& window, const std::function<void()>& work) {
    try {
        work();
    } catch (const xb::Error& e) {
        window.Messages().ShowMessage("Błąd !", e.what());
    }
}

} // namespace

const std::vector<std::string>& ReferenceCommands::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, way] : fetchCommands())
            list.push_back(name);
        list.push_back("WczytanieZbiorow");
        return list;
    }();
    return names;
}

void ReferenceCommands::AddTo(TGlowny& window) {
    for (const auto& [name, way] : fetchCommands())
        window.SetCommand(name, [way, &window] { guarded(window, [&] { fetch(way, window); }); });
    window.SetCommand("WczytanieZbiorow", [&window] { guarded(window, [&] { load(window); }); });
}

} // namespace ewidor
