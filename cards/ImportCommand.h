#pragma once
// The command "ewidor --import-cards FILE --config-dir DIR --group N --year Y --month M":
// the site is found as the program finds it at start, the month is checked as the daily
// card window checks it when opening, and the cards of the file are imported (CardImport).
// Prints every refused card as "row: message" and the numbers written and refused.
// Exit status: 0 all written, 1 some refused, 2 an error that stopped the import before
// anything was written (bad file, closed month, no such group, no schedules).
#include "CardEntry.h"
#include "Session.h"
#include "TDane.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace ewidor {

struct ImportCommandArgs {
    std::string file, configDir;
    int group = -1, year = 0, month = 0;
};

// The month's schedules of the group: none when the month has no norm at all.
using ScheduleSource = std::function<std::optional<ScheduleLookup>(const Session& session,
                                                                   TDane& data, int packageNumber)>;

class ImportCommand {
public:
    static constexpr int kAllWritten = 0, kSomeRefused = 1, kStopped = 2;

    // Reads the command's parameters from argv (after the program name); false with the
    // reason in `error` when one is missing or wrong.
    static bool Parse(int argc, char** argv, ImportCommandArgs& args, std::string& error);
    static int Run(const ImportCommandArgs& args, const ScheduleSource& schedules,
                   std::ostream& out, std::ostream& err);
};

} // namespace ewidor
