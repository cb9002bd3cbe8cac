// Two desktops (two processes) adding overtime records for the same employee and day at
// the same moment: every record is kept, the sequence numbers stay distinct, and the
// tenth record of the day is refused on whichever desktop reaches it.
#include "RegisterSite.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using overtimetest::RegisterSite;

namespace {

// Outcome of one race: each helper's exit status, left at -1 until its .rc file is read, and both
// helpers' standard output joined in desktop order.
struct Desktops {
    int status[2] = {-1, -1};
    std::string output;
};

// Builds one shell line that starts two helper processes in the background, each writing its
// output to d.out and its exit status to d.rc; they share the meeting directory, so each waits for
// the other's mark before adding records, and the trailing wait returns only after both have
// ended.
Desktops race(const RegisterSite& site, int each) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "meeting");
    std::string command;
    for (int d = 0; d < 2; ++d) {
        std::string out = dir.file(std::to_string(d) + ".out");
        std::string rc = dir.file(std::to_string(d) + ".rc");
        command += "(" + testsupport::shellQuote(REGISTER_HELPER) + " " +
                   testsupport::shellQuote(site.fx.root()) + " " +
                   testsupport::shellQuote(dir.file("meeting")) + " " + std::to_string(each) +
                   " > " + out + "; echo $? > " + rc + ") & ";
    }
    Desktops run;
    // A plain wait returns zero, so a helper's own failure shows only in its .rc file.
    EXPECT_EQ(testsupport::runCommand(command + "wait"), 0);
    for (int d = 0; d < 2; ++d) {
        run.status[d] = std::stoi(testsupport::readFile(dir.file(std::to_string(d) + ".rc")));
        run.output += testsupport::readFile(dir.file(std::to_string(d) + ".out"));
    }
    return run;
}

// Sorted so the check does not depend on which desktop wrote which record.
std::vector<int> numbers(const RegisterSite& site) {
    std::vector<int> seen;
    for (const auto& h : site.all())
        seen.push_back(h.kolejny);
    std::sort(seen.begin(), seen.end());
    return seen;
}

TEST(RegisterRaceTest, TwoDesktopsNumberOneDayWithoutClashing) {
    RegisterSite site;
    // Eight records stay under the day's limit of nine, so both helpers save all four and print
    // nothing.
    Desktops run = race(site, 4);
    EXPECT_EQ(run.status[0], 0) << run.output;
    EXPECT_EQ(run.status[1], 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(numbers(site), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // An independent reader sees the same eight records.
    std::string seen;
    ASSERT_EQ(testsupport::runCommand(
                  "/usr/bin/python3 -c \"import dbfread,sys; print(sorted(r['KOLEJNY'] for r in "
                  "dbfread.DBF(sys.argv[1], encoding='cp852') if r['NR_EW'] == 13))\" " +
                      testsupport::shellQuote(site.fx.root() + "Godziny.dbf"),
                  &seen),
              0);
    EXPECT_EQ(seen, "[1, 2, 3, 4, 5, 6, 7, 8]\n");
}

TEST(RegisterRaceTest, TheTenthRecordOfTheDayIsRefusedOnOneDesktop) {
    RegisterSite site;
    // Ten attempts: nine fit, so exactly one helper has a save refused, exits 1 and prints the
    // message.
    Desktops run = race(site, 5);
    EXPECT_EQ(run.status[0] + run.status[1], 1) << run.output;
    EXPECT_EQ(run.output, "Przekroczone ograniczenia systemu !|Pracownik może mieć maks. 9 "
                          "rekordów z jednego dnia !\n\nProszę się skontaktować z serwisem !\n");
    EXPECT_EQ(numbers(site), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

} // namespace
