#pragma once
// The main window's month commands: "&Zamknięcie miesiąca", "&Otwarcie miesiąca", "&Archiwum"
// and the review "&Miesięcznych kart pracy". Each checks what its service checks before the
// window opens; afterwards the main window shows the month state the operation left.
namespace ewidor {

class TGlowny;

void AddMonthCommands(TGlowny& window);

} // namespace ewidor
