/*
 * Runs one SQL statement for the sql command. The statement comes from the first remaining
 * argument, or from all of standard input when that argument is "-". Each --param value is typed
 * by parameterValue and bound by name. A statement whose first word, after blanks and opening
 * parentheses, is SELECT is opened and printed as CSV: a line of column names, then one line per
 * row, each cell formatted by cell. Any other statement is executed and the number it returns is
 * printed on its own line.
 */
#include "../Error.h"
#include "../sql/Query.h"
#include "Commands.h"
#include "Csv.h"

#include <cmath>
#include <istream>
#include <iterator>
#include <ostream>

namespace xbtool {

namespace {

// Parameter text as a value: a number, a date YYYY-MM-DD, TRUE/FALSE, else text.
xb::Value parameterValue(const std::string& text) {
    // Only the upper-case words are booleans, so "true" ends up as text.
    if (text == "TRUE" || text == "FALSE") return text == "TRUE";
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // strtod must use up the whole text to count as a number. For "12abc", or for "2024-01-05", it
    // stops early, so the text is tried as a date and then kept as text. The empty check keeps ""
    // from becoming 0.
    if (!text.empty() && end && *end == '\0') return d;
    // Only the shape NNNN-NN-NN is tried as a date. If Date::parse throws, the text stays text.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        try {
            return xb::Date::parse(text);
        } catch (const xb::Error&) {
        }
    }
    return text;
}

// Builds a FieldDef only to carry the result column's type and decimals into codec::toText.
std::string cell(const xb::sql::ResultColumn& c, const xb::Value& v) {
    xb::FieldDef f;
    f.type = c.type;
    f.decimals = c.decimals;
    if (const auto* d = std::get_if<double>(&v)) {
        // Computed numbers without a known scale print as they are.
        if (c.type != xb::FieldType::Numeric && c.type != xb::FieldType::Float) f.type = xb::FieldType::Double;
        // A whole Double below 1e15 in size prints with no fraction, so a computed 42.0 gives
        // "42". Fractional values, and Numeric or Float columns, go to toText with the column's
        // decimals.
        if (f.type == xb::FieldType::Double && *d == std::floor(*d) && std::fabs(*d) < 1e15) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", *d);
            return buf;
        }
    }
    return xb::codec::toText(f, v);
}

} // namespace

int sqlCommand(const Arguments& a, std::istream& in, std::ostream& out) {
    if (a.rest.empty()) throw xb::Error(xb::ErrorCode::SqlSyntax, "Brak tekstu zapytania");
    std::string text = a.rest[0];
    if (text == "-") {
        // A statement longer than a command line allows comes on standard input.
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    xb::Query q(a.table, text);
    q.setPassword(a.password);
    for (const auto& [name, value] : a.params) q.setParam(name, parameterValue(value));

    // The first six characters after any leading blanks, tabs, line breaks or '(' are compared
    // with SELECT, ignoring case. If the text is only such characters, the substring is empty and
    // the statement is executed, not opened.
    bool isSelect = xb::equalsIgnoreCase(text.substr(std::min(text.size(), text.find_first_not_of(" \t\r\n(")), 6), "SELECT");
    if (!isSelect) {
        out << q.execute() << "\n";
        return 0;
    }
    // Columns are only available after open, so the header line is written after it.
    q.open();
    std::vector<std::string> names;
    for (const auto& c : q.columns()) names.push_back(c.name);
    out << xb::csv::line(names);
    // first and next return false once there are no more rows. An empty result prints just the
    // header line.
    for (bool more = q.first(); more; more = q.next()) {
        std::vector<std::string> row;
        for (size_t i = 0; i < q.columns().size(); ++i) row.push_back(cell(q.columns()[i], q.value(i)));
        out << xb::csv::line(row);
    }
    return 0;
}

} // namespace xbtool
