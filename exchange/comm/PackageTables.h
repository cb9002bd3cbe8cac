#pragma once
// The tables a package consists of: for each kind of package its local header and detail
// tables (in the year directory), the headquarters' counterparts in the headquarters'
// year directory, and the description that messages use. Shared by the local-network
// delivery and the communication library, so both send the same rows.
#include <string>
#include <vector>

namespace ewidor {

enum class PackageKind { Cards = 0, Vacations = 1, SickLeaves = 2, Bonuses = 3 };

struct PackageTables {
    PackageKind kind;
    const char* localHeader;
    const char* hqHeader;
    const char* localDetail;
    const char* hqDetail;
    const char* description; // "kart pracy", "urlopów", ...
};

// The fixed table of the four kinds, indexed by the kind's number.
const PackageTables& TablesOf(PackageKind kind);

// Schedules travel with the monthly packages: rows of Harmon.dbf, a header in NAG_HAR.DBF.
inline constexpr const char* kScheduleTable = "Harmon.dbf";
inline constexpr const char* kScheduleHeader = "NAG_HAR.DBF";
// Overtime: DataRoot's Godziny.dbf to the headquarters' Nadprac.dbf.
inline constexpr const char* kOvertimeTable = "Godziny.dbf";
inline constexpr const char* kHqOvertimeTable = "Nadprac.dbf";

} // namespace ewidor
