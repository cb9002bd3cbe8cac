/*
 * Computes the yearly vacation entitlement in minutes (480 a day) and how saving or deleting a
 * vacation moves the remaining entitlement, where only kinds "01" and "0C" count. It also formats
 * the remaining days and sizes a vacation from its schedule days.
 */
#include "EntitlementRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ewidor {
namespace Entitlement {

bool Counts(const std::string& kind) {
    return kind == "01" || kind == "0C";
}

int Minutes(int hours, int minutes) {
    return 60 * hours + minutes;
}

EntitlementPair Stored(int minutes) {
    // Division truncates toward zero, so a negative total gives 0 and 0.
    return {std::max(0, minutes / 60), std::max(0, minutes % 60)};
}

int YearlyMinutes(double etat) {
    const long hundredths = std::lround(etat * 100);
    if (hundredths <= 0) return 0;
    // This is a ceiling on hundredths of a percent. 100.00 gives (10000 * 26 + 9999) / 10000 = 26
    // days, and 33.33 gives 96657 / 10000 = 9 days.
    const long days = (hundredths * 26 + 9999) / 10000;
    return static_cast<int>(days) * kDay;
}

std::optional<int> AfterSave(int remaining, const std::string& oldKind, int oldTime,
                             const std::string& newKind, int newTime) {
    const int before = Counts(oldKind) ? oldTime : 0;
    const int now = Counts(newKind) ? newTime : 0;
    const bool leftThePair = Counts(oldKind) && !Counts(newKind);
    // The remaining entitlement changes only when a counted kind becomes uncounted, or when a
    // counted kind's time changes. For example, a new "01" of 960 with 9600 remaining leaves 8640.
    if (!leftThePair && !(Counts(newKind) && before != now)) return std::nullopt;
    return remaining + before - now;
}

int AfterDelete(int remaining, const std::string& kind, int time) {
    return Counts(kind) ? remaining + time : remaining;
}

std::string DaysText(int minutes) {
    const long tenths = std::lround(minutes * 10.0 / kDay);
    std::string text = std::to_string(tenths / 10);
    // For tenths from -1 to -9, tenths / 10 is 0 and would drop the sign, so -144 minutes (-3
    // tenths) reads "-0,3"; 1200 minutes reads "2,5".
    if (tenths < 0 && tenths > -10) text = "-0";
    if (tenths % 10 != 0) text += "," + std::to_string(std::labs(tenths % 10));
    return text;
}

} // namespace Entitlement

VacationSize SizeOfVacation(const std::vector<VacationDay>& days, VacationTreatment treatment) {
    VacationSize size;
    for (const VacationDay& d : days) {
        if (d.code != 'R') continue;
        ++size.days;
        size.minutes += d.norm;
    }
    // Outside WorkingDays every selected day counts toward days, while minutes remain the norms of
    // the "R" days only.
    if (treatment != VacationTreatment::WorkingDays) size.days = static_cast<int>(days.size());
    return size;
}

} // namespace ewidor
