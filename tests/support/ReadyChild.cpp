/*
 * Forks a helper program with its stdout on a pipe, waits for a single read of at most 63 bytes,
 * and counts the child as ready only if that output starts with "ready".
 */
#include "ReadyChild.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ReadyChild::ReadyChild(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[64] = {};
    ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    ready_ = n > 0 && std::string(buffer).rfind("ready", 0) == 0;
}

void ReadyChild::kill() {
    // A failed pipe, a failed fork or an earlier kill leaves pid_ at -1, so nothing is signalled
    // or waited for twice.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace testsupport
