/*
 * Builds the demo site lazily, once per process, the first time SiteRoot is called, and a global
 * gtest environment deletes it after all tests. YearDir, State and ClosedMonths all resolve paths
 * under that root.
 */
#include "DemoRulesSite.h"

#include "DemoBuilder.h"
#include "PackageHeaders.h"
#include "PackageNumber.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace demorules {
namespace {

class SiteRemoval : public ::testing::Environment {
public:
    // If no test touched the site, SiteRoot here builds it just to remove it.
    void TearDown() override { fs::remove_all(fs::path(SiteRoot())); }
};

const auto* const removal = ::testing::AddGlobalTestEnvironment(new SiteRemoval);

} // namespace

void BuildSite(const std::string& dir) {
    ewidor::DemoOptions options;
    options.currentYear = kYear;
    options.employees = 30;
    options.scheduleMonths = 6;
    options.today = kToday;
    ewidor::DemoBuilder(options).Build(dir);
}

const std::string& SiteRoot() {
    // The process id keeps parallel test binaries apart, and remove_all clears a stale directory
    // left by a reused pid.
    static const std::string root = [] {
        fs::path dir =
            fs::temp_directory_path() / ("ewidor-demo-rules-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        BuildSite(dir.string());
        return dir.string() + "/";
    }();
    return root;
}

std::string YearDir(int year) {
    return SiteRoot() + "BAZY_K/Rok" + std::to_string(year) + "/";
}

char State(int group, int month, int year) {
    return ewidor::PackageHeaders::State(YearDir(year),
                                         ewidor::PackageNumber::Encode(group, month));
}

// Yields 15 entries, 2025-1 through 2025-12 and then 2026-1 through 2026-3.
std::vector<YearMonth> ClosedMonths() {
    std::vector<YearMonth> out;
    for (int month = 1; month <= 12; ++month)
        out.push_back({kPrevious, month});
    for (int month = 1; month <= 3; ++month)
        out.push_back({kYear, month});
    return out;
}

} // namespace demorules
