#pragma once
// The demo site's schedules: every group's month filled by the standard distribution
// (four-brigade employees by their rotation) and saved, as a clerk would with
// "&Wypełnij" and "&Zapisz", from January of the previous year to `lastMonth` of the current one.
#include <string>

namespace ewidor {

void FillDemoSchedules(const std::string& dataRoot, int currentYear, int lastMonth);

} // namespace ewidor
