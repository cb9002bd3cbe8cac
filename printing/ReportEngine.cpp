/*
 * Sets up Qt output devices the same way for a PDF file, a page count and a printer, and leaves
 * the painting to ReportPainter. Pages lays the report out on an in-memory PDF writer with the
 * same setup as SavePdf, so its page breaks match the saved file.
 */
#include "ReportEngine.h"

#include "TFormMyPreview.h"

#include <QApplication>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

namespace ewidor {
namespace {

const QMarginsF kMargins(10, 10, 10, 10);

QPageLayout::Orientation orientation(const Report& report) {
    return report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void setUp(QPdfWriter& writer, const Report& report) {
    // 600 dpi matches ReportPainter's kUnitsPerInch, so the painter's scale for a PDF is 1.
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(orientation(report));
    writer.setPageMargins(kMargins, QPageLayout::Millimeter);
    writer.setTitle(QString::fromStdString(report.title()));
    writer.setCreator(QStringLiteral("Ewidor"));
}

} // namespace

std::string StatusText(const char* pattern, int page) {
    std::string text = pattern;
    // Only the first %p is replaced; a pattern without it comes back unchanged.
    if (auto at = text.find("%p"); at != std::string::npos)
        text.replace(at, 2, std::to_string(page));
    return text;
}

void ReportEngine::SetUp(QPrinter& printer, const Report& report) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation(report));
    printer.setPageMargins(kMargins, QPageLayout::Millimeter);
    printer.setDocName(QString::fromUtf8(ReportEngineSettings::JobName));
}

int ReportEngine::SavePdf(const Report& report, const std::string& path,
                          const ReportPainter::PageStatus& status) {
    QPdfWriter writer(QString::fromStdString(path));
    setUp(writer, report);
    return ReportPainter::Render(report, writer, status);
}

std::vector<PageSpan> ReportEngine::Pages(const Report& report) {
    // The buffer only receives the writer's output, which is dropped; no file is made.
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter writer(&nowhere);
    setUp(writer, report);
    return ReportPainter::Pages(report, writer);
}

void ReportEngine::Preview(const Report& report, QWidget* parent,
                           const std::function<void()>& beforeShow) {
    // The preview is built before beforeShow runs, so the wait box stays up during that work.
    TFormMyPreview preview(report, parent);
    if (beforeShow) {
        beforeShow();
        QApplication::processEvents(); // the closed wait box is gone before the preview shows
    }
    // Modal: returns only when the preview window closes.
    preview.exec();
}

} // namespace ewidor
