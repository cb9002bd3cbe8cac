/*
 * A dialog that previews a Report through QPrintPreviewWidget on its own high-resolution printer.
 * Whenever the widget needs pages, ReportPainter::Render paints them and reports each page number
 * to the status bar. Toolbar buttons and keys become PreviewAction values handled by Apply, which
 * turns pages, zooms, prints or closes, then refreshes the page label. Printing reuses the same
 * printer after QPrintDialog, while PDF output goes through ReportEngine::SavePdf. Keys are caught
 * both on the dialog and through an event filter on the preview and its children, so they reach
 * handleKey even while the inner view has focus.
 */
#include "TFormMyPreview.h"

#include "Help.h"
#include "ReportEngine.h"

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ewidor {
namespace {

// Turns the UTF-8 literals of this file, such as "[N]astępna", into QString.
QString q(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

TFormMyPreview::TFormMyPreview(const Report& report, QWidget* parent)
    : QDialog(parent), report_(report), printer_(QPrinter::HighResolution) {
    setObjectName("PodgladWydruku");
    setWindowTitle(q(ReportEngineSettings::PreviewTitle));
    // The printer is set up from the report before the preview widget is made on it, so the first
    // preview uses the report's page setup.
    ReportEngine::SetUp(printer_, report);
    Podglad = new QPrintPreviewWidget(&printer_, this);
    Podglad->setObjectName("Podglad");
    // paintRequested comes on every refresh of the preview, and the status line is cleared once
    // painting ends.
    connect(Podglad, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        ReportPainter::Render(report_, *printer, [this](int page) {
            status(StatusText(ReportEngineSettings::GeneratingStatus, page));
        });
        status("");
    });
    connect(Podglad, &QPrintPreviewWidget::previewChanged, this, &TFormMyPreview::showPage);
    auto* tools = new QHBoxLayout;
    // Each entry gives a button's object name, text, tooltip and the action tool() connects to its
    // click.
    const struct {
        const char* name;
        const char* text;
        const char* hint;
        PreviewAction action;
    } buttons[] = {{"PcPierwsza", "|<", "pier[W]sza", PreviewAction::First},
                   {"PcPoprzednia", "<", "[P]oprzednia", PreviewAction::Previous},
                   {"PcNastepna", ">", "[N]astępna", PreviewAction::Next},
                   {"PcOstatnia", ">|", "[O]statnia", PreviewAction::Last},
                   {"PcSzerokosc", "<->", "[S]zerokość strony", PreviewAction::FitWidth},
                   {"PcCala", "[ ]", "[C]ała strona", PreviewAction::FitPage},
                   {"PcPowieksz", "+", "Powiększ [+]", PreviewAction::ZoomIn},
                   {"PcPomniejsz", "-", "Pomniejsz [-]", PreviewAction::ZoomOut},
                   {"PcDrukuj", "Drukuj", "[D]rukuj", PreviewAction::Print}};
    for (const auto& b : buttons)
        tools->addWidget(tool(b.name, q(b.text), q(b.hint), b.action));
    // PreviewAction::None makes tool() connect nothing, so these two buttons are wired to their
    // own slots here.
    QToolButton* pdf = tool("PcPdf", QStringLiteral("Zapisz PDF"),
                            QStringLiteral("Zapis wydruku do pliku PDF"), PreviewAction::None);
    connect(pdf, &QToolButton::clicked, this, &TFormMyPreview::savePdf);
    QToolButton* pomoc = tool("PcPomoc", QStringLiteral("Pomoc"), QStringLiteral("pomoc - [F1]"),
                              PreviewAction::None);
    connect(pomoc, &QToolButton::clicked, this, &TFormMyPreview::help);
    QToolButton* zamknij = tool("PcZamknij", QStringLiteral("Zamknij"), QStringLiteral("[Z]amknij"),
                                PreviewAction::Close);
    for (QToolButton* b : {pdf, pomoc, zamknij})
        tools->addWidget(b);
    EtStrona = new QLabel(this);
    EtStrona->setObjectName("EtStrona");
    tools->addSpacing(16);
    tools->addWidget(EtStrona);
    tools->addStretch();
    Status = new QStatusBar(this);
    Status->setObjectName("Status");
    auto* column = new QVBoxLayout(this);
    column->addLayout(tools);
    column->addWidget(Podglad, 1);
    column->addWidget(Status);
    // The graphics view inside the preview gets key presses before the dialog does. Filtering it
    // and its children lets handleKey see them first.
    Podglad->installEventFilter(this);
    for (QWidget* child : Podglad->findChildren<QWidget*>())
        child->installEventFilter(this);
    // Updating first builds the pages, so fitToWidth and the page label see the real page count.
    Podglad->updatePreview();
    Podglad->fitToWidth();
    showPage();
    resize(1000, 720);
}

QToolButton* TFormMyPreview::tool(const char* name, const QString& text, const QString& hint,
                                  PreviewAction action) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    // With no focus on the buttons, a click leaves focus where it was, and keys keep reaching the
    // preview and dialog.
    b->setFocusPolicy(Qt::NoFocus);
    if (action != PreviewAction::None)
        connect(b, &QToolButton::clicked, this, [this, action] { Apply(action); });
    return b;
}

int TFormMyPreview::CurrentPage() const {
    return Podglad->currentPage();
}

int TFormMyPreview::PageCount() const {
    return Podglad->pageCount();
}

void TFormMyPreview::Apply(PreviewAction action) {
    // None, Close and Print return without refreshing the label; every other action falls through
    // to showPage.
    switch (action) {
    case PreviewAction::None:
        return;
    case PreviewAction::Close:
        reject();
        return;
    case PreviewAction::First:
        Podglad->setCurrentPage(1);
        break;
    case PreviewAction::Previous:
        // Previous and Next stay within 1 to PageCount. First and Last set their page without a
        // check.
        if (CurrentPage() > 1) Podglad->setCurrentPage(CurrentPage() - 1);
        break;
    case PreviewAction::Next:
        if (CurrentPage() < PageCount()) Podglad->setCurrentPage(CurrentPage() + 1);
        break;
    case PreviewAction::Last:
        Podglad->setCurrentPage(PageCount());
        break;
    case PreviewAction::FitWidth:
        Podglad->fitToWidth();
        break;
    case PreviewAction::FitPage:
        Podglad->fitInView();
        break;
    case PreviewAction::Print:
        print();
        return;
    case PreviewAction::ZoomIn:
        Podglad->zoomIn();
        break;
    case PreviewAction::ZoomOut:
        Podglad->zoomOut();
        break;
    }
    showPage();
}

void TFormMyPreview::showPage() {
    EtStrona->setText(QStringLiteral("Strona %1").arg(CurrentPage()));
}

void TFormMyPreview::status(const std::string& text) {
    Status->showMessage(QString::fromStdString(text));
    // Shown at once while pages are made; not before the window is up, when nothing shows.
    if (isVisible()) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFormMyPreview::eventFilter(QObject* watched, QEvent* event) {
    // A key handleKey takes is consumed here. Any other event goes on to the default filtering.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void TFormMyPreview::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event)) QDialog::keyPressEvent(event);
}

bool TFormMyPreview::handleKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1:
        help();
        return true;
    case Qt::Key_Escape:
        Apply(PreviewAction::Close);
        return true;
    case Qt::Key_Home:
        Apply(PreviewAction::First);
        return true;
    case Qt::Key_End:
        Apply(PreviewAction::Last);
        return true;
    case Qt::Key_PageDown:
        return edgeScroll(true, true);
    case Qt::Key_PageUp:
        return edgeScroll(false, true);
    case Qt::Key_Down:
        return edgeScroll(true, false);
    case Qt::Key_Up:
        return edgeScroll(false, false);
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    // Any printable character is handed to CharacterAction with the current page and count.
    // Non-printing keys not handled above return false and reach the widget.
    Apply(CharacterAction(text.at(0).unicode(), CurrentPage(), PageCount()));
    return true; // every other character is swallowed
}

// At the top or bottom of the view the key turns the page; elsewhere it scrolls.
bool TFormMyPreview::edgeScroll(bool forward, bool wholeScreen) {
    // The scroll bar is looked up inside the preview widget. When neither the view nor its bar is
    // found, the key counts as being at the edge.
    auto* view = Podglad->findChild<QGraphicsView*>();
    QScrollBar* bar = view ? view->verticalScrollBar() : nullptr;
    const bool atEdge =
        !bar || (forward ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum());
    if (atEdge) {
        Apply(EdgeAction(forward, CurrentPage(), PageCount()));
        return true;
    }
    // Page Up and Page Down scroll by a screen, the arrows by a single step.
    const int step = wholeScreen ? bar->pageStep() : bar->singleStep();
    bar->setValue(bar->value() + (forward ? step : -step));
    // Scrolling can bring another page into view, so the label is refreshed.
    showPage();
    return true;
}

void TFormMyPreview::print() {
    // With no pages there is nothing to print, and the dialog is not shown.
    if (PageCount() == 0) return;
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(q(ReportEngineSettings::SetupTitle));
    if (dialog.exec() != QDialog::Accepted) return;
    // Painting goes straight to printer_ with the settings the dialog left on it. This is not a
    // preview refresh.
    ReportPainter::Render(report_, printer_, [this](int page) {
        status(StatusText(ReportEngineSettings::PrintingStatus, page));
    });
    status("");
}

void TFormMyPreview::savePdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Zapis wydruku do pliku PDF"),
        QString::fromStdString(report_.name) + ".pdf", QStringLiteral("Pliki PDF (*.pdf)"));
    // An empty path means the user cancelled the file dialog.
    if (!path.isEmpty()) SavePdfTo(path);
}

bool TFormMyPreview::SavePdfTo(const QString& path) {
    const int pages = ReportEngine::SavePdf(report_, path.toStdString(), [this](int page) {
        status(StatusText(ReportEngineSettings::GeneratingStatus, page));
    });
    status("");
    // ReportEngine::SavePdf returns the pages written. Zero or fewer is treated as failure and
    // brings up the warning.
    if (pages > 0) return true;
    QMessageBox::warning(this, QStringLiteral("Błąd !"),
                         QStringLiteral("Nie można zapisać pliku\n") + path + QStringLiteral(" !"));
    return false;
}

void TFormMyPreview::help() {
    // When the report's help topic has no context, help opens at HelpContext::Wydruki.
    ShowHelp(this, FindHelpContext(report_.helpTopic).value_or(HelpContext::Wydruki));
}

} // namespace ewidor
