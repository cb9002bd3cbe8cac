#pragma once
// Writes a review table to CSV (UTF-8 with a byte-order mark, semicolons, as a Polish
// spreadsheet opens it) or to an XLSX workbook. The file appears whole or not at all:
// it is written under a temporary name and renamed at the end.
#include "Prompter.h"
#include "ReviewTable.h"

#include <string>

namespace ewidor {

class TableExport {
public:
    static constexpr const char* kFailTitle = "Uwaga !";
    // "Nie można zapisać pliku " + path + " !"
    static std::string FailText(const std::string& path);

    static bool WriteCsv(const ReviewTable& table, const std::string& path, Prompter& prompter);
    static bool WriteXlsx(const ReviewTable& table, const std::string& path, Prompter& prompter);
};

} // namespace ewidor
