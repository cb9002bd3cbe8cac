/*
 * Checks that period totals group load lines by employee and by cost centre, order names the
 * Polish way and turn summed minutes into hours and minutes, and that the resulting review table
 * exports to CSV and XLSX. The CSV is compared byte for byte. The XLSX is read back through
 * python3 with openpyxl. An unwritable path must give exactly one message and leave no file, for
 * both formats. loads() supplies the same four lines to every test.
 */
#include "TableExport.h"

#include "PeriodTotals.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ewidor {
namespace {

using testsupport::runCommand;
using testsupport::shellQuote;

// Minutes that only add up to whole hours when carried at the end: 59 + 59 + 2 = 2:00.
std::vector<LoadLine> loads() {
    // Fields used by the checks: employee number, name, date, cost centre and minutes. Per
    // employee this gives Żak 59 + 479 = 538, Łukasiewicz 239 and Lis 2 minutes, 779 in all.
    return {{103, "Żak Ewa", {2026, 2, 11}, "ST001", 1, "O01", 59},
            {101, "Łukasiewicz Jan", {2026, 1, 20}, "ST002", 2, "O01", 3 * 60 + 59},
            {103, "Żak Ewa", {2026, 3, 10}, "ST002", 2, "O01", 7 * 60 + 59},
            {102, "Lis Anna; \"Ala\"", {2026, 3, 10}, "ST001", 1, "O01", 2}};
}

std::string readAll(const std::string& path) {
    // Binary mode keeps the BOM and the CRLF line ends exactly as written, so the byte comparison
    // sees them.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PeriodTotals, EmployeesInPolishOrderWithMinutesCarriedOnce) {
    // The title "za okres" comes back as the first line of the CSV and the first row of the sheet.
    ReviewTable t = PeriodTotals::ByEmployee(loads(), "za okres");
    // Three rows from four lines, because Żak's two lines merge into one employee.
    ASSERT_EQ(t.rows.size(), 3u);
    // Ł sorts after L, Ż last.
    EXPECT_EQ(std::get<std::string>(t.rows[0][1]), "Lis Anna; \"Ala\"");
    EXPECT_EQ(std::get<std::string>(t.rows[1][1]), "Łukasiewicz Jan");
    // Cells are number, name, hours and minutes as long long: 538 minutes gives 8 and 58.
    EXPECT_EQ(t.rows[2], (std::vector<ReviewCell>{103LL, std::string("Żak Ewa"), 8LL, 58LL}));
    // The totals row has the label "Razem" and an empty name cell. 779 minutes are 12 h 59 min.
    EXPECT_EQ(*t.totals,
              (std::vector<ReviewCell>{std::string("Razem"), std::string(), 12LL, 59LL}));
    // An empty title. Cost-centre rows have no name column, so they hold three cells.
    ReviewTable c = PeriodTotals::ByCostCentre(loads(), "");
    // ST001 collects 59 + 2 = 61 minutes, shown as 1 and 1.
    EXPECT_EQ(c.rows[0], (std::vector<ReviewCell>{std::string("ST001"), 1LL, 1LL}));
    // ST002 collects 239 + 479 = 718 minutes, shown as 11 and 58.
    EXPECT_EQ(c.rows[1], (std::vector<ReviewCell>{std::string("ST002"), 11LL, 58LL}));
}

TEST(TableExport, CsvKeepsColumnsTotalsAndPolishLetters) {
    testsupport::TempDir dir;
    ScriptedPrompter prompter;
    std::string path = dir.file("sumy.csv");
    ASSERT_TRUE(
        TableExport::WriteCsv(PeriodTotals::ByEmployee(loads(), "za okres"), path, prompter));
    // The file starts with the UTF-8 BOM and uses ';' separators and CRLF. The name holding ';'
    // and quotes is wrapped in quotes with each inner quote doubled. Totals keep an empty field
    // for the name.
    EXPECT_EQ(readAll(path), "\xEF\xBB\xBFza okres\r\n"
                             "Nr ewid.;Pracownik;Godz.;Min.\r\n"
                             "102;\"Lis Anna; \"\"Ala\"\"\";0;2\r\n"
                             "101;Łukasiewicz Jan;3;59\r\n"
                             "103;Żak Ewa;8;58\r\n"
                             "Razem;;12;59\r\n");
    // After a successful write no file named path + ".tmp" may remain beside the target.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(TableExport, XlsxReadsBackInOpenpyxlWithTheSameFigures) {
    testsupport::TempDir dir;
    ScriptedPrompter prompter;
    std::string path = dir.file("sumy.xlsx");
    ASSERT_TRUE(
        TableExport::WriteXlsx(PeriodTotals::ByEmployee(loads(), "za okres"), path, prompter));
    std::string out;
    // The script prints each sheet row as its cells joined by '|', with an empty cell printed as
    // nothing.
    ASSERT_EQ(runCommand("/usr/bin/python3 -c 'import sys, openpyxl\n"
                         "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                         "for row in ws.iter_rows(values_only=True):\n"
                         "    print(\"|\".join(\"\" if v is None else str(v) for v in row))' " +
                             shellQuote(path),
                         &out),
              0);
    // The title row reads back padded with empty cells to the table's four columns.
    EXPECT_EQ(out, "za okres|||\n"
                   "Nr ewid.|Pracownik|Godz.|Min.\n"
                   "102|Lis Anna; \"Ala\"|0|2\n"
                   "101|Łukasiewicz Jan|3|59\n"
                   "103|Żak Ewa|8|58\n"
                   "Razem||12|59\n");
}

TEST(TableExport, AnUnwritablePlaceSaysSoAndLeavesNothing) {
    testsupport::TempDir dir;
    // The "brak" subdirectory is never created in the temporary directory, so neither writer can
    // create the file.
    std::string path = dir.file("brak/sumy");
    // Both formats run through the same check, each with a fresh prompter so that messages are
    // counted per format.
    for (bool xlsx : {false, true}) {
        ScriptedPrompter prompter;
        ReviewTable t = PeriodTotals::ByEmployee(loads(), "");
        EXPECT_FALSE(xlsx ? TableExport::WriteXlsx(t, path, prompter)
                          : TableExport::WriteCsv(t, path, prompter));
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages()[0].text, "Nie można zapisać pliku " + path + " !");
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

} // namespace
} // namespace ewidor
