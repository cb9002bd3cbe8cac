#pragma once
// What a window needs for its help: the "Pomoc" button and F1 open the help window on the
// page of the window's context.
#include "HelpTopics.h"

#include <functional>

class QAbstractButton;
class QWidget;

namespace ewidor {

class HelpWindow;

// Opens the help window of `parent`'s window on the page of `context` and returns it. The help
// window belongs to that window, so a modal window does not block it, and one help window
// serves each window.
HelpWindow* ShowHelp(QWidget* parent, HelpContext context);
// F1 in `window` opens the page of the context `context` gives at the moment of the key, for
// windows whose page follows their mode.
void InstallHelpKey(QWidget* window, std::function<HelpContext()> context);
void InstallHelpKey(QWidget* window, HelpContext context);
// The window's "Pomoc" button and F1 both open the page.
void ConnectHelp(QAbstractButton* button, QWidget* window, std::function<HelpContext()> context);
void ConnectHelp(QAbstractButton* button, QWidget* window, HelpContext context);

} // namespace ewidor
