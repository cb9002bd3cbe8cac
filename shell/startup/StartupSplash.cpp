/*
 * Shows a fixed-size, always-on-top splash with a bold title, a wait line and a progress bar of
 * kSteps steps. Start-up work moves the bar forward by weighted steps, and each step runs pending
 * non-input events so the bar repaints while the thread stays busy.
 */
#include "StartupSplash.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ewidor {

StartupSplash::StartupSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint) {
    setObjectName("Splash");
    auto* title = new QLabel(QStringLiteral("System ewidencji czasu pracy"), this);
    QFont f = title->font();
    f.setPointSize(16);
    f.setBold(true);
    title->setFont(f);
    auto* wait = new QLabel(QStringLiteral("Proszę czekać ..."), this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, kSteps);
    bar_->setTextVisible(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(title, 0, Qt::AlignCenter);
    column->addWidget(wait, 0, Qt::AlignCenter);
    column->addWidget(bar_);
    setFixedSize(420, 140);
}

void StartupSplash::Advance(int weight) {
    // Clamped to kSteps because the bar ignores values outside its range: at 18, Advance(5) sets
    // 20 rather than leaving 18.
    bar_->setValue(std::min(kSteps, bar_->value() + weight));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace ewidor
