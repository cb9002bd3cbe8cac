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
//
// The last `tail` rows (a totals row, a legend, the closing lines) belong to the table above
// them: the last page never holds only them while an earlier page has rows to spare, so rows
// move on from the page before until the last page carries one row of the table too.
std::vector<PageSpan> Paginate(const std::vector<double>& heights, double firstBody, double body,
                               size_t tail = 0);

} // namespace ewidor
