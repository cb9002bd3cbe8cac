/*
 * Calendar and norm arithmetic for closing: month lengths, working minutes, the norm for a share
 * of full time, and the settlement-period rules.
 */
#include "SettlementRules.h"

#include <algorithm>
#include <cmath>

namespace ewidor {

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

int WorkingMinutes(int year, int firstMonth, int lastMonth, const WorkingDayTest& working) {
    int minutes = 0;
    for (int m = firstMonth; m <= lastMonth; ++m)
        for (int d = 1; d <= DaysInMonth(year, m); ++d)
            if (working(xb::Date{year, m, d})) minutes += kWorkingDayMinutes;
    return minutes;
}

int ShareOfNorm(double etat, int minutes) {
    // ETAT is stored with two decimals: round it first so that 87.5 % of 480 stays 420.
    double share = std::round(etat * 100) / 100;
    // 87.5 × 480 / 100 = 420. The 1e-9 keeps a product that lands just below a whole number from
    // truncating one minute low.
    return static_cast<int>(std::trunc(share * minutes / 100 + 1e-9));
}

std::optional<SettlementPeriod> PeriodOf(char kontrola, int ileMcy, int month) {
    if (kontrola == 'M') return std::nullopt;
    // ILE_MCY below 1 becomes a 1-month period flagged as assumed.
    SettlementPeriod period{std::max(ileMcy, 1), ileMcy < 1};
    if (period.months > month) return std::nullopt;
    return period;
}

bool SettlementCheckRuns(const std::vector<std::pair<char, int>>& kontrolaAndMonths, int month) {
    return std::any_of(kontrolaAndMonths.begin(), kontrolaAndMonths.end(), [month](const auto& c) {
        // A 3-month period runs in months 3, 6, 9 and 12.
        return c.first == 'K' && month % std::max(c.second, 1) == 0;
    });
}

} // namespace ewidor
