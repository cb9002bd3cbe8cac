/*
 * Implements the value rules of the SQL engine: conversion of a Value variant (NULL, string,
 * number, bool, Date) to text and numbers, comparison, grouping keys, arithmetic, LIKE, CONVERT
 * and the scalar functions. Strings are compared with trailing spaces removed. Most operations
 * give NULL when an operand is NULL. A value that can't take the needed type throws an Error with
 * code SqlType, whose message names the operation. compare underlies equal and orderCompare, and
 * toNumber and toText feed most of the other functions.
 */
#include "Values.h"

#include "../CodePage.h"
#include "../Collation.h"
#include "../Error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xb::sql {

namespace {

// Marked noreturn so callers such as toNumber can end on it without returning a value.
[[noreturn]] void typeError(const std::string& what) {
    throw Error(ErrorCode::SqlType, what);
}

// A Date is returned as is, and a string only when Date::parse accepts it and gives a non-blank
// date. A parse Error is swallowed, so any other value yields nullopt.
std::optional<Date> asDate(const Value& v) {
    if (const auto* d = std::get_if<Date>(&v)) return *d;
    if (const auto* s = std::get_if<std::string>(&v)) {
        try {
            Date d = Date::parse(*s);
            if (!d.blank()) return d;
        } catch (const Error&) {
        }
    }
    return std::nullopt;
}

// Integral values below 1e15 print without a fraction, so 42.0 gives "42". Others use ten
// significant digits, so 0.1 + 0.2 gives "0.3".
std::string formatNumber(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

// Maps toNumber's nullopt to 0, so a blank string counts as zero; a non-numeric string still
// throws.
double number(const Value& v, const char* what) {
    auto n = toNumber(v, what);
    return n ? *n : 0;
}

} // namespace

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

int collate(const std::string& a, const std::string& b) {
    return collatePolish(a, b);
}

// Only a bool true is true; NULL, numbers and strings are all false rather than an error.
bool truthy(const Value& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    return false;
}

// NULL becomes the empty string, bools become "T" or "F", and dates become ISO text; the final get
// is reached only for doubles.
std::string toText(const Value& v) {
    if (isNull(v)) return {};
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
    if (const auto* d = std::get_if<Date>(&v)) return d->iso();
    return formatNumber(std::get<double>(v));
}

// Strings are trimmed on both sides and must parse entirely: " 12 " gives 12, "   " gives nullopt
// like NULL, and "12abc" leaves end at 'a' and falls to the type error. Bools count as 1 and 0,
// and dates always throw.
std::optional<double> toNumber(const Value& v, const char* what) {
    if (isNull(v)) return std::nullopt;
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (const auto* s = std::get_if<std::string>(&v)) {
        std::string t = rtrim(*s);
        size_t start = t.find_first_not_of(' ');
        if (start == std::string::npos) return std::nullopt;
        char* end = nullptr;
        double d = std::strtod(t.c_str() + start, &end);
        if (end && *end == '\0') return d;
    }
    typeError(std::string(what) + ": wartość '" + toText(v) + "' nie jest liczbą");
}

// Gives -1, 0 or 1, or nullopt when either side is NULL. Equal types compare directly: strings by
// collation after trimming, dates by Julian day. A date against a string parses the string and
// throws on failure, and a bool against a string throws. Other mixes compare as numbers, so '10'
// equals 10.0 and true compares as 1.
std::optional<int> compare(const Value& a, const Value& b) {
    if (isNull(a) || isNull(b)) return std::nullopt;
    auto sign = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    if (a.index() == b.index()) {
        if (const auto* s = std::get_if<std::string>(&a))
            return collate(rtrim(*s), rtrim(std::get<std::string>(b)));
        if (const auto* d = std::get_if<double>(&a)) return sign(*d, std::get<double>(b));
        if (const auto* x = std::get_if<bool>(&a)) return sign(*x, std::get<bool>(b));
        return sign(std::get<Date>(a).julianDay(), std::get<Date>(b).julianDay());
    }
    if (std::holds_alternative<Date>(a) || std::holds_alternative<Date>(b)) {
        auto x = asDate(a), y = asDate(b);
        if (!x || !y) typeError("Porównanie daty z wartością '" + toText(x ? b : a) + "'");
        return sign(x->julianDay(), y->julianDay());
    }
    if (std::holds_alternative<std::string>(a) || std::holds_alternative<std::string>(b)) {
        if (std::holds_alternative<bool>(a) || std::holds_alternative<bool>(b))
            typeError("Porównanie wartości logicznej z tekstem");
        return sign(number(a, "Porównanie"), number(b, "Porównanie"));
    }
    return sign(number(a, "Porównanie"), number(b, "Porównanie"));
}

// Two strings are compared byte for byte after trimming, not by collation, so 'abc ' equals 'abc'.
// Other pairs go through compare, and NULL equals nothing, not even NULL.
bool equal(const Value& a, const Value& b) {
    if (isNull(a) || isNull(b)) return false;
    if (const auto* s = std::get_if<std::string>(&a))
        if (const auto* t = std::get_if<std::string>(&b)) return rtrim(*s) == rtrim(*t);
    auto c = compare(a, b);
    return c && *c == 0;
}

// NULL sorts before every other value and ties with NULL. The dereference holds because compare
// gives nullopt only for NULL operands.
int orderCompare(const Value& a, const Value& b) {
    bool an = isNull(a), bn = isNull(b);
    if (an || bn) return an == bn ? 0 : an ? -1 : 1;
    return *compare(a, b);
}

// Each kind gets a prefix letter (s, n, b, d), and NULL is the single byte 0, so kinds never
// collide: the number 5 gives "n5" while the string '5 ' gives "s5".
std::string groupKey(const Value& v) {
    if (isNull(v)) return std::string(1, '\0');
    if (const auto* s = std::get_if<std::string>(&v)) return "s" + rtrim(*s);
    if (const auto* d = std::get_if<double>(&v)) {
        // Folds -0.0 into 0.0, which compares equal but would print differently.
        double x = *d == 0 ? 0.0 : *d;
        // Whole numbers use integer text, so 5.0 gives "n5". Others use 17 significant digits,
        // which keep distinct doubles distinct.
        if (x == std::trunc(x) && std::fabs(x) < 1e15)
            return "n" + std::to_string(static_cast<long long>(x));
        char buf[40];
        std::snprintf(buf, sizeof buf, "n%.17g", x);
        return buf;
    }
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "bT" : "bF";
    return "d" + std::get<Date>(v).iso();
}

// '+' joins two strings without trimming and adds days to a date on either side, the count
// truncated toward zero, so date + 2.9 moves two days. '-' of two dates gives the day difference.
// Any op other than +, - and * is treated as division.
Value arithmetic(const std::string& op, const Value& a, const Value& b) {
    if (isNull(a) || isNull(b)) return {};
    if (op == "+") {
        if (std::holds_alternative<std::string>(a) && std::holds_alternative<std::string>(b))
            return std::get<std::string>(a) + std::get<std::string>(b);
        if (const auto* d = std::get_if<Date>(&a))
            return Date::fromJulianDay(d->julianDay() + static_cast<long>(number(b, "Dodawanie")));
        if (const auto* d = std::get_if<Date>(&b))
            return Date::fromJulianDay(d->julianDay() + static_cast<long>(number(a, "Dodawanie")));
        return number(a, "Dodawanie") + number(b, "Dodawanie");
    }
    if (op == "-") {
        if (std::holds_alternative<Date>(a) && std::holds_alternative<Date>(b))
            return static_cast<double>(std::get<Date>(a).julianDay() -
                                       std::get<Date>(b).julianDay());
        if (const auto* d = std::get_if<Date>(&a))
            return Date::fromJulianDay(d->julianDay() -
                                       static_cast<long>(number(b, "Odejmowanie")));
        return number(a, "Odejmowanie") - number(b, "Odejmowanie");
    }
    if (op == "*") return number(a, "Mnożenie") * number(b, "Mnożenie");
    double divisor = number(b, "Dzielenie");
    if (divisor == 0) return {}; // division by zero gives NULL
    return number(a, "Dzielenie") / divisor;
}

// '%' stands for any run of bytes, and other pattern bytes must match exactly, with no escape.
// Example: for "abc" LIKE "a%c", 'a' matches and '%' sets starP=1, starT=1. Then 'c' fails against
// 'b', t moves to 2, 'c' matches, and both ends are reached.
bool like(const std::string& text, const std::string& pattern) {
    // Iterative match with backtracking over the last '%'.
    size_t t = 0, p = 0, starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) {
            if (pattern[p] == '_') {
                // '_' stands for one character, which may be several UTF-8 bytes
                size_t next = t;
                nextUtf8(text, next);
                t = next;
            } else {
                ++t;
            }
            ++p;
        } else if (p < pattern.size() && pattern[p] == '%') {
            starP = p++;
            starT = t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

// The integer types truncate toward zero, so 3.7 gives 3 and -3.7 gives -3. The floating and
// decimal types keep the value. A string that parses to a blank date becomes NULL, and an unknown
// type throws SqlUnknown.
Value convert(const Value& v, const std::string& type, size_t position) {
    if (isNull(v)) return {};
    if (type == "SQL_INTEGER" || type == "SQL_SMALLINT" || type == "SQL_BIGINT")
        return std::trunc(number(v, "CONVERT"));
    if (type == "SQL_DOUBLE" || type == "SQL_NUMERIC" || type == "SQL_FLOAT" ||
        type == "SQL_DECIMAL")
        return number(v, "CONVERT");
    if (type == "SQL_CHAR" || type == "SQL_VARCHAR") return toText(v);
    if (type == "SQL_DATE") {
        if (std::holds_alternative<Date>(v)) return v;
        Date d = Date::parse(toText(v));
        return d.blank() ? Value{} : Value{d};
    }
    throw Error(ErrorCode::SqlUnknown,
                "Nieznany typ konwersji " + type + " w pozycji " + std::to_string(position));
}

Value scalarFunction(const std::string& name, const std::vector<Value>& args, size_t position) {
    auto need = [&](size_t n) {
        if (args.size() != n)
            throw Error(ErrorCode::SqlSyntax, "Funkcja " + name + " w pozycji " +
                                                  std::to_string(position) + " wymaga " +
                                                  std::to_string(n) + " argumentów");
    };
    auto anyNull = [&] {
        for (const auto& a : args)
            if (isNull(a)) return true;
        return false;
    };
    // Takes any number of arguments and returns the first non-NULL one, or NULL when there is
    // none.
    if (name == "IFNULL" || name == "COALESCE") {
        for (const auto& a : args)
            if (!isNull(a)) return a;
        return {};
    }
    if (name == "SPACE") {
        need(1);
        if (anyNull()) return {};
        double n = number(args[0], name.c_str());
        // The count is clamped to 0..65535, so -3 gives an empty string.
        return std::string(static_cast<size_t>(std::clamp(n, 0.0, 65535.0)), ' ');
    }
    if (name == "CONCAT") {
        // One NULL argument makes the result NULL, and numbers join as formatNumber text, so
        // CONCAT('a', 2) gives "a2".
        if (anyNull()) return {};
        std::string s;
        for (const auto& a : args)
            s += toText(a);
        return s;
    }
    if (name == "RTRIM" || name == "LTRIM" || name == "TRIM" || name == "UPPER" ||
        name == "LOWER" || name == "UCASE" || name == "LCASE") {
        need(1);
        if (anyNull()) return {};
        std::string s = toText(args[0]);
        if (name == "RTRIM" || name == "TRIM") s = rtrim(s);
        if (name == "LTRIM" || name == "TRIM")
            s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
        if (name == "UPPER" || name == "UCASE") s = upperUtf8(s);
        if (name == "LOWER" || name == "LCASE") {
            for (char& c : s)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        return s;
    }
    if (name == "LENGTH" || name == "CHAR_LENGTH" || name == "LEN") {
        need(1);
        if (anyNull()) return {};
        // Counts UTF-8 characters, not bytes, after dropping trailing spaces, so 'ab  ' gives 2.
        std::string s = rtrim(toText(args[0]));
        size_t chars = 0;
        for (size_t i = 0; i < s.size(); ++chars)
            nextUtf8(s, i);
        return static_cast<double>(chars);
    }
    if (name == "POSITION") {
        // 1-based character position of the first occurrence, 0 when absent; an
        // empty needle is found at 1, as in standard SQL.
        need(2);
        if (anyNull()) return {};
        std::string needle = toText(args[0]), haystack = toText(args[1]);
        size_t at = haystack.find(needle);
        if (at == std::string::npos) return 0.0;
        size_t chars = 0;
        for (size_t i = 0; i < at; ++chars)
            nextUtf8(haystack, i);
        return static_cast<double>(chars + 1);
    }
    if (name == "SUBSTRING" || name == "SUBSTR") {
        // need(3) is called only to raise the error when the count is neither 2 nor 3.
        if (args.size() != 2 && args.size() != 3) need(3);
        if (anyNull()) return {};
        std::string s = toText(args[0]);
        std::vector<size_t> starts; // byte offset of every character
        for (size_t i = 0; i < s.size();) {
            starts.push_back(i);
            nextUtf8(s, i);
        }
        // A start before the first character shortens the count by the overshoot:
        // SUBSTRING('abcdef', 0, 3) gives from -1, count 2, and so "ab".
        long from = static_cast<long>(number(args[1], name.c_str())) - 1;
        long count = args.size() == 3 ? static_cast<long>(number(args[2], name.c_str()))
                                      : static_cast<long>(starts.size());
        if (from < 0) {
            count += from;
            from = 0;
        }
        if (count <= 0 || from >= static_cast<long>(starts.size())) return std::string();
        size_t begin = starts[static_cast<size_t>(from)];
        size_t endIndex =
            static_cast<size_t>(std::min<long>(from + count, static_cast<long>(starts.size())));
        size_t end = endIndex < starts.size() ? starts[endIndex] : s.size();
        return s.substr(begin, end - begin);
    }
    if (name == "TRUNCATE" || name == "ROUND") {
        // One or two arguments; a missing digit count means 0. A negative count rounds to tens or
        // hundreds: ROUND(1234, -2) scales to 12.34, rounds to 12 and gives 1200.
        if (args.size() != 1) need(2);
        if (anyNull()) return {};
        double x = number(args[0], name.c_str());
        double scale = std::pow(10.0, args.size() == 2 ? number(args[1], name.c_str()) : 0);
        double scaled = x * scale;
        // A tiny nudge keeps 0.285 * 100 = 28.499999... from losing its last digit.
        double nudged = scaled + (scaled >= 0 ? 1e-9 : -1e-9);
        return (name == "TRUNCATE" ? std::trunc(nudged) : std::round(scaled)) / scale;
    }
    if (name == "MOD") {
        need(2);
        if (anyNull()) return {};
        double b = number(args[1], name.c_str());
        if (b == 0) return {};
        // A zero divisor gave NULL above. fmod keeps the dividend's sign, so MOD(-7, 3) gives -1.
        return std::fmod(number(args[0], name.c_str()), b);
    }
    if (name == "FLOOR" || name == "CEILING" || name == "CEIL" || name == "ABS" || name == "SIGN") {
        need(1);
        if (anyNull()) return {};
        double x = number(args[0], name.c_str());
        // The 1e-12 nudge makes 2.9999999999999996 floor to 3; CEILING and CEIL reach the final
        // ceil.
        if (name == "FLOOR") return std::floor(x + (x >= 0 ? 1e-12 : 0));
        if (name == "ABS") return std::fabs(x);
        if (name == "SIGN") return static_cast<double>((x > 0) - (x < 0));
        return std::ceil(x);
    }
    if (name == "YEAR" || name == "MONTH" || name == "DAYOFMONTH" || name == "DAY") {
        need(1);
        if (anyNull()) return {};
        auto d = asDate(args[0]);
        if (!d) typeError(name + ": wartość '" + toText(args[0]) + "' nie jest datą");
        return static_cast<double>(name == "YEAR" ? d->year : name == "MONTH" ? d->month : d->day);
    }
    if (name == "LEFT" || name == "RIGHT") {
        need(2);
        if (anyNull()) return {};
        std::string s = toText(args[0]);
        long n = static_cast<long>(number(args[1], name.c_str()));
        std::vector<size_t> starts;
        for (size_t i = 0; i < s.size();) {
            starts.push_back(i);
            nextUtf8(s, i);
        }
        // n is clamped to 0..character count. RIGHT starts at the n-th character from the end, so
        // RIGHT('abc', 2) starts at index 1 and gives "bc".
        size_t count =
            static_cast<size_t>(std::clamp<long>(n, 0, static_cast<long>(starts.size())));
        if (name == "LEFT") return s.substr(0, count < starts.size() ? starts[count] : s.size());
        return count == 0 ? std::string() : s.substr(starts[starts.size() - count]);
    }
    throw Error(ErrorCode::SqlUnknown,
                "Nieznana funkcja " + name + " w pozycji " + std::to_string(position));
}

} // namespace xb::sql
