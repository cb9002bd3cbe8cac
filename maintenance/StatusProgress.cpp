/*
 * Forwards each progress call to the window's status bar and progress bar and to the program's
 * wait box, so they all show the same text and position.
 */
#include "StatusProgress.h"

#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>

namespace ewidor {

void StatusProgress::SetText(const std::string& text) {
    status_->showMessage(QString::fromStdString(text));
    waitBox_.SetText(text);
    // Lets the window repaint during long work on this thread while user input stays blocked.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusProgress::SetMaximum(int maximum) {
    if (bar_) {
        bar_->setMaximum(maximum);
        bar_->setValue(0);
    }
    waitBox_.SetMaximum(maximum);
}

void StatusProgress::Step(int by) {
    if (bar_) bar_->setValue(std::min(bar_->maximum(), bar_->value() + by));
    waitBox_.Step(by);
}

void StatusProgress::Show() {
    waitBox_.Show();
}

void StatusProgress::Close() {
    waitBox_.Close();
}

} // namespace ewidor
