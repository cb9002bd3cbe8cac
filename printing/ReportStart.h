#pragma once
// What every report of the catalogue begins with: its name and help topic, the common
// parameters (owner and group, group name, title, who prepared it) and the date line; and the
// texts the reports share.
#include "Field.h"
#include "Report.h"
#include "Session.h"

#include <string>

namespace ewidor {

// `today` for the date line "Dnia 7 marca 2026 r.".
Report StartReport(const Session& session, const std::string& name, int helpTopic,
                   const std::string& title, const xb::Date& today);
// Today's date of the workstation's clock.
xb::Date TodayDate();
// "Tak" or "Nie", the values of flag parameters.
std::string FlagText(bool on);
// Hours and minutes as "168:00", "0:30"; blank for 0.
std::string HoursText(int minutes);
// "07.03.2026"; blank for a blank date.
std::string DateText(const xb::Date& day);
// Money or a percentage with two decimals and the decimal comma: "1234,50".
std::string AmountText(double value);
// "001" for the first row of a list.
std::string Ordinal(int n);
// "d mmmm yyyy r." of a day, as the titles name it.
std::string TitleDay(const xb::Date& day);

} // namespace ewidor
