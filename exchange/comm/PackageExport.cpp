/*
 * Cuts one package's rows out of the site's tables into fresh tables in a given directory, ready
 * for packing. ExportPackage chooses the tables by the request's kind, through TablesOf or the
 * fixed overtime and schedule names. It hands each to cut, which copies the site table's structure
 * and appends only the matching rows. The paths come back in the order written.
 */
#include "PackageExport.h"

#include "PackageRows.h"
#include "PackageTables.h"
#include "Paths.h"
#include "Table.h"

#include <filesystem>

namespace ewidor {
namespace {

// Copies the records of `source` for which `wanted` holds into a new table of the same structure.
std::string cut(const std::string& dir, const char* name, const std::string& directory,
                const std::function<bool(const xb::Record&)>& wanted) {
    auto source = xb::Table::open(pathNoCase(dir, name), xb::OpenOptions{.readOnly = true});
    const std::string target = (std::filesystem::path(directory) / name).string();
    xb::Table::createLike(target, *source);
    auto out = xb::Table::open(target, xb::OpenOptions{.exclusive = true});
    std::vector<xb::Record> rows;
    for (auto& row : RecordsWhere(*source, wanted))
        rows.push_back(std::move(row.record));
    if (!rows.empty()) out->appendMany(rows);
    return target;
}

} // namespace

// Worked: group 305, month 7 gives 5*100 + 3*20 + 7 = 567.
int ExportNumber(const ExportRequest& r) {
    return (r.group % 100) * 100 + (r.group / 100) * 20 + r.month;
}

std::vector<std::string> ExportPackage(const ExportRequest& r, const std::string& directory) {
    const long numer = ExportNumber(r);
    auto ofPackage = [numer](const xb::Record& rec) { return NumberOf(rec, "NUMER") == numer; };
    std::vector<std::string> files;
    auto both = [&](PackageKind kind) {
        const PackageTables& t = TablesOf(kind);
        files.push_back(cut(r.yearDir, t.localHeader, directory, ofPackage));
        files.push_back(cut(r.yearDir, t.localDetail, directory, ofPackage));
    };
    // Kind 0 writes six tables, header and detail for cards, vacations and sick leaves, plus the
    // schedules when present. Kind 3 writes two, and every other kind falls to overtime.
    if (r.kind == 0) {
        for (PackageKind kind :
             {PackageKind::Cards, PackageKind::Vacations, PackageKind::SickLeaves})
            both(kind);
        if (existsNoCase(r.yearDir, kScheduleTable))
            files.push_back(cut(r.yearDir, kScheduleTable, directory, ofPackage));
    } else if (r.kind == 3) {
        both(PackageKind::Bonuses);
    } else {
        // Overtime rows are chosen by group in JEDN with NUMER 0, not by package number, and come
        // from dataRoot rather than the year directory.
        const long group = r.group;
        files.push_back(cut(r.dataRoot, kOvertimeTable, directory, [group](const xb::Record& rec) {
            return NumberOf(rec, "NUMER") == 0 && NumberOf(rec, "JEDN") == group;
        }));
    }
    return files;
}

} // namespace ewidor
