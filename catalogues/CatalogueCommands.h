#pragma once
// The main window's "ka&Talog" commands: "&Pracowników" opens the employee catalogue,
// "&Zleceń" the orders catalogue, "&Uzupełnienie katalogu zleceń" runs the carry-over.

namespace ewidor {

class TGlowny;

class CatalogueCommands {
public:
    static void AddTo(TGlowny& window);
};

} // namespace ewidor
