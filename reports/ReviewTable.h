#pragma once
// A table as a review window shows it: column headings, rows and the totals row, each
// cell text or a whole number. The exports write exactly this, so the file carries the
// window's columns, order and totals.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ewidor {

using ReviewCell = std::variant<std::string, long long>;

struct ReviewTable {
    std::string title; // the sheet's first line
    std::vector<std::string> columns;
    std::vector<std::vector<ReviewCell>> rows;
    std::optional<std::vector<ReviewCell>> totals;
};

} // namespace ewidor
