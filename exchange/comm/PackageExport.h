#pragma once
// The tables of one package, cut out of the site's tables into a directory of their own, ready
// to be packed into a package file: for the monthly packages the cards, vacations, sick leaves
// and schedules of the package number; for bonuses the bonus package; for overtime the group's
// unsent rows of the register. Each table keeps the structure of the site's table.
#include <string>
#include <vector>

namespace ewidor {

struct ExportRequest {
    int kind = 0; // 0 monthly packages, 3 bonuses, 4 overtime
    int group = 0;
    int month = 0;
    std::string dataRoot, yearDir;
};

// The package number of a group's month.
int ExportNumber(const ExportRequest& request);
// Writes the package's tables into `directory`; returns their paths. Engine errors reach the
// caller.
std::vector<std::string> ExportPackage(const ExportRequest& request, const std::string& directory);

} // namespace ewidor
