#pragma once
// Driving the main window's printouts in tests: a menu command run to its preview, the
// report saved as a PDF from there; the messages told on the way; the lines of a page.
#include "ScriptedPrompter.h"
#include "TFormMyPreview.h"
#include "TGlowny.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace printingtest {

inline std::vector<std::string> said(const ewidor::ScriptedPrompter& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries())
        out.push_back(e.title + "|" + e.text);
    return out;
}

// Triggers a main-window command; when it opens the preview, saves the report it shows as
// `pdf` and closes the preview with Esc. Any other modal window that opens on the way (a
// period or sums window) is handed to `other` once. The number of pages the preview showed;
// -1 when no preview opened.
inline int printFromMenu(ewidor::TGlowny& main, const char* command, const std::string& pdf,
                         const std::function<void(QWidget*)>& other = {}) {
    int pages = -1;
    QWidget* handled = nullptr;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* preview = qobject_cast<ewidor::TFormMyPreview*>(modal);
        if (!preview) {
            if (modal && modal != handled && other) {
                handled = modal;
                other(modal);
            }
            return;
        }
        look.stop();
        pages = preview->PageCount();
        preview->SavePdfTo(QString::fromStdString(pdf));
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    look.start(5);
    main.Command(command)->trigger();
    return pages;
}

// The line of `page` that holds `what`, and the one after it; empty when not there.
inline std::pair<QString, QString> lineAndNext(const QString& page, const QString& what) {
    const QStringList lines = page.split('\n');
    for (int l = 0; l < lines.size(); ++l)
        if (lines[l].contains(what))
            return {lines[l], l + 1 < lines.size() ? lines[l + 1] : QString()};
    return {};
}

} // namespace printingtest
