/*
 * Turns the main window's menu names into actions. Each window command builds its rules object on
 * the session, the prompter and the system beep, returns quietly when those rules refuse, and
 * otherwise opens its window modally. Closing and opening a bonus package run a BonusPackage
 * directly, with today's date for the close. Run catches the engine errors of every command and
 * shows them.
 */
#include "OvertimeCommands.h"

#include "Clock.h"
#include "Error.h"
#include "TGlowny.h"
#include "TKwotF.h"
#include "TNadpracowaneF.h"
#include "TPremieF.h"
#include "TSumaNadG.h"

#include <QApplication>

namespace ewidor {
namespace {

void beep() {
    QApplication::beep();
}

// Splits today's day from Clock into the engine's year, month and day fields.
xb::Date today() {
    auto d = Today();
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

void bonuses(BonusMode mode, const Session& s, Prompter& p, QWidget* parent) {
    BonusList rules(s, p, beep);
    // Editing is gated by MayEdit and review by MayReview; a refusal opens no window.
    if (mode == BonusMode::Editing ? !rules.MayEdit() : !rules.MayReview()) return;
    TPremieF window(rules, parent);
    window.Open(mode);
    window.exec();
}

void amounts(AmountsMode mode, const Session& s, Prompter& p, QWidget* parent) {
    Amounts rules(s, p, beep);
    if (!rules.MayOpen(mode)) return;
    if (mode == AmountsMode::Printing) {
        // The printing command reads the amounts without showing the window.
        rules.Open(mode);
        // Nothing is printed when MayPrint refuses after the amounts were read.
        if (rules.MayPrint()) TKwotF::Print(rules, parent);
        return;
    }
    TKwotF window(rules, parent);
    window.Open(mode);
    window.exec();
}

void overtimeRegister(RegisterMode mode, const Session& s, Prompter& p, QWidget* parent) {
    OvertimeRegister rules(s, p, beep);
    if (!rules.MayOpen()) return;
    TNadpracowaneF window(rules, parent);
    window.Open(mode);
    window.exec();
}

void overtimeSummary(const Session& s, Prompter& p, QWidget* parent) {
    OvertimeSummary rules(s, p, beep);
    if (!rules.MayOpen()) return;
    // The summary window is shown without an Open call; its rules are only checked by MayOpen.
    TSumaNadG window(rules, parent);
    window.exec();
}

} // namespace

const std::vector<std::string>& OvertimeCommands::Names() {
    static const std::vector<std::string> names = {
        "PremieEdycja", "PremiePrzeglad", "PremieZamknij", "PremieOtworz", "EdycjaKwot",
        "PrzegladKwot", "DrukKwot",       "NadprEdycja",   "NadprDruk",    "NadprPodsumowanie"};
    return names;
}

bool OvertimeCommands::Run(const std::string& name, const Session& s, Prompter& p,
                           QWidget* parent) {
    // An unknown name returns false. An engine error from a known command is shown under "Błąd !"
    // and the call still returns true; other exceptions go on to the caller.
    try {
        if (name == "PremieEdycja")
            bonuses(BonusMode::Editing, s, p, parent);
        else if (name == "PremiePrzeglad")
            bonuses(BonusMode::Review, s, p, parent);
        else if (name == "PremieZamknij")
            BonusPackage(s, p, beep).Close(today());
        else if (name == "PremieOtworz")
            BonusPackage(s, p, beep).Open();
        else if (name == "EdycjaKwot")
            amounts(AmountsMode::Editing, s, p, parent);
        else if (name == "PrzegladKwot")
            amounts(AmountsMode::Review, s, p, parent);
        else if (name == "DrukKwot")
            amounts(AmountsMode::Printing, s, p, parent);
        else if (name == "NadprEdycja")
            overtimeRegister(RegisterMode::Editing, s, p, parent);
        else if (name == "NadprDruk")
            overtimeRegister(RegisterMode::Review, s, p, parent);
        else if (name == "NadprPodsumowanie")
            overtimeSummary(s, p, parent);
        else
            return false;
    } catch (const xb::Error& e) {
        p.ShowMessage("Błąd !", e.what());
    }
    return true;
}

void OvertimeCommands::AddTo(TGlowny& window) {
    for (const std::string& name : Names())
        window.SetCommand(name, [name, &window] {
            Run(name, window.CurrentSession(), window.Messages(), &window);
        });
}

} // namespace ewidor
