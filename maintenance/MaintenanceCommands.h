#pragma once
// Puts the maintenance windows behind the main window's commands "&Renowacja systemu"
// and "&Otwarcie roku".
namespace ewidor {

class TGlowny;

void AddMaintenanceCommands(TGlowny& window);

} // namespace ewidor
