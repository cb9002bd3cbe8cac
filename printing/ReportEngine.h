#pragma once
// The report engine's fixed settings and its outputs: a PDF file, a printer, the preview.
// Every report is landscape unless it says otherwise, at 100 %, on A4 with 10 mm margins.
#include "ReportPainter.h"

#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace ewidor {

struct ReportEngineSettings {
    static constexpr const char* SetupTitle = "Output Options";
    static constexpr const char* StatusTitle = "Status raportu";
    static constexpr const char* PreviewTitle = "Podgląd wydruku";
    static constexpr const char* JobName = "Wydruk raportu";
    static constexpr const char* GeneratingStatus = "Proszę czekać - generowana strona %p ...";
    static constexpr const char* PrintingStatus = "Drukowanie strony %p";
    static constexpr int Scale = 100;
};

// `pattern` with %p replaced by the page number.
std::string StatusText(const char* pattern, int page);

class ReportEngine {
public:
    // Page size, orientation, margins and the job's name of the report on a printer.
    static void SetUp(QPrinter& printer, const Report& report);
    // Writes the report as a PDF file; the number of pages, 0 when the file cannot be written.
    static int SavePdf(const Report& report, const std::string& path,
                       const ReportPainter::PageStatus& status = {});
    // How the rows of the report fall on the pages of the PDF file (and of A4 paper).
    static std::vector<PageSpan> Pages(const Report& report);
    // The preview window, modal; `beforeShow` runs just before it appears (it closes the wait
    // box, so that the preview is not covered).
    static void Preview(const Report& report, QWidget* parent,
                        const std::function<void()>& beforeShow = {});
};

} // namespace ewidor
