#pragma once
// "RaportUrlopow" and "RaportZwolnien": the vacations or the sick leaves of the selected
// month's package in the order of names, with the state of the package and the totals.
#include "Prompter.h"
#include "ReportStart.h"

#include <optional>

namespace ewidor {

class TDaneGrupy;

class AbsenceReport {
public:
    static constexpr const char* kVacations = "RaportUrlopow";
    static constexpr const char* kSickLeaves = "RaportZwolnien";

    // The reference tables of the year must be there ("Wydruk urlopów z ..." otherwise).
    static bool MayPrint(const Session& session, Prompter& prompter, bool vacations);
    // The documents of the package as the registers read them; none (told) when there is none.
    static std::optional<Report> Vacations(const Session& session, Prompter& prompter,
                                           const TDaneGrupy& categories, const xb::Date& today);
    static std::optional<Report> SickLeaves(const Session& session, Prompter& prompter,
                                            const TDaneGrupy& categories, const xb::Date& today);
};

} // namespace ewidor
