// The main window's sending commands on a real site: enabled by rights and settings, and doing
// the delivery when triggered (the save dialog answered as a clerk would).
#include "SendingCommands.h"
#include "TDane.h"
#include "TGlowny.h"

#include "SendSite.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

#include <filesystem>

using namespace ewidor;

class SendingCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void theCommandsFollowTheRightsAndDeliver() {
        sendtest::SendSite site;
        site.session.LanSendEnabled = true;
        site.session.StaffCheckOk = true;
        site.session.dirs.SystemDir = COMM_LIBRARY_DIR;
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        SendingCommands::AddTo(main);
        main.UpdateMenus();
        QVERIFY(main.Command("WysylkaLokalna")->isEnabled());
        QVERIFY(main.Command("WysylkaPlik")->isEnabled());
        QVERIFY(!main.Command("WysylkaPoczta")->isEnabled()); // e-mail is off in the settings
        QVERIFY(!main.Command("WysylkaFtp")->isEnabled());

        main.Command("WysylkaLokalna")->trigger();
        QCOMPARE(site.prompter.entries().back().text.substr(0, 40),
                 std::string("Pomyślnie wysłano paczkę kart pracy za K").substr(0, 40));
        QCOMPARE(site.read(site.hqYear, "Ke01.dbf", {"NUMER", "STAN"}),
                 std::vector<std::string>{"[\"704\", \"N\"]"});

        testsupport::TempDir out;
        const std::string file = out.file("kwiecien");
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            dialog->selectFile(QString::fromStdString(file));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        main.Command("WysylkaPlik")->trigger();
        QCOMPARE(title, QString("Proszę określić położenie pliku ..."));
        QVERIFY(std::filesystem::exists(file + ".zvq")); // the default extension was added
        QCOMPARE(site.prompter.entries().back().text,
                 "Zapisano paczki za Kwiecień 2026 r. do pliku " + file + ".zvq !");

        // Without the right the menu closes (the services refuse on their own as well: see
        // the rules' tests).
        site.session.Users.front().rights.DoCentr = false;
        main.UpdateMenus();
        QVERIFY(!main.Command("Wysylka")->isEnabled());
        QVERIFY(!main.Command("NadprWysylka")->isEnabled());
    }
};

QTEST_MAIN(SendingCommandsTest)
#include "sending_commands_test.moc"
