// The command "&Aktualizacja" of the main window on a site set up by the real start-up: shown
// only when SystemDir holds the updater, enabled by the right and the site's switch, and
// starting the updater beside the program (a real process) or saying that it cannot.
#include "Access.h"
#include "KonfigSite.h"
#include "ProgramUpdate.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TempDir.h"

#include <QAction>
#include <QtTest>
#include <filesystem>

using namespace ewidor;
using namespace konfigtest;

namespace {

std::string konfig(bool moznaAkt) {
    return std::string(kStartKonfig) + "\r\n[Aktualizacja]\r\nMoznaAkt=" + (moznaAkt ? "1" : "0") +
           "\r\nSerwerAkt=ftp.centrala\r\n";
}

struct Desk {
    KonfigSite site;
    TDane data;
    std::unique_ptr<TGlowny> window;

    Desk(bool updater, bool moznaAkt, bool right, bool valid = true)
        : site(updater, konfig(moznaAkt)) {
        Session& s = site.session();
        s.Users.front().rights.Aktualizacja = right;
        s.RightsValid = valid;
        window = std::make_unique<TGlowny>(s, data, site.prompter());
        window->show();
        window->UpdateMenus();
    }
    QAction* command() const { return window->Command("Aktualizacja"); }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& e : site.prompter().messages())
            out.push_back(e.title + " / " + e.text);
        return out;
    }
};

const std::string kNotStarted = std::string("Uwaga ! / ") + ProgramUpdate::kNotStarted;

} // namespace

class ProgramUpdateWindowTest : public QObject {
    Q_OBJECT

private slots:
    void shownByTheUpdaterInSystemDirEnabledByRightAndSwitch() {
        struct Case {
            const char* what;
            bool updater, moznaAkt, right, valid;
            bool visible, enabled;
        } cases[] = {
            {"no updater in SystemDir", false, true, true, true, false, true},
            {"updater, right and switch", true, true, true, true, true, true},
            {"without the right", true, true, false, true, true, false},
            {"switch off", true, false, true, true, true, false},
            {"rights expired", true, true, true, false, true, false},
        };
        for (const Case& c : cases) {
            Desk desk(c.updater, c.moznaAkt, c.right, c.valid);
            QVERIFY2(desk.command()->isVisible() == c.visible, c.what);
            QVERIFY2(desk.window->CanChoose(desk.command()) == (c.visible && c.enabled), c.what);
            if (c.visible) QVERIFY2(desk.command()->isEnabled() == c.enabled, c.what);
        }
        Desk desk(true, true, true);
        QCOMPARE(desk.command()->statusTip(),
                 QString("Pobranie nowej wersji systemu z serwera FTP"));
        QCOMPARE(desk.command()->text(), QString("&Aktualizacja"));
    }

    // SystemDir holds the updater, so the command is shown; the program's own directory does
    // not: the start fails with the message and the program goes on.
    void failsWithTheMessageWhenTheProgramsDirectoryLacksTheUpdater() {
        Desk desk(true, true, true);
        testsupport::TempDir programDir;
        desk.site.session().dirs.ExeDir = programDir.path().string() + "/";
        QVERIFY(desk.window->CanChoose(desk.command()));
        desk.command()->trigger();
        QCOMPARE(desk.messages(), std::vector<std::string>{kNotStarted});
        QVERIFY(desk.window->isVisible());
    }

    // An updater that cannot be run (SystemDir's empty file is the program's directory's too)
    // is told the same way.
    void failsWhenTheUpdaterCannotBeRun() {
        Desk desk(true, true, true);
        QCOMPARE(desk.site.session().dirs.ExeDir, desk.site.systemDir());
        desk.command()->trigger();
        QCOMPARE(desk.messages(), std::vector<std::string>{kNotStarted});
        QVERIFY(desk.window->isVisible());
    }

    // The updater gets the command line of the right and the main window closes without asking.
    void startsTheUpdaterBesideTheProgramAndEnds() {
        Desk desk(true, true, true);
        testsupport::TempDir programDir;
        const std::string dir = programDir.path().string() + "/";
        const std::string seen = dir + "seen.txt";
        testsupport::writeFile(
            dir + "UpdKarVQ.exe",
            "#!/bin/sh\necho \"$(pwd)|$*\" > seen.tmp && mv seen.tmp seen.txt\n");
        std::filesystem::permissions(dir + "UpdKarVQ.exe", std::filesystem::perms::owner_all);
        desk.site.session().dirs.ExeDir = dir;
        desk.command()->trigger();
        QVERIFY(desk.messages().empty());
        QVERIFY(!desk.window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(seen), 10000);
        const std::string expected = programDir.path().string() + "|Pobierz FTP Z T\n";
        QCOMPARE(testsupport::readFile(seen), expected);
    }

    // Reached some other way than the enabled menu, the command still checks the right and the
    // switch, and starts nothing.
    void refusesWithoutTheRightOrTheSwitch() {
        struct Case {
            const char* what;
            bool moznaAkt, right, valid;
            std::string message;
        } cases[] = {
            {"without the right", true, false, true,
             "Uwaga ! / " + Access::NoRightText(&Rights::Aktualizacja)},
            {"rights expired", true, true, false,
             std::string("Uwaga ! / ") + Access::kRightsExpired},
            {"switch off", false, true, true,
             std::string("Uwaga ! / ") + ProgramUpdate::kSwitchedOff},
        };
        for (const Case& c : cases) {
            Desk desk(true, c.moznaAkt, c.right, c.valid);
            testsupport::TempDir programDir;
            const std::string dir = programDir.path().string() + "/";
            testsupport::writeFile(dir + "UpdKarVQ.exe", "#!/bin/sh\ntouch started\n");
            std::filesystem::permissions(dir + "UpdKarVQ.exe", std::filesystem::perms::owner_all);
            ProgramUpdate update(desk.site.session(), desk.site.prompter(), dir);
            QVERIFY2(!update.Run(), c.what);
            QVERIFY2(desk.messages() == std::vector<std::string>{c.message}, c.what);
            QTest::qWait(200);
            QVERIFY2(!std::filesystem::exists(dir + "started"), c.what);
        }
    }

    void commandLineByTheRight() {
        QCOMPARE(ProgramUpdate::Arguments(true),
                 (std::vector<std::string>{"Pobierz", "FTP", "Z", "T"}));
        QCOMPARE(ProgramUpdate::Arguments(false),
                 (std::vector<std::string>{"Pobierz", "FTP", "Z", "N"}));
    }
};

QTEST_MAIN(ProgramUpdateWindowTest)
#include "programupdate_window_test.moc"
