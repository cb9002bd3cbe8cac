#pragma once
// "RaportPracownikow" and "RaportStanUrlopow": the group's employees as the data module's
// query QPracJed gives them (in the Polish order of names), listed with their cost centre,
// department and order, or with the vacation time they have left.
#include "Prompter.h"
#include "ReportStart.h"

#include <optional>

namespace ewidor {

class TDane;

class StaffReports {
public:
    static constexpr const char* kEmployees = "RaportPracownikow";
    static constexpr const char* kVacationBalances = "RaportStanUrlopow";
    static constexpr int kHelp = 470;

    // None (told) when the group has no employee.
    static std::optional<Report> Employees(const Session& session, const TDane& data,
                                           Prompter& prompter, const xb::Date& today);
    static std::optional<Report> VacationBalances(const Session& session, const TDane& data,
                                                  Prompter& prompter, const xb::Date& today);
};

} // namespace ewidor
