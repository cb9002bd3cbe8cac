// The vacations and sick-leave windows under the offscreen platform, driven as a clerk drives it,
// and the main window's commands that open it and close the packages.
#include "AbsenceCommands.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TKalendarZHarm.h"
#include "TUrlopyForm.h"
#include "TZwolnieniaF.h"

#include "../shell/WidgetDriving.h"
#include "AbsenceSite.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using namespace widgetdriving;
using absencetest::AbsenceSite;

// Drives the vacation and sick-leave register windows with Qt mouse and key events on widgets
// found by object name. After each step it checks labels, button enablement, grid cells and the
// last message the scripted prompter recorded. Each register test first builds an AbsenceSite with
// its register tables and points TDane at the site's year. It then lets the register pass MayOpen
// and Open in one mode, and only then wraps it in its form. The last test goes through the main
// window's commands instead. Each register window there comes up as the active modal widget, so a
// timer has to find and close it before the triggered command returns.
class RegisterWindowsTest : public QObject {
    Q_OBJECT

    struct Open {
        AbsenceSite site;
        TDane data;
        TDaneGrupy categories;
        // Members are destroyed in reverse order of declaration. The window therefore goes before
        // the register it was built on, and the register goes before the data, categories and site
        // it was given.
        std::unique_ptr<VacationRegister> rules;
        std::unique_ptr<TUrlopyForm> window;

        // prepare runs after the register tables exist but before TDane opens the root tables.
        // Documents and cards it adds are therefore on disk when the register loads.
        explicit Open(RegisterMode mode, std::function<void(AbsenceSite&)> prepare = {}) {
            site.addRegisterTables();
            if (prepare) prepare(site);
            data.OpenRootTables(site.root);
            data.PointToYear(site.year);
            rules =
                std::make_unique<VacationRegister>(site.session, site.prompter, categories,
                                                   [this] { return data.NextCounter("URLOPY"); });
            // Open is only tried once MayOpen agrees. A refusal by either stops the whole run,
            // because nothing in the test can work without an open register.
            if (!rules->MayOpen(mode) || !rules->Open(mode)) qFatal("the register did not open");
            window = std::make_unique<TUrlopyForm>(*rules);
            window->show();
        }
    };

    // Every day is taken in April 2026, the site's month. A press and a release at the centre of
    // the day's cell make one click on the calendar.
    static void clickDay(QWidget* w, int day) {
        auto* kalend = child<tv::TKalendarZHarm>(w, "Kalend");
        QPoint at = kalend->cellRect(QDate(2026, 4, day)).center();
        QTest::mousePress(kalend, Qt::LeftButton, {}, at);
        QTest::mouseRelease(kalend, Qt::LeftButton, {}, at);
    }
    // Matching by the start of the text lets "Śliwa" pick "Śliwa Ewa" and "01" pick the kind
    // listed with that code. A missing item aborts rather than leaving the box at index -1.
    static void choose(QWidget* w, const char* name, const QString& text) {
        auto* box = child<QComboBox>(w, name);
        const int i = box->findText(text, Qt::MatchStartsWith);
        if (i < 0) qFatal("no item");
        box->setCurrentIndex(i);
    }
    static bool enabled(QWidget* w, const char* name) {
        return child<QWidget>(w, name)->isEnabled();
    }

private slots:
    void newVacationEnteredFromTheCalendarAndSaved() {
        Open o(RegisterMode::Editing);
        QWidget* w = o.window.get();
        // The title joins the group's name with the month of the session.
        QCOMPARE(w->windowTitle(), QString("Urlopy: Wydział siódmy - Kwiecień 2026 r."));
        QCOMPARE(child<QLabel>(w, "EtStanPaczki")->text(), QString("otwarta"));
        // With no edit in progress only a new entry can be started. There is nothing to save or
        // change.
        QVERIFY(enabled(w, "NowyAkc") && !enabled(w, "ZapiszAkc") && !enabled(w, "EdytujAkc"));
        click(w, "NowyAkc");
        // While an entry is edited, the window can neither start another nor be ended.
        QVERIFY(!enabled(w, "NowyAkc") && !enabled(w, "KoniecAkc") && enabled(w, "ZapiszAkc"));
        clickDay(w, 7); // no employee yet: refused, nothing marked
        QCOMPARE(o.site.prompter.entries().back().text,
                 std::string("Najpierw proszę wybrać pracownika !"));
        QCOMPARE(child<tv::TKalendarZHarm>(w, "Kalend")->markedCount(), 0);
        choose(w, "ListaPrac", "Śliwa");
        clickDay(w, 8);
        QCOMPARE(o.site.prompter.entries().back().text,
                 std::string("Najpierw proszę wybrać rodzaj urlopu !"));
        choose(w, "ListaTUrlopow", "01");
        clickDay(w, 7);
        clickDay(w, 8);
        QCOMPARE(child<QLabel>(w, "EtOdDnia")->text(), QString("07.04.2026"));
        QCOMPARE(child<QLabel>(w, "EtDni")->text(), QString("2"));
        // Two working days at 480 minutes each give 960 minutes, shown as 16 hours and no minutes.
        QCOMPARE(child<QLabel>(w, "EtCzas")->text(), QString("16 godz. 00 min."));
        // The note for record-only kinds stays hidden for kind 01. The next test shows it for UM.
        QVERIFY(!child<QLabel>(w, "TxtUrlEwid")->isVisible());
        w->close(); // refused while editing
        QVERIFY(w->isVisible());
        click(w, "ZapiszAkc");
        auto* grid = child<QTableWidget>(w, "Siatka");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 0)->text(), QString("Śliwa Ewa"));
        QCOMPARE(grid->item(0, 2)->text(), QString("Urlop wypoczynkowy"));
        QCOMPARE(grid->item(0, 3)->text(), QString("07.04.2026"));
        QCOMPARE(grid->item(0, 5)->text(), QString("2"));
        QCOMPARE(grid->item(0, 6)->text(), QString("16"));
        // The two cards are one for each working day of the vacation.
        QCOMPARE(o.site.cards(), 2);
        QVERIFY(enabled(w, "EdytujAkc") && enabled(w, "UsunAkc") && enabled(w, "KoniecAkc"));
        // Between edits the panel shows the current vacation, not open to changes.
        QCOMPARE(child<QComboBox>(w, "ListaPrac")->currentText(), QString("Śliwa Ewa"));
        QCOMPARE(child<QLabel>(w, "EtDoDnia")->text(), QString("08.04.2026"));
        QVERIFY(!enabled(w, "ListaPrac"));
    }

    void recordOnlyKindWarnsAndARefusedSaveKeepsTheEdit() {
        Open o(RegisterMode::Editing);
        QWidget* w = o.window.get();
        click(w, "NowyAkc");
        choose(w, "ListaPrac", "Śliwa");
        choose(w, "ListaTUrlopow", "UM");
        QVERIFY(child<QLabel>(w, "TxtUrlEwid")->isVisible());
        clickDay(w, 10);
        clickDay(w, 11); // a Saturday
        // A refused save keeps the edit and its days. Only Cancel leaves it.
        click(w, "ZapiszAkc");
        QCOMPARE(o.site.prompter.entries().back().text,
                 std::string("Ten rodzaj urlopu nie może obejmować dni wolnych od pracy !"));
        QVERIFY(enabled(w, "ZapiszAkc"));
        click(w, "AnulujAkc");
        QVERIFY(enabled(w, "NowyAkc") && !enabled(w, "ZapiszAkc"));
        // Cancelling after a refused save leaves no vacation document behind.
        QCOMPARE(o.site.documents("Urlopy.dbf"), 0);
    }

    void reviewShowsTheDaysOfAVacationOnEnter() {
        // The review register only opens when the package holds a document. The vacation runs from
        // 9 to 10 April, and an empty card stands on the 9th.
        Open o(RegisterMode::Review, [](AbsenceSite& s) {
            s.addDocument("Urlopy.dbf", 11, 9, 10);
            s.addWorkCard(11, 9, 0);
        });
        QWidget* w = o.window.get();
        QVERIFY(!enabled(w, "NowyAkc") && !enabled(w, "EdytujAkc") && enabled(w, "KoniecAkc"));
        QVERIFY(child<QLabel>(w, "Objasnienie")->isVisible());
        auto* grid = child<QTableWidget>(w, "Siatka");
        grid->setFocus();
        // Return on a grid row shows that vacation's days in KalPracy. Only the 9th, the day that
        // has a card, is marked, although the document runs to the 10th.
        QTest::keyClick(grid, Qt::Key_Return);
        auto* days = child<tv::TKalendarZHarm>(w, "KalPracy");
        QVERIFY(days->contains(tv::TKalendarZHarm::Set::Marked, QDate(2026, 4, 9)));
        QVERIFY(!days->contains(tv::TKalendarZHarm::Set::Marked, QDate(2026, 4, 10)));
    }

    void sickLeaveEnteredWithItsDetailsAndSaved() {
        AbsenceSite site;
        site.addRegisterTables();
        TDane data;
        data.OpenRootTables(site.root);
        data.PointToYear(site.year);
        TDaneGrupy categories;
        SickLeaveRegister rules(site.session, site.prompter, categories,
                                [&] { return data.NextCounter("ZWOLNIENIA"); });
        QVERIFY(rules.MayOpen(RegisterMode::Editing) && rules.Open(RegisterMode::Editing));
        TZwolnieniaF window(rules);
        window.show();
        QWidget* w = &window;
        QCOMPARE(w->windowTitle(), QString("Zwolnienia: Wydział siódmy - Kwiecień 2026 r."));
        QVERIFY(!child<QWidget>(w, "Procent")->isVisible()); // ProcentChorobowego is off
        click(w, "NowyAkc");
        choose(w, "ListaPrac", "Śliwa");
        choose(w, "ListaTZwolnien", "1");
        clickDay(w, 16);
        clickDay(w, 17);
        type(w, "EdSzpital", "3"); // longer than the leave
        // The radio buttons are picked by their visible text, since the test finds them by type
        // rather than by name.
        for (auto* radio : w->findChildren<QRadioButton*>())
            if (radio->text() == "B - Choroba w okresie ciąży") radio->setChecked(true);
        click(w, "ZapiszAkc");
        // The refusal keeps the edit, so the hospital days can be corrected and saved again.
        QCOMPARE(site.prompter.entries().back().text,
                 std::string("Ilość dni w szpitalu nie może być większa niż długość zwolnienia !"));
        type(w, "EdSzpital", "2");
        click(w, "ZapiszAkc");
        auto* grid = child<QTableWidget>(w, "Siatka");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 2)->text(), QString("Choroba"));
        QCOMPARE(grid->item(0, 5)->text(), QString("2"));
        QCOMPARE(grid->item(0, 7)->text(), QString("B - Choroba w okresie ciąży"));
        QCOMPARE(grid->item(0, 9)->text(), QString("2"));
        // The card of 16 April records the day's 8 hours as sickness.
        QCOMPARE(site.card(11, 16)->number("GROBCHOR"), 8.0);
        QVERIFY(enabled(w, "EdytujAkc") && enabled(w, "KoniecAkc"));
    }

    void mainWindowCommandsOpenTheRegisterAndCloseThePackages() {
        AbsenceSite site;
        site.addRegisterTables();
        site.addDocument("Urlopy.dbf", 11, 9, 10);
        site.addDocument("Zwoln.dbf", 12, 20, 21);
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddAbsenceCommands(main);
        main.UpdateMenus();
        // Each command is paired with the object name its window must have.
        for (auto [command, window] : {std::pair{"EdycjaUrlopow", "TUrlopyForm"},
                                       {"PrzegladUrlopow", "TUrlopyForm"},
                                       {"EdycjaZwolnien", "TZwolnieniaF"},
                                       {"PrzegladZwolnien", "TZwolnieniaF"}}) {
            // The command shows the wait box first: the register's window is closed once it is up.
            QString opened;
            // The timer ticks every 20 ms while the command's dialogs run in their own event loop.
            // Other modal widgets, such as the wait box, are left alone until the register's
            // window shows up.
            QTimer poll;
            poll.setInterval(20);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                if (!dialog || (dialog->objectName() != "TUrlopyForm" &&
                                dialog->objectName() != "TZwolnieniaF"))
                    return;
                opened = dialog->objectName();
                dialog->close();
            });
            poll.start();
            // The trigger only returns once the register's window has been closed by the poll.
            main.Command(command)->trigger();
            poll.stop();
            QCOMPARE(opened, QString(window));
        }
        // One command closes both packages of the month and reports them in a single message, one
        // line for each.
        main.Command("UrlopyZamknij")->trigger();
        QCOMPARE(site.prompter.entries().back().text,
                 std::string("\nZamknięto paczkę urlopów za Kwiecień 2026 r. !"
                             "\nZamknięto paczkę zwolnień lekarskich za Kwiecień 2026 r. !"));
        QCOMPARE(site.headers("Nag_UR.dbf").at(0).stan, std::string("Z"));
        // The opening command reopens the packages, so the sick-leave header returns to state O.
        main.Command("UrlopyOtworz")->trigger();
        QCOMPARE(site.headers("Nag_ZW.dbf").at(0).stan, std::string("O"));
    }
};

QTEST_MAIN(RegisterWindowsTest)
#include "register_windows_test.moc"
