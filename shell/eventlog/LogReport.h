#pragma once
// "RaportZdarzen": the events the log window shows, under its criteria line.
#include "LogAdmin.h"
#include "Report.h"

namespace ewidor {

class LogReport {
public:
    static constexpr const char* kName = "RaportZdarzen";
    static constexpr int kHelp = 404;

    // The rows of the window's open query QLog; `dateLine` heads every page.
    static Report Build(LogAdmin& rules, const std::string& dateLine);
};

} // namespace ewidor
