#include "Pagination.h"

namespace ewidor {

std::vector<PageSpan> Paginate(const std::vector<double>& heights, double firstBody, double body) {
    std::vector<PageSpan> pages{{0, 0}};
    double left = firstBody;
    for (size_t i = 0; i < heights.size(); ++i) {
        PageSpan& page = pages.back();
        // A row that does not fit moves on, unless the page is a whole empty page already.
        if (heights[i] > left && (page.end > page.begin || left < body)) {
            pages.push_back({i, i});
            left = body;
        }
        pages.back().end = i + 1;
        left -= heights[i];
    }
    return pages;
}

} // namespace ewidor
