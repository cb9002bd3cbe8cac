#pragma once
// The main window's sending commands: "&Wysyłka" (monthly packages), "P&remie" > "&Wysyłka"
// and "&Nadpracowania" > "&Wysyłka", each by the local network, e-mail, FTP or into a file.
// The menu enables them by rights and settings; the services check again when they act.
#include "Prompter.h"
#include "Session.h"

#include <string>
#include <vector>

class QWidget;

namespace ewidor {

class TGlowny;

class SendingCommands {
public:
    static const std::vector<std::string>& Names();
    // Hands every command of Names() to the main window, on its session and prompter.
    static void AddTo(TGlowny& window);
};

} // namespace ewidor
