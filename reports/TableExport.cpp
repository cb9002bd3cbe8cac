/*
 * Both writers emit a ReviewTable in the same order: the title alone on its line if it is not
 * empty, the column headings, the data rows, then the totals row if there is one. Each writes to
 * the target path plus ".tmp" and then calls finish. finish moves the temporary file onto the
 * target only when writing succeeded. On any failure it deletes the temporary file, shows the
 * failure message and returns false. Cells hold either an integer or text: integers go out as
 * numbers, text as strings.
 */
#include "TableExport.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>

namespace ewidor {
namespace {

std::string csvField(const ReviewCell& cell) {
    if (const auto* n = std::get_if<long long>(&cell)) return std::to_string(*n);
    const std::string& text = std::get<std::string>(cell);
    // Quoting happens only when the text holds a semicolon, a quote or a line break, with inner
    // quotes doubled: a"b;c becomes "a""b;c".
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void csvLine(std::ofstream& out, const std::vector<ReviewCell>& cells) {
    for (size_t i = 0; i < cells.size(); ++i)
        out << (i ? ";" : "") << csvField(cells[i]);
    out << "\r\n";
}

std::vector<ReviewCell> textCells(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

bool finish(const std::string& temp, const std::string& path, bool written, Prompter& prompter) {
    std::error_code error;
    // The error-code overloads keep rename and remove from throwing. The removal's own error is
    // ignored, since the failure is reported either way.
    if (written) std::filesystem::rename(temp, path, error);
    if (written && !error) return true;
    std::filesystem::remove(temp, error);
    prompter.ShowMessage(TableExport::kFailTitle, TableExport::FailText(path));
    return false;
}

void xlsxRow(lxw_worksheet* sheet, lxw_row_t row, const std::vector<ReviewCell>& cells,
             lxw_format* format) {
    for (size_t i = 0; i < cells.size(); ++i) {
        auto col = static_cast<lxw_col_t>(i);
        if (const auto* n = std::get_if<long long>(&cells[i]))
            worksheet_write_number(sheet, row, col, static_cast<double>(*n), format);
        else
            worksheet_write_string(sheet, row, col, std::get<std::string>(cells[i]).c_str(),
                                   format);
    }
}

} // namespace

std::string TableExport::FailText(const std::string& path) {
    return "Nie można zapisać pliku " + path + " !";
}

bool TableExport::WriteCsv(const ReviewTable& table, const std::string& path, Prompter& prompter) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            // The byte-order mark goes out before the title so the spreadsheet reads the rest as
            // UTF-8.
            out << "\xEF\xBB\xBF";
            if (!table.title.empty()) csvLine(out, {table.title});
            csvLine(out, textCells(table.columns));
            for (const auto& row : table.rows)
                csvLine(out, row);
            if (table.totals) csvLine(out, *table.totals);
            out.flush();
        }
        // The stream state after the flush covers a failed open as well as any failed write. It is
        // checked while the stream is still open.
        if (!out) return finish(temp, path, false, prompter);
    }
    // The rename waits until the block has ended, so the stream is closed before the file is
    // moved.
    return finish(temp, path, true, prompter);
}

bool TableExport::WriteXlsx(const ReviewTable& table, const std::string& path, Prompter& prompter) {
    const std::string temp = path + ".tmp";
    lxw_workbook* book = workbook_new(temp.c_str());
    if (!book) return finish(temp, path, false, prompter);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_row_t row = 0;
    if (!table.title.empty()) worksheet_write_string(sheet, row++, 0, table.title.c_str(), bold);
    xlsxRow(sheet, row++, textCells(table.columns), bold);
    for (const auto& cells : table.rows)
        xlsxRow(sheet, row++, cells, nullptr);
    if (table.totals) xlsxRow(sheet, row++, *table.totals, bold);
    // libxlsxwriter assembles the file only when the workbook is closed, so the close result alone
    // decides success.
    return finish(temp, path, workbook_close(book) == LXW_NO_ERROR, prompter);
}

} // namespace ewidor
