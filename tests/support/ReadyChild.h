#pragma once
// A helper program started as another desktop: the test waits until it prints "ready"
// (it holds what it was started to hold) and can kill it without a chance to clean up.
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class ReadyChild {
public:
    // Runs `program` with `args`; returns when it printed a line or ended.
    ReadyChild(const std::string& program, const std::vector<std::string>& args);
    ~ReadyChild() { kill(); }
    ReadyChild(const ReadyChild&) = delete;
    ReadyChild& operator=(const ReadyChild&) = delete;
    bool ready() const { return ready_; }
    // SIGKILL, then waits for the end.
    void kill();

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace testsupport
