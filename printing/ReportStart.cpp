/*
 * Fills in the start of a Report from the session (name, help topic, owner line, group name,
 * title, who prepared it) and the date line, and formats the cell texts the reports share: flags,
 * hours, dates, amounts, ordinals and long day names.
 */
#include "ReportStart.h"

#include "Clock.h"
#include "DayTexts.h"
#include "PolishLocale.h"

#include <cstdio>
#include <cstdlib>

namespace ewidor {

Report StartReport(const Session& session, const std::string& name, int helpTopic,
                   const std::string& title, const xb::Date& today) {
    Report report;
    report.name = name;
    report.helpTopic = helpTopic;
    report.params[kWlasciciel] = OwnerLine(session.params.Wlasciciel, session.GroupName);
    report.params[kNazwaJednostki] = session.GroupName;
    report.params[kTytulRaportu] = title;
    const UserRecord* user = session.User();
    // With no user in the session the preparer parameter is set to an empty string rather than
    // left out.
    report.params[kKtoSporzadzil] = user ? user->FirstName + " " + user->Surname : std::string();
    report.dateLine = "Dnia " + TitleDay(today);
    return report;
}

// The month and day of std::chrono convert only to unsigned, hence the double casts into the int
// fields of xb::Date.
xb::Date TodayDate() {
    const std::chrono::year_month_day d = Today();
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

std::string FlagText(bool on) {
    return on ? "Tak" : "Nie";
}

std::string HoursText(int minutes) {
    if (minutes == 0) return {};
    char text[32];
    // The sign is written apart and both parts come from the absolute value, so -90 gives "-1:30"
    // and 90 gives "1:30".
    std::snprintf(text, sizeof text, "%s%d:%02d", minutes < 0 ? "-" : "", std::abs(minutes) / 60,
                  std::abs(minutes) % 60);
    return text;
}

std::string DateText(const xb::Date& day) {
    if (day.blank()) return {};
    char text[16];
    // The remainders keep each field within its width, so the text stays within the buffer; day 7,
    // month 3, year 2026 give "07.03.2026".
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day % 100, day.month % 100,
                  day.year % 10000);
    return text;
}

std::string AmountText(double value) {
    return tv::PolishNumber(value, 2).toStdString();
}

std::string Ordinal(int n) {
    char text[16];
    // "%.3d" pads with zeros to three digits, and the remainder drops higher digits: 1 gives
    // "001", 1234 gives "234".
    std::snprintf(text, sizeof text, "%.3d", n % 1000);
    return text;
}

std::string TitleDay(const xb::Date& day) {
    return LongDay(day) + " r.";
}

} // namespace ewidor
