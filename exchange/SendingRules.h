#pragma once
// What every sending of packages to the headquarters checks before anything is copied:
// the month state, the year rule, the bonus package's state, and the directories and
// settings each way of sending needs. No widgets; the refusals go through the prompter.
#include "Field.h"
#include "Prompter.h"
#include "Session.h"

#include <string>

namespace ewidor {

// What is sent: the month's packages (cards, vacations, sick leaves, schedules),
// the bonus package or the overtime rows.
enum class SendKind { Monthly, Bonuses, Overtime };
// How it is sent.
enum class SendWay { Lan, Mail, Ftp, File };

class SendingRules {
public:
    // The year rule: the current calendar year, or December of the previous year in January.
    static bool YearAllowed(int selectedYear, int selectedMonth, const xb::Date& today);
    // The common preconditions in their order; the first failure is shown and ends the check.
    static bool Preconditions(const Session& session, Prompter& prompter, SendKind kind,
                              SendWay way, const xb::Date& today);
    // Signed in, the right to send, and for e-mail and FTP their setting and right.
    static bool RightsHeld(const Session& session, Prompter& prompter, SendKind kind, SendWay way);
    // The year directory of the headquarters' receiving directory.
    static std::string HqYearDir(const Session& session);
    // The directory text as messages show it (upper case).
    static std::string Upper(const std::string& text);
    // The group's unsent overtime rows (NUMER 0); all groups when `group` is 0.
    static int UnsentOvertime(const std::string& dataRoot, int group);
    static constexpr const char* kNoOvertime =
        "Nie ma żadnych godzin nadpracowanych do wysłania  !";

private:
    static std::string yearRuleText(SendKind kind, SendWay way);
    static bool bonusesReady(const Session& session, Prompter& prompter);
};

} // namespace ewidor
