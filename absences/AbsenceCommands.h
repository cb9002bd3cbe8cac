#pragma once
// The main window's commands of the absences: editing and review of vacations,
// "&Urlopy i zwolnienia" > "&Zamknij" and "&Otwórz", and "Ot&warcie urlopów". Each
// service checks the user's right itself.
namespace ewidor {

class TGlowny;

void AddAbsenceCommands(TGlowny& window);

} // namespace ewidor
