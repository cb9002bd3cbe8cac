#include "Pagination.h"

namespace ewidor {
namespace {

double height(const std::vector<double>& heights, const PageSpan& page) {
    double sum = 0;
    for (size_t i = page.begin; i < page.end; ++i)
        sum += heights[i];
    return sum;
}

// Moves rows from the page before the last onto the last page while the last page holds no
// more than the tail, the page before keeps a row and the last page still has room.
void keepTailWithTable(std::vector<PageSpan>& pages, const std::vector<double>& heights,
                       double body, size_t tail) {
    if (tail == 0 || tail >= heights.size() || pages.size() < 2) return;
    PageSpan& last = pages.back();
    PageSpan& before = pages[pages.size() - 2];
    while (last.end - last.begin <= tail && before.end - before.begin > 1 &&
           height(heights, last) + heights[last.begin - 1] <= body) {
        --before.end;
        --last.begin;
    }
}

} // namespace

std::vector<PageSpan> Paginate(const std::vector<double>& heights, double firstBody, double body,
                               size_t tail) {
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
    keepTailWithTable(pages, heights, body, tail);
    return pages;
}

} // namespace ewidor
