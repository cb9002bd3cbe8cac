/*
 * Moves the installation values between the [Instalacja] section and the struct. Read starts from
 * a default-constructed copy, so each absent key, and each ranged value outside its bounds, takes
 * the struct's default. Write stores the values as they are.
 */
#include "InstallationParams.h"

namespace ewidor {
namespace {
// Bounds are inclusive: inRange(31, 1, 28, 1) gives 1 and inRange(28, 1, 28, 1) gives 28.
int inRange(int value, int low, int high, int def) {
    return value < low || value > high ? def : value;
}
} // namespace

void InstallationParams::Read(const IniFile& ini) {
    const InstallationParams d;
    Wlasciciel = ini.GetString(kSection, "Wlasciciel", d.Wlasciciel);
    DzienRozliczenia = inRange(ini.GetInt(kSection, "DzienRozliczenia", d.DzienRozliczenia), 1, 28,
                               d.DzienRozliczenia);
    // No range check here: any whole number from the file is kept.
    TrybNadgodzinAwaryjnych =
        ini.GetInt(kSection, "TrybNadgodzinAwaryjnych", d.TrybNadgodzinAwaryjnych);
    StaleOddzialy = ini.GetBool(kSection, "StaleOddzialy", d.StaleOddzialy);
    CyfryNumeruPracownika = inRange(ini.GetInt(kSection, "CyfryNumeruPracownika", 0), 0, 7, 0);
    CyfryNumeruZlecenia = inRange(ini.GetInt(kSection, "CyfryNumeruZlecenia", 6), 1, 6, 6);
    PremieProcentowo = ini.GetBool(kSection, "PremieProcentowo", d.PremieProcentowo);
    DostepSerwisowy = ini.GetBool(kSection, "DostepSerwisowy", d.DostepSerwisowy);
    // Only 2, 3 or 4 pass; 1 or 5 becomes 4.
    WariantCzterobrygadowy = inRange(ini.GetInt(kSection, "WariantCzterobrygadowy", 4), 2, 4, 4);
}

void InstallationParams::Write(IniFile& ini) const {
    ini.Set(kSection, "Wlasciciel", Wlasciciel);
    ini.SetInt(kSection, "DzienRozliczenia", DzienRozliczenia);
    ini.SetInt(kSection, "TrybNadgodzinAwaryjnych", TrybNadgodzinAwaryjnych);
    ini.SetBool(kSection, "StaleOddzialy", StaleOddzialy);
    ini.SetInt(kSection, "CyfryNumeruPracownika", CyfryNumeruPracownika);
    ini.SetInt(kSection, "CyfryNumeruZlecenia", CyfryNumeruZlecenia);
    ini.SetBool(kSection, "PremieProcentowo", PremieProcentowo);
    ini.SetBool(kSection, "DostepSerwisowy", DostepSerwisowy);
    ini.SetInt(kSection, "WariantCzterobrygadowy", WariantCzterobrygadowy);
}

} // namespace ewidor
