// The package file written through the communication library's WyslijDoPliku: read back with
// libarchive, every table matches its checksum and the site's rows; a file damaged by one byte
// is refused as a whole. Also the library's refusals when it is missing, broken or incomplete.
#include "CommLibrary.h"
#include "PackageFile.h"
#include "RemoteSending.h"

#include "Paths.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include "SendSite.h"
#include "Servers.h"
#include "TempDir.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace sendtest {
namespace {

namespace fs = std::filesystem;
using ewidor::PackageFile;
using ewidor::PackageFileError;

// Sends through the communication library without any dialog, because chooseFile always answers
// with `target`. It returns the target path when Send succeeds and an empty string when it
// refuses, so each caller asserts the result is non-empty before reading the file.
std::string writeFile(SendSite& site, ewidor::SendKind kind, const std::string& target) {
    ewidor::RemoteSending sending(site.session, site.prompter);
    sending.libraryDir = COMM_LIBRARY_DIR;
    sending.chooseFile = [&] { return std::optional<std::string>(target); };
    if (!sending.Send(kind, ewidor::SendWay::File, site.now)) return {};
    return target;
}

// A monthly package for the site: the file is unpacked with PackageFile::Read, and every table is
// checked twice, once against its manifest digest and once row by row against the site's own
// table.
TEST(PackageFileTest, TheFileHoldsThePackageWithAChecksumOfEveryTable) {
    SendSite site;
    testsupport::TempDir out;
    const std::string file = writeFile(site, ewidor::SendKind::Monthly, out.file("kwiecien.zvq"));
    ASSERT_FALSE(file.empty());
    // The clerk's last message names the period and the exact path of the written file.
    EXPECT_EQ(site.prompter.entries().back().text,
              "Zapisano paczki za Kwiecień 2026 r. do pliku " + file + " !");
    testsupport::TempDir unpacked;
    // Read unpacks into `unpacked` and returns the manifest. Each entry's sha256 is compared with
    // a digest computed afresh over the bytes that actually landed on disk.
    const auto manifest = PackageFile::Read(file, unpacked.path().string());
    std::vector<std::string> names;
    for (const auto& e : manifest.entries) {
        names.push_back(e.name);
        EXPECT_EQ(PackageFile::Sha256(testsupport::readFile(unpacked.file(e.name))), e.sha256)
            << e.name;
    }
    // The comparison is against a vector, so the manifest must list the tables in exactly this
    // order.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Nag_pacz.dbf", "Paczki.dbf", "Nag_UR.dbf", "Urlopy.dbf",
                                        "Nag_ZW.dbf", "Zwoln.dbf", "Harmon.dbf"}));
    // about.at throws for a missing key, so an absent header value fails the test rather than
    // comparing as empty.
    EXPECT_EQ(manifest.about.at("RODZAJ"), "0");
    EXPECT_EQ(manifest.about.at("GRUPA"), "7");
    EXPECT_EQ(manifest.about.at("OKRES"), "Kwiecień 2026");
    // Only the columns from FieldsOf are compared. The packed name can differ in letter case from
    // the site's file name, so findNoCase locates it, and dereferencing its result assumes it was
    // found.
    for (const char* table : {"NAG_PACZ", "PACZKI", "URLOPY", "ZWOLN", "HARMON"}) {
        const auto fields = FieldsOf(table);
        const std::string local = ewidor::TableCatalogue().site(table).fileName;
        const auto packed = *ewidor::findNoCase(unpacked.path().string() + "/", local);
        EXPECT_EQ(
            site.read(unpacked.path().string() + "/", fs::path(packed).filename().c_str(), fields),
            site.read(site.year, local.c_str(), fields))
            << table;
    }
}

// Damage at five spots: the first byte, byte 20, a third and a half of the way in, and five bytes
// before the end. XOR with 0x10 flips one bit, so 'a' (0x61) becomes 'q' (0x71) and the length
// stays the same.
TEST(PackageFileTest, OneFlippedByteAnywhereIsDetected) {
    SendSite site;
    testsupport::TempDir out;
    const std::string file = writeFile(site, ewidor::SendKind::Monthly, out.file("kwiecien.zvq"));
    ASSERT_FALSE(file.empty());
    const std::string whole = testsupport::readFile(file);
    for (size_t at :
         {size_t{0}, size_t{20}, whole.size() / 3, whole.size() / 2, whole.size() - 5}) {
        SCOPED_TRACE(at);
        std::string damaged = whole;
        // Each case starts again from the pristine bytes, so only one byte differs from the sound
        // file at a time.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        testsupport::writeFile(out.file("zly.zvq"), damaged);
        testsupport::TempDir unpacked;
        EXPECT_THROW(PackageFile::Read(out.file("zly.zvq"), unpacked.path().string()),
                     PackageFileError);
        EXPECT_TRUE(fs::is_empty(unpacked.path())); // nothing of a damaged file is left behind
    }
}

// Re-packs a package file with one byte of one table changed but its manifest kept, and gives
// the new archive its right digest: the file is sound, so only the table's checksum can tell.
void tamper(const std::string& from, const std::string& to, const std::string& table) {
    // The archive is read as a gzip-compressed tar and written back the same way, so only the
    // chosen table's bytes differ from the original.
    archive* in = archive_read_new();
    archive_read_support_filter_gzip(in);
    archive_read_support_format_tar(in);
    // ASSERT_EQ can be used here only because tamper returns void; a failed assertion returns
    // early and leaves `to` unwritten.
    ASSERT_EQ(archive_read_open_filename(in, from.c_str(), 65536), ARCHIVE_OK);
    archive* out = archive_write_new();
    archive_write_add_filter_gzip(out);
    archive_write_set_format_pax_restricted(out);
    ASSERT_EQ(archive_write_open_filename(out, to.c_str()), ARCHIVE_OK);
    archive_entry* entry = nullptr;
    // Each entry's data is read whole into a string of the header's size. The header is written
    // back unchanged, which is valid because flipping a bit keeps the size.
    while (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
        std::string bytes(static_cast<size_t>(archive_entry_size(entry)), '\0');
        archive_read_data(in, bytes.data(), bytes.size());
        // Flips the lowest bit of the table's middle byte. A name that matches no entry, such as
        // "none", leaves every byte as it was.
        if (table == archive_entry_pathname(entry)) bytes[bytes.size() / 2] ^= 0x01;
        archive_write_header(out, entry);
        archive_write_data(out, bytes.data(), bytes.size());
    }
    // Freeing the writer closes it and flushes the gzip stream, so the file must be complete
    // before it is read back below.
    archive_write_free(out);
    archive_read_free(in);
    // The digest line is computed over the new archive bytes, so the whole-file check passes and
    // only the per-table checksum can catch the change.
    const std::string bytes = testsupport::readFile(to);
    testsupport::writeFile(to,
                           bytes + PackageFile::kDigestMark + PackageFile::Sha256(bytes) + "\n");
}

// The refusal has to name the table whose checksum failed, not the file as a whole.
TEST(PackageFileTest, ATableChangedInsideASoundArchiveFailsItsChecksum) {
    SendSite site;
    testsupport::TempDir out;
    const std::string file = writeFile(site, ewidor::SendKind::Monthly, out.file("kwiecien.zvq"));
    ASSERT_FALSE(file.empty());
    tamper(file, out.file("zmieniony.zvq"), "Paczki.dbf");
    testsupport::TempDir unpacked;
    try {
        PackageFile::Read(out.file("zmieniony.zvq"), unpacked.path().string());
        FAIL() << "accepted";
    } catch (const PackageFileError& e) {
        EXPECT_STREQ(
            e.what(),
            "Suma kontrolna zbioru Paczki.dbf nie zgadza się: plik paczki jest uszkodzony");
    }
    // A plain re-pack with nothing flipped is accepted. This shows the refusal above comes from
    // the changed byte and not from re-packing or from the appended digest.
    tamper(file, out.file("kopia.zvq"), "none");
    EXPECT_NO_THROW(PackageFile::Read(out.file("kopia.zvq"), unpacked.path().string()));
}

// A reference table of the headquarters in `dir`, with a row of this KOD when one is given.
std::string referenceTable(const std::string& dir, const char* stem, const char* code = nullptr,
                           int year = 2026) {
    // TableFactory::Create builds the empty reference table for `year` in `dir` and returns its
    // path. With a code given, a single blank record carrying that KOD is appended.
    const ewidor::TableCatalogue catalogue;
    const std::string path =
        ewidor::TableFactory::Create(catalogue.reference(stem), dir + "/", year);
    if (code) {
        auto table = xb::Table::open(path);
        xb::Record r = table->blankRecord();
        r.set("KOD", std::string(code));
        table->append(r);
    }
    return path;
}

// PobierzCTzPliku takes a delivered file: an archive with a header in front and a trailer behind.
// It must unpack only the year's reference tables into the import directory.
TEST(PackageFileTest, ADeliveredFileIsUnpackedBetweenItsHeaderAndTrailer) {
    SendSite site;
    testsupport::TempDir out, import, hq;
    auto deliver = [&](const std::string& archive) {
        // The header's text matches the tag passed to the entry point below, and the archive's own
        // bytes sit unchanged between header and trailer.
        const std::string delivered = std::string("\x07") + "Ct_2026" +
                                      testsupport::readFile(archive) + std::string("\x09") +
                                      "VQ&&&1234";
        testsupport::writeFile(out.file("ct.zvq"), delivered);
        InterResult result{};
        // Call looks up the entry point and hands its address to the lambda, which casts it to the
        // entry's type. It returns false, and never runs the lambda, when the library or the entry
        // is missing.
        const ewidor::CommLibrary library(COMM_LIBRARY_DIR);
        EXPECT_TRUE(library.Call(
            ewidor::CommOperation::Unpacking, "PobierzCTzPliku", site.prompter, [&](void* f) {
                reinterpret_cast<PobierzCTzPlikuFn>(f)(
                    out.file("ct.zvq").c_str(), import.path().c_str(), "2026", "Ct_2026", &result);
            }));
        return result;
    };
    const std::string table = referenceTable(hq.path().string(), "RoZW", "C");
    // A package holding just the one table, with ROK=2026 in its header values.
    PackageFile::Write(out.file("zbiory.tar"), {{"ROK", "2026"}}, {table});
    InterResult result = deliver(out.file("zbiory.tar"));
    EXPECT_EQ(result.code, kInterDone) << result.message;
    // The table arrives byte for byte under its year name, RoZW2026.dbf.
    EXPECT_EQ(testsupport::readFile(import.file("RoZW2026.dbf")), testsupport::readFile(table));

    // A package of another kind (a site's bonuses) holds no reference files: refused whole.
    site.setAbsenceHeader("Nag_prem.dbf", "Z", 1);
    site.addBonus(11, 120);
    // A bonuses package is built through the same path as the monthly one. Its header table must
    // exist first, hence the setup lines above.
    ASSERT_FALSE(writeFile(site, ewidor::SendKind::Bonuses, out.file("premie.zvq")).empty());
    result = deliver(out.file("premie.zvq"));
    EXPECT_EQ(result.code, kInterPackage);
    EXPECT_NE(std::string(result.message).find("nie jest zbiorem centrali na rok 2026 !"),
              std::string::npos)
        << result.message;
    // The refusal is all-or-nothing: the package's table is not left in the import directory.
    EXPECT_FALSE(fs::exists(import.file("Premie.dbf")));
}

TEST(PackageFileTest, TheLibraryMissingBrokenOrIncompleteIsRefusedWithItsMessage) {
    testsupport::TempDir system;
    const std::string dir = system.path().string() + "/";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        ewidor::CommOperation operation;
        const char* entry;
        std::string title, text;
    };
    // All cases share one directory and run in order, each building on the previous one. The two
    // "missing" cases find no file; "not a library" writes a bogus file; "no entry point"
    // overwrites it with NOENTRY_LIBRARY; and the last case relies on that library still being
    // there.
    const Case cases[] = {
        {"missing", [] {}, ewidor::CommOperation::Sending, "WyslijPaczki", "Wysyłka niemożliwa !",
         "Brak pliku " + dir + "INTERVQ.DLL !\n\nProszę powiadomić serwis !"},
        {"missing when fetching", [] {}, ewidor::CommOperation::Fetching, "WezCentrale",
         "Pobranie zbiorów niemożliwe !",
         "Brak pliku " + dir + "INTERVQ.DLL !\n\nProszę powiadomić serwis !"},
        {"not a library",
         [&] { testsupport::writeFile(dir + "InterVQ.dll", "MZ to nie jest biblioteka"); },
         ewidor::CommOperation::Sending, "WyslijPaczki", "Błąd załadowania biblioteki !",
         "Proszę spróbować jeszcze raz lub zawiadomić serwis."},
        {"no entry point",
         [&] {
             fs::copy_file(NOENTRY_LIBRARY, dir + "InterVQ.dll",
                           fs::copy_options::overwrite_existing);
         },
         ewidor::CommOperation::Sending, "WyslijPaczki", "Błąd załadowania procedury !",
         "Brak możliwości wysłania paczek !\nProszę powiadomić serwis !"},
        {"no entry point when unpacking", [] {}, ewidor::CommOperation::Unpacking,
         "PobierzCTzPliku", "Błąd załadowania procedury !",
         "Brak możliwości wczytania pliku !\nProszę powiadomić serwis !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        ewidor::ScriptedPrompter prompter;
        bool called = false;
        // `dir` ends in "/", and the missing-library message prints the file name in capitals
        // however it is spelled on disk.
        EXPECT_FALSE(ewidor::CommLibrary(dir).Call(c.operation, c.entry, prompter,
                                                   [&](void*) { called = true; }));
        EXPECT_FALSE(called);
        // Exactly one message per failure, with its title and text fixed for the operation.
        ASSERT_EQ(prompter.entries().size(), 1u);
        EXPECT_EQ(prompter.entries()[0].title, c.title);
        EXPECT_EQ(prompter.entries()[0].text, c.text);
    }
    // The real library has all four.
    for (const char* entry : {"WyslijPaczki", "WezCentrale", "WyslijDoPliku", "PobierzCTzPliku"}) {
        ewidor::ScriptedPrompter prompter;
        EXPECT_TRUE(ewidor::CommLibrary(COMM_LIBRARY_DIR)
                        .Call(ewidor::CommOperation::Sending, entry, prompter, [](void*) {}))
            << entry;
    }
}

// Fetching from the mailbox (POP3) and from the FTP directory: the files arrive in ImportDir.
TEST(PackageFileTest, WezCentraleFetchesFromTheMailboxAndTheFtpDirectory) {
    // The same scenario runs once for each protocol, each time in fresh temporary directories.
    for (const char* mode : {"pop3", "ftp"}) {
        SCOPED_TRACE(mode);
        testsupport::TempDir store, import;
        const bool ftp = std::string(mode) == "ftp";
        fs::create_directories(store.path() / "zbiory");
        // FTP serves the files from the "zbiory" subdirectory named in link.ftpDirectory, while
        // POP3 serves them from the store's top level.
        const fs::path files = ftp ? store.path() / "zbiory" : store.path();
        const std::string orders = referenceTable(files.string(), "Zlec");
        const std::string centres = referenceTable(files.string(), "Stk", "S1");
        const std::string ordersBytes = testsupport::readFile(orders);
        const std::string centresBytes = testsupport::readFile(centres);
        // Not the year's reference files: left where they are.
        testsupport::writeFile((files / "czytaj.txt").string(), "inne");
        // A 2025 centres table sits beside the year's two, together with an unrelated text file.
        referenceTable(files.string(), "Stk", "S9", 2025);
        // For POP3 the empty "zbiory" directory is removed, so the store holds only the files
        // themselves.
        if (!ftp) fs::remove_all(store.path() / "zbiory");
        // The server accepts "jan" for FTP and the mailbox address for POP3, each with the
        // password "haslo".
        LoopbackServer server(mode, store.path().string(), ftp ? "jan" : "zaklad7@ewidor.test",
                              "haslo");
        ASSERT_TRUE(server.ready());
        // Zero-initialised, then both server and port pairs are filled with the same loopback
        // address and port. Only the pair chosen by `protocol` (1 for FTP, 0 for POP3) is meant to
        // be used.
        InterLink link{};
        link.protocol = ftp ? 1 : 0;
        link.pop3Server = link.ftpServer = "127.0.0.1";
        link.pop3Port = link.ftpPort = server.port();
        link.pop3TimeOut = link.ftpTimeOut = 2000;
        link.passiveMode = 1;
        link.mailbox = "zaklad7@ewidor.test";
        link.ftpUser = "jan";
        link.ftpDirectory = "zbiory";
        link.password = "haslo";
        link.yearText = "2026";
        InterResult result{};
        ewidor::ScriptedPrompter prompter;
        ASSERT_TRUE(
            ewidor::CommLibrary(COMM_LIBRARY_DIR)
                .Call(ewidor::CommOperation::Fetching, "WezCentrale", prompter, [&](void* f) {
                    reinterpret_cast<WezCentraleFn>(f)(&link, import.path().c_str(), &result);
                }));
        // The two year tables arrive byte for byte; the text file does not.
        EXPECT_EQ(result.code, kInterDone) << result.message;
        EXPECT_EQ(testsupport::readFile(import.file("Zlec2026.dbf")), ordersBytes);
        EXPECT_EQ(testsupport::readFile(import.file("Stk2026.dbf")), centresBytes);
        EXPECT_FALSE(fs::exists(import.file("czytaj.txt")));
    }
}

} // namespace
} // namespace sendtest
