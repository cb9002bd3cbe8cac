#pragma once
// A printed report as the report engine renders it: a title and parameters, a table of
// columns and rows, and lines before and after the table. Rows are never split over two
// pages; a row's cells may hold several lines (separated by '\n'), and the row is as tall as
// its tallest cell. Built by the report services from the data of the window or data set
// they print; rendered by ReportPainter to a printer, the preview or a PDF file.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ewidor {

enum class Align { Left, Right, Center };

struct ReportColumn {
    std::string heading; // lines separated by '\n'
    double width = 1;    // share of the page width, relative to the other columns
    Align align = Align::Left;
};

struct ReportRow {
    std::vector<std::string> cells; // one per column; lines separated by '\n'
    bool bold = false;              // sums and totals
    std::set<size_t> redCells;      // cells printed in red (days off on a diagram)
};

// The common parameters every designed report receives; the report's own come beside them.
inline constexpr const char* kWlasciciel = "Wlasciciel";
inline constexpr const char* kNazwaJednostki = "NazwaJednostki";
inline constexpr const char* kTytulRaportu = "TytulRaportu";
inline constexpr const char* kKtoSporzadzil = "KtoSporzadzil";

// The owner line of a page: the installation's owner + " - " + the group's name, without the
// dash when either is empty.
inline std::string OwnerLine(const std::string& owner, const std::string& group) {
    if (owner.empty() || group.empty()) return owner + group;
    return owner + " - " + group;
}

struct Report {
    std::string name;  // the report's name in the catalogue ("RaportKartMiesiecznych")
    int helpTopic = 0; // the help topic the preview shows for F1
    std::map<std::string, std::string> params;
    std::string dateLine;                // top right of every page ("Dnia 7 marca 2026 r.")
    std::vector<std::string> introLines; // under the title, first page only
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;
    std::vector<std::string> closingLines; // after the last row (legend, who prepared it)
    // PNG images (charts) after the table, each on a page of its own under the page's heading.
    std::vector<std::string> pictures;
    bool landscape = true;
    double fontPoints = 8;
    std::string fontFamily = "DejaVu Sans";
    std::string titleFontFamily = "DejaVu Sans";

    std::string param(const std::string& key) const {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }
    std::string title() const { return param(kTytulRaportu); }
};

} // namespace ewidor
