// Two desktops (two processes) closing the same month at the same moment: one closes it, the
// other is told that another user is closing or has closed it; one header remains, closed,
// counting the monthly cards that are there, and no monthly card is written twice.
#include "MonthSite.h"

#include "MonthClosing.h"
#include "ReadyChild.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace monthtest {
namespace {

struct Desktop {
    std::string surname;
    int status = -1;
    std::string output;
};

TEST(MonthCloseRaceTest, OneDesktopClosesTheOtherIsTold) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        MonthSite site;
        if (round % 2 == 1) site.setHeader(kPackage, "O"); // reopened before: the header exists
        testsupport::TempDir dir;
        std::filesystem::create_directories(dir.path() / "meeting");
        Desktop desktops[2] = {{"Pierwsza"}, {"Druga"}};
        std::string command;
        for (auto& d : desktops) {
            std::string out = dir.file(d.surname + ".out"), rc = dir.file(d.surname + ".rc");
            command += "(" + testsupport::shellQuote(MONTH_HELPER) + " close " +
                       testsupport::shellQuote(site.root) + " " + d.surname + " " +
                       testsupport::shellQuote(dir.file("meeting")) + " > " + out + "; echo $? > " +
                       rc + ") & ";
        }
        ASSERT_EQ(testsupport::runCommand(command + "wait"), 0);
        for (auto& d : desktops) {
            d.status = std::stoi(testsupport::readFile(dir.file(d.surname + ".rc")));
            d.output = testsupport::readFile(dir.file(d.surname + ".out"));
        }
        ASSERT_EQ(desktops[0].status + desktops[1].status, 1)
            << desktops[0].output << desktops[1].output;
        const Desktop& winner = desktops[0].status == 0 ? desktops[0] : desktops[1];
        const Desktop& loser = desktops[0].status == 0 ? desktops[1] : desktops[0];
        EXPECT_EQ(winner.output, "Sukces !|Kwiecień 2026 r. został zamknięty !\n");
        EXPECT_TRUE(loser.output == "Uwaga !|Inny użytkownik już zamyka Kwiecień 2026 r. !\n" ||
                    loser.output == "Uwaga !|Inny użytkownik już zamknął Kwiecień 2026 r. !\n")
            << loser.output;
        auto headers = site.rows("NAG_PACZ.DBF", kPackage, {"STAN", "LICZBA_DOK", "NAZWISKO"});
        ASSERT_EQ(headers.size(), 1u);
        EXPECT_EQ(headers[0],
                  (std::vector<std::string>{"STAN=Z", "LICZBA_DOK=3",
                                            "NAZWISKO=" + winner.surname + " Krystyna"}));
        EXPECT_EQ(
            site.rows("PACZKI.DBF", kPackage, {"NR_EW"}),
            (std::vector<std::vector<std::string>>{{"NR_EW=13"}, {"NR_EW=12"}, {"NR_EW=11"}}));
        // An independent reader sees the same single header and three monthly cards.
        std::string seen;
        ASSERT_EQ(
            testsupport::runCommand(
                "/usr/bin/python3 -c \"import dbfread,sys; d=sys.argv[1]; "
                "print([(r['NUMER'], r['STAN'], r['LICZBA_DOK']) for r in "
                "dbfread.DBF(d+'NAG_PACZ.DBF', encoding='cp852')], "
                "sorted(r['NR_EW'] for r in dbfread.DBF(d+'PACZKI.DBF', encoding='cp852')))\" " +
                    testsupport::shellQuote(site.year),
                &seen),
            0);
        EXPECT_EQ(seen, "[(704, 'Z', 3)] [11, 12, 13]\n");
    }
}

// A card saved on another desktop while the closing ran its checks: the saving desktop holds
// the package header while it writes, the closing waits for the header and reads the cards
// again under it, so the card is closed with the month. Read before, Śliwa's month would lack
// its last day and the closing would refuse her 160 hours against a schedule of 168.
TEST(MonthCloseRaceTest, ACardSavedDuringTheChecksIsClosedWithTheMonth) {
    MonthSite site(false);
    site.session.settings.Premia = false;
    site.setAbsenceHeader("Nag_UR.dbf", "Z", 0);
    site.setAbsenceHeader("Nag_ZW.dbf", "Z", 0);
    for (const Employee& e : Staff()) {
        site.addSchedule(e.nrEw, e.surname + " " + e.firstName, 480);
        for (int day : WorkingDays())
            if (e.nrEw != 11 || day != 30) site.addCard(e.nrEw, day, {{"50100", 1, "010", 480}});
    }
    testsupport::TempDir dir;
    const std::string go = dir.file("go");
    testsupport::ReadyChild saving(MONTH_HELPER, {"save-card", site.root, "Druga", go});
    ASSERT_TRUE(saving.ready());
    ewidor::MonthClosing closing(site.session, site.categories, site.prompter);
    closing.beforeHeader = [&] { std::ofstream(go) << "go"; }; // the checks have read the cards
    ASSERT_TRUE(closing.MayOpen() && closing.Run(xb::Date{2026, 5, 4})) << ::testing::PrintToString(
        site.prompter.entries().empty() ? std::string() : site.prompter.entries().back().text);
    EXPECT_EQ(site.rows("NAG_PACZ.DBF", kPackage, {"STAN", "LICZBA_DOK"}),
              (std::vector<std::vector<std::string>>{{"STAN=Z", "LICZBA_DOK=3"}}));
    EXPECT_EQ(site.rows("PACZKI.DBF", kPackage, {"NR_EW", "GPRACY_R", "MPRACY_R"}),
              (std::vector<std::vector<std::string>>{{"NR_EW=13", "GPRACY_R=168", "MPRACY_R=0"},
                                                     {"NR_EW=12", "GPRACY_R=168", "MPRACY_R=0"},
                                                     {"NR_EW=11", "GPRACY_R=168", "MPRACY_R=0"}}));
}

} // namespace
} // namespace monthtest
