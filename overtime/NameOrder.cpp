/*
 * Compares names in Polish order, tests name prefixes ignoring case, and writes money amounts with
 * grouped digits and a decimal comma.
 */
#include "NameOrder.h"

#include "PolishCollation.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace ewidor {

bool NameLess(const std::string& a, const std::string& b) {
    return ComparePolish(a, b) < 0;
}

bool NameStartsWith(const std::string& name, const std::string& prefix) {
    // Both texts go through QString, so Qt's case folding decides the match.
    return QString::fromStdString(name).startsWith(QString::fromStdString(prefix),
                                                   Qt::CaseInsensitive);
}

std::string MoneyText(double value) {
    // The value is rounded to whole cents first. For example 1234.5 gives 123450 cents, "1234"
    // becomes "1 234" (a space goes before each digit that has a multiple of three digits left
    // after it), and ",50" is appended. A negative value that rounds to zero cents prints without
    // a minus.
    const long long cents = std::llround(std::fabs(value) * 100);
    const std::string digits = std::to_string(cents / 100);
    std::string whole;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) whole += ' ';
        whole += digits[i];
    }
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ",%02lld", cents % 100);
    return (value < 0 && cents != 0 ? "-" : "") + whole + fraction;
}

} // namespace ewidor
