// A desktop killed inside closing, opening, archiving and de-archiving: at named points of the
// operation and before file writes of its commit. Whoever opens the tables next finds the
// month exactly as before or exactly as after the operation, never in between, and every
// card of the month, counted per employee, day and card number, in one of the two card files.
#include "CardArchive.h"
#include "MonthClosing.h"
#include "Paths.h"
#include "Table.h"
#include "TableCheck.h"

#include "MonthSite.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>

namespace monthtest {
namespace {

namespace fs = std::filesystem;

// What a reader of the year directory sees of the month.
struct MonthView {
    std::vector<std::vector<std::string>> header, monthly;
    std::vector<std::string> current, archive;
    bool operator==(const MonthView&) const = default;
};

MonthView look(const MonthSite& site) {
    return {site.rows("NAG_PACZ.DBF", kPackage, {"STAN", "LICZBA_DOK", "SPRAWDZONA"}),
            site.rows("PACZKI.DBF", kPackage, {"NR_EW", "GPRACY_R", "GODZ", "ST_KOSZT"}),
            site.cardKeys("KARTYDZ.DBF"), site.cardKeys("ARCHIWDZ.DBF")};
}

std::vector<std::string> allCards(const MonthView& v) {
    std::vector<std::string> all = v.current;
    all.insert(all.end(), v.archive.begin(), v.archive.end());
    std::sort(all.begin(), all.end());
    return all;
}

// Runs the helper on the site; returns the raw wait status.
int run(const MonthSite& site, const std::string& op, const std::string& env) {
    std::string command = "env -u XBENGINE_DURABILITY " + env + " " +
                          testsupport::shellQuote(MONTH_HELPER) + " " + op + " " +
                          testsupport::shellQuote(site.root) + " Kadrowa > /dev/null 2>&1";
    return std::system(command.c_str());
}

int writesOf(const MonthSite& site, const std::string& op) {
    std::string out;
    testsupport::runCommand("env -u XBENGINE_DURABILITY XBENGINE_CRASH_BEFORE_WRITE=count " +
                                testsupport::shellQuote(MONTH_HELPER) + " " + op + " " +
                                testsupport::shellQuote(site.root) + " Kadrowa 2>&1 >/dev/null",
                            &out);
    return std::stoi(out.substr(out.rfind("xbengine-writes: ") + 17));
}

struct Operation {
    const char* name;
    const char* op;
    std::vector<const char*> points;
    int closes = 0;   // closings before the operation
    int archives = 0; // archivings before it
};

void prepare(MonthSite& site, const Operation& o) {
    site.session.settings.Premia = false;
    if (o.closes) {
        ewidor::MonthClosing closing(site.session, site.categories, site.prompter);
        ASSERT_TRUE(closing.MayOpen() && closing.Run(xb::Date{2026, 5, 4}));
    }
    if (o.archives) {
        ASSERT_TRUE(ewidor::CardArchive(site.session, site.prompter).Run());
    }
}

TEST(MonthKillTest, AKilledOperationLeavesTheMonthBeforeOrAfter) {
    const Operation operations[] = {
        {"closing",
         "close",
         {"closing-old-cards-deleted", "closing-cards-written", "closing-header-posted",
          "closing-committed"}},
        {"opening",
         "open",
         {"opening-cards-deleted", "opening-header-posted", "opening-committed"},
         1},
        {"archiving",
         "archive",
         {"archive-copied", "archive-deleted", "archive-header-posted", "archive-committed"},
         1},
        {"de-archiving",
         "archive",
         {"dearchive-copied", "dearchive-deleted", "dearchive-header-posted",
          "dearchive-committed"},
         1,
         1},
    };
    for (const Operation& o : operations) {
        SCOPED_TRACE(o.name);
        MonthSite model;
        prepare(model, o);
        if (::testing::Test::HasFatalFailure()) return;
        const MonthView before = look(model);
        // The operation done whole on a copy gives the state after it.
        testsupport::TempDir done;
        fs::copy(fs::path(model.root).parent_path(), done.path(), fs::copy_options::recursive);
        MonthSite after(false);
        fs::remove_all(fs::path(after.root).parent_path());
        fs::copy(done.path(), fs::path(after.root).parent_path(), fs::copy_options::recursive);
        ASSERT_EQ(run(after, o.op, ""), 0);
        const MonthView finished = look(after);
        ASSERT_NE(finished, before);
        ASSERT_EQ(allCards(finished), allCards(before));

        // Kill points: the named ones, then spread over the commit's file writes.
        std::vector<std::string> envs;
        for (const char* p : o.points)
            envs.push_back(std::string("EWIDOR_CRASH_AT=") + p);
        const int writes = writesOf(model, o.op);
        for (int i = 1; i <= 8; ++i)
            envs.push_back("XBENGINE_CRASH_BEFORE_WRITE=" +
                           std::to_string(1 + (writes - 1) * i / 8));
        int sawBefore = 0, sawAfter = 0;
        for (const std::string& env : envs) {
            SCOPED_TRACE(env);
            MonthSite victim(false);
            fs::remove_all(fs::path(victim.root).parent_path());
            fs::copy(done.path(), fs::path(victim.root).parent_path(), fs::copy_options::recursive);
            const int status = run(victim, o.op, env);
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128))
                << "not killed: " << status;
            const MonthView now = look(victim); // opening the tables rolls a dead journal back
            EXPECT_TRUE(now == before || now == finished);
            sawBefore += now == before;
            sawAfter += now == finished;
            EXPECT_EQ(allCards(now), allCards(before));
            for (const char* table : {"KARTYDZ.DBF", "ARCHIWDZ.DBF", "PACZKI.DBF", "NAG_PACZ.DBF"})
                EXPECT_TRUE(xb::checkTable(ewidor::pathNoCase(victim.year, table)).ok()) << table;
        }
        EXPECT_GT(sawBefore, 0);
        EXPECT_GT(sawAfter, 0);
    }
}

} // namespace
} // namespace monthtest
