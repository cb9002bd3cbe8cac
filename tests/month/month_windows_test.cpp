// The month window and the monthly card view under the offscreen platform, opened from the
// main window's commands as a clerk opens them; the month state label follows.
#include "MonthCommands.h"
#include "MonthlyCards.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TKartaMies.h"

#include "../shell/WidgetDriving.h"
#include "MonthSite.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using namespace widgetdriving;
using monthtest::MonthSite;

// A Qt test object whose private slots QTEST_MAIN runs as separate test cases; each slot builds
// its own MonthSite, main window and data, so no slot depends on files another slot wrote.
class MonthWindowsTest : public QObject {
    Q_OBJECT

    static QString text(QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }
    // Flattens every prompter entry, in the order it was recorded, into one "title|text" string so
    // a whole exchange of messages can be compared against a single vector.
    static std::vector<std::string> said(const ScriptedPrompter& p) {
        std::vector<std::string> out;
        for (const auto& e : p.entries())
            out.push_back(e.title + "|" + e.text);
        return out;
    }

    // Triggers a main-window command; `inside` runs on the modal window it opens.
    static QString trigger(TGlowny& main, const char* command,
                           const std::function<void(QWidget*)>& inside) {
        // The wait box may come and go first: look until the command's own window is up.
        QString opened;
        // trigger() does not return while the command's window is up, so the check runs from a
        // timer that fires inside that window's own event loop; polling every 5 ms skips any other
        // modal widget until one named TMiesiacF or TKartaMies is active.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            const QString name = dialog ? dialog->objectName() : QString();
            if (name != QStringLiteral("TMiesiacF") && name != QStringLiteral("TKartaMies")) return;
            look.stop();
            // The name is recorded before `inside` runs, so it survives the lambda closing the
            // window; if the command refuses and no such window ever opens, `opened` stays empty
            // and the caller gets QString(), which the tests use to detect a refused command.
            opened = dialog->objectName();
            inside(dialog);
        });
        look.start(5);
        // The `inside` lambda runs while this call is still in progress, so it must close the
        // window (PcTak or PcNie) for the trigger to return.
        main.Command(command)->trigger();
        return opened;
    }

private slots:
    // One month through its states: a closing answered No changes nothing, a closing answered Yes
    // writes the monthly cards and relabels the month, the command then refuses a second closing,
    // archiving empties the daily cards, and opening an archived month is refused.
    void closingAskedAnsweredAndTheStateLabelFollows() {
        MonthSite site;
        site.session.settings.Premia = false;
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddMonthCommands(main);
        main.UpdateMenus();
        QCOMPARE(text(&main, "EtStanMies"), QStringLiteral("Otwarty"));
        QString question;
        bool noIsDefault = false;
        // "Nie" first: nothing happens.
        QCOMPARE(trigger(main, "ZamkniecieMiesiaca",
                         [&](QWidget* d) {
                             // Both labels are read while the dialog is still shown, because the
                             // clicks below close it.
                             question = text(d, "Et1") + " " + text(d, "EtCo");
                             noIsDefault = child<QPushButton>(d, "PcNie")->isDefault();
                             // EtArch is the archiving note; it stays hidden in the closing
                             // question and is read from the archiving dialog below.
                             QVERIFY(!child<QWidget>(d, "EtArch")->isVisible());
                             click(d, "PcNie");
                         }),
                 QStringLiteral("TMiesiacF"));
        QCOMPARE(question, QStringLiteral("Czy na pewno chcesz zamknąć Kwiecień 2026 r. ?"));
        QVERIFY(noIsDefault);
        QCOMPARE(text(&main, "EtStanMies"), QStringLiteral("Otwarty"));
        // No PACZKI rows for package 704 after No: declining the question writes no monthly cards.
        QCOMPARE(site.count("PACZKI.DBF", monthtest::kPackage), 0);

        QString caption, shownAtEnd;
        trigger(main, "ZamkniecieMiesiaca", [&](QWidget* d) {
            caption = d->windowTitle();
            click(d, "PcTak");
        });
        // The question window carries the group name as its caption.
        QCOMPARE(caption, QStringLiteral("Wydział siódmy"));
        // The success message is the only entry so far; the No answer and the question window put
        // nothing into the prompter.
        QCOMPARE(said(site.prompter),
                 std::vector<std::string>{"Sukces !|Kwiecień 2026 r. został zamknięty !"});
        QCOMPARE(text(&main, "EtStanMies"), QStringLiteral("Zamknięty"));
        QCOMPARE(site.count("PACZKI.DBF", monthtest::kPackage), 3);

        // Closing again is refused by the command, archiving is offered and done.
        QCOMPARE(trigger(main, "ZamkniecieMiesiaca", [](QWidget*) {}), QString());
        QString archiveText;
        trigger(main, "Archiwum", [&](QWidget* d) {
            archiveText = text(d, "EtCo") + "|" + text(d, "EtArch");
            click(d, "PcTak");
        });
        QCOMPARE(archiveText,
                 QStringLiteral("archiwować Kwiecień 2026 r. ?|Spowoduje to przeniesienie "
                                "wszystkich dziennych kart pracy za Kwiecień 2026 r. z "
                                "kartoteki bieżącej do archiwalnej.  W konsekwencji "
                                "przyspieszy to działanie systemu."));
        QCOMPARE(text(&main, "EtStanMies"), QStringLiteral("Archiwowany"));
        // Archiving leaves no card keys in KARTYDZ.DBF: the daily cards of the month are gone from
        // the current file.
        QCOMPARE(site.cardKeys("KARTYDZ.DBF").size(), size_t{0});
        // An archived month is not opened before it is de-archived.
        QCOMPARE(trigger(main, "OtwarcieMiesiaca", [](QWidget*) {}), QString());
        // The refusal is the newest prompter entry, after the success message of the closing.
        QCOMPARE(
            said(site.prompter).back(),
            std::string(
                "Uwaga !|Aby otworzyć Kwiecień 2026 r., należy go najpierw \"odarchiwować\" !"));
    }

    // An open month has no monthly cards to review, so the command shows the warning and opens no
    // TKartaMies.
    void reviewOfAnOpenMonthIsRefused() {
        MonthSite site;
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddMonthCommands(main);
        main.UpdateMenus();
        QCOMPARE(trigger(main, "PrzegladMiesiecznych", [](QWidget*) {}), QString());
        QCOMPARE(said(site.prompter),
                 std::vector<std::string>{"Uwaga !|Brak miesięcznych kart pracy !\n\n"
                                          "Kwiecień 2026 r. jest otwarty !"});
    }

    // Closes the month through the main window, then loads the monthly cards and walks them with
    // the keyboard: a main record, its continuation, an employee with amounts, and the last and
    // first records.
    void monthlyCardsPagedWithKeys() {
        MonthSite site;
        site.session.settings.Premia = false;
        // Lis gets 11 combinations (a continuation record), Łukasik two amounts.
        for (int i = 0; i < 10; ++i)
            site.addCard(13, 7, {{"5" + std::to_string(2000 + i), 0, "", 6}}, 1 + i % 9);
        site.addAmount(12, "Łukasik Jan", 150.5, "50100", 1);
        site.addAmount(12, "Łukasik Jan", 20, "50200");
        {
            TDane data;
            TGlowny main(site.session, data, site.prompter);
            AddMonthCommands(main);
            main.UpdateMenus();
            trigger(main, "ZamkniecieMiesiaca", [](QWidget* d) { click(d, "PcTak"); });
            QCOMPARE(text(&main, "EtStanMies"), QStringLiteral("Zamknięty"));
        }
        MonthlyCards cards(site.session, site.prompter);
        // The && order means Load runs only after MayOpen has allowed the view.
        QVERIFY(cards.MayOpen() && cards.Load());
        TKartaMies window(cards);
        window.show();
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Wydział siódmy - Miesięczne karty pracy za Kwiecień 2026 r."));
        QVERIFY(text(&window, "EtPrac").startsWith(QStringLiteral("Lis Adam")));
        QCOMPARE(text(&window, "EtPracy"), QStringLiteral("168 godz."));
        QCOMPARE(text(&window, "EtN50"), QString());
        QVERIFY(!child<QWidget>(&window, "EtZTego")->isVisible());
        auto* grid = child<QTableWidget>(&window, "Sloty");
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("50100"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("100101 Remont walcarki"));
        QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Praca"));
        // On the first record the button for the first record is disabled.
        QVERIFY(!child<QPushButton>(&window, "PcPierwsza")->isEnabled());

        QTest::keyClick(&window, Qt::Key_PageDown); // Lis's continuation: slot 11 of his month
        // The continuation record shows no hours in EtPracy; only the main record of an employee
        // carries them.
        QCOMPARE(text(&window, "EtPracy"), QString());
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("52009"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("6 min."));
        // An empty second row: the continuation holds the single slot left over from the main
        // record.
        QCOMPARE(grid->item(1, 0)->text(), QString());

        QTest::keyClick(&window, Qt::Key_PageDown); // Łukasik: main record, then his amounts
        QTest::keyClick(&window, Qt::Key_PageDown);
        QVERIFY(text(&window, "EtPrac").startsWith(QStringLiteral("Łukasik Jan")));
        QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Kwota"));
        // On an amounts page the hours panel is hidden and the fourth column is headed Kwota
        // instead of Praca.
        QVERIFY(!child<QWidget>(&window, "PanelGodzin")->isVisible());
        // Amounts are shown with a decimal comma and two places: 150.5 becomes "150,50" and 20
        // becomes "20,00".
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("150,50"));
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("20,00"));

        QTest::keyClick(&window, Qt::Key_End);
        // End reaches Śliwa: records follow Polish order (Lis, Łukasik, Śliwa), not the order of
        // KOS, and on the last record its button is disabled.
        QVERIFY(text(&window, "EtPrac").startsWith(QStringLiteral("Śliwa Ewa")));
        QVERIFY(!child<QPushButton>(&window, "PcOstatnia")->isEnabled());
        QTest::keyClick(&window, Qt::Key_Home);
        // Home goes back to index 0, the first record.
        QCOMPARE(window.Current(), size_t{0});
        click(&window, "PcKoniec");
        QVERIFY(!window.isVisible());
    }
};

// QTEST_MAIN creates the application and runs the slots; the .moc include supplies the meta-object
// code that Q_OBJECT needs for a class declared in this .cpp.
QTEST_MAIN(MonthWindowsTest)
#include "month_windows_test.moc"
