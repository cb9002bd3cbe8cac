#pragma once
// Paints a Report on a paged device (a printer, the preview's printer or a PDF writer): on
// every page the owner line and the date, the title, the table's headings and as many whole
// rows as fit, and "Strona " + page number at the foot; the lines before the table on the
// first page, the closing lines after the last row.
#include "Pagination.h"
#include "Report.h"

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;

namespace ewidor {

class ReportPainter {
public:
    // Told the number of each page before it is painted (the status line).
    using PageStatus = std::function<void(int page)>;

    // How many of the last rows (counting the closing lines as one) go with a row of the table.
    static size_t Tail(const Report& report);
    // The pages of the report on the device as it is set up (page size, orientation,
    // margins): the rows of each page; the closing lines count as one more row.
    static std::vector<PageSpan> Pages(const Report& report, QPaintDevice& device);
    // Paints every page; returns how many there were.
    static int Render(const Report& report, QPagedPaintDevice& device,
                      const PageStatus& status = {});
};

} // namespace ewidor
