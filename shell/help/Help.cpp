/*
 * Opens the help window on a context's page. A top-level window's existing direct-child help
 * window is reused, and one more window serves requests made without a parent. The file also binds
 * the help key and help buttons to it.
 */
#include "Help.h"

#include "HelpWindow.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

namespace ewidor {

namespace {
// The pages are read from the resources once, on the first help asked for.
const HelpPages& book() {
    // Built on the first call and kept for the program's lifetime; every help window shares it.
    static const HelpPages pages(QString::fromLatin1(kHelpPagesRoot));
    return pages;
}
} // namespace

HelpWindow* ShowHelp(QWidget* parent, HelpContext context) {
    // The QPointer becomes null when that window is destroyed, so the next such request creates a
    // new window.
    static QPointer<HelpWindow> unowned; // help asked for with no window around
    QWidget* owner = parent ? parent->window() : nullptr;
    HelpWindow* help = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)
                             : unowned.data();
    if (!help) {
        help = new HelpWindow(book(), owner);
        if (!owner) unowned = help;
    }
    help->Open(context);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

void InstallHelpKey(QWidget* window, std::function<HelpContext()> context) {
    auto* key = new QShortcut(QKeySequence::HelpContents, window);
    // The key works only while this window is the active one.
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window,
                     [window, context] { ShowHelp(window, context()); });
}

void InstallHelpKey(QWidget* window, HelpContext context) {
    InstallHelpKey(window, [context] { return context; });
}

void ConnectHelp(QAbstractButton* button, QWidget* window, std::function<HelpContext()> context) {
    QObject::connect(button, &QAbstractButton::clicked, window,
                     [window, context] { ShowHelp(window, context()); });
    InstallHelpKey(window, std::move(context));
}

void ConnectHelp(QAbstractButton* button, QWidget* window, HelpContext context) {
    ConnectHelp(button, window, [context] { return context; });
}

} // namespace ewidor
