/*
 * Kills the process with SIGKILL when name matches EWIDOR_CRASH_AT, which is read from the
 * environment only once.
 */
#include "CrashPoints.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace ewidor {

void MonthCrashPoint(const char* name) {
    static const std::string wanted = [] {
        const char* v = std::getenv("EWIDOR_CRASH_AT");
        return std::string(v ? v : "");
    }();
    if (!wanted.empty() && wanted == name) std::raise(SIGKILL);
}

} // namespace ewidor
