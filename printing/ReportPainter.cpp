#include "ReportPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace ewidor {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

int lineCount(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

Qt::Alignment alignment(Align a) {
    switch (a) {
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A report is laid out in the units of a 600-dpi page whatever the device, its text measured
// in fonts sized in those units and painted through a scale: text measured at the device's
// own resolution rounds differently, and the preview (at the printer's resolution) broke its
// pages at other rows than the PDF file.
constexpr double kUnitsPerInch = 600;
// The table's lines: 0.1 mm on paper.
constexpr double kLineWidth = kUnitsPerInch * 0.1 / 25.4;

// Sizes of one report on one device, in page units.
class Layout {
public:
    Layout(const Report& report, QPaintDevice& device)
        : report_(report), scaleX_(device.logicalDpiX() / kUnitsPerInch),
          scaleY_(device.logicalDpiY() / kUnitsPerInch), width_(device.width() / scaleX_),
          height_(device.height() / scaleY_),
          body_(font(report.fontFamily, report.fontPoints, false)),
          bold_(font(report.fontFamily, report.fontPoints, true)),
          title_(font(report.titleFontFamily, report.fontPoints * 1.5, true)), metrics_(body_),
          titleMetrics_(title_), grid_(Qt::black, kLineWidth) {
        line_ = metrics_.lineSpacing();
        pad_ = line_ * 0.25;
        placeColumns();
        titleHeight_ = titleMetrics_
                           .boundingRect(QRectF(0, 0, width_, height_),
                                         Qt::TextWordWrap | Qt::AlignHCenter, q(report.title()))
                           .height();
        headingHeight_ = report.columns.empty() ? 0 : headingsHeight();
    }

    double Top() const { return line_ * 1.5 + titleHeight_ + line_ * 0.5; }
    double Foot() const { return line_ * 2; }
    double Intro() const {
        return report_.introLines.size() * line_ + (report_.introLines.empty() ? 0 : pad_);
    }
    double Closing() const { return report_.closingLines.size() * line_ + pad_ * 2; }
    double Body() const { return height_ - Top() - headingHeight_ - Foot(); }
    double RowHeight(const ReportRow& row) const {
        int lines = 1;
        for (const std::string& cell : row.cells)
            lines = std::max(lines, lineCount(cell));
        return lines * line_ + 2 * pad_;
    }
    std::vector<double> Heights() const {
        std::vector<double> heights;
        heights.reserve(report_.rows.size() + 1);
        for (const ReportRow& row : report_.rows)
            heights.push_back(RowHeight(row));
        if (!report_.closingLines.empty()) heights.push_back(Closing());
        return heights;
    }

    void PaintPage(QPainter& p, const std::vector<PageSpan>& pages, size_t index) const {
        startPage(p);
        paintHead(p);
        double y = Top();
        if (index == 0) y = paintIntro(p, y);
        if (!report_.columns.empty()) y = paintHeadings(p, y);
        const PageSpan& span = pages[index];
        for (size_t r = span.begin; r < span.end; ++r) {
            if (r < report_.rows.size())
                y = paintRow(p, report_.rows[r], y);
            else
                paintClosing(p, y);
        }
        paintFoot(p, index);
    }

    // A picture scaled to the body of the page, its proportions kept, centred.
    void PaintPicture(QPainter& p, const std::string& png, size_t index) const {
        startPage(p);
        paintHead(p);
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                           "PNG");
        const QRectF room(0, Top(), width_, height_ - Top() - Foot());
        if (!image.isNull()) {
            QSizeF size = QSizeF(image.size()).scaled(room.size(), Qt::KeepAspectRatio);
            QRectF target(room.left() + (room.width() - size.width()) / 2, room.top(), size.width(),
                          size.height());
            p.drawImage(target, image);
        }
        paintFoot(p, index);
    }

private:
    void startPage(QPainter& p) const {
        p.setTransform(QTransform::fromScale(scaleX_, scaleY_));
        // A pen equal to the painter's own is not passed on to the device, which then draws
        // with its default (a hairline in a PDF): so the grid's pen goes through another first.
        p.setPen(Qt::NoPen);
        p.setPen(grid_);
    }

    // Widths by the columns' shares, but never narrower than the longest line of its cells or
    // the longest word of its heading (measured bold, so that totals fit too; a heading wraps
    // at its blanks): a column that would be is widened and the others share what is left.
    // Together never wider than the page.
    void placeColumns() {
        const QFontMetricsF headingMetrics(bold_);
        const size_t n = report_.columns.size();
        std::vector<double> least(n), width(n, -1);
        for (size_t c = 0; c < n; ++c)
            for (const QString& word :
                 q(report_.columns[c].heading).split(QRegularExpression("[ \n]")))
                least[c] = std::max(least[c], headingMetrics.horizontalAdvance(word) + 3 * pad_);
        for (const ReportRow& row : report_.rows)
            for (size_t c = 0; c < n && c < row.cells.size(); ++c)
                for (const QString& line : q(row.cells[c]).split('\n'))
                    least[c] =
                        std::max(least[c], headingMetrics.horizontalAdvance(line) + 3 * pad_);
        auto share = [&](size_t c, double fixed, double shares) {
            return shares > 0 ? (width_ - fixed) * report_.columns[c].width / shares : 0;
        };
        for (bool changed = true; changed;) {
            changed = false;
            double fixed = 0, shares = 0;
            for (size_t c = 0; c < n; ++c) {
                if (width[c] >= 0)
                    fixed += width[c];
                else
                    shares += report_.columns[c].width;
            }
            for (size_t c = 0; c < n; ++c)
                if (width[c] < 0 && share(c, fixed, shares) < least[c]) {
                    width[c] = least[c];
                    changed = true;
                }
            if (!changed)
                for (size_t c = 0; c < n; ++c)
                    if (width[c] < 0) width[c] = share(c, fixed, shares);
        }
        // Headings wider than the page together: every column gives in proportion.
        const double total = std::accumulate(width.begin(), width.end(), 0.0);
        const double scale = total > width_ ? width_ / total : 1;
        double x = 0;
        for (size_t c = 0; c < n; ++c) {
            lefts_.push_back(x);
            x += width[c] * scale;
        }
        lefts_.push_back(width_);
    }

    // The headings wrapped to their columns: as tall as the tallest.
    double headingsHeight() const {
        const QFontMetricsF headingMetrics(bold_);
        double tallest = line_;
        for (size_t c = 0; c < report_.columns.size(); ++c) {
            const QRectF room(0, 0, lefts_[c + 1] - lefts_[c] - 2 * pad_, height_);
            const QRectF used = headingMetrics.boundingRect(
                room, Qt::AlignCenter | Qt::TextWordWrap, q(report_.columns[c].heading));
            const double lines = std::ceil(used.height() / headingMetrics.lineSpacing() - 0.01);
            tallest = std::max(tallest, lines * line_);
        }
        return tallest + 2 * pad_;
    }

    static QFont font(const std::string& family, double points, bool bold) {
        QFont f(q(family));
        f.setPixelSize(static_cast<int>(points * kUnitsPerInch / 72 + 0.5));
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setBold(bold);
        return f;
    }

    void paintFoot(QPainter& p, size_t index) const {
        p.setFont(body_);
        p.setPen(grid_);
        p.drawText(QRectF(0, height_ - line_, width_, line_), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("Strona %1").arg(index + 1));
    }

    void paintHead(QPainter& p) const {
        p.setFont(body_);
        QRectF band(0, 0, width_, line_);
        p.drawText(band, Qt::AlignLeft | Qt::AlignTop, q(report_.param(kWlasciciel)));
        p.drawText(band, Qt::AlignRight | Qt::AlignTop, q(report_.dateLine));
        p.setFont(title_);
        p.drawText(QRectF(0, line_ * 1.5, width_, titleHeight_),
                   Qt::TextWordWrap | Qt::AlignHCenter, q(report_.title()));
    }

    double paintIntro(QPainter& p, double y) const {
        p.setFont(body_);
        for (const std::string& text : report_.introLines) {
            p.drawText(QRectF(0, y, width_, line_), Qt::AlignLeft | Qt::AlignVCenter, q(text));
            y += line_;
        }
        return y + (report_.introLines.empty() ? 0 : pad_);
    }

    double paintHeadings(QPainter& p, double y) const {
        p.setFont(bold_);
        for (size_t c = 0; c < report_.columns.size(); ++c) {
            QRectF cell(lefts_[c], y, lefts_[c + 1] - lefts_[c], headingHeight_);
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), Qt::AlignCenter | Qt::TextWordWrap,
                       q(report_.columns[c].heading));
        }
        return y + headingHeight_;
    }

    double paintRow(QPainter& p, const ReportRow& row, double y) const {
        const double h = RowHeight(row);
        p.setFont(row.bold ? bold_ : body_);
        for (size_t c = 0; c < report_.columns.size(); ++c) {
            QRectF cell(lefts_[c], y, lefts_[c + 1] - lefts_[c], h);
            p.setPen(grid_);
            p.drawRect(cell);
            if (c >= row.cells.size()) continue;
            if (row.redCells.count(c)) p.setPen(QPen(Qt::red, kLineWidth));
            paintCell(p, cell.adjusted(pad_, pad_, -pad_, -pad_), row.cells[c],
                      report_.columns[c].align);
        }
        p.setPen(grid_);
        return y + h;
    }

    void paintCell(QPainter& p, const QRectF& inner, const std::string& text, Align align) const {
        const QFontMetricsF fm(p.font());
        const QStringList lines = q(text).split('\n');
        double y = inner.top();
        for (const QString& line : lines) {
            p.drawText(QRectF(inner.left(), y, inner.width(), line_), alignment(align),
                       fm.elidedText(line, Qt::ElideRight, inner.width()));
            y += line_;
        }
    }

    void paintClosing(QPainter& p, double y) const {
        p.setFont(body_);
        y += pad_ * 2;
        for (const std::string& text : report_.closingLines) {
            p.drawText(QRectF(0, y, width_, line_), Qt::AlignLeft | Qt::AlignVCenter, q(text));
            y += line_;
        }
    }

    const Report& report_;
    double scaleX_, scaleY_, width_, height_;
    QFont body_, bold_, title_;
    QFontMetricsF metrics_, titleMetrics_;
    QPen grid_;
    double line_ = 0, pad_ = 0, titleHeight_ = 0, headingHeight_ = 0;
    std::vector<double> lefts_;
};

} // namespace

// The rows that close the table and must not stand alone on the last page: the closing
// lines (a legend, who prepared the report) and a totals row before them.
size_t ReportPainter::Tail(const Report& report) {
    size_t tail = report.closingLines.empty() ? 0 : 1;
    if (!report.rows.empty() && report.rows.back().bold) ++tail;
    return tail;
}

std::vector<PageSpan> ReportPainter::Pages(const Report& report, QPaintDevice& device) {
    Layout layout(report, device);
    return Paginate(layout.Heights(), layout.Body() - layout.Intro(), layout.Body(), Tail(report));
}

int ReportPainter::Render(const Report& report, QPagedPaintDevice& device,
                          const PageStatus& status) {
    Layout layout(report, device);
    const std::vector<PageSpan> pages =
        Paginate(layout.Heights(), layout.Body() - layout.Intro(), layout.Body(), Tail(report));
    QPainter painter;
    if (!painter.begin(&device)) return 0; // the file or printer cannot be written
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) device.newPage();
        if (status) status(static_cast<int>(i + 1));
        layout.PaintPage(painter, pages, i);
    }
    size_t page = pages.size();
    for (const std::string& png : report.pictures) {
        device.newPage();
        if (status) status(static_cast<int>(page + 1));
        layout.PaintPicture(painter, png, page++);
    }
    painter.end();
    return static_cast<int>(page);
}

} // namespace ewidor
