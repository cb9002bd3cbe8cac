// Opening the yearly vacation entitlements of a 500-employee group, in a KOS of 3,000
// employees (six such groups): the scan, the checks and the write of every employee of
// the group in one transaction, with the engine's default durability (synced at commit).
//   vacation_limits_bench DIR     (DIR is emptied and reused)
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"
#include "VacationLimits.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace ewidor;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kEmployees = 500;
constexpr int kGroups = 6;
constexpr int kGroup = 3;

void createSite(const std::string& root) {
    TableCatalogue catalogue;
    auto kos = xb::Table::open(TableFactory::Create(catalogue.site("KOS"), root));
    std::vector<xb::Record> staff;
    for (int i = 0; i < kEmployees * kGroups; ++i) {
        xb::Record r = kos->blankRecord();
        r.set("NR_EW", 1000.0 + i);
        r.set("NAZWISKO", std::string("Pracownik") + std::to_string(1000 + i));
        r.set("IMIE", std::string("Jan"));
        r.set("JEDN", double(1 + i % kGroups));
        r.set("STATUS", 1.0);
        r.set("ETAT", i % 7 == 0 ? 50.0 : 100.0);
        r.set("G_URLOP", double(i % 40));
        staff.push_back(r);
    }
    kos->appendMany(staff);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vacation_limits_bench DIR\n");
        return 2;
    }
    std::filesystem::path dir = std::filesystem::absolute(argv[1]);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string root = dir.string() + "/";
    createSite(root);

    Session session;
    UserRecord user;
    user.rights.MozeUrlopy = true;
    session.Users = {user};
    session.CurrentUser = 0;
    session.RightsValid = true;
    session.GroupCount = kGroups;
    session.GroupNumber = kGroup;
    session.GroupName = "Grupa trzecia";
    session.dirs.DataRoot = root;
    session.SelectedYear = 2026;

    ScriptedPrompter prompter;
    prompter.AnswerAsk(true);
    auto start = Clock::now();
    bool opened = VacationLimits(session, prompter).Open();
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("employees in KOS %d, of the group %d: %s\n", kEmployees * kGroups, kEmployees,
                opened ? "opened" : "NOT opened");
    std::printf("opening the yearly entitlements: %.3f s\n", took);
    return opened ? 0 : 1;
}
