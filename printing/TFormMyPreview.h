#pragma once
// The preview window "Podgląd wydruku": the report's pages with the tool buttons to turn
// pages, fit and zoom, print through the printer dialog, save as a PDF file, help and close;
// the label "Strona " + current page and a status bar. Keys as PreviewKeys.h says.
#include "PreviewKeys.h"
#include "Report.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QPrintPreviewWidget;
class QStatusBar;
class QToolButton;

namespace ewidor {

class TFormMyPreview : public QDialog {
    Q_OBJECT
public:
    TFormMyPreview(const Report& report, QWidget* parent = nullptr);

    int CurrentPage() const;
    int PageCount() const;
    // Runs what a key or a tool button asks for.
    void Apply(PreviewAction action);
    // Writes the report to a PDF file ("Zapisz PDF" asks for the name); false when it could
    // not be written (told in a box).
    bool SavePdfTo(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* tool(const char* name, const QString& text, const QString& hint,
                      PreviewAction action);
    bool handleKey(QKeyEvent* event);
    bool edgeScroll(bool forward, bool wholeScreen);
    void print();
    void savePdf();
    void help();
    void showPage();
    void status(const std::string& text);

    const Report& report_;
    QPrinter printer_;
    QPrintPreviewWidget* Podglad = nullptr;
    QLabel* EtStrona = nullptr;
    QStatusBar* Status = nullptr;
};

} // namespace ewidor
