#pragma once
// The progress of a maintenance window: its status bar and progress bar, and the
// program's wait box, which stays on top while the work runs on this thread.
#include "WaitIndicator.h"

class QProgressBar;
class QStatusBar;

namespace ewidor {

class StatusProgress : public WaitIndicator {
public:
    StatusProgress(QStatusBar* status, QProgressBar* bar, WaitIndicator& waitBox)
        : status_(status), bar_(bar), waitBox_(waitBox) {}

    void SetText(const std::string& text) override;
    void SetMaximum(int maximum) override;
    void Step(int by = 1) override;
    void Show() override;
    void Close() override;

private:
    QStatusBar* status_;
    QProgressBar* bar_;
    WaitIndicator& waitBox_;
};

} // namespace ewidor
