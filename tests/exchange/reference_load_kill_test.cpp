// A desktop killed in the middle of a load: while the new tables are built beside the old ones
// and before file writes of the commit. Whoever comes next finds every table as before the load
// or every table as after it, never a mixture; the flag the dead desktop left is no lock; and
// the load repeated gives the same tables as one never interrupted. Other desktops holding a
// table or the flag refuse the load before anything changes.
#include "FlagFile.h"
#include "Transaction.h"

#include "LoadSite.h"
#include "ReadyChild.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>

namespace loadtest {
namespace {

namespace fs = std::filesystem;

fs::path topOf(const LoadSite& site) {
    return fs::path(site.root).parent_path().parent_path();
}

int run(const LoadSite& site, const std::string& env, std::string* out = nullptr) {
    return testsupport::runCommand("env -u XBENGINE_DURABILITY " + env + " " +
                                       testsupport::shellQuote(LOAD_HELPER) + " load " +
                                       testsupport::shellQuote(site.root) + " 2>&1",
                                   out);
}

int writesOf(const LoadSite& site) {
    std::string out;
    run(site, "XBENGINE_CRASH_BEFORE_WRITE=count", &out);
    return std::stoi(out.substr(out.rfind("xbengine-writes: ") + 17));
}

void restore(const LoadSite& site, const fs::path& model) {
    fs::remove_all(topOf(site));
    fs::copy(model, topOf(site), fs::copy_options::recursive);
}

TEST(ReferenceLoadKillTest, AKilledLoadLeavesEveryTableBeforeOrAfter) {
    LoadSite model;
    model.fullSet(model.importDir);
    const auto before = model.tables();
    testsupport::TempDir saved;
    fs::copy(topOf(model), saved.path(), fs::copy_options::recursive);

    LoadSite after;
    restore(after, saved.path());
    ASSERT_EQ(run(after, ""), 0);
    const auto finished = after.tables();
    ASSERT_NE(finished, before);

    std::vector<std::string> envs;
    for (const char* point : {"reference-load-before-commit", "reference-load-committed"})
        envs.push_back(std::string("EWIDOR_CRASH_AT=") + point);
    restore(after, saved.path());
    const int writes = writesOf(after);
    ASSERT_GT(writes, 10);
    for (int i = 1; i <= 12; ++i)
        envs.push_back("XBENGINE_CRASH_BEFORE_WRITE=" + std::to_string(1 + (writes - 1) * i / 12));
    int sawBefore = 0, sawAfter = 0;
    for (const std::string& env : envs) {
        SCOPED_TRACE(env);
        LoadSite victim;
        restore(victim, saved.path());
        const int status = run(victim, env);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128))
            << "not killed: " << status;
        // The next desktop to open the tables rolls back what the dead one left.
        xb::recoverDirectory(victim.root);
        xb::recoverDirectory(victim.year);
        const auto now = victim.tables();
        EXPECT_TRUE(now == before || now == finished) << [&] {
            std::string diff;
            for (const auto& [table, rows] : now)
                if (rows != before.at(table) && rows != finished.at(table))
                    diff += table + " ";
                else if (rows != before.at(table))
                    diff += "(" + table + " loaded) ";
            return diff;
        }();
        sawBefore += now == before;
        sawAfter += now == finished;
        EXPECT_EQ(ewidor::FlagFile::Test(victim.root, ewidor::FlagKind::HqLoad),
                  ewidor::FlagState::Free);
        EXPECT_FALSE(fs::exists(victim.root + "FLAGA.CT"));
        ASSERT_EQ(run(victim, ""), 0);
        EXPECT_EQ(victim.tables(), finished);
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

TEST(ReferenceLoadKillTest, AnotherDesktopAtWorkRefusesTheLoad) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    LoadSite site;
    site.fullSet(site.importDir);
    const auto before = site.tables();
    const std::vector<Case> cases = {
        {"a table in use",
         {"hold", site.year + "STAKOSZ.DBF"},
         "Uwaga !|Brak możliwości wczytania zbiorów centrali !\nPracują inni użytkownicy !"},
        {"the orders in use",
         {"hold", site.year + "KATZLEC.DBF"},
         "Uwaga !|Brak możliwości wczytania zbiorów centrali !\nPracują inni użytkownicy !"},
        {"another load",
         {"flag", site.root},
         "Konflikt sieciowy !|       Brak dostępu do zbiorów danych.\n"
         "Inny użytkownik wykonuje wczytanie zbiorów centrali !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ReadyChild other(LOAD_HELPER, c.args);
        ASSERT_TRUE(other.ready());
        EXPECT_FALSE(site.load());
        EXPECT_EQ(site.last(), c.message);
        EXPECT_EQ(site.tables(), before);
        other.kill();
    }
    // The killed load desktop left its flag behind, held by nobody: no lock for the next load.
    EXPECT_TRUE(fs::exists(site.root + "FLAGA.CT"));
    ASSERT_TRUE(site.load()) << site.last();
    EXPECT_FALSE(fs::exists(site.root + "FLAGA.CT"));
}

} // namespace
} // namespace loadtest
