// A desktop running the renovation, for the tests of the others: renovates the year of
// a data root and stops for good when it is about to index the table given by its
// position (1 = the first), saying "ready" first, so that a test can look at the site
// meanwhile or kill it there. Without a position it runs to the end and prints its status.
// Arguments: the data root, the year, the position (0: no stop).
#include "Renovation.h"
#include "ScriptedPrompter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class StoppingWait : public ewidor::WaitIndicator {
public:
    explicit StoppingWait(int stopAt) : stopAt_(stopAt) {}
    void SetText(const std::string& text) override {
        if (text.rfind("Trwa indeksowanie", 0) != 0 || ++tables_ != stopAt_) return;
        std::puts("ready");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    void SetMaximum(int) override {}
    void Step(int) override {}
    void Show() override {}
    void Close() override {}

private:
    int stopAt_;
    int tables_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    ewidor::ScriptedPrompter prompter;
    StoppingWait wait(std::atoi(argv[3]));
    ewidor::Renovation renovation(argv[1], std::atoi(argv[2]), prompter, wait);
    ewidor::RenovationOutcome outcome = renovation.Run(ewidor::RenovationForm::Maintenance);
    std::printf("%s\n", outcome.status.c_str());
    return outcome.allDone ? 0 : 1;
}
