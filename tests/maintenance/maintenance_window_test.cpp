// The renovation and year-opening windows under QTest: a maintenance run from its
// button marks every table done and shows both result lines; the year opens from its
// button and the window reports it.
#include "../shell/WidgetDriving.h"
#include "MaintenanceSite.h"
#include "ScriptedPrompter.h"
#include "TOtworzRok.h"
#include "TReindeks.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <filesystem>

using namespace ewidor;
using ewidor::test::MaintenanceSite;
using ewidor::test::RecordingWait;
using widgetdriving::child;
using widgetdriving::click;

class MaintenanceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void maintenanceMarksEveryTableAndShowsTheResults() {
        MaintenanceSite site(4);
        site.AddCards(2);
        // A header that undercounts KARTYDZ by one gives the run something to recover, which the
        // KARTYDZ note reports.
        site.CutCount(site.path("KARTYDZ.DBF"), 1);
        ScriptedPrompter prompter;
        RecordingWait waitBox;
        TReindeks window(site.session, prompter, waitBox);
        QCOMPARE(window.windowTitle(), QStringLiteral("Renowacja systemu ..."));
        auto* years = child<QComboBox>(&window, "RokEd");
        // The combo box offers the session's two years, preselecting 2026.
        QCOMPARE(years->count(), 2);
        QCOMPARE(years->currentText(), QStringLiteral("2026"));
        QVERIFY(years->isEnabled());
        // The checks below read the window right after the click returns, so the run must finish
        // within the click.
        click(&window, "PcReind");
        // Each renovation row has a label named "Zn" plus the row's name, e.g. ZnKARTYDZ, holding
        // its state mark.
        for (const auto& row : window.Rules().Rows()) {
            auto* mark = child<QLabel>(&window, ("Zn" + row.name).c_str());
            QCOMPARE(mark->text(), TReindeks::Mark(RowState::Done));
        }
        // The note label for a row is "Uw" plus its name; for KARTYDZ it reports the recovered
        // records.
        QVERIFY(child<QLabel>(&window, "UwKARTYDZ")->text().contains(QStringLiteral("odzyskano")));
        QCOMPARE(child<QLabel>(&window, "EtLicznika")->text(),
                 QStringLiteral("Wszystkie liczniki są poprawne !"));
        QCOMPARE(child<QLabel>(&window, "EtKontroli")->text(),
                 QStringLiteral("Wszystkie dane poprawne"));
        QCOMPARE(child<QStatusBar>(&window, "Stan")->currentMessage(),
                 QStringLiteral("Zregenerowano wszystkie indeksy."));
        // After a run the cancel button turns into a close button, and PcReind stays enabled for
        // another run.
        QCOMPARE(child<QPushButton>(&window, "PcRezyg")->text(), QStringLiteral("&Zamknij"));
        QVERIFY(child<QPushButton>(&window, "PcReind")->isEnabled());
        QVERIFY(waitBox.Said("Trwa indeksowanie ...  proszę czekać ... "));
        QVERIFY(site.CheckAll().empty());
    }

    void choosingAYearWithoutMapaDropsItsRow() {
        MaintenanceSite site(2);
        // Without MAPA.DBF in 2025, that year's table list has no MAPA row.
        std::filesystem::remove(site.path("MAPA.DBF", 2025));
        ScriptedPrompter prompter;
        RecordingWait waitBox;
        TReindeks window(site.session, prompter, waitBox);
        QVERIFY(window.findChild<QLabel*>("ZnMAPA"));
        auto* years = child<QComboBox>(&window, "RokEd");
        // Index 0 is 2025, as the Year check confirms; setCurrentIndex does not emit activated,
        // which Qt sends only for user choices, so the test emits it to make the window rebuild
        // its rows.
        years->setCurrentIndex(0);
        emit years->activated(0);
        QCOMPARE(window.Rules().Year(), 2025);
        QVERIFY(!window.findChild<QLabel*>("ZnMAPA"));
    }

    void aRunIsRefusedOnceSomebodySignedIn() {
        MaintenanceSite site(2);
        ScriptedPrompter prompter;
        RecordingWait waitBox;
        TReindeks window(site.session, prompter, waitBox);
        // Signing in after the window is built shows the refusal is decided at the click, not at
        // construction.
        site.SignInAdministrator();
        click(&window, "PcReind");
        QCOMPARE(prompter.entries().size(), size_t(1));
        // The refused run leaves KOS waiting and never gives the wait box a text.
        QCOMPARE(child<QLabel>(&window, "ZnKOS")->text(), TReindeks::Mark(RowState::Waiting));
        QVERIFY(waitBox.texts.empty());
    }

    void yearOpensFromItsButton() {
        MaintenanceSite site(2);
        // Opening a year needs the OtworzRok right that SignInAdministrator grants.
        site.SignInAdministrator();
        ScriptedPrompter prompter;
        RecordingWait waitBox;
        TOtworzRok window(site.session, 2027, prompter, waitBox);
        QCOMPARE(window.windowTitle(), QStringLiteral("Otwarcie roku ..."));
        QCOMPARE(child<QLabel>(&window, "RokEt")->text(),
                 QStringLiteral("Założenie baz danych na rok 2027"));
        click(&window, "PcOtworz");
        // A successful opening accepts the dialog after one notice titled UWAGA ! and creates the
        // new year's KARTYDZ.
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(prompter.entries().size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompter.entries()[0].title), QStringLiteral("UWAGA !"));
        QVERIFY(std::filesystem::exists(site.yearDir(2027) + "KARTYDZ.DBF"));
    }
};

QTEST_MAIN(MaintenanceWindowTest)
#include "maintenance_window_test.moc"
