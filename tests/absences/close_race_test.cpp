// Two desktops (two processes) closing the same month's absence packages at the same
// moment: one closes both, the other is told both were closed already, and each package
// keeps one header, closed by the winner with its document count.
#include "AbsenceSite.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using absencetest::AbsenceSite;

namespace {

// Holds the surname handed to one helper process, its exit status (-1 until the .rc file has been
// read) and its captured standard output.
struct Desktop {
    std::string surname;
    int status = -1;
    std::string output;
};

TEST(AbsenceCloseRaceTest, OneDesktopClosesTheOtherIsTold) {
    // Even rounds race with no headers, so both helpers try to create them. Odd rounds race on
    // existing open headers, so both try to update them. Four rounds run each path twice.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        AbsenceSite site;
        // Two vacations (employees 11 and 12) and one sick leave (employee 13) give the header
        // counts 2 and 1 that are checked below.
        site.addDocument("Urlopy.dbf", 11, 6, 8);
        site.addDocument("Urlopy.dbf", 12, 9, 10);
        site.addDocument("Zwoln.dbf", 13, 1, 3);
        if (round % 2 == 1) { // opened before: the headers exist
            site.addHeader("Nag_UR.dbf", "O", 0);
            site.addHeader("Nag_ZW.dbf", "O", 0);
        }
        // The meeting directory starts empty; each helper drops one file there and waits for the
        // second before locking.
        testsupport::TempDir dir;
        std::filesystem::create_directories(dir.path() / "meeting");
        Desktop desktops[2] = {{"Pierwsza"}, {"Druga"}};
        std::string command;
        // Each helper runs in a backgrounded subshell, with stdout sent to <surname>.out and the
        // exit status to <surname>.rc. The trailing "wait" joins both.
        for (auto& d : desktops) {
            std::string out = dir.file(d.surname + ".out"), rc = dir.file(d.surname + ".rc");
            command += "(" + testsupport::shellQuote(CLOSE_HELPER) + " " +
                       testsupport::shellQuote(site.root) + " " + d.surname + " " +
                       testsupport::shellQuote(dir.file("meeting")) + " > " + out + "; echo $? > " +
                       rc + ") & ";
        }
        ASSERT_EQ(testsupport::runCommand(command + "wait"), 0);
        for (auto& d : desktops) {
            d.status = std::stoi(testsupport::readFile(dir.file(d.surname + ".rc")));
            d.output = testsupport::readFile(dir.file(d.surname + ".out"));
        }
        // The statuses are non-negative, so a sum of 1 means exactly one helper exited 0 (wrote a
        // header) and the other exited 1. Both outputs are printed if this fails.
        ASSERT_EQ(desktops[0].status + desktops[1].status, 1)
            << desktops[0].output << desktops[1].output;
        const Desktop& winner = desktops[0].status == 0 ? desktops[0] : desktops[1];
        const Desktop& loser = desktops[0].status == 0 ? desktops[1] : desktops[0];
        // The helper prints newlines as "/", so each report line starts with "/".
        EXPECT_EQ(winner.output, "Wydział siódmy|/Zamknięto paczkę urlopów za Kwiecień 2026 r. !"
                                 "/Zamknięto paczkę zwolnień lekarskich za Kwiecień 2026 r. !\n");
        // The loser is told the helper's fixed date, 3 May 2026, and the winner's surname followed
        // by the site's first name, Krystyna.
        const std::string by =
            " r. została już zamknięta dnia 3 maja 2026 r. przez " + winner.surname + " Krystyna !";
        EXPECT_EQ(loser.output, "Wydział siódmy|/Paczka urlopów za Kwiecień 2026" + by +
                                    "/Paczka zwolnień lekarskich za Kwiecień 2026" + by + "\n");
        for (auto [file, count] : {std::pair{"Nag_UR.dbf", 2}, std::pair{"Nag_ZW.dbf", 1}}) {
            auto headers = site.headers(file);
            ASSERT_EQ(headers.size(), 1u) << file;
            EXPECT_EQ(headers[0].stan, "Z");
            EXPECT_EQ(headers[0].nazwisko, winner.surname + " Krystyna");
            EXPECT_EQ(headers[0].liczba, count);
        }
        // An independent reader sees one live header per package (a loser's record is deleted).
        std::string seen;
        // Reading both files outside the library with cp852 must list exactly one record per file:
        // package 704, closed, with counts 2 and 1.
        ASSERT_EQ(testsupport::runCommand(
                      "/usr/bin/python3 -c \"import dbfread,sys; print([(r['NUMER'], r['STAN'], "
                      "r['LICZBA_DOK']) for f in sys.argv[1:] for r in dbfread.DBF(f, "
                      "encoding='cp852')])\" " +
                          testsupport::shellQuote(site.year + "Nag_UR.dbf") + " " +
                          testsupport::shellQuote(site.year + "Nag_ZW.dbf"),
                      &seen),
                  0);
        EXPECT_EQ(seen, "[(704, 'Z', 2), (704, 'Z', 1)]\n");
    }
}

} // namespace
