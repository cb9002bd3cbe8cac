#pragma once
// The main window's commands "Kopiowanie zbiorów z Centrali": "Pobranie zbiorów" from the local
// network, the mailbox, the FTP server or a delivered file, and "Wczytanie zbiorów". The menu
// enables them by rights and settings; the services check again when they act. After every
// fetch the menus follow what ImportDir now holds; after a load the staff check runs.
#include <string>
#include <vector>

namespace ewidor {

class TGlowny;

class ReferenceCommands {
public:
    static const std::vector<std::string>& Names();
    static void AddTo(TGlowny& window);
};

} // namespace ewidor
