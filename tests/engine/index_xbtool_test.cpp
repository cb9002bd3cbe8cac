// xbtool's index commands as scripts use them, the stale indexes of the corpus
// reported by check and cured by reindex, and damaged index files: errors and
// reports, never a crash, never a write through a bad page.
#include "Error.h"
#include "Table.h"
#include "TableCheck.h"
#include "TempDir.h"
#include "index/IndexSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace xb;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Drives the xbtool binary through a shell against copies of corpus tables and against tables
// built here, capturing its combined output and exit status. The first test expects check to exit
// 1 on stale corpus indexes, reindex to exit 0, and a second check to pass. The second test
// builds, fills and indexes a table with xbtool alone and reads the keys back. The parameterized
// suite damages a generated table's structural index one way per case, then expects a Corrupt
// error with both files unchanged, and then either a full rebuild by reindex or exit status 2.
const std::string kCorpus = std::string(EWIDOR_CORPUS_DIR) + "/";

int xbtool(const std::string& args, std::string* out) {
    // Appending 2>&1 merges stderr into the captured text, so error messages can be searched for
    // and are shown when an expectation fails.
    return runCommand(std::string(XBTOOL) + " " + args + " 2>&1", out);
}

// Copies a corpus file into the temporary directory under its bare file name, so a table and the
// index files copied after it sit side by side. Owner write is added because copy_file carries the
// source's permission bits over, and reindex has to rewrite the copies.
std::string copyIn(const TempDir& dir, const std::string& corpusFile) {
    std::string to = dir.file(fs::path(corpusFile).filename().string());
    fs::copy_file(kCorpus + corpusFile, to);
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
    return to;
}

TEST(IndexCommands, StaleCorpusIndexesAreReportedAndCuredByReindex) {
    TempDir dir;
    struct Case {
        std::vector<std::string> files;  // table first, then its NTX files
        std::string report;
    };
    std::vector<Case> cases = {
        {{"php-xbase/issue115.dbf", "php-xbase/issue115.cdx"}, "indeks DENUMIRE: 1 kluczy, oczekiwano 9"},
        {{"clip-itk/customer.dbf", "clip-itk/custlast.ntx", "clip-itk/custname.ntx"},
         "indeks CUSTNAME: 578 kluczy, oczekiwano 250"},
    };
    // Every file is copied in, but only non-CDX paths go on the command line: for issue115 that is
    // the table alone, for customer the table and both NTX files.
    for (const auto& c : cases) {
        std::string args;
        for (const auto& f : c.files)
            if (f.find(".cdx") == std::string::npos) args += " " + shellQuote(copyIn(dir, f));
            else copyIn(dir, f);
        std::string out;
        EXPECT_EQ(xbtool("check" + args, &out), 1) << out;
        EXPECT_NE(out.find(c.report), std::string::npos) << out;
        EXPECT_EQ(xbtool("reindex" + args, &out), 0) << out;
        EXPECT_EQ(xbtool("check" + args, &out), 0) << out;
        EXPECT_NE(out.find("OK:"), std::string::npos) << out;
    }
}

TEST(IndexCommands, IndexAndKeysPrintKeysInOrder) {
    TempDir dir;
    std::string t = dir.file("KOS.DBF");
    std::string out;
    ASSERT_EQ(xbtool("create " + t + " 'NR_EW,N,5,0;NAZWISKO,C,20;Z_DNIA,D'", &out), 0) << out;
    writeFile(dir.file("in.csv"), "NR_EW,NAZWISKO,Z_DNIA\n30,Żak,2026-03-01\n7,Kowal,2026-01-15\n-2,Adamek,\n7,Bąk,2025-12-31\n");
    ASSERT_EQ(xbtool("import " + t + " < " + dir.file("in.csv"), &out), 0) << out;
    ASSERT_EQ(xbtool("index " + t + " Num NR_EW", &out), 0) << out;
    ASSERT_EQ(xbtool("index " + t + " Nazw 'UPPER(NAZWISKO)'", &out), 0) << out;
    ASSERT_EQ(xbtool("index " + t + " --ntx " + dir.file("dni.ntx") + " 'DTOS(Z_DNIA)+STR(NR_EW,5)'", &out), 0) << out;
    struct Case { std::string order, csv; };
    // Keys come out as CRLF CSV in index order, with equal keys in record order (the two 7s are
    // records 2 then 4), and the tag Nazw is found when asked for as NAZW. In the NTX key, record
    // 3's empty date turns into eight blanks and STR(-2,5) into three blanks plus -2, so its
    // thirteen-character key sorts first.
    for (const Case& c : {Case{"Num", "KEY,RECNO\r\n-2,3\r\n7,2\r\n7,4\r\n30,1\r\n"},
                          Case{"NAZW", "KEY,RECNO\r\nADAMEK,3\r\nBĄK,4\r\nKOWAL,2\r\nŻAK,1\r\n"},
                          Case{dir.file("dni.ntx"),
                               "KEY,RECNO\r\n           -2,3\r\n20251231    7,4\r\n20260115    7,2\r\n20260301   30,1\r\n"}}) {
        EXPECT_EQ(xbtool("keys " + t + " " + c.order, &out), 0) << out;
        EXPECT_EQ(out, c.csv) << c.order;
    }
    EXPECT_EQ(xbtool("check " + t + " " + dir.file("dni.ntx"), &out), 0) << out;
    // A key expression that applies UPPER to a numeric field must be rejected, and the message
    // must name UPPER.
    EXPECT_NE(xbtool("index " + t + " Zly 'UPPER(NR_EW)'", &out), 0);
    EXPECT_NE(out.find("UPPER"), std::string::npos) << out;
}

// A table with two tags, big enough for trees of several levels.
std::string indexedTable(const TempDir& dir) {
    std::string path = dir.file("KARTYDZ.DBF");
    Table::create(path, parseFieldList("NR_EW,N,6,0;NAZWISKO,C,30"));
    OpenOptions ex;
    ex.exclusive = true;
    auto t = Table::open(path, ex);
    std::vector<Record> records;
    for (int i = 0; i < 3000; ++i) {
        Record r = t->blankRecord();
        // NR_EW takes (i*7919)%1000, so i=1 gives 919, and the names cycle through 977 suffixes,
        // so both tags hold many repeated keys.
        r.set("NR_EW", static_cast<double>((i * 7919) % 1000));
        r.set("NAZWISKO", "Pracownik " + std::to_string((i * 31) % 977));
        records.push_back(r);
    }
    t->appendMany(records);
    t->createTag("WgPrac", "NR_EW");
    t->createTag("Nazw", "NAZWISKO");
    return path;
}

// curable says whether reindex must exit 0 and rebuild every key, or exit 2; refusesWrites says
// whether opening the table or one of the sampled writes must end in a Corrupt error.
struct Damage {
    const char* name;
    std::function<void(const std::string& cdx)> apply;
    bool curable;
    bool refusesWrites;  // whether the edits below meet the damage
};

// Rewrites the whole file with bytes replaced in place; if they run past the end,
// std::string::replace makes the file longer.
void overwrite(const std::string& path, uint64_t at, const std::string& bytes) {
    std::string all = readFile(path);
    all.replace(at, bytes.size(), bytes);
    writeFile(path, all);
}

class DamagedIndex : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedIndex, IsReportedRefusesWritesAndIsCured) {
    TempDir dir;
    std::string table = indexedTable(dir);
    std::string cdx = IndexSet::structuralPath(table);
    GetParam().apply(cdx);
    std::string out;
    EXPECT_EQ(xbtool("check " + table, &out), 1) << out;
    EXPECT_NE(out.find("indeks"), std::string::npos) << out;

    // Writes go on until one needs a damaged page; that one is refused before anything
    // of it reaches the table or the index.
    bool refused = false;
    int written = 0;
    std::unique_ptr<Table> t;
    try {
        // Damage may already be found when the table opens; that counts as a refusal, and the
        // write loop below is skipped.
        t = Table::open(table);
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::Corrupt) << e.what();
        refused = true;
    }
    // Samples every 97th record, 31 attempts from 1 to 2911. Each attempt snapshots both files so
    // that a refused write can be checked byte for byte. The new NR_EW (5000+recno) and the new
    // name move the record's key in both tags.
    for (uint32_t recno = 1; recno <= 3000 && !refused; recno += 97) {
        std::string tableBefore = readFile(table), cdxBefore = readFile(cdx);
        try {
            Record r = t->read(recno);
            r.set("NAZWISKO", std::string("Zmieniony"));
            r.set("NR_EW", 5000.0 + recno);
            t->lock(recno);
            t->write(recno, r);
            t->unlock(recno);
            ++written;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::Corrupt) << e.what();
            EXPECT_EQ(readFile(table), tableBefore);
            EXPECT_EQ(readFile(cdx), cdxBefore);
            refused = true;
        }
    }
    EXPECT_EQ(refused, GetParam().refusesWrites);
    t.reset();

    int status = xbtool("reindex " + table, &out);
    if (!GetParam().curable) {
        EXPECT_EQ(status, 2) << out;
        return;
    }
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(xbtool("check " + table, &out), 0) << out;
    // 3001 lines are the CSV header plus all 3000 records; the status checked here is that of wc,
    // the last command of the pipe.
    EXPECT_EQ(xbtool("keys " + table + " WgPrac | wc -l", &out), 0);
    EXPECT_EQ(out, "3001\n");
    EXPECT_EQ(xbtool("keys " + table + " NAZW", &out), 0);
    size_t changed = 0;
    // Each successful write put one changed name into the NAZW tag and each refused write none, so
    // the count must equal written.
    for (size_t at = out.find("Zmieniony"); at != std::string::npos; at = out.find("Zmieniony", at + 1)) ++changed;
    EXPECT_EQ(changed, static_cast<size_t>(written));
}

// The offsets and byte patterns are applied exactly as given. LastPageCut drops the last 512
// bytes. HalfCut keeps half the file, rounded down to a multiple of 512, plus 100 bytes, so 40960
// bytes become 20580.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIndex,
    ::testing::Values(
        Damage{"LastPageCut", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 512); }, true, true},
        Damage{"HalfCut", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2 / 512 * 512 + 100); }, false, true},
        Damage{"LeafGarbled", [](const std::string& f) { overwrite(f, 0x1000, std::string(512, '\xA7')); }, true, true},
        Damage{"KeyCountsGarbled", [](const std::string& f) { overwrite(f, 0x1802, std::string("\xFF\x7F", 2)); }, true, false},
        Damage{"PageLoop",
               [](const std::string& f) {
                   // A right-sibling pointer aimed back at its own leaf.
                   std::string all = readFile(f);
                   // Walks 512-byte pages from 0xC00 and skips any page whose first byte lacks bit
                   // value 2 or whose byte at offset 8 is 0xFF. It writes the first remaining
                   // page's own file offset over the four bytes at offset 8, in host byte order.
                   // If no page qualifies, the file is left unchanged.
                   for (size_t at = 0xC00; at + 512 <= all.size(); at += 512) {
                       if ((all[at] & 2) == 0 || static_cast<uint8_t>(all[at + 8]) == 0xFF) continue;
                       uint32_t self = static_cast<uint32_t>(at);
                       overwrite(f, at + 8, std::string(reinterpret_cast<const char*>(&self), 4));
                       return;
                   }
               },
               true, false},
        Damage{"HeaderGarbled", [](const std::string& f) { overwrite(f, 12, std::string("\x00\x7F", 2)); }, false, true},
        Damage{"Truncated", [](const std::string& f) { fs::resize_file(f, 700); }, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
