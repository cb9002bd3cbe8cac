// A desktop killed in the middle of a delivery over the local network: at named points and
// before file writes of its commits. Whoever opens the headquarters' tables next finds each
// package exactly as before the delivery or exactly as after it, never a half package; and the
// delivery repeated afterwards gives the same tables as one that was never interrupted.
#include "Dataset.h"
#include "Paths.h"
#include "Table.h"
#include "TableCheck.h"

#include "SendSite.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/wait.h>

namespace sendtest {
namespace {

namespace fs = std::filesystem;

// The live records of each package's tables at the headquarters, read through the engine
// (whose first open rolls back a journal the killed desktop left).
using View = std::map<std::string, std::vector<std::string>>;

View look(const SendSite& site) {
    const std::vector<std::vector<const char*>> packages = {{"Ke01.dbf", "Ke02.dbf"},
                                                            {"Ur01.dbf", "Ur02.dbf"},
                                                            {"ZL01.dbf", "ZL02.dbf"},
                                                            {"Harmon.dbf"}};
    View view;
    for (const auto& tables : packages) {
        auto& rows = view[tables.front()];
        for (const char* name : tables) {
            xb::Dataset d(ewidor::pathNoCase(site.hqYear, name));
            d.open();
            for (bool more = d.first(); more; more = d.next())
                rows.push_back(std::string(name) + ":" + d.current().bytes());
        }
    }
    return view;
}

int run(const SendSite& site, const std::string& env) {
    const std::string command = "env -u XBENGINE_DURABILITY " + env + " " +
                                testsupport::shellQuote(SEND_HELPER) + " monthly " +
                                testsupport::shellQuote(site.root) + " " +
                                testsupport::shellQuote(site.hqRoot) + " > /dev/null 2>&1";
    return std::system(command.c_str());
}

int writesOf(const SendSite& site) {
    std::string out;
    testsupport::runCommand("env -u XBENGINE_DURABILITY XBENGINE_CRASH_BEFORE_WRITE=count " +
                                testsupport::shellQuote(SEND_HELPER) + " monthly " +
                                testsupport::shellQuote(site.root) + " " +
                                testsupport::shellQuote(site.hqRoot) + " 2>&1 >/dev/null",
                            &out);
    return std::stoi(out.substr(out.rfind("xbengine-writes: ") + 17));
}

// The site copied from a model directory (data root and headquarters beside it).
void restore(const SendSite& site, const fs::path& model) {
    const fs::path top = fs::path(site.root).parent_path().parent_path();
    fs::remove_all(top);
    fs::copy(model, top, fs::copy_options::recursive);
}

TEST(LanKillTest, AKilledDeliveryLeavesEachPackageBeforeOrAfter) {
    SendSite model;
    ASSERT_EQ(run(model, ""), 0); // an earlier delivery the new one replaces
    model.addMonthlyCard(monthtest::kPackage, 14, "Nowak Jan", {});
    model.addVacation(3, 13, 2);
    model.addSickLeave(2, 11, 1);
    model.addSchedule(13, "Lis Adam", 420);
    const View before = look(model);
    testsupport::TempDir saved;
    fs::copy(fs::path(model.root).parent_path().parent_path(), saved.path(),
             fs::copy_options::recursive);

    SendSite after;
    restore(after, saved.path());
    ASSERT_EQ(run(after, ""), 0);
    const View finished = look(after);
    for (const auto& [package, rows] : finished)
        ASSERT_NE(rows, before.at(package)) << package;

    std::vector<std::string> envs;
    for (const char* point : {"sending-header-written", "sending-details-deleted",
                              "sending-details-appended", "sending-packed"})
        envs.push_back(std::string("EWIDOR_CRASH_AT=") + point);
    restore(after, saved.path());
    const int writes = writesOf(after);
    ASSERT_GT(writes, 8);
    for (int i = 1; i <= 10; ++i)
        envs.push_back("XBENGINE_CRASH_BEFORE_WRITE=" + std::to_string(1 + (writes - 1) * i / 10));
    int sawBefore = 0, sawAfter = 0;
    for (const std::string& env : envs) {
        SCOPED_TRACE(env);
        SendSite victim;
        restore(victim, saved.path());
        const int status = run(victim, env);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128))
            << "not killed: " << status;
        const View now = look(victim);
        for (const auto& [package, rows] : now) {
            SCOPED_TRACE(package);
            EXPECT_TRUE(rows == before.at(package) || rows == finished.at(package));
            sawBefore += rows == before.at(package);
            sawAfter += rows == finished.at(package);
        }
        for (const auto& entry : fs::directory_iterator(victim.hqYear)) {
            if (entry.path().extension() == ".dbf" || entry.path().extension() == ".DBF") {
                EXPECT_TRUE(xb::checkTable(entry.path().string()).ok()) << entry.path();
            }
        }
        // Sending again after the failure delivers the package once.
        ASSERT_EQ(run(victim, ""), 0);
        EXPECT_EQ(look(victim), finished);
    }
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0);
}

} // namespace
} // namespace sendtest
