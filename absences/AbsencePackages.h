#pragma once
// The absence packages of a year directory: vacations (Urlopy with the header Nag_UR)
// and sick leaves (Zwoln with the header Nag_ZW), each per package number NUMER.
//
// A package without a header is open; "Z" (closed) and "W" (sent) both block every
// change of its documents. Nothing is kept between calls.
#include "Field.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

enum class AbsenceKind { Vacation, SickLeave };

struct AbsenceHeader {
    int numer = 0;
    std::string opis;
    xb::Date dataModyf;
    std::string nazwisko;
    int liczbaDok = 0;
    char stan = 'O';
    std::string rokBiez, mcBiez;
};

// One vacation or sick leave: its employee, days and kind.
struct AbsenceDocument {
    int nrEw = 0;
    std::string kod;
    xb::Date from, to;
};

class AbsencePackages {
public:
    // "Urlopy.dbf"/"Nag_UR.dbf" or "Zwoln.dbf"/"Nag_ZW.dbf".
    static const char* DocumentFile(AbsenceKind kind);
    static const char* HeaderFile(AbsenceKind kind);

    // The header with this NUMER; none when there is none (or no header table).
    static std::optional<AbsenceHeader> Header(const std::string& yearDir, AbsenceKind kind,
                                               int numer);
    // The package state: the header's STAN, 'O' when there is no header.
    static char State(const std::string& yearDir, AbsenceKind kind, int numer);
    // Whether a state blocks adding, changing and deleting documents ("Z" and "W").
    static bool Blocks(char state) { return state == 'Z' || state == 'W'; }
    // "otwarta", "zamknięta", "wysłana"; "" for any other state.
    static std::string StateLabel(char state);
    // Documents of the package (COUNT(*) where NUMER = numer); 0 without the table.
    static int CountDocuments(const std::string& yearDir, AbsenceKind kind, int numer);
    // The documents of the package in record order; none without the table.
    static std::vector<AbsenceDocument> Documents(const std::string& yearDir, AbsenceKind kind,
                                                  int numer);
    // The vacation codes whose NAZ_POLA is "EWIDENCJA": recorded only, they fill no card
    // and leave the schedule's days free (KodyUZ of the year directory).
    static std::vector<std::string> RecordOnlyVacationCodes(const std::string& yearDir);
};

} // namespace ewidor
