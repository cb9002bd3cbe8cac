// Interoperability: the engine reads every table of the corpus as the
// independent readers do, they read the tables the engine writes, and the
// engine reads what python-dbf writes.
#include "Error.h"
#include "MemoFile.h"
#include "Table.h"
#include "TempDir.h"
#include "xbtool/Csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace xb;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Compares how the engine reads and writes dBase tables with independent readers run as
// subprocesses: a Python script around dbfread and python-dbf, and Perl's XBase module. Table
// contents become CSV of the character, numeric, float, logical and date fields of live records,
// so both sides compare as plain strings. Memo texts are compared through xbtool dump, narrowed to
// the memo columns. Exit status 3 from the Python script marks a table it declines, and such a
// table is skipped instead of failed. The last test checks that a missing or truncated memo file
// gives an error while the other fields stay readable.
const std::string kPython = "/usr/bin/python3 " + shellQuote(INTEROP_SCRIPT);

// Only these five types go into engineCsv; memo fields are left to the memo tests below.
bool comparable(FieldType t) {
    return t == FieldType::Character || t == FieldType::Numeric || t == FieldType::Float ||
           t == FieldType::Logical || t == FieldType::Date;
}

// The C, N, F, L, D fields of the live records, as interop.py prints them.
std::string engineCsv(const std::string& path, int codePage = 0) {
    OpenOptions o;
    o.readOnly = true;
    o.codePage = codePage;
    auto t = Table::open(path, o);
    const Schema& s = t->schema();
    std::vector<std::string> names;
    std::vector<int> shown;
    for (int i = 0; i < s.fieldCount(); ++i) {
        if (!comparable(s.field(i).type) || s.field(i).system) continue;
        shown.push_back(i);
        names.push_back(s.field(i).name);
    }
    std::string out = csv::line(names);
    t->scan([&](uint32_t, const char* bytes) {
        if (bytes[0] == '*' || bytes[0] == '\0') return true;  // dbfread shows neither
        // The raw bytes are copied into a Record exactly one record length long before each shown
        // field is decoded to text.
        Record r(t->schemaPtr(), std::string(bytes, static_cast<size_t>(s.recordLength())));
        std::vector<std::string> row;
        for (int i : shown) row.push_back(codec::toText(s.field(i), r.value(i)));
        out += csv::line(row);
        return true;
    });
    return out;
}

int perlRecordCount(const std::string& path) {
    std::string out;
    // last_record is the zero-based number of the last record, so one is added to get a count. A
    // failing run gives -1, which no record count equals.
    int rc = runCommand("perl -MXBase -e '$t=XBase->new(shift) or die XBase->errstr; print $t->last_record+1' " +
                            shellQuote(path) + " 2>/dev/null",
                        &out);
    return rc == 0 ? std::stoi(out) : -1;
}

std::vector<std::string> corpusTables() {
    std::vector<std::string> tables;
    fs::path root = fs::path(EWIDOR_CORPUS_DIR);
    // Only a lowercase .dbf extension is picked up; sorting gives the loops and their traces a
    // fixed order.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().extension() == ".dbf") tables.push_back(e.path().string());
    std::sort(tables.begin(), tables.end());
    return tables;
}

} // namespace

TEST(Corpus, EveryTableReadsAsTheIndependentReadersReadIt) {
    auto tables = corpusTables();
    ASSERT_GE(tables.size(), 32u) << "corpus not found under " << EWIDOR_CORPUS_DIR;
    int comparedWithDbfread = 0;
    for (const auto& path : tables) {
        SCOPED_TRACE(path);
        std::unique_ptr<Table> t;
        // Opening must not throw for any corpus table; the code page number it reports is handed
        // to dbfread as cpNNN.
        ASSERT_NO_THROW(t = Table::open(path, OpenOptions{false, true, 0}));
        int cp = t->schema().codePage().number();
        // Perl XBase, the most tolerant reader, counts every record the header announces.
        EXPECT_EQ(perlRecordCount(path), static_cast<int>(t->recordCount()));
        std::string theirs;
        int rc = runCommand(kPython + " dbfread " + shellQuote(path) + " cp" + std::to_string(cp) + " 2>/dev/null", &theirs);
        if (rc == 3) continue;  // dbfread refuses a few broken headers; Perl agreed above
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(engineCsv(path), theirs);
        ++comparedWithDbfread;
    }
    // Of at least 32 tables, at least 29 must pass the dbfread comparison, which limits how many
    // may be skipped with status 3.
    EXPECT_GE(comparedWithDbfread, 29);
}

TEST(Corpus, PolishAndCzechCodePagesDecode) {
    fs::path root = fs::path(EWIDOR_CORPUS_DIR) / "sx-library";
    const std::string pangram = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    // The two Czech tables, one per code page, must both decode record 1 to the same UTF-8
    // pangram.
    EXPECT_EQ(Table::open((root / "Cz-852.dbf").string(), OpenOptions{false, true, 0})->read(1).text("TEXT"), pangram);
    EXPECT_EQ(Table::open((root / "Cz-1250.dbf").string(), OpenOptions{false, true, 0})->read(1).text("TEXT"), pangram);
}

TEST(Interop, TablesWeWriteReadTheSameInDbfreadAndPerl) {
    TempDir dir;
    for (int cp : {852, 1250}) {
        std::string path = dir.file("KARTY" + std::to_string(cp) + ".DBF");
        CreateOptions o;
        o.codePage = cp;
        // Only the 852 table gets a structural index; the header check at the end tells the two
        // tables apart by it.
        o.structuralIndex = cp == 852;
        Table::create(path,
                      parseFieldList("NAZWISKO,Character,30;DOST_JEDN,Character,300;KWOTA,Numeric,10,2;ILE,Numeric,4,0;"
                                     "Z_DNIA,Date;AKTYWNY,Logical;"),
                      o);
        auto t = Table::open(path);
        // The names cover Polish letters, an empty value, and a quote plus a comma that force CSV
        // quoting.
        const std::vector<std::string> names = {"Źdźbło Żaneta", "Łukasz Ćwikła", "", "Ślęzak \"Ąę\", Óó"};
        for (size_t i = 0; i < names.size(); ++i) {
            Record r = t->blankRecord();
            r.set("NAZWISKO", names[i]);
            // 290 ASCII bytes plus two letters of one byte each in these code pages, so Perl
            // reports a length of 292.
            r.set("DOST_JEDN", std::string(290, 'x') + "ĄĘ");
            r.set("KWOTA", i * 1234.567 - 100);
            // Each of ILE, Z_DNIA and AKTYWNY is left blank in one record: the third, the second
            // and the fourth.
            if (i != 2) r.set("ILE", static_cast<double>(i));
            if (i != 1) r.set("Z_DNIA", Date{2026, static_cast<int>(i + 1), 28});
            if (i != 3) r.set("AKTYWNY", i % 2 == 0);
            t->append(r);
        }
        // Record 2 is deleted, so dbfread and engineCsv both leave it out, while Perl still prints
        // it with a deleted flag of 1.
        t->lock(2);
        t->setDeleted(2, true);
        t.reset();

        std::string theirs;
        ASSERT_EQ(runCommand(kPython + " dbfread " + shellQuote(path) + " cp" + std::to_string(cp), &theirs), 0);
        EXPECT_EQ(engineCsv(path), theirs);

        // Perl XBase gives raw bytes: decode them with iconv and compare the names.
        std::string perl;
        ASSERT_EQ(runCommand("perl -MXBase -e '$t=XBase->new(shift) or die; for (0..$t->last_record) { my @r=$t->get_record($_); "
                             "print join(\"|\", $r[0], $r[1], length($r[2]), $r[5]), \"\\n\" }' " +
                                 shellQuote(path) + " | iconv -f cp" + std::to_string(cp) + " -t utf-8",
                             &perl),
                  0);
        // get_record starts with the deleted flag, so $r[1] is NAZWISKO, $r[2] DOST_JEDN and $r[5]
        // Z_DNIA. The dates from Date{2026, i+1, 28} run 20260128, blank, 20260328, 20260428.
        EXPECT_EQ(perl, "0|Źdźbło Żaneta|292|20260128\n1|Łukasz Ćwikła|292|\n0||292|20260328\n0|Ślęzak \"Ąę\", Óó|292|20260428\n");
        std::string header;
        runCommand("/usr/bin/python3 -c 'import sys; h=open(sys.argv[1],\"rb\").read(32); print(h[0], h[28], h[29])' " + shellQuote(path), &header);
        // Byte 0 must be 3 in both tables; byte 28 is 1 only in the table created with a
        // structural index, and byte 29 differs between the two code pages.
        EXPECT_EQ(header, cp == 852 ? "3 1 100\n" : "3 0 200\n");
    }
}

TEST(Interop, TablesWrittenByPythonDbfReadTheSame) {
    TempDir dir;
    std::string path = dir.file("ref852.dbf");
    std::string expected;
    ASSERT_EQ(runCommand(kPython + " write-dbf " + shellQuote(path), &expected), 0);
    EXPECT_EQ(engineCsv(path), expected);
    // The pangram check makes sure the script wrote decoded text and not an empty CSV that would
    // match trivially.
    EXPECT_NE(expected.find("Zażółć Gęślą Jaźń"), std::string::npos);
}

namespace {

// The columns of a dump (CSV text) whose header names are in `wanted`, in their order.
std::string columns(const std::string& dump, const std::vector<int>& wanted) {
    // Reparses the CSV and writes the chosen fields back through csv::line, so the two sides'
    // quoting styles no longer differ; a field missing from a short row becomes ?.
    std::istringstream in(dump);
    std::vector<std::string> fields;
    std::string out;
    while (csv::readRecord(in, fields)) {
        std::vector<std::string> picked;
        for (int i : wanted) picked.push_back(i < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(i)] : "?");
        out += csv::line(picked);
    }
    return out;
}

// Positions of the memo columns among the columns dump prints.
std::vector<int> memoColumns(const Schema& s) {
    // Counts every non-system field, memo or not, because dump prints each of them, and keeps the
    // positions of the memo ones.
    std::vector<int> out;
    int column = 0;
    for (const auto& f : s.fields()) {
        if (f.system) continue;
        if (memoType(f.type)) out.push_back(column);
        ++column;
    }
    return out;
}

// Perl XBase's CSV of the memo fields of the live records (raw bytes of the table's code page).
std::string perlMemos(const std::string& path) {
    // Only builds the shell command text; the caller runs it. Fields of type M, G or P are printed
    // and deleted records are skipped. Cells holding a comma, quote, CR or LF are quoted with
    // doubled quotes, and rows end in CRLF.
    return "perl -MXBase -e '$t=XBase->new(shift) or die XBase->errstr; "
           "my @m=grep { $t->field_type($_) =~ /^[MGP]$/ } $t->field_names; "
           "sub cell { my $v=shift // \"\"; $v=~/[,\"\\r\\n]/ ? do { $v=~s/\"/\"\"/g; \"\\\"$v\\\"\" } : $v } "
           "print join(\",\", @m), \"\\r\\n\"; for (0..$t->last_record) { my $h=$t->get_record_as_hash($_); "
           "next if $h->{_DELETED}; print join(\",\", map { cell($h->{$_}) } @m), \"\\r\\n\" }' " +
           shellQuote(path);
}

} // namespace

TEST(Corpus, MemoTablesDumpTheMemoTextsDbfreadGives) {
    int compared = 0;
    for (const auto& path : corpusTables()) {
        auto t = Table::open(path, OpenOptions{false, true, 0});
        std::vector<int> memos = memoColumns(t->schema());
        if (memos.empty()) continue;
        SCOPED_TRACE(path);
        std::string cp = "cp" + std::to_string(t->schema().codePage().number());
        std::string theirs, ours;
        // dbfread reads a dBase IV memo 8 bytes past its stored length and shows the stale
        // bytes there ("Fifth memoo"); Perl XBase stops at the length, as we do.
        bool dBase4 = t->header().version == 0x8B;
        int rc = dBase4 ? runCommand(perlMemos(path) + " | iconv -f " + cp + " -t utf-8", &theirs)
                        : runCommand(kPython + " memos " + shellQuote(path) + " " + cp + " 2>/dev/null", &theirs);
        if (rc == 3) continue;
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(runCommand(std::string(XBTOOL) + " dump " + shellQuote(path), &ours), 0);
        // Both sides through one CSV writer: Python's quotes a lone empty cell, ours does not.
        std::vector<int> all(memos.size());
        // The reader's output holds only the memo columns, so all of them, 0 to n-1, are compared
        // with the memo positions in the dump.
        for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        EXPECT_EQ(columns(ours, memos), columns(theirs, all));
        ++compared;
    }
    // At least 12 corpus tables must have had their memo fields compared.
    EXPECT_GE(compared, 12);
}

TEST(Corpus, SqlReadsMemoFields) {
    fs::path dir = fs::path(EWIDOR_CORPUS_DIR) / "clip-itk";
    std::string theirs, ours;
    ASSERT_EQ(runCommand(kPython + " memos " + shellQuote((dir / "flowers.dbf").string()) + " cp852", &theirs), 0);
    ASSERT_EQ(runCommand(std::string(XBTOOL) + " sql " + shellQuote(dir.string()) + " 'SELECT DESCRIPTIO FROM flowers'", &ours), 0);
    EXPECT_EQ(columns(ours, {0}), columns(theirs, {0}));
    // A size floor keeps both sides from agreeing on an empty result.
    EXPECT_GT(theirs.size(), 200u);
}

TEST(Corpus, DamagedOrMissingMemoFilesAreReportedNotGuessed) {
    fs::path source = fs::path(EWIDOR_CORPUS_DIR) / "clip-itk";
    struct Case {
        const char* name;
        long memoSize;  // -1: no memo file at all
        const char* message;
    };
    // A memo size of -1 means no .dbt is copied at all; 100 keeps only the first 100 bytes of the
    // copy.
    for (const Case& c : {Case{"missing", -1, "Brak pliku notatek"}, Case{"truncated", 100, "poza plik"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::copy_file(source / "flowers.dbf", dir.path() / "flowers.dbf");
        if (c.memoSize >= 0) {
            fs::copy_file(source / "flowers.dbt", dir.path() / "flowers.dbt");
            fs::resize_file(dir.path() / "flowers.dbt", static_cast<uintmax_t>(c.memoSize));
        }
        std::string out;
        // dump must exit 2 with the case's message in its output, not print text for the memo.
        EXPECT_EQ(runCommand(std::string(XBTOOL) + " dump " + shellQuote(dir.file("flowers.dbf")) + " 2>&1", &out), 2);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // The fields beside the memo still read.
        EXPECT_FALSE(Table::open(dir.file("flowers.dbf"), OpenOptions{false, true, 0})->read(1).text("NAME").empty());
    }
}
