#pragma once
// The main window's printouts: the "wy&Druki" menu and "&System" > "&Użytkownicy" > "&Wydruk".
// Each command checks what its report needs (sign-in, rights, data), shows the message when
// something is missing and otherwise opens the preview of the report.
namespace ewidor {

class TGlowny;

void AddPrintCommands(TGlowny& window);

} // namespace ewidor
