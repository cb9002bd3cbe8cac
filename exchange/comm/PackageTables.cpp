/*
 * Holds the fixed set of table names and descriptions for each package kind.
 */
#include "PackageTables.h"

#include <array>

namespace ewidor {

const PackageTables& TablesOf(PackageKind kind) {
    static const std::array<PackageTables, 4> kinds = {{
        {PackageKind::Cards, "Nag_pacz.dbf", "Ke01.dbf", "Paczki.dbf", "Ke02.dbf", "kart pracy"},
        {PackageKind::Vacations, "Nag_UR.dbf", "Ur01.dbf", "Urlopy.dbf", "Ur02.dbf", "urlopów"},
        {PackageKind::SickLeaves, "Nag_ZW.dbf", "ZL01.dbf", "Zwoln.dbf", "ZL02.dbf",
         "zwolnień lekarskich"},
        {PackageKind::Bonuses, "Nag_PREM.dbf", "Pe01.dbf", "Premie.dbf", "Pe02.dbf", "premii"},
    }};
    // Rows must stay in the enum's numeric order since the kind is the index; at throws
    // std::out_of_range for any other number.
    return kinds.at(static_cast<size_t>(kind));
}

} // namespace ewidor
