/*
 * Formats a date as day, genitive month and year, indexing the month table with month − 1; blank
 * dates and months outside 1..12 give an empty string.
 */
#include "DayTexts.h"

namespace ewidor {

std::string LongDay(const xb::Date& d) {
    if (d.blank() || d.month < 1 || d.month > 12) return "";
    static const char* const kGenitiveMonths[12] = {
        "stycznia", "lutego",   "marca",    "kwietnia",     "maja",      "czerwca",
        "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};
    return std::to_string(d.day) + " " + kGenitiveMonths[d.month - 1] + " " +
           std::to_string(d.year);
}

} // namespace ewidor
