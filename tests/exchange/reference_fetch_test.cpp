// Fetching the headquarters' reference files into ImportDir: over the local network, from an
// FTP server and a mailbox on loopback through the communication library (the real shared
// object), and from a delivered file. Only the year's reference files arrive, whole; a file that
// is not ours, of another year, damaged or naming paths is refused with its message and writes
// nothing, in ImportDir or anywhere else.
#include "ReferenceFetching.h"

#include "DeliveredFile.h"
#include "Paths.h"

#include "LoadSite.h"
#include "Servers.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace loadtest {
namespace {

namespace fs = std::filesystem;
using ewidor::FetchWay;
using sendtest::LoopbackServer;

// One password serves the loopback servers and the answer to askPassword, so a login succeeds only
// if the prompt's answer is what gets sent on.
constexpr const char* kPassword = "Tajne-Haslo";

// Every file below the site's top directory (data root, IMPORT, the headquarters' export),
// except ImportDir's work directory, which the unpacking owns.
std::set<std::string> everyFile(const LoadSite& site) {
    // Relative paths of every regular file found recursively below the top directory. Directories
    // are not counted, so an empty directory created during a fetch leaves the set unchanged.
    std::set<std::string> files;
    const fs::path top = fs::path(site.root).parent_path().parent_path();
    for (const auto& entry : fs::recursive_directory_iterator(top))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), top).string());
    return files;
}

// Only the files directly in ImportDir are listed; anything inside its subdirectories, such as
// Z_PLIKU, is left out.
std::set<std::string> imported(const LoadSite& site) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(site.importDir))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

// A site configured for FTP and the Internet against loopback servers, with the first user given
// both access rights. Ports are set later, per test, from the server actually started.
struct FetchSite : LoadSite {
    FetchSite() {
        ewidor::Settings& s = session.settings;
        s.FTP = s.Internet = true;
        s.Serwer = "127.0.0.1";
        s.User = "centrala";
        s.Katalog = "/zbiory";
        s.EMailSkrzynki = "zaklad7@ewidor.test";
        s.SerwerPocztyPrzychodzacej = s.SerwerPocztyWychodzacej = "127.0.0.1";
        s.TimeOutFTP = s.TimeOutPOP3 = 3000;
        auto& rights = session.Users.front().rights;
        rights.FtpDost = rights.InterDost = true;
    }
    // A new ReferenceFetching object is built for each call. Every password prompt is recorded and
    // answered with kPassword. `file` is captured by value and handed back as the chosen file.
    bool fetch(FetchWay way, const std::string& file = {},
               const std::string& libraryDir = COMM_LIBRARY_DIR) {
        ewidor::ReferenceFetching fetching(session, prompter, &wait);
        fetching.libraryDir = libraryDir;
        fetching.askPassword = [&](const std::string& prompt) {
            prompts.push_back(prompt);
            return std::optional<std::string>(kPassword);
        };
        fetching.chooseFile = [file] { return std::optional<std::string>(file); };
        return fetching.Fetch(way);
    }
    // Accumulates over every fetch made on this site, so tests compare the full list of prompts.
    std::vector<std::string> prompts;
};

// The message lists the files in the tables' order, one line each. The eight lines match the eight
// files expected in ImportDir.
TEST(ReferenceFetchTest, OverTheLocalNetworkTheYearsFilesAreCopiedInTheTablesOrder) {
    FetchSite site;
    site.fullSet(site.hqFiles);
    // A 2025 copy of the centres table in the headquarters' directory must not be copied.
    site.reference(site.hqFiles, "Stk", {}, 2025); // another year's file stays where it is
    ASSERT_TRUE(site.fetch(FetchWay::Lan));
    EXPECT_EQ(site.last(), "Uwaga !|Skopiowano następujące zbiory z centrali:\n"
                           "      Kategorie pracowników\n"
                           "      Zlecenia centralne na rok 2026\n"
                           "      Stanowiska kosztów na rok 2026\n"
                           "      Oddziały na rok 2026\n"
                           "      Kody urlopów i zwolnień na rok 2026\n"
                           "      Rodzaje zwolnień lekarskich na rok 2026\n"
                           "      Tabela powiązań na rok 2026\n"
                           "      Dodatkowe dni wolne i soboty robocze w roku 2026");
    EXPECT_EQ(imported(site).size(), 8u);
    EXPECT_FALSE(imported(site).count("Stk2025.dbf"));
    EXPECT_EQ(testsupport::readFile(site.importDir + "Mp2026.dbf"),
              testsupport::readFile(site.hqFiles + "Mp2026.dbf"));

    // With grupy.dbf gone, the LAN fetch refuses with "no files to fetch", even though the year's
    // other files are still there.
    fs::remove(site.hqFiles + "grupy.dbf");
    EXPECT_FALSE(site.fetch(FetchWay::Lan));
    EXPECT_EQ(site.last(), "Uwaga !|Brak zbiorów do pobrania w centrali !");
    // An empty source directory is refused before anything is looked for.
    site.session.dirs.HqFilesDir.clear();
    EXPECT_FALSE(site.fetch(FetchWay::Lan));
    EXPECT_EQ(site.last(), "Uwaga !|Pobranie zbiorów z centrali przez lokalną sieć komputerową\n"
                           "jest niemożliwe - nie określono położenia katalogu źródłowego !");
}

TEST(ReferenceFetchTest, FromTheFtpServerOnlyTheYearsReferenceFilesArrive) {
    FetchSite site;
    testsupport::TempDir home;
    // The server's root is `home` and its configured directory is "/zbiory", so files placed
    // directly in `home` stay out of reach.
    const std::string store = (home.path() / "zbiory").string() + "/";
    fs::create_directories(store);
    site.reference(store, "grupy", {{{"ID_GRUPY", 1.0}, {"NAZ_GRUPY", std::string("Robotnicy")}}});
    site.reference(store, "Stk", {{{"KOD", std::string("S1")}}});
    site.reference(store, "Stk", {}, 2025);
    std::ofstream(store + "czytaj.txt") << "inne pliki serwera";
    LoopbackServer ftp("ftp", home.path().string(), "centrala", kPassword);
    ASSERT_TRUE(ftp.ready());
    site.session.settings.PortFTP = ftp.port();
    ASSERT_TRUE(site.fetch(FetchWay::Ftp)) << site.last();
    // Exactly one password prompt, naming the user and the server.
    EXPECT_EQ(site.prompts,
              std::vector<std::string>{"Hasło użytkownika centrala serwera FTP 127.0.0.1:"});
    EXPECT_EQ(site.last(), "Uwaga !|Pobrano następujące zbiory z centrali:\n"
                           "      Kategorie pracowników\n"
                           "      Stanowiska kosztów na rok 2026");
    // Only grupy.dbf and Stk2026.dbf are taken; the 2025 table and the text file are not.
    EXPECT_EQ(imported(site), (std::set<std::string>{"grupy.dbf", "Stk2026.dbf"}));
    EXPECT_EQ(testsupport::readFile(site.importDir + "Stk2026.dbf"),
              testsupport::readFile(store + "Stk2026.dbf"));

    // Nothing of the year on the server: nothing new.
    fs::rename(store + "grupy.dbf", home.file("grupy.dbf"));
    fs::rename(store + "Stk2026.dbf", home.file("Stk2026.dbf"));
    ASSERT_TRUE(site.fetch(FetchWay::Ftp));
    EXPECT_EQ(site.last(), "Uwaga !|Nie pobrano żadnych zbiorów z centrali.");
    fs::rename(home.file("grupy.dbf"), store + "grupy.dbf");

    // A damaged table on the server: the whole fetch is refused, ImportDir keeps its files.
    const auto before = everyFile(site);
    const std::string kept = testsupport::readFile(site.importDir + "grupy.dbf");
    site.reference(store, "Oddz", {});
    // Cutting the table to 40 bytes damages it, and that makes the whole fetch fail.
    fs::resize_file(store + "Oddz2026.dbf", 40);
    fs::remove(store + "grupy.dbf");
    // A sound new grupy.dbf is also on the server, yet ImportDir must keep the earlier bytes.
    site.reference(store, "grupy", {{{"ID_GRUPY", 9.0}}}); // sound, yet not taken either
    EXPECT_FALSE(site.fetch(FetchWay::Ftp));
    // The refusal begins with the title and the damaged file's name, and ends by saying the fetch
    // was cancelled.
    const std::string refusal =
        "Nie pobrano zbiorów z centrali !|Zbiór Oddz2026.dbf jest uszkodzony:";
    EXPECT_EQ(site.last().substr(0, refusal.size()), refusal);
    EXPECT_TRUE(site.last().ends_with("\n\nPobieranie anulowano."));
    EXPECT_EQ(everyFile(site), before);
    EXPECT_EQ(testsupport::readFile(site.importDir + "grupy.dbf"), kept);
}

TEST(ReferenceFetchTest, FromTheMailboxTheAttachedFilesArrive) {
    FetchSite site;
    testsupport::TempDir mail;
    // Both tables are placed in the directory the POP3 server serves from.
    site.reference(mail.path().string() + "/", "grupy", {{{"ID_GRUPY", 4.0}}});
    site.reference(mail.path().string() + "/", "Dni", {{{"RODZAJ", std::string("SR")}}});
    LoopbackServer pop3("pop3", mail.path().string(), "zaklad7@ewidor.test", kPassword);
    ASSERT_TRUE(pop3.ready());
    site.session.settings.PortPOP3 = pop3.port();
    ASSERT_TRUE(site.fetch(FetchWay::Mailbox)) << site.last();
    // The password prompt names the mailbox address.
    EXPECT_EQ(site.prompts,
              std::vector<std::string>{"Hasło skrzynki pocztowej zaklad7@ewidor.test:"});
    EXPECT_EQ(site.last(), "Uwaga !|Pobrano następujące zbiory z centrali:\n"
                           "      Kategorie pracowników\n"
                           "      Dodatkowe dni wolne i soboty robocze w roku 2026");
    EXPECT_EQ(testsupport::readFile(site.importDir + "Dni2026.dbf"),
              testsupport::readFile(mail.file("Dni2026.dbf")));

    // Without an incoming mail server the fetch is refused with a message that names the missing
    // setting.
    site.session.settings.SerwerPocztyPrzychodzacej.clear();
    EXPECT_FALSE(site.fetch(FetchWay::Mailbox));
    EXPECT_EQ(site.last(), "Pobranie zbiorów przez Internet niemożliwe !|"
                           "Nie określono serwera poczty przychodzącej !");
}

TEST(ReferenceFetchTest, ADeliveredFileIsUnpackedIntoImportDir) {
    FetchSite site;
    testsupport::TempDir hq;
    const std::string dir = hq.path().string() + "/";
    // The headquarters' full set is built in a separate directory, but only three of its files go
    // into the delivered file.
    site.fullSet(dir);
    std::vector<std::string> files;
    for (const char* name : {"grupy.dbf", "Zlec2026.dbf", "Mp2026.dbf"})
        files.push_back(dir + name);
    const std::string file = hq.file("zbiory.zvq");
    ewidor::DeliveredFile::Write(file, kYear, files);
    ASSERT_TRUE(site.fetch(FetchWay::File, file)) << site.last();
    EXPECT_EQ(site.last(), "Uwaga !|Pobrano następujące zbiory z centrali:\n"
                           "      Kategorie pracowników\n"
                           "      Zlecenia centralne na rok 2026\n"
                           "      Tabela powiązań na rok 2026");
    EXPECT_EQ(imported(site), (std::set<std::string>{"grupy.dbf", "Zlec2026.dbf", "Mp2026.dbf"}));
    EXPECT_EQ(testsupport::readFile(site.importDir + "Zlec2026.dbf"),
              testsupport::readFile(dir + "Zlec2026.dbf"));
    // is_empty throws if Z_PLIKU does not exist, so this also requires the work directory to have
    // been created, and emptied, by a successful unpack.
    EXPECT_TRUE(fs::is_empty(site.importDir + "Z_PLIKU"));
    // And the load takes them.
    ASSERT_TRUE(site.load()) << site.last();
    EXPECT_EQ(site.read(site.year + "MAPA.DBF"), site.read(dir + "Mp2026.dbf"));
}

// A delivered file with its archive's entry named `name` (a path, say), digests all correct.
std::string withEntryNamed(const std::string& dir, const std::string& name) {
    const std::string script =
        "import gzip, hashlib, io, sys, tarfile\n"
        "d, name, table = sys.argv[1], sys.argv[2], open(sys.argv[3], 'rb').read()\n"
        "man = ('EWIDOR-PACZKA 1\\nROK=2026\\nPLIK %s %d %s\\n' % (name, len(table),"
        " hashlib.sha256(table).hexdigest())).encode()\n"
        "raw = io.BytesIO()\n"
        "with tarfile.open(fileobj=raw, mode='w:gz', format=tarfile.PAX_FORMAT) as t:\n"
        "    for n, b in (('MANIFEST.TXT', man), (name, table)):\n"
        "        i = tarfile.TarInfo(n); i.size = len(b); t.addfile(i, io.BytesIO(b))\n"
        "a = raw.getvalue()\n"
        "a += b'EWIDOR-SHA256 ' + hashlib.sha256(a).hexdigest().encode() + b'\\n'\n"
        "open(d + 'zly.zvq', 'wb').write(b'\\x07Ct_2026' + a + b'\\x09VQ&&&2026')\n";
    // Each argument is shell-quoted on its own, so names with "../" or "/" reach the script
    // unchanged.
    testsupport::runCommand("/usr/bin/python3 -c " + testsupport::shellQuote(script) + " " +
                            testsupport::shellQuote(dir) + " " + testsupport::shellQuote(name) +
                            " " + testsupport::shellQuote(dir + "grupy.dbf"));
    return dir + "zly.zvq";
}

TEST(ReferenceFetchTest, ABadDeliveredFileIsRefusedAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& dir)> make; // the file to fetch
        std::string message;                                     // "title|text" or its start
        // True when the refusal can only come after the library is loaded. Otherwise the fetch is
        // given an empty directory, and a refusal that reached the library would instead report
        // the library missing.
        bool libraryCalled;
    };
    // Writes plik.zvq in `dir` from the named files of that directory, for the given year.
    auto written = [](const std::string& dir, int year, std::vector<std::string> names) {
        std::vector<std::string> files;
        for (const auto& n : names)
            files.push_back(dir + n);
        ewidor::DeliveredFile::Write(dir + "plik.zvq", year, files);
        return dir + "plik.zvq";
    };
    // Opening with in|out overwrites bytes in place without truncating, so the file keeps its
    // length.
    auto edited = [](const std::string& path, size_t at, const std::string& bytes) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f << bytes;
        return path;
    };
    const std::vector<Case> cases = {
        {"not ours",
         [&](const std::string& d) {
             const auto p = written(d, 2026, {"grupy.dbf"});
             // Replaces the last 10 bytes, the length of the trailer as withEntryNamed writes it,
             // with a trailer whose second byte differs.
             return edited(p, fs::file_size(p) - 10, std::string("\x09XQ&&&2026", 10));
         },
         "Zły plik !|To nie jest plik z \"SenTaru\" !", false},
        {"cut short",
         [&](const std::string& d) {
             const auto p = written(d, 2026, {"grupy.dbf"});
             // Half a file loses its trailer, so it is refused in the same way as a foreign file.
             fs::resize_file(p, fs::file_size(p) / 2);
             return p;
         },
         "Zły plik !|To nie jest plik z \"SenTaru\" !", false},
        {"bad header",
         [&](const std::string& d) { return edited(written(d, 2026, {"grupy.dbf"}), 1, "Pk_"); },
         "Zły plik !|To nie jest plik ze zbiorami Centrali !", false},
        {"wrong year", [&](const std::string& d) { return written(d, 2025, {"grupy.dbf"}); },
         "Błąd !|Plik @ zawiera zbiory centrali z roku 2025 !\n"
         "Należy zatem z listy lat wybrać rok 2025 !",
         false},
        {"damaged table",
         [&](const std::string& d) {
             // The table is cut to 50 bytes before packing, so the file's digests are correct and
             // only the table itself is damaged.
             fs::resize_file(d + "Oddz2026.dbf", 50);
             return written(d, 2026, {"grupy.dbf", "Oddz2026.dbf"});
         },
         "Nie pobrano zbiorów z centrali !|Zbiór Oddz2026.dbf jest uszkodzony:", true},
        {"another year's table inside",
         [&](const std::string& d) {
             // A copy of the year's centres table under another year's name: the contents are
             // sound, and only the name is refused.
             fs::copy_file(d + "Stk2026.dbf", d + "Stk2025.dbf");
             return written(d, 2026, {"grupy.dbf", "Stk2025.dbf"});
         },
         "Nie pobrano zbiorów z centrali !|Zbiór Stk2025.dbf nie jest zbiorem centrali na rok "
         "2026 !",
         true},
        {"a byte garbled",
         [&](const std::string& d) {
             const auto p = written(d, 2026, {"grupy.dbf", "Zlec2026.dbf"});
             // Two bytes in the middle are changed; only the refusal's title is checked, not its
             // reason.
             return edited(p, fs::file_size(p) / 2, "\x55\xaa");
         },
         "Nie pobrano zbiorów z centrali !|", true},
        {"a path inside", [&](const std::string& d) { return withEntryNamed(d, "../grupy.dbf"); },
         "Nie pobrano zbiorów z centrali !|Plik paczki zawiera nieopisany zbiór ../grupy.dbf",
         true},
        {"a directory inside",
         [&](const std::string& d) { return withEntryNamed(d, "Z_PLIKU/grupy.dbf"); },
         "Nie pobrano zbiorów z centrali !|Plik paczki zawiera nieopisany zbiór Z_PLIKU/grupy.dbf",
         true},
        {"no file", [&](const std::string& d) { return d + "brak.zvq"; },
         "Błąd otwarcia pliku !|Pliku @ nie można otworzyć !\nProszę spróbować za chwilę...",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FetchSite site;
        testsupport::TempDir hq;
        const std::string dir = hq.path().string() + "/";
        site.fullSet(dir);
        const std::string file = c.make(dir);
        // Taken after the file to fetch has been made, so the file itself is part of the snapshot.
        const auto before = everyFile(site);
        // Refusals before the library are made without it: a missing library would say so.
        testsupport::TempDir noLibrary;
        EXPECT_FALSE(
            site.fetch(FetchWay::File, file,
                       c.libraryCalled ? COMM_LIBRARY_DIR : noLibrary.path().string() + "/"));
        std::string message = c.message;
        // The first '@' in the expected message is replaced by the full path of the file being
        // fetched.
        if (auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, file);
        EXPECT_EQ(site.last().substr(0, message.size()), message);
        EXPECT_EQ(everyFile(site), before);
        EXPECT_TRUE(imported(site).empty());
        // The work directory may or may not be created by a refusal, but if it exists it must be
        // empty.
        if (fs::exists(site.importDir + "Z_PLIKU")) {
            EXPECT_TRUE(fs::is_empty(site.importDir + "Z_PLIKU"));
        }
        // Also checks the directory above ImportDir, one more place an entry naming an upward path
        // could land.
        EXPECT_FALSE(
            fs::exists(fs::path(site.importDir).parent_path().parent_path() / "grupy.dbf"));
    }
}

TEST(ReferenceFetchTest, FetchingNeedsTheRightAndNoLoadRunning) {
    FetchSite site;
    site.fullSet(site.hqFiles);
    // Without the Centrala right the LAN fetch is refused, and the message begins with the right's
    // refusal text.
    site.session.Users.front().rights.Centrala = false;
    EXPECT_FALSE(site.fetch(FetchWay::Lan));
    const std::string noRight = "Uwaga !|Brak uprawnienia : ";
    EXPECT_EQ(site.last().substr(0, noRight.size()), noRight);
    site.session.Users.front().rights.Centrala = true;
    // With the right restored, turning FTP off in the settings refuses an FTP fetch with its own
    // message.
    site.session.settings.FTP = false;
    EXPECT_FALSE(site.fetch(FetchWay::Ftp));
    EXPECT_EQ(site.last(), "Pobranie zbiorów z serwera FTP niemożliwe !|Protokół FTP nie jest "
                           "włączony w konfiguracji systemu !\n\nProszę skonfigurować system !");
    // Neither refusal leaves anything in ImportDir.
    EXPECT_TRUE(imported(site).empty());
}

} // namespace
} // namespace loadtest
