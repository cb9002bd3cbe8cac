// The overtime register and summary windows under the offscreen platform, driven as a
// clerk drives them, and the main window's overtime commands.
#include "OvertimeCommands.h"
#include "TDBGodzMinProstyNowy.h"
#include "TDBGodzMinProstyUjemny.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TNadpracowaneF.h"
#include "TSumaNadG.h"

#include "../shell/WidgetDriving.h"
#include "RegisterSite.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using namespace widgetdriving;
using overtimetest::Hours;
using overtimetest::RegisterSite;

// Drives the overtime register window and the summary window over a RegisterSite fixture with
// clicks, typed keys and combo activations, then checks control states, grid cells, prompter
// messages and the records the site stores. Each test builds its own site and rules object and
// hands the rules to the window; the register also needs Open with a mode before show. The helpers
// ask isVisible, which is false until the window is shown. A modal window opened by a click is
// caught by a zero-delay single-shot timer that records the active modal widget's object name and
// closes it, so the click can return.
class RegisterWindowsTest : public QObject {
    Q_OBJECT

    static QTableWidget* grid(QWidget* w) { return child<QTableWidget>(w, "Siatka"); }
    // Reads a grid cell's text; the cell must hold an item, since item() gives null for an empty
    // one.
    static QString cell(QWidget* w, int row, int column) {
        return grid(w)->item(row, column)->text();
    }
    // isVisible is false for any widget whose window is not shown, which is why every test shows
    // its window before asking.
    static bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    static bool enabled(QWidget* w, const char* name) {
        return child<QWidget>(w, name)->isEnabled();
    }
    // Types a duration into a control as hours and minutes.
    static void typeDuration(QWidget* w, const char* name, const QString& hours,
                             const QString& minutes) {
        auto* c = child<tv::DurationEditBase>(w, name);
        // Each part is focused and fully selected before the keys go in, so the typed text
        // replaces what was there: a proposed 3:15 becomes 1:00, not a longer string.
        for (auto [edit, text] : {std::pair{c->hoursEdit(), hours}, {c->minutesEdit(), minutes}}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
    }
    static void choose(QWidget* w, const char* name, int index) {
        auto* list = child<QComboBox>(w, name);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices; the
        // window reacts to activated, so the test emits it after moving the index.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

private slots:
    void overtimeTypedAtOneAndAHalfThenTakenTwice() {
        RegisterSite site;
        OvertimeRegister rules(site.session, site.prompter);
        TNadpracowaneF window(rules);
        // In editing mode the empty register allows only a new overtime record: there is nothing
        // to take from yet, saving is off and printing is hidden.
        window.Open(RegisterMode::Editing);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Wydział siódmy - godziny nadpracowane"));
        QVERIFY(enabled(&window, "NoweNadpracAkc") && !enabled(&window, "NoweWybranieAkc"));
        QVERIFY(!enabled(&window, "ZapiszAkc") && !shown(&window, "DrukujAkc"));

        // Starting a record turns saving on and the end command off until the record is saved or
        // dropped.
        click(&window, "NoweNadpracAkc");
        QVERIFY(enabled(&window, "ZapiszAkc") && !enabled(&window, "KoniecAkc"));
        // Saving with no employee chosen is refused, with the first prompter message.
        click(&window, "ZapiszAkc");
        QCOMPARE(site.prompter.messages().at(0).text, std::string("Proszę wybrać pracownika !"));
        // The label's form follows the chosen employee: index 2 gives the feminine form, index 0
        // the masculine one.
        choose(&window, "ListaPrac", 2); // Śliwa Ewa
        QCOMPARE(child<QLabel>(&window, "EtNadprac")->text(), QStringLiteral("Nadpracowała :"));
        choose(&window, "ListaPrac", 0); // Lis Adam
        QCOMPARE(child<QLabel>(&window, "EtNadprac")->text(), QStringLiteral("Nadpracował"));
        // 2 h 10 min is 130 minutes; at the default rate the balance to take equals the overtime.
        typeDuration(&window, "GM_Nadprac", "2", "10");
        auto* balance = child<tv::TDBGodzMinProstyUjemny>(&window, "GM_DoWyb");
        QCOMPARE(balance->ileMinut(), 130);
        // The 1.5 rate recomputes the balance at once: 130 × 1.5 = 195 minutes, shown as 3:15
        // after saving.
        click(&window, "RbX15");
        QCOMPARE(balance->ileMinut(), 195);
        click(&window, "ZapiszAkc");
        // The count stays at one, so this save raised nothing; the new row shows 2:10 in column 3,
        // 3:15 in column 4, and a non-white background.
        QCOMPARE(site.prompter.messages().size(), size_t{1});
        QCOMPARE(grid(&window)->rowCount(), 1);
        QCOMPARE(cell(&window, 0, 0), QStringLiteral("Lis Adam"));
        QCOMPARE(cell(&window, 0, 3), QStringLiteral("2:10"));
        QCOMPARE(cell(&window, 0, 4), QStringLiteral("3:15"));
        QVERIFY(grid(&window)->item(0, 0)->background().color() != QColor(Qt::white));

        // A new taking proposes the whole balance, 195 minutes; typing 1:00 leaves 195 − 60 = 135.
        click(&window, "NoweWybranieAkc");
        auto* taken = child<tv::TDBGodzMinProstyNowy>(&window, "GM_Wybrano");
        QCOMPARE(taken->ileMinut(), 195);
        typeDuration(&window, "GM_Wybrano", "1", "0");
        QCOMPARE(balance->ileMinut(), 135);
        click(&window, "ZapiszAkc");
        // After saving, column 6 holds the taken 1:00 and the balance column drops to 2:15.
        QCOMPARE(cell(&window, 0, 6), QStringLiteral("1:00"));
        QCOMPARE(cell(&window, 0, 4), QStringLiteral("2:15"));
        QVERIFY(enabled(&window, "EdytujWybranieAkc"));

        click(&window, "NoweWybranieAkc"); // splits: the taken hour stays, 2:15 is a new record
        QCOMPARE(grid(&window)->rowCount(), 2);
        // The taken control now proposes the new record's whole 135 minutes.
        QCOMPARE(taken->ileMinut(), 135);
        window.reject(); // Esc drops the time off; the split stays, the window stays
        QVERIFY(window.isVisible());
        // After reject the rules are no longer editing, yet the store keeps both records, the
        // second with 135 minutes left.
        QVERIFY(!rules.Editing());
        QCOMPARE(site.all().size(), size_t{2});
        QCOMPARE(site.all()[1].balance, 135);
    }

    void advanceWorkedOffAndCriteria() {
        RegisterSite site;
        // Employee 11 has 60 minutes taken in advance with nothing worked, a balance of −60;
        // employee 13 has one delivered record, fully taken.
        site.add({.nrEw = 11,
                  .name = "Śliwa Ewa",
                  .balance = -60,
                  .takenDay = {2026, 4, 2},
                  .taken = 60,
                  .status = "W",
                  .kolWyb = 1});
        site.add({.overtimeDay = {2026, 4, 1},
                  .overtime = 60,
                  .balance = 0,
                  .takenDay = {2026, 4, 3},
                  .taken = 60,
                  .status = "W",
                  .kolejny = 1,
                  .numer = 260704});
        OvertimeRegister rules(site.session, site.prompter);
        TNadpracowaneF window(rules);
        window.Open(RegisterMode::Editing);
        window.show();
        QCOMPARE(cell(&window, 0, 0), QStringLiteral("Lis Adam"));
        QVERIFY(shown(&window, "ZaznaczNiewysAkc")); // delivered
        // Working off is off here and turns on below only when the row with the −1:00 balance is
        // current.
        QVERIFY(!enabled(&window, "OdpracowanieAkc"));
        grid(&window)->setCurrentCell(1, 0);
        // The debt shows as −1:00 in red; on that row marking undelivered is hidden, and new
        // taking and editing overtime are off.
        QCOMPARE(cell(&window, 1, 4), QStringLiteral("-1:00"));
        QCOMPARE(grid(&window)->item(1, 4)->foreground().color(), QColor(Qt::red));
        QVERIFY(!shown(&window, "ZaznaczNiewysAkc"));
        QVERIFY(enabled(&window, "OdpracowanieAkc") && !enabled(&window, "NoweWybranieAkc"));
        QVERIFY(!enabled(&window, "EdytujNadpracAkc"));
        // Working off proposes overtime equal to the debt, 60 minutes, at 1 for 1, so saving takes
        // the balance from −60 to 0 with no message.
        click(&window, "OdpracowanieAkc");
        QCOMPARE(child<tv::TDBGodzMinProstyNowy>(&window, "GM_Nadprac")->ileMinut(), 60);
        QVERIFY(child<QRadioButton>(&window, "RbX1")->isChecked());
        click(&window, "ZapiszAkc");
        QCOMPARE(site.prompter.messages().size(), size_t{0});
        // all()[0] is the first record added, the debt of employee 11.
        QCOMPARE(site.all()[0].kolejny, 1);
        QCOMPARE(site.all()[0].balance, 0);

        // While the criteria panel is open, new overtime is off; ticking the work-off box disables
        // the unlimited choice.
        click(&window, "OgraniczAkc");
        QVERIFY(shown(&window, "PanelKryteria") && !enabled(&window, "NoweNadpracAkc"));
        child<QCheckBox>(&window, "CbDoOdprac")->setChecked(true);
        QVERIFY(!enabled(&window, "RbNOgraniczony"));
        // Applying the filter closes the panel; with the debt worked off, the grid is empty,
        // deletion is off and new overtime is back on.
        click(&window, "PcFiltr");
        QVERIFY(!shown(&window, "PanelKryteria"));
        QCOMPARE(grid(&window)->rowCount(), 0); // nothing left to work off
        QVERIFY(!enabled(&window, "UsunAkc") && enabled(&window, "NoweNadpracAkc"));
        click(&window, "OgraniczAkc");
        // Dropping the filter brings both records back.
        click(&window, "PcBezFiltra");
        QCOMPARE(grid(&window)->rowCount(), 2);
    }

    void reviewShowsOnlyTheListAndPrinting() {
        RegisterSite site;
        site.add({.overtimeDay = {2026, 4, 1}, .overtime = 60, .balance = 60, .kolejny = 1});
        OvertimeRegister rules(site.session, site.prompter);
        TNadpracowaneF window(rules);
        window.Open(RegisterMode::Review);
        window.show();
        // Review mode hides every editing command and panel, leaving only printing and the
        // criteria.
        for (const char* name : {"NoweNadpracAkc", "NoweWybranieAkc", "UsunAkc", "ZapiszAkc",
                                 "PanelNadprac", "PanelWybr", "ZaznaczNiewysAkc"})
            QVERIFY2(!shown(&window, name), name);
        QVERIFY(shown(&window, "DrukujAkc") && enabled(&window, "DrukujAkc"));
        QVERIFY(enabled(&window, "OgraniczAkc"));
        QString previewed;
        // The timer fires inside the preview's modal event loop, records its name and closes it so
        // the click returns; with no modal window it does nothing and the comparison below fails.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            previewed = dialog->objectName();
            dialog->close();
        });
        click(&window, "DrukujAkc");
        QCOMPARE(previewed, QStringLiteral("PodgladWydruku"));
        // The end command closes the window.
        click(&window, "KoniecAkc");
        QVERIFY(!window.isVisible());
    }

    void summaryShowsBlankZerosAndRedDebts() {
        RegisterSite site;
        // One employee with 130 minutes at 1.5 (balance 195), one with 135 minutes taken in
        // advance (balance −135).
        site.add({.overtimeDay = {2026, 2, 10}, .overtime = 130, .balance = 195, .kolejny = 1});
        site.add({.nrEw = 11,
                  .name = "Śliwa Ewa",
                  .balance = -135,
                  .takenDay = {2026, 3, 15},
                  .taken = 135,
                  .status = "W",
                  .kolWyb = 1});
        OvertimeSummary rules(site.session, site.prompter);
        TSumaNadG window(rules);
        window.show();
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Wydział siódmy - suma godzin nadpracowanych"));
        // The default period runs from 1 January to the end of the selected month, April; the end
        // may go no further than 31 December; the ZNieodprac box starts ticked.
        QCOMPARE(child<QDateEdit>(&window, "OdDnN")->date(), QDate(2026, 1, 1));
        QCOMPARE(child<QDateEdit>(&window, "DoDnN")->date(), QDate(2026, 4, 30));
        QCOMPARE(child<QDateEdit>(&window, "DoDnN")->maximumDate(), QDate(2026, 12, 31));
        QVERIFY(child<QCheckBox>(&window, "ZNieodprac")->isChecked());
        // A start after the end moves the end, and back.
        child<QDateEdit>(&window, "OdDnN")->setDate(QDate(2026, 6, 1));
        // The end follows a later start up to 1 June and the start follows an earlier end down to
        // 1 February; the period is then set back.
        QCOMPARE(child<QDateEdit>(&window, "DoDnN")->date(), QDate(2026, 6, 1));
        child<QDateEdit>(&window, "DoDnN")->setDate(QDate(2026, 2, 1));
        QCOMPARE(child<QDateEdit>(&window, "OdDnN")->date(), QDate(2026, 2, 1));
        child<QDateEdit>(&window, "OdDnN")->setDate(QDate(2026, 1, 1));
        child<QDateEdit>(&window, "DoDnN")->setDate(QDate(2026, 4, 30));
        click(&window, "PcOblicz");
        QCOMPARE(grid(&window)->rowCount(), 2);
        QStringList lis, sliwa;
        for (int c = 0; c < 8; ++c) {
            lis << cell(&window, 0, c);
            sliwa << cell(&window, 1, c);
        }
        // Hours and minutes sit in separate columns with zeros blank: 130 → 2 and 10, 195 → 3 and
        // 15; the second row has −135 → −2 and −15, and taken 135 → 2 and 15.
        QCOMPARE(lis, (QStringList{"Lis Adam", "13", "2", "10", "3", "15", "", ""}));
        QCOMPARE(sliwa, (QStringList{"Śliwa Ewa", "11", "", "", "-2", "-15", "2", "15"}));
        // The negative minutes cell is red.
        QCOMPARE(grid(&window)->item(1, 5)->foreground().color(), QColor(Qt::red));
        // Without the box the row with the negative balance drops out and the note label begins
        // with the text about negative values.
        child<QCheckBox>(&window, "ZNieodprac")->setChecked(false);
        click(&window, "PcOblicz");
        QCOMPARE(grid(&window)->rowCount(), 1);
        QVERIFY(child<QLabel>(&window, "EtUwaga")->text().startsWith("Ujemne wartości"));
    }

    void mainWindowOffersTheCommandsByRightAndSetting() {
        RegisterSite site;
        // One group, with the right and the register setting both on, so the overtime menu is
        // enabled.
        site.session.GroupCount = 1;
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        OvertimeCommands::AddTo(main);
        main.UpdateMenus();
        QVERIFY(main.Command("Nadpracowania")->isEnabled());
        // Each command opens its own modal window with the listed object name; the timer closes it
        // so trigger returns.
        for (auto [command, window] : {std::pair{"NadprEdycja", "NadpracowaneF"},
                                       {"NadprDruk", "NadpracowaneF"},
                                       {"NadprPodsumowanie", "SumaNadG"}}) {
            QString opened;
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                if (!dialog) return;
                opened = dialog->objectName();
                dialog->close();
            });
            main.Command(command)->trigger();
            QCOMPARE(opened, QString(window));
        }
        // Without the right the menu is off, and the command reached anyway is refused.
        site.session.Users[0].rights.EdycjaZbior = false;
        main.UpdateMenus();
        QVERIFY(!main.Command("Nadpracowania")->isEnabled());
        // Run goes past the menu yet still checks the right, telling exactly one message; rfind(…,
        // 0) == 0 tests that it starts with the refusal text.
        OvertimeCommands::Run("NadprEdycja", site.session, site.prompter, &main);
        QCOMPARE(site.prompter.messages().size(), size_t{1});
        QVERIFY(site.prompter.messages()[0].text.rfind("Brak uprawnienia : ", 0) == 0);
        // The register not kept: the menu is hidden.
        site.session.Users[0].rights.EdycjaZbior = true;
        // With the right back but the register not kept, the menu is hidden, not just disabled.
        site.session.settings.EwidencjaNadpracowanych = false;
        main.UpdateMenus();
        QVERIFY(!main.Command("Nadpracowania")->isVisible());
    }
};

QTEST_MAIN(RegisterWindowsTest)
#include "register_windows_test.moc"
