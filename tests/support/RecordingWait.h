#pragma once
// A wait box for tests: remembers the texts it was given, its maximum, the steps made
// and whether it is shown.
#include "WaitIndicator.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingWait : public ewidor::WaitIndicator {
public:
    void SetText(const std::string& text) override { texts.push_back(text); }
    void SetMaximum(int m) override { maximum = m; }
    void Step(int by) override { steps += by; }
    void Show() override { shown = true; }
    void Close() override { shown = false; }

    std::vector<std::string> texts;
    int maximum = 0, steps = 0;
    bool shown = false;
};

} // namespace testsupport
