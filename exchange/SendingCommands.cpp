/*
 * Builds the twelve sending commands, one for each pairing of what is sent with how, and registers
 * each with the main window under a fixed name. When a command runs, it reads the window's current
 * session and prompter and stamps the workstation time. It then hands the work to LanSending for
 * the local network, or to RemoteSending for e-mail, FTP and file, wiring the password and save
 * dialogs into RemoteSending. Engine errors of either service are shown as a message instead of
 * leaving the command.
 */
#include "SendingCommands.h"

#include "Error.h"
#include "LanSending.h"
#include "RemoteSending.h"
#include "TGlowny.h"
#include "TransferDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QStatusBar>

namespace ewidor {
namespace {

struct Command {
    std::string name;
    SendKind kind;
    SendWay way;
};

// Built once, on first use. Each name joins the menu and the way, so "Wysylka" + "Lokalna" gives
// "WysylkaLokalna", and the twelve entries run from that to "NadprWysylkaPlik".
const std::vector<Command>& commands() {
    static const std::vector<Command> all = [] {
        std::vector<Command> list;
        const std::pair<const char*, SendKind> menus[] = {{"Wysylka", SendKind::Monthly},
                                                          {"PremieWysylka", SendKind::Bonuses},
                                                          {"NadprWysylka", SendKind::Overtime}};
        const std::pair<const char*, SendWay> ways[] = {{"Lokalna", SendWay::Lan},
                                                        {"Poczta", SendWay::Mail},
                                                        {"Ftp", SendWay::Ftp},
                                                        {"Plik", SendWay::File}};
        // Menus are the outer loop and ways the inner, so the commands, and therefore Names(),
        // come menu by menu.
        for (const auto& [menu, kind] : menus)
            for (const auto& [way, how] : ways)
                list.push_back({std::string(menu) + way, kind, how});
        return list;
    }();
    return all;
}

SendingTime now() {
    const QDateTime t = QDateTime::currentDateTime();
    return {{t.date().year(), t.date().month(), t.date().day()},
            t.time().hour(),
            t.time().minute(),
            t.time().second()};
}

// Opens a save dialog of its own rather than the platform's, starting in the session's InterDir; a
// name typed without a suffix gets ".zvq". Cancelling or selecting nothing gives none, which
// RemoteSending takes as cancelled.
std::optional<std::string> chooseFile(QWidget* parent, const Session& session) {
    QFileDialog dialog(parent, RemoteSending::kFileDialogTitle,
                       QString::fromStdString(session.dirs.InterDir));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter("pliki paczek \"Sentaru\"  (*.zvq)");
    dialog.setDefaultSuffix("zvq");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void run(const Command& c, TGlowny& window) {
    const Session& session = window.CurrentSession();
    Prompter& prompter = window.Messages();
    // Over the network, monthly and bonus packages take the time stamp, but overtime takes none.
    if (c.way == SendWay::Lan) {
        LanSending sending(session, prompter, &window.Wait(), [&](const std::string& text) {
            window.statusBar()->showMessage(QString::fromStdString(text));
        });
        if (c.kind == SendKind::Monthly)
            sending.SendMonthly(now());
        else if (c.kind == SendKind::Bonuses)
            sending.SendBonuses(now());
        else
            sending.SendOvertime();
        return;
    }
    RemoteSending sending(session, prompter, &window.Wait());
    // Both callbacks capture the window and the session by reference; they are used only during
    // Send below, while both are alive.
    sending.askPassword = [&](const std::string& prompt) {
        return AskTransferPassword(&window, prompt);
    };
    sending.chooseFile = [&] { return chooseFile(&window, session); };
    sending.Send(c.kind, c.way, now());
}

} // namespace

const std::vector<std::string>& SendingCommands::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Command& c : commands())
            list.push_back(c.name);
        return list;
    }();
    return names;
}

void SendingCommands::AddTo(TGlowny& window) {
    for (const Command& c : commands())
        window.SetCommand(c.name, [c, &window] {
            try {
                run(c, window);
            } catch (const xb::Error& e) {
                window.Messages().ShowMessage("Błąd !", e.what());
            }
        });
}

} // namespace ewidor
