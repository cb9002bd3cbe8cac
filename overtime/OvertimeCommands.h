#pragma once
// The main window's commands of overtime, bonuses and amounts: "&Nadpracowania" >
// "&Edycja", "przegląd i &Druk" and "&Podsumowanie"; "P&remie" > "&Edycja", "&Przegląd",
// "&Zamknij" and "&Otwórz"; and the three "&Kwot" commands. Each checks what its window
// or service checks before anything opens.
#include "Prompter.h"
#include "Session.h"

#include <string>
#include <vector>

class QWidget;

namespace ewidor {

class TGlowny;

class OvertimeCommands {
public:
    // The menu names of the commands this subsystem carries out.
    static const std::vector<std::string>& Names();
    // Carries out command `name`; false when it is none of Names().
    static bool Run(const std::string& name, const Session& session, Prompter& prompter,
                    QWidget* parent);
    // Hands every command of Names() to the main window, on its session and prompter.
    static void AddTo(TGlowny& window);
};

} // namespace ewidor
