#pragma once
// The text of a PDF file's pages as pdftotext (poppler-utils) reads it: an independent reader
// of what the report engine wrote.
#include "TempDir.h"

#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace printingtest {

// One entry per page, the page's lines laid out as on paper. With EWIDOR_KEEP_PDFS naming a
// folder, every file read is copied there, to be looked at as pictures (pdftoppm).
inline QStringList PdfPages(const std::string& pdf) {
    if (const char* keep = std::getenv("EWIDOR_KEEP_PDFS")) {
        std::error_code ignored;
        std::filesystem::copy_file(
            pdf, std::filesystem::path(keep) / std::filesystem::path(pdf).filename(),
            std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::string out;
    if (testsupport::runCommand(
            "pdftotext -layout -enc UTF-8 " + testsupport::shellQuote(pdf) + " -", &out) != 0)
        return {};
    // Ligatures ("ﬁ" of "Konfiguracja") read as their letters, as a reader searches for them.
    QStringList pages =
        QString::fromStdString(out).normalized(QString::NormalizationForm_KC).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The pages (from 1) whose text holds `what`.
inline QList<int> PagesWith(const QStringList& pages, const QString& what) {
    QList<int> found;
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains(what)) found.append(i + 1);
    return found;
}

} // namespace printingtest
