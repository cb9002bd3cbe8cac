#pragma once
// Named crash points inside the month operations' multi-step writes. With
// EWIDOR_CRASH_AT=<name> in the environment the process kills itself (SIGKILL) when it
// reaches the point of that name, so that tests can prove a killed closing, opening or
// archive leaves the month as it was or fully done. Without the variable they cost a
// look-up of the environment once.
namespace ewidor {

void MonthCrashPoint(const char* name);

} // namespace ewidor
