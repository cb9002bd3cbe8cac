// xbtool as scripts use it: its output forms and exit statuses.
#include "Record.h"
#include "TempDir.h"
#include "xbtool/Csv.h"
#include "xbtool/DumpWriter.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Runs the built xbtool binary, whose path comes from XBTOOL, through the shell with stderr merged
// into stdout, so out also holds error messages. Callers must shell-quote paths themselves. The
// return value is the command's exit status.
int xbtool(const std::string& args, std::string* out = nullptr) {
    return runCommand(std::string(XBTOOL) + " " + args + " 2>&1", out);
}

} // namespace

TEST(Xbtool, CreateImportDumpInfoAndCheck) {
    TempDir dir;
    std::string t = shellQuote(dir.file("LOG.DBF"));
    std::string out;
    // Fields are separated by semicolons as name,type[,length[,decimals]]. No --codepage is given
    // here, and info later reports 852 for this table.
    ASSERT_EQ(xbtool("create " + t + " 'Dnia,Date;Czas,Character,5;Uzytkownik,Character,25;ID_ZD,Numeric,5,1;OK,Logical;'", &out), 0) << out;
    // The rows cover CRLF line ends, a quoted comma, doubled quotes, non-ASCII text and a quoted
    // value spanning two lines. The second row is empty except for UZYTKOWNIK. Dump must give back
    // exactly these bytes.
    const std::string csv =
        "DNIA,CZAS,UZYTKOWNIK,ID_ZD,OK\r\n"
        "2026-12-04,08:15,\"Kowalski, \"\"Żbik\"\"\",1.5,T\r\n"
        ",,\"dwie\r\nlinie\",,\r\n";
    writeFile(dir.file("in.csv"), csv);
    ASSERT_EQ(xbtool("import " + t + " < " + shellQuote(dir.file("in.csv")), &out), 0) << out;
    ASSERT_EQ(xbtool("dump " + t, &out), 0);
    EXPECT_EQ(out, csv);
    ASSERT_EQ(xbtool("info " + t, &out), 0);
    EXPECT_NE(out.find("version: 0x03"), std::string::npos);
    EXPECT_NE(out.find("codepage: 852"), std::string::npos);
    EXPECT_NE(out.find("records: 2"), std::string::npos);
    // info prints one line per field as name, type letter, length and decimals, in schema order.
    EXPECT_NE(out.find("UZYTKOWNIK C 25 0\nID_ZD N 5 1\n"), std::string::npos);
    EXPECT_EQ(xbtool("check " + t, &out), 0) << out;

    // A bad line imports nothing; an unknown column is an error.
    writeFile(dir.file("bad.csv"), "DNIA,ID_ZD\r\n2026-01-01,1\r\n2026-02-30,2\r\n");
    // Row 3 holds 2026-02-30, which is not a real date. The header counts as row 1, hence "Wiersz
    // 3". The valid row 2 is not kept either, which the record count checked below proves.
    EXPECT_EQ(xbtool("import " + t + " < " + shellQuote(dir.file("bad.csv")), &out), 2);
    EXPECT_NE(out.find("Wiersz 3"), std::string::npos) << out;
    writeFile(dir.file("bad.csv"), "NIEMA\r\nx\r\n");
    EXPECT_EQ(xbtool("import " + t + " < " + shellQuote(dir.file("bad.csv")), &out), 2);
    // 123456 has six digits, more than ID_ZD's width of 5.
    writeFile(dir.file("bad.csv"), "ID_ZD\r\n123456\r\n");
    EXPECT_EQ(xbtool("import " + t + " < " + shellQuote(dir.file("bad.csv")), &out), 2);
    ASSERT_EQ(xbtool("dump " + t + " --deleted", &out), 0);
    EXPECT_EQ(out.substr(0, out.find("\r\n")), "DNIA,CZAS,UZYTKOWNIK,ID_ZD,OK,_DELETED");
    // Four newlines means the three failed imports appended nothing. The second record's embedded
    // CRLF accounts for the fourth.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);  // header, two records (one spans two lines)
}

TEST(Xbtool, CodePageOptionAndErrors) {
    TempDir dir;
    std::string t = shellQuote(dir.file("MAPA.DBF"));
    std::string out;
    ASSERT_EQ(xbtool("create " + t + " 'ST_KOSZT,Character,10;' --codepage 1250", &out), 0);
    writeFile(dir.file("in.csv"), "ST_KOSZT\nŻółw\n");
    ASSERT_EQ(xbtool("import " + t + " < " + shellQuote(dir.file("in.csv")), &out), 0) << out;
    ASSERT_EQ(xbtool("info " + t, &out), 0);
    EXPECT_NE(out.find("codepage: 1250 (language driver 0xC8)"), std::string::npos) << out;
    ASSERT_EQ(xbtool("dump " + t, &out), 0);
    EXPECT_EQ(out, "ST_KOSZT\r\nŻółw\r\n");
    // Reading the same 1250 bytes as 852 gives different text, so the dump option overrides the
    // table's own code page.
    ASSERT_EQ(xbtool("dump " + t + " --codepage 852", &out), 0);
    EXPECT_NE(out, "ST_KOSZT\r\nŻółw\r\n");

    // Exit status 2 marks usage or input errors: a missing file named in the message, an unknown
    // field type, an unknown command, and --codepage 437 passed to info.
    EXPECT_EQ(xbtool("dump " + shellQuote(dir.file("NONE.DBF")), &out), 2);
    EXPECT_NE(out.find("NONE.DBF"), std::string::npos);
    EXPECT_EQ(xbtool("create " + shellQuote(dir.file("X.DBF")) + " 'A,Text,5;'", &out), 2);
    EXPECT_EQ(xbtool("frobnicate " + t, &out), 2);
    EXPECT_EQ(xbtool("info " + t + " --codepage 437", &out), 2);
}

TEST(Xbtool, CheckReportsDamage) {
    TempDir dir;
    std::string path = dir.file("T.DBF");
    std::string out;
    ASSERT_EQ(xbtool("create " + shellQuote(path) + " 'NR,Numeric,4,0;D,Date;'", &out), 0);
    writeFile(dir.file("in.csv"), "NR,D\n1,2026-01-01\n2,2026-01-02\n");
    ASSERT_EQ(xbtool("import " + shellQuote(path) + " < " + shellQuote(dir.file("in.csv")), &out), 0);
    std::string good = readFile(path);
    // In the file layout, a 32-byte header and two 32-byte field descriptors are followed by a
    // 1-byte terminator. The first record therefore starts at 32 + 64 + 1 = 97.
    size_t firstRecord = 32 + 2 * 32 + 1;

    std::string badDate = good;
    // Each record begins with a 1-byte flag, then NR takes 4 bytes, so D starts at 97 + 5 = 102.
    // "20261399" has month 13 and day 99.
    badDate.replace(firstRecord + 1 + 4, 8, "20261399");
    writeFile(path, badDate);
    // Damage found by check gives status 1, which keeps it apart from the status 2 used for usage
    // errors.
    EXPECT_EQ(xbtool("check " + shellQuote(path), &out), 1);
    EXPECT_NE(out.find("rekord 1, pole D: niepoprawna data"), std::string::npos) << out;

    // Cutting the last 5 bytes leaves the final record short.
    writeFile(path, good.substr(0, good.size() - 5));
    EXPECT_EQ(xbtool("check " + shellQuote(path), &out), 1);
    EXPECT_NE(out.find("obcięty"), std::string::npos) << out;

    std::string badFlag = good;
    // The record's first byte is its deletion flag, and 'X' is not a value check accepts there.
    badFlag[firstRecord] = 'X';
    writeFile(path, badFlag);
    EXPECT_EQ(xbtool("check " + shellQuote(path), &out), 1);
    EXPECT_NE(out.find("znacznik"), std::string::npos) << out;
}

// Dump copies usual stored forms straight from the bytes; every form, usual or not,
// must come out as the general decoder would print the field's value.
TEST(DumpWriter, StoredFormsPrintAsTheirValues) {
    auto schema = std::make_shared<xb::Schema>(
        xb::parseFieldList("T,Character,12;N,Numeric,8,2;I,Numeric,5,0;D,Date;L,Logical;"),
        xb::CodePage::get(852));
    struct Case {
        const char* field;
        std::string raw;
    };
    // Each raw value is stored bytes, not input text. The list includes right-aligned and
    // left-aligned numbers, leading zeros, blanks, exponent form, overflow stars, a comma decimal,
    // short values, embedded NULs and impossible dates.
    const Case cases[] = {
        {"T", "Zwykły"},
        {"T", "a, b"},
        {"T", "\"cudzysłów\""},
        {"T", "dwie\r\nlinie"},
        {"T", ""},
        {"T", std::string("x\0\0", 3)},
        {"N", "   12.50"},
        {"N", "   -0.50"},
        {"N", "    12.5"},
        {"N", "  012.50"},
        {"N", "        "},
        {"N", "1.23e+01"},
        {"N", "*******"},
        {"N", " 12,50  "},
        {"N", "-0.00"},
        {"I", "  -17"},
        {"I", "    0"},
        {"I", "   -0"},
        {"I", "  007"},
        {"I", "  12."},
        {"D", "20240229"},
        {"D", "20230229"},
        {"D", "00000000"},
        {"D", "        "},
        {"D", "2024-1-1"},
        {"L", "T"},
        {"L", "n"},
        {"L", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " [" + c.raw + "]");
        xb::Record r = xb::Record::blank(schema);
        int i = schema->require(c.field);
        std::string raw = schema->codePage().encode(c.raw);
        // Values are padded with spaces to the field width. For example, "-0.00" in N (width 8) is
        // stored as "-0.00   ", and "" in T becomes 12 spaces.
        raw.resize(static_cast<size_t>(schema->field(i).length), ' ');
        r.setRaw(i, raw);
        std::string line;
        // The writer covers field i only, plus the extra column that gives the expected "F" for
        // this blank, undeleted record.
        xb::csv::DumpWriter(*schema, {i}, true).row(r.bytes().data(), line);
        // The expected line takes the general route: decode the value, format it with
        // codec::toText, then quote it with csv::line.
        EXPECT_EQ(line, xb::csv::line({xb::codec::toText(schema->field(i), r.value(i)), "F"}));
    }
}
