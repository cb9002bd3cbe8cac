// `ewidor --create-demo DIR` builds a site that xbtool and an independent reader accept,
// and that start-up takes as a configured installation.
#include "FHarmMca.h"
#include "ScriptedPrompter.h"
#include "Startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ewidor;

namespace {

// Builds the demo site once for the whole suite, in a temporary directory named after the process
// id. The exit status is kept so each test can stop at once when the build failed, before it reads
// any file.
struct DemoSite : ::testing::Test {
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("ewidor-demo-" + std::to_string(::getpid()));
        // Clears any leftover of an earlier run with the same pid; ABuiltSiteIsNotBuiltOver shows
        // that `--create-demo` exits with 2 over an existing site.
        fs::remove_all(dir);
        // std::system returns the raw wait status, so 0 here means the program exited with 0. Its
        // standard output is thrown away.
        status = std::system((std::string(EWIDOR_EXE) + " --create-demo " + dir.string() + " >/dev/null").c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    // Matches both cases of the extension, because the site mixes them: KOS.DBF next to Jedn.dbf.
    static std::vector<fs::path> tables() {
        std::vector<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            std::string ext = e.path().extension().string();
            if (ext == ".dbf" || ext == ".DBF") out.push_back(e.path());
        }
        return out;
    }
    // Sends stdout and stderr to out.txt inside the site and puts the exit code first. For
    // example, exit 3 with output "bad" returns "3\nbad". out.txt is not a table, so tables()
    // never picks it up.
    static std::string run(const std::string& command) {
        std::string out = (dir / "out.txt").string();
        int rc = std::system((command + " >" + out + " 2>&1").c_str());
        std::ifstream in(out);
        std::ostringstream s;
        s << in.rdbuf();
        return std::to_string(WEXITSTATUS(rc)) + "\n" + s.str();
    }
    static inline fs::path dir;
    static inline int status = -1;
};

} // namespace

TEST_F(DemoSite, EveryTablePassesXbtoolCheck) {
    ASSERT_EQ(status, 0);
    auto all = tables();
    // The demo is expected to hold at least 80 tables.
    EXPECT_GE(all.size(), 80u);
    // The first two characters are the exit-code line, so "0\n" matches only a zero exit. Any
    // other code, 10 included, differs.
    for (const auto& t : all) EXPECT_EQ(run(std::string(XBTOOL_EXE) + " check " + t.string()).substr(0, 2), "0\n") << t;
    // The tagged tables carry their compound index, which check compares with the records.
    EXPECT_TRUE(fs::exists(dir / "BAZY_K" / "KOS.CDX"));
    // Counts the year directories under BAZY_K. Each one must carry the four compound indexes, and
    // there must be exactly two years, as the start-up test also expects.
    int years = 0;
    for (const auto& e : fs::directory_iterator(dir / "BAZY_K")) {
        if (!e.is_directory()) continue;
        ++years;
        for (const char* cdx : {"MAPA.CDX", "KATZLEC.CDX", "KARTYDZ.CDX", "Urlopy.cdx"})
            EXPECT_TRUE(fs::exists(e.path() / cdx)) << e.path() << " " << cdx;
    }
    EXPECT_EQ(years, 2);
}

TEST_F(DemoSite, TheIndependentReaderReadsEveryTable) {
    ASSERT_EQ(status, 0);
    // The Python script decodes strictly, so any byte the chosen code page cannot map makes it
    // exit nonzero. It reads MAPA and any path containing "/MP" as cp1250 and all other tables as
    // cp852. It prints the file name and row count, and for KOS.DBF also the first row's NAZWISKO.
    std::string script = (dir / "read.py").string();
    std::ofstream(script) << "import sys, glob, dbfread\n"
                             "for f in sorted(sys.argv[1:]):\n"
                             "    enc = 'cp1250' if f.upper().endswith('MAPA.DBF') or '/MP' in f else 'cp852'\n"
                             "    rows = list(dbfread.DBF(f, encoding=enc, char_decode_errors='strict'))\n"
                             "    print(f.split('/')[-1], len(rows), rows[0]['NAZWISKO'] if f.endswith('KOS.DBF') else '')\n";
    std::string command = "/usr/bin/python3 " + script;
    for (const auto& t : tables()) command += " " + t.string();
    // Every table is read in one Python run, so the single exit code covers all of them.
    std::string out = run(command);
    EXPECT_EQ(out.substr(0, 2), "0\n") << out;
    EXPECT_NE(out.find("KOS.DBF 60 Nowak"), std::string::npos) << out;
    EXPECT_NE(out.find("GRUPY.DBF 8"), std::string::npos) << out;
    EXPECT_NE(out.find("Jedn.dbf 3"), std::string::npos) << out;
    EXPECT_NE(out.find("Licznik.dbf 1"), std::string::npos) << out;
}

TEST_F(DemoSite, StartUpFindsAConfiguredSiteWithTwoYears) {
    ASSERT_EQ(status, 0);
    Session session;
    ScriptedPrompter prompter;
    Startup startup(session, prompter);
    TDane data;
    auto today = std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    // Runs start-up in-process against the site directory with today's date, as the program would.
    ASSERT_TRUE(startup.CreateMainWindowState(dir.string(), today));
    ASSERT_TRUE(startup.CreateDataModule(data));
    startup.FirstShow(data, today);
    // No recorded prompt means start-up asked nothing and reported nothing.
    EXPECT_TRUE(prompter.entries().empty());
    EXPECT_EQ(session.State, InstallState::Configured);
    EXPECT_EQ(session.Years.size(), 2u);
    EXPECT_EQ(data.Grupy().size(), 8u);
    EXPECT_FALSE(session.dirs.ImportDir.empty());
    EXPECT_FALSE(session.dirs.TargetDir.empty());
    EXPECT_FALSE(session.dirs.HqFilesDir.empty());
    EXPECT_EQ(session.params.Wlasciciel, "Zakład Mechaniczny \"Przykład\" S.A.");
}

TEST_F(DemoSite, ABuiltSiteIsNotBuiltOver) {
    ASSERT_EQ(status, 0);
    // A second build into the same directory must refuse with exit code 2.
    std::string out = run(std::string(EWIDOR_EXE) + " --create-demo " + dir.string());
    EXPECT_EQ(out.substr(0, 2), "2\n") << out;
}

TEST(Ewidor, PrintsItsVersion) {
    // The version output goes to a pid-named temporary file, which is removed at the end.
    std::string out = (fs::temp_directory_path() / ("ewidor-version-" + std::to_string(::getpid()))).string();
    ASSERT_EQ(std::system((std::string(EWIDOR_EXE) + " --version >" + out).c_str()), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, std::string("Ewidor ver. ") + EWIDOR_VERSION);
    fs::remove(out);
}

// The first group's bonuses and amounts of the current month, written through the
// services; the previous month's bonus package closed and sent.
TEST_F(DemoSite, HoldsBonusesAndAmountsOfTheMonth) {
    ASSERT_EQ(status, 0);
    std::time_t now = std::time(nullptr);
    // The local year picks the year directory, e.g. 2026 gives "Rok2026".
    std::tm local = *std::localtime(&now);
    const std::string yearDir =
        (dir / "BAZY_K" / ("Rok" + std::to_string(local.tm_year + 1900))).string();
    // The statement is wrapped in single quotes for the shell. The output is the exit-code line,
    // then the CSV header, then the rows.
    auto sql = [&](const std::string& statement) {
        std::string out = run(std::string(XBTOOL_EXE) + " sql " + yearDir + " '" + statement + "'");
        std::erase(out, '\r'); // CSV lines end in CR LF
        return out;
    };
    // The package number is 100 plus the month, so March gives 103 and the previous month's
    // package is 102.
    const int month = local.tm_mon + 1, package = 100 + month;
    EXPECT_EQ(sql("SELECT COUNT(*) AS ILE FROM Kwoty WHERE NUMER=" + std::to_string(package)),
              "0\nILE\n3\n");
    EXPECT_EQ(sql("SELECT SUM(PREMIA) AS SUMA FROM Premie WHERE NUMER=" + std::to_string(package)),
              "0\nSUMA\n1555.50\n");
    // The current month's package is open; filling its list left its header open.
    const std::string open = std::to_string(package) + ",O,\n";
    // In January the year directory holds no previous month's package, so only the open header of
    // the current month is expected.
    EXPECT_EQ(sql("SELECT NUMER, STAN, LICZBA_DOK FROM Nag_prem"),
              month > 1 ? "0\nNUMER,STAN,LICZBA_DOK\n" + std::to_string(package - 1) + ",W,4\n" + open
                        : "0\nNUMER,STAN,LICZBA_DOK\n" + open);
}

// Every group has schedules from January of the previous year on, filled by the
// standard distribution; the four-brigade employees of the first group work nights.
TEST_F(DemoSite, SchedulesOfEveryGroup) {
    ASSERT_EQ(status, 0);
    const int year = static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(
                                                                      std::chrono::system_clock::now())}
                                          .year());
    const std::string root = (dir / "BAZY_K").string() + "/";
    // Loads the January schedules of groups 1, 2 and 117 for both the previous and the current
    // year.
    for (int y : {year - 1, year})
        for (int group : {1, 2, 117}) {
            FHarmMca schedule;
            schedule.Load({root, root + "Rok" + std::to_string(y) + "/", group, 1, 'O'});
            EXPECT_TRUE(schedule.Present()) << y << " " << group;
        }
    FHarmMca december;
    december.Load({root, root + "Rok" + std::to_string(year - 1) + "/", 1, 12, 'O'});
    // Counts the days flagged as night over every entry of group 1's December schedule in the
    // previous year.
    int nights = 0;
    for (const auto& e : december.Entries())
        for (int d = 1; d <= 31; ++d) nights += e.day(d).night ? 1 : 0;
    EXPECT_GT(nights, 0);
}
