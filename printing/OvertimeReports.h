#pragma once
// "RaportNadpracowan" and "RaportKwot": the rows the overtime register or the amounts window
// lists, with the parameters those windows give their printouts.
#include "Amounts.h"
#include "OvertimeRegister.h"
#include "Report.h"

namespace ewidor {

class OvertimeReports {
public:
    static constexpr const char* kOvertime = "RaportNadpracowan";
    static constexpr const char* kAmounts = "RaportKwot";

    static Report Overtime(const OvertimeRegister& rules, const xb::Date& today);
    static Report Amounts(const ewidor::Amounts& rules, const xb::Date& today);
};

} // namespace ewidor
