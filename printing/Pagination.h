#pragma once
// How the rows of a report fall on pages: a row goes whole to the page it starts on, or to the
// next page when it does not fit in what is left. Pure arithmetic on heights, so the rule is
// tested without a printer.
#include <cstddef>
#include <vector>

namespace ewidor {

struct PageSpan {
    size_t begin = 0, end = 0; // rows [begin, end) of the page
    bool operator==(const PageSpan&) const = default;
};

// `heights` of the rows in order; `firstBody` the height for rows on the first page (less
// the lines printed before the table), `body` on every other page. A row taller than a whole
// page gets a page of its own. At least one page, also without rows.
std::vector<PageSpan> Paginate(const std::vector<double>& heights, double firstBody, double body);

} // namespace ewidor
