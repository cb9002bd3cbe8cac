#pragma once
// The main window's printouts: the "wy&Druki" menu and "&System" > "&Użytkownicy" > "&Wydruk".
// Each command checks what its report needs (sign-in, rights, data), shows the message when
// something is missing and otherwise opens the preview of the report.
namespace ewidor {

class TGlowny;

void AddPrintCommands(TGlowny& window);
// No renovation and no headquarters load in progress (told when one is).
bool DataAvailable(TGlowny& main);

} // namespace ewidor
