// The updater UpdKarVQ.exe as the program starts it: a copy in a temporary installation beside a
// small stand-in program and Konfig, run as its own process against pyftpdlib on loopback. The
// checksum files are made by coreutils' sha256sum, as an administrator makes them.
#include "Servers.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::runCommand;
using testsupport::shellQuote;
using testsupport::TempDir;
using testsupport::writeFile;

// The FTP account the loopback server accepts; konfig writes the same user and, unless told
// otherwise, the same password.
const std::string kUser = "aktualizacja";
const std::string kPassword = "haslo";

// Stand-ins for the program, long enough for the server's cut-off mode.
std::string program(const std::string& says) {
    // The 3000 '#' characters form one shell comment line, so the script still runs and prints
    // only `says`.
    return "#!/bin/sh\necho " + says + "\n" + std::string(3000, '#') + "\n";
}
const std::string kOld = program("stara");
const std::string kNew = program("nowa");

// Konfig as written with CRLF line ends; an empty password leaves HasAkt with no value, and
// allowed sets MoznaAkt to 1 or 0.
std::string konfig(int port, const std::string& password = kPassword, bool allowed = true) {
    return "[Katalogi]\r\nKwiecienKoncemRoku=1\r\n\r\n[Aktualizacja]\r\nMoznaAkt=" +
           std::string(allowed ? "1" : "0") +
           "\r\nSerwerAkt=127.0.0.1\r\nPortAkt=" + std::to_string(port) + "\r\nUserAkt=" + kUser +
           "\r\nHasAkt=" + password + "\r\nKatalogAkt=/wersja\r\nTimeOutAkt=3000\r\n";
}

// The sum sha256sum gives for `bytes`, in its own line format, naming the file `name`.
std::string sha256sumLine(const std::string& bytes, const std::string& name = "ewidor") {
    // The bytes are written under `name` in a fresh directory and sha256sum runs there, so the
    // line holds the hex sum, two spaces and the bare name, with no directory.
    TempDir dir;
    writeFile(dir.file(name), bytes);
    std::string out;
    EXPECT_EQ(
        runCommand("cd " + shellQuote(dir.path().string()) + " && sha256sum " + shellQuote(name),
                   &out),
        0);
    return out;
}

// The update server's directory "wersja".
struct Server {
    // The store's root is served and the files sit under wersja/, matching KatalogAkt=/wersja in
    // konfig.
    TempDir store;
    std::unique_ptr<sendtest::LoopbackServer> ftp;
    Server(const std::string& mode, const std::string& programBytes,
           const std::string& checksumText) {
        fs::create_directories(store.path() / "wersja");
        writeFile(store.file("wersja/ewidor"), programBytes);
        // An empty checksumText leaves the server with no ewidor.sha256 at all, as one failure
        // case needs.
        if (!checksumText.empty()) writeFile(store.file("wersja/ewidor.sha256"), checksumText);
        // The server starts only after its files exist; tests check ready() before using its port.
        ftp = std::make_unique<sendtest::LoopbackServer>(mode, store.path().string(), kUser,
                                                         kPassword);
    }
    int port() const { return ftp->port(); }
};

// An installation: the updater, the program and Konfig in one directory.
struct Installation {
    TempDir dir;
    explicit Installation(const std::string& konfigText) {
        // A copy of UPDATER, so this directory is the one beside the updater's own file.
        fs::copy_file(UPDATER, dir.file("UpdKarVQ.exe"));
        writeFile(dir.file("ewidor"), kOld);
        // 0754 has no execute bit for others; a successful run is expected to leave 0755.
        fs::permissions(dir.file("ewidor"), fs::perms(0754));
        if (!konfigText.empty()) writeFile(dir.file("Konfig"), konfigText);
    }
    std::string updater() const { return dir.file("UpdKarVQ.exe"); }
    // `home`: the HOME the updater sees, for its ~/.netrc.
    int run(const std::string& args, std::string& out, const std::string& updaterPath = "",
            const std::string& home = "") const {
        // HOME is set for this one command only, through the shell.
        const std::string env = home.empty() ? "" : "HOME=" + shellQuote(home) + " ";
        // stderr is merged into `out`, so the expected messages are found whichever stream carries
        // them.
        return runCommand(env + shellQuote(updaterPath.empty() ? updater() : updaterPath) + " " +
                              args + " 2>&1",
                          &out);
    }
    // Every name in the directory, so a left-over temporary file shows up as an extra entry.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.insert(e.path().filename().string());
        return names;
    }
    unsigned mode() const {
        struct stat st {};
        ::stat(dir.file("ewidor").c_str(), &st);
        // Only the permission bits; if stat fails, the zeroed struct gives 0.
        return st.st_mode & 07777;
    }
};

const std::set<std::string> kInstalled = {"Konfig", "UpdKarVQ.exe", "ewidor"};

// The checks every failure must pass: the old bytes, the old 0754 mode, exactly the three
// installed files and the message that the program was not changed.
void expectUnchanged(const Installation& inst, const std::string& out, const std::string& what) {
    EXPECT_EQ(readFile(inst.dir.file("ewidor")), kOld) << what;
    EXPECT_EQ(inst.mode(), 0754u) << what;
    EXPECT_EQ(inst.entries(), kInstalled) << what << ": no temporary file is left";
    EXPECT_NE(out.find("Program nie został zmieniony."), std::string::npos) << what << ": " << out;
}

TEST(Updater, ReplacesTheProgramByTheVerifiedNewVersion) {
    Server server("ftp", kNew, sha256sumLine(kNew));
    ASSERT_TRUE(server.ftp->ready());
    Installation inst(konfig(server.port()));
    std::string out;
    // Arguments as the program passes them; the last T grants the right, while N in the failure
    // table gives exit 2.
    EXPECT_EQ(inst.run("Pobierz FTP Z T", out), 0) << out;
    EXPECT_EQ(out, "Zainstalowano nową wersję systemu.\nProszę ponownie uruchomić program.\n");
    EXPECT_EQ(readFile(inst.dir.file("ewidor")), kNew);
    EXPECT_EQ(inst.entries(), kInstalled);
    EXPECT_EQ(inst.mode(), 0755u) << "the old permissions, runnable wherever readable";
    std::string said;
    // Running the replaced file shows it is the new script and can be executed.
    EXPECT_EQ(runCommand(shellQuote(inst.dir.file("ewidor")), &said), 0);
    EXPECT_EQ(said, "nowa\n");
}

// Started through a link from elsewhere, the updater still replaces the program beside its own
// file; and Konfig is found through KonfLok, the way the program finds it.
TEST(Updater, WorksOnTheProgramBesideItsOwnFileWithKonfigFoundThroughKonfLok) {
    Server server("ftp", kNew, sha256sumLine(kNew));
    ASSERT_TRUE(server.ftp->ready());
    TempDir site;
    // A site directory holding BAZY_K/Jedn.dbf and Konfig; the installation gets no Konfig, only a
    // KonfLok that points at BAZY_K/.
    fs::create_directories(site.path() / "BAZY_K");
    writeFile(site.file("BAZY_K/Jedn.dbf"), "");
    writeFile(site.file("Konfig"), konfig(server.port()));
    Installation inst("");
    writeFile(inst.dir.file("KonfLok"),
              "[Katalogi]\r\nBazySystemuEwidor=" + site.file("BAZY_K") + "/\r\n");
    TempDir elsewhere;
    // A link in another directory, beside a second old ewidor that must stay as it was; the
    // updater runs through the link with lower-case arguments.
    fs::create_symlink(inst.updater(), elsewhere.file("UpdKarVQ.exe"));
    writeFile(elsewhere.file("ewidor"), kOld);
    std::string out;
    EXPECT_EQ(inst.run("pobierz ftp z t", out, elsewhere.file("UpdKarVQ.exe")), 0) << out;
    EXPECT_EQ(readFile(inst.dir.file("ewidor")), kNew);
    EXPECT_EQ(readFile(elsewhere.file("ewidor")), kOld);
}

TEST(Updater, AnyFailureLeavesTheProgramAsItWas) {
    struct Case {
        const char* what;
        const char* mode;
        std::string serverProgram, checksum;
        std::string args, password;
        bool allowed, closedPort;
        int exit;
        std::string message;
    };
    // The first half of kNew, served together with the checksum of the whole of kNew.
    const std::string half = kNew.substr(0, kNew.size() / 2);
    // Each case gives a description, the server mode, the served file and checksum text, the
    // command line, the password written to Konfig, whether download is allowed, whether Konfig
    // points to a closed port, the exit code and a piece of the output. The codes seen here are 1
    // for bad arguments, 2 for no right, 3 for switched-off download, 4 for connection and
    // transfer failures and 5 for a bad downloaded file.
    const Case cases[] = {
        {"the server's file is shorter than its checksum says", "ftp", half, sha256sumLine(kNew),
         "Pobierz FTP Z T", kPassword, true, false, 5,
         "Pobrany plik ewidor jest niekompletny lub uszkodzony"},
        {"the transfer breaks off half-way", "ftpcut", kNew, sha256sumLine(kNew), "Pobierz FTP Z T",
         kPassword, true, false, 4, "została przerwana (pobrano tylko część pliku ewidor)"},
        {"a checksum of another file", "ftp", kNew, sha256sumLine(kOld), "Pobierz FTP Z T",
         kPassword, true, false, 5,
         "suma kontrolna SHA-256 nie zgadza się z podaną w pliku ewidor.sha256"},
        {"a checksum file naming another file", "ftp", kNew, sha256sumLine(kNew, "ewidor.old"),
         "Pobierz FTP Z T", kPassword, true, false, 5,
         "Plik ewidor.sha256 na serwerze nie zawiera sumy kontrolnej SHA-256 pliku ewidor"},
        {"no checksum file on the server", "ftp", kNew, "", "Pobierz FTP Z T", kPassword, true,
         false, 4, "Serwer 127.0.0.1:"},
        {"an empty file", "ftp", "", sha256sumLine(""), "Pobierz FTP Z T", kPassword, true, false,
         5, "Pobrany plik ewidor jest pusty"},
        {"the user does not hold the right", "ftp", kNew, sha256sumLine(kNew), "Pobierz FTP Z N",
         kPassword, true, false, 2, "Brak uprawnienia do pobrania nowej wersji systemu !"},
        {"not the program's command line", "ftp", kNew, sha256sumLine(kNew), "Pobierz FTP",
         kPassword, true, false, 1, "Niepoprawne parametry wywołania !"},
        {"a wrong password", "ftp", kNew, sha256sumLine(kNew), "Pobierz FTP Z T", "zle", true,
         false, 4, "odrzucił nazwę użytkownika lub hasło"},
        {"download switched off", "ftp", kNew, sha256sumLine(kNew), "Pobierz FTP Z T", kPassword,
         false, false, 3,
         "Pobieranie nowej wersji systemu jest wyłączone w konfiguracji systemu !"},
        {"nobody listens", "ftp", kNew, sha256sumLine(kNew), "Pobierz FTP Z T", kPassword, true,
         true, 4, "Brak połączenia z serwerem 127.0.0.1:"},
    };
    // A fresh server and installation per case, so no case sees another's files.
    for (const Case& c : cases) {
        Server server(c.mode, c.serverProgram, c.checksum);
        ASSERT_TRUE(server.ftp->ready()) << c.what;
        // With closedPort set, Konfig points at sendtest::ClosedPort() while the server still
        // runs.
        Installation inst(
            konfig(c.closedPort ? sendtest::ClosedPort() : server.port(), c.password, c.allowed));
        std::string out;
        EXPECT_EQ(inst.run(c.args, out), c.exit) << c.what << ": " << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
        expectUnchanged(inst, out, c.what);
    }
}

// Without HasAkt in Konfig the password comes from the user's ~/.netrc.
TEST(Updater, TakesThePasswordFromNetrcWhenKonfigHasNone) {
    Server server("ftp", kNew, sha256sumLine(kNew));
    ASSERT_TRUE(server.ftp->ready());
    Installation inst(konfig(server.port(), ""));
    TempDir home;
    std::string out;
    // An empty temporary HOME has no ~/.netrc: exit 4 and the program unchanged.
    EXPECT_EQ(inst.run("Pobierz FTP Z T", out, "", home.path().string()), 4)
        << "no ~/.netrc: " << out;
    expectUnchanged(inst, out, "no ~/.netrc");
    writeFile(home.file(".netrc"),
              "machine 127.0.0.1 login " + kUser + " password " + kPassword + "\n");
    // Read and write for the owner only, that is 0600.
    fs::permissions(home.file(".netrc"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(inst.run("Pobierz FTP Z T", out, "", home.path().string()), 0) << out;
    EXPECT_EQ(readFile(inst.dir.file("ewidor")), kNew);
}

TEST(Updater, RefusesWithoutKonfig) {
    Installation inst("");
    std::string out;
    EXPECT_EQ(inst.run("Pobierz FTP Z T", out), 3);
    EXPECT_NE(out.find("Nie znaleziono pliku konfiguracji Konfig"), std::string::npos) << out;
    EXPECT_EQ(readFile(inst.dir.file("ewidor")), kOld);
    // No Konfig is created and nothing else is left: only the updater and the program remain.
    EXPECT_EQ(inst.entries(), (std::set<std::string>{"UpdKarVQ.exe", "ewidor"}));
}

} // namespace
