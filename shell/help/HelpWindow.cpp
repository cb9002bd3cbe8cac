/*
 * Builds a top-level help window with a button row (contents, back, forward, close), a side panel
 * of search field, result label and hit list, and a browser that renders Markdown pages from Qt
 * resources. Open maps a context to a page file and OpenPage loads it unless it is already shown.
 * The browser's own history drives the back and forward buttons, and each change of page retitles
 * the window through pages_. Search fills the list with matching pages and stores each file name
 * in the item, so picking an item opens that page.
 */
#include "HelpWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ewidor {

namespace {
// Returns the same pointer it was given, so a widget can be created, named and stored in one
// statement.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(name);
    return w;
}
} // namespace

// Qt::Window keeps this a separate top-level window even when it has a parent; pages_ is held by
// reference, so the HelpPages object must outlive the window.
HelpWindow::HelpWindow(const HelpPages& pages, QWidget* parent)
    : QWidget(parent, Qt::Window), pages_(pages) {
    setObjectName("Pomoc");
    PcSpis = named(new QPushButton(QStringLiteral("Spis &treści")), "PcSpis");
    PcWstecz = named(new QPushButton(QStringLiteral("&Wstecz")), "PcWstecz");
    PcDalej = named(new QPushButton(QStringLiteral("&Dalej")), "PcDalej");
    PcZamknij = named(new QPushButton(QStringLiteral("&Zamknij")), "PcZamknij");
    EdSzukaj = named(new QLineEdit, "EdSzukaj");
    PcSzukaj = named(new QPushButton(QStringLiteral("S&zukaj")), "PcSzukaj");
    ListaStron = named(new QListWidget, "ListaStron");
    EtWynik = named(new QLabel, "EtWynik");
    EtWynik->setWordWrap(true);
    // The widgets are created without a parent and are adopted by this window when the layouts
    // below are installed on side, the splitter and this.
    Strona = named(new QTextBrowser, "Strona");

    auto* searchLabel = new QLabel(QStringLiteral("Szukane &słowa:"));
    searchLabel->setBuddy(EdSzukaj);
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(searchLabel);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(EdSzukaj, 1);
    searchRow->addWidget(PcSzukaj);
    sideLayout->addLayout(searchRow);
    sideLayout->addWidget(EtWynik);
    sideLayout->addWidget(ListaStron, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(side);
    splitter->addWidget(Strona);
    // Only the page view (index 1) takes extra width when the window grows; 230 and 570 are the
    // starting widths of the side panel and the page.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 570});

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PcSpis, PcWstecz, PcDalej})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(PcZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    // Goes through Open, so pressing it on the contents page is dropped by the same-page test in
    // OpenPage.
    connect(PcSpis, &QPushButton::clicked, this, [this] { Open(HelpContext::SpisTresci); });
    connect(PcWstecz, &QPushButton::clicked, Strona, &QTextBrowser::backward);
    connect(PcDalej, &QPushButton::clicked, Strona, &QTextBrowser::forward);
    // The buttons follow the browser's history; they start disabled because a new browser has no
    // history.
    connect(Strona, &QTextBrowser::backwardAvailable, PcWstecz, &QPushButton::setEnabled);
    connect(Strona, &QTextBrowser::forwardAvailable, PcDalej, &QPushButton::setEnabled);
    // sourceChanged carries the full resource URL, and fileName() reduces it to the bare file name
    // that pages_.Find and CurrentPage use.
    connect(Strona, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { pageShown(url.fileName()); });
    connect(PcZamknij, &QPushButton::clicked, this, &QWidget::close);
    connect(PcSzukaj, &QPushButton::clicked, this, [this] { Search(EdSzukaj->text()); });
    connect(EdSzukaj, &QLineEdit::returnPressed, this, [this] { Search(EdSzukaj->text()); });
    // Activation covers the keyboard; the click handler below opens a page on a single click, and
    // a repeated request for the current page is skipped by OpenPage.
    connect(ListaStron, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenPage(item->data(Qt::UserRole).toString()); });
    connect(ListaStron, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenPage(item->data(Qt::UserRole).toString()); });
    PcWstecz->setEnabled(false);
    PcDalej->setEnabled(false);
    resize(860, 600);
}

void HelpWindow::Open(HelpContext context) {
    OpenPage(QString::fromStdString(HelpPageOf(context)));
}

void HelpWindow::OpenPage(const QString& file) {
    // Returning early means reopening the shown page neither reloads it nor adds a history step.
    if (file == CurrentPage()) return;
    // MarkdownResource makes the browser render the file as Markdown rather than HTML.
    Strona->setSource(QUrl(QStringLiteral("qrc") + kHelpPagesRoot + file),
                      QTextDocument::MarkdownResource);
}

// Empty before any page has been loaded, since the browser's source URL is empty then.
QString HelpWindow::CurrentPage() const {
    return Strona->source().fileName();
}

// The view announces the new page before source() returns it.
void HelpWindow::pageShown(const QString& file) {
    const HelpPage* page = pages_.Find(file);
    // A file unknown to pages_ still gives a title, made from the bare file name.
    setWindowTitle(QStringLiteral("Pomoc - ") + (page ? page->title : file));
}

void HelpWindow::Search(const QString& query) {
    // Items are created with the list as parent, so clear() deletes the previous hits.
    ListaStron->clear();
    const auto found = pages_.Search(query);
    for (const HelpPage* p : found) {
        auto* item = new QListWidgetItem(p->title, ListaStron);
        item->setData(Qt::UserRole, p->file);
    }
    // The message follows the words of the query, not the hits: a blank query asks for words,
    // words with no hits say so, otherwise the count is shown, e.g. three hits give "(3)".
    if (HelpPages::Words(query).isEmpty())
        EtWynik->setText(QStringLiteral("Proszę wpisać szukane słowa."));
    else if (found.empty())
        EtWynik->setText(QStringLiteral("Żadna strona pomocy nie zawiera tych słów."));
    else
        EtWynik->setText(QStringLiteral("Znalezione strony (%1):").arg(found.size()));
    // Selects the first hit without opening it, since setCurrentRow emits neither itemClicked nor
    // itemActivated.
    if (!found.empty()) ListaStron->setCurrentRow(0);
}

} // namespace ewidor
