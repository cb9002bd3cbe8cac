// Two desktops (two processes) closing the same bonus package at the same moment:
// one closes it, the other is told it is already closed, and one header remains,
// closed by the winner, counting the package's bonuses.
#include "BonusSite.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using overtimetest::BonusSite;

namespace {

struct Desktop {
    std::string surname;
    int status = -1;
    std::string output;
};

TEST(BonusCloseRaceTest, OneDesktopClosesTheOtherIsTold) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        BonusSite site;
        site.addBonus(11, "Śliwa Ewa", 100);
        site.addBonus(12, "Łukasik Jan", 0);
        site.addBonus(13, "Lis Adam", 7.5);
        if (round % 2 == 1) site.addHeader("O"); // reopened before: the header exists
        testsupport::TempDir dir;
        std::filesystem::create_directories(dir.path() / "meeting");
        Desktop desktops[2] = {{"Pierwsza"}, {"Druga"}};
        std::string command;
        for (auto& d : desktops) {
            std::string out = dir.file(d.surname + ".out"), rc = dir.file(d.surname + ".rc");
            command += "(" + testsupport::shellQuote(CLOSE_HELPER) + " " +
                       testsupport::shellQuote(site.fx.root()) + " " + d.surname + " " +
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
        EXPECT_EQ(winner.output, "Wydział siódmy|Zamknięto paczkę premii za Kwiecień 2026 r.\n");
        EXPECT_EQ(loser.output,
                  "Wydział siódmy|Paczka premii za Kwiecień 2026 r. jest już zamknięta !\n");
        auto headers = site.headers();
        ASSERT_EQ(headers.size(), 1u);
        EXPECT_EQ(headers[0].stan, "Z");
        EXPECT_EQ(headers[0].nazwisko, winner.surname + " Krystyna");
        EXPECT_EQ(headers[0].liczba, 2);
        // An independent reader sees the same single live header (a loser's record is deleted).
        std::string seen;
        ASSERT_EQ(
            testsupport::runCommand("/usr/bin/python3 -c \"import dbfread,sys; print([(r['NUMER'], "
                                    "r['STAN'], r['LICZBA_DOK']) "
                                    "for r in dbfread.DBF(sys.argv[1], encoding='cp852')])\" " +
                                        testsupport::shellQuote(site.year + "Nag_prem.dbf"),
                                    &seen),
            0);
        EXPECT_EQ(seen, "[(704, 'Z', 2)]\n");
    }
}

} // namespace
