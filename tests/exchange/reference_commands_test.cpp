// The main window's commands for the headquarters' files on a real site: loading is offered
// only once ImportDir holds the categories, a fetch over the local network and one from a
// delivered file (the open dialog answered as a clerk would) bring the files, and the load
// replaces the tables.
#include "DeliveredFile.h"
#include "ReferenceCommands.h"
#include "TGlowny.h"

#include "LoadSite.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <filesystem>

using namespace ewidor;

namespace {

bool said(const ScriptedPrompter& prompter, const std::string& start) {
    return std::any_of(prompter.entries().begin(), prompter.entries().end(),
                       [&](const auto& e) { return e.text.rfind(start, 0) == 0; });
}

} // namespace

class ReferenceCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void fetchingEnablesTheLoadWhichReplacesTheTables() {
        loadtest::LoadSite site;
        site.fullSet(site.hqFiles);
        site.session.LanFetchEnabled = true;
        site.session.dirs.SystemDir = COMM_LIBRARY_DIR;
        TGlowny main(site.session, site.data, site.prompter);
        ReferenceCommands::AddTo(main);
        main.UpdateMenus();
        QVERIFY(main.Command("PobranieLokalna")->isEnabled());
        QVERIFY(main.Command("PobraniePlik")->isEnabled());
        QVERIFY(!main.Command("WczytanieZbiorow")->isEnabled()); // nothing fetched yet

        main.Command("PobranieLokalna")->trigger();
        QVERIFY(said(site.prompter, "Skopiowano następujące zbiory z centrali:"));
        QVERIFY(main.Command("WczytanieZbiorow")->isEnabled());

        // A delivered file of the year, picked in the open dialog, replaces the orders file.
        testsupport::TempDir hq;
        const std::string dir = hq.path().string() + "/";
        site.reference(dir, "Zlec", {{{"NR_ZLEC", std::string("600606")}}});
        DeliveredFile::Write(hq.file("zbiory.zvq"), loadtest::kYear, {dir + "Zlec2026.dbf"});
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            dialog->selectFile(QString::fromStdString(hq.file("zbiory.zvq")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        main.Command("PobraniePlik")->trigger();
        QCOMPARE(title, QString("Proszę wskazać plik ze zbiorami centrali ..."));
        QCOMPARE(site.prompter.entries().back().text,
                 std::string("Pobrano następujące zbiory z centrali:\n"
                             "      Zlecenia centralne na rok 2026"));

        main.Command("WczytanieZbiorow")->trigger();
        QVERIFY(said(site.prompter, "Uaktualniono następujące zbiory:"));
        QCOMPARE(site.read(site.year + "STAKOSZ.DBF"), site.read(site.hqFiles + "Stk2026.dbf"));
        QVERIFY(said(site.prompter, "Uaktualniono następujące zbiory:\n      Kategorie"));
        QCOMPARE(site.read(site.year + "KATZLEC.DBF", {"NR_ZLEC"}).back(),
                 std::string("[\"600606\"]"));

        // Without the right the commands close.
        site.session.Users.front().rights.Centrala = false;
        main.UpdateMenus();
        QVERIFY(!main.Command("KopiowanieZbiorow")->isEnabled());
        QVERIFY(!main.Command("WczytanieZbiorow")->isEnabled());
    }
};

QTEST_MAIN(ReferenceCommandsTest)
#include "reference_commands_test.moc"
