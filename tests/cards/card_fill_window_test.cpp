// The window of the filling of empty working days under the offscreen platform: the
// categories offered and ticked, an empty choice refused with the list focused, a run
// from the keyboard that fills the ticked categories and closes the window.
#include "BulkSite.h"
#include "ScriptedPrompter.h"
#include "TUzupKartForm.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace ewidor;
using cardtest::BulkSite;

// Each slot builds its own Shown, so no window, prompter message or written card carries over from
// one test to the next.
class CardFillWindowTest : public QObject {
    Q_OBJECT

    struct Shown {
        // The members are built in declaration order, and the fill and the window take references
        // to the members above them; moving site or prompter below fill would hand it objects not
        // yet constructed.
        BulkSite site;
        ScriptedPrompter prompter;
        CardFill fill{*site.entry, *site.cards, "Wydział 17", site.bulkStaff(), prompter};
        TUzupKartForm w{fill, "Wydział 17", "Marzec 2026", prompter};
        // The window is shown and made active before any test code runs, because the focus checks
        // and the key clicks need an active window.
        Shown() {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
    };
    // Sends the key with Alt to the window, as an Alt shortcut, then waits 200 ms so the event
    // loop handles the click and whatever it starts before the test reads any state.
    static void press(QWidget* w, Qt::Key k) {
        QTest::keyClick(w->windowHandle(), k, Qt::AltModifier);
        QTest::qWait(200);
    }

private slots:
    void theCategoriesOfTheStaffAreOfferedAndAnEmptyChoiceIsRefused() {
        Shown shown;
        // The binding names the four members in their declaration order.
        auto& [site, prompter, fill, w] = shown;
        QCOMPARE(w.windowTitle(), QString("Wydział 17"));
        QCOMPARE(w.EtNaglowek->text(),
                 QString("Uzupełnianie standardowych kart pracy za Marzec 2026 r."));
        QCOMPARE(w.ListaKat->count(), 2);
        QCOMPARE(w.ListaKat->item(0)->text(), QString("Robotnicy"));
        QCOMPARE(w.ListaKat->item(0)->checkState(), Qt::Checked); // JEDNO_SK
        QCOMPARE(w.ListaKat->item(1)->text(), QString("Pracownicy umysłowi"));
        QCOMPARE(w.ListaKat->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(QApplication::focusWidget(), w.ListaKat);
        // Space toggles the list's current item, which is the first item because the list starts
        // focused.
        QTest::keyClick(w.ListaKat, Qt::Key_Space); // unticks the first
        QCOMPARE(w.ListaKat->item(0)->checkState(), Qt::Unchecked);
        // With nothing ticked, the run only shows its one refusal: the window stays open, focus
        // goes back to the list and no record is written.
        press(&w, Qt::Key_U);
        QCOMPARE(prompter.messages().size(), size_t{1});
        QCOMPARE(prompter.messages()[0].text,
                 std::string("Nie zaznaczono żadnej kategorii pracowników !"));
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ListaKat);
        QCOMPARE(site.records(), 0u);
    }

    void aRunFromTheKeyboardFillsTheTickedCategoriesAndCloses() {
        Shown shown;
        auto& [site, prompter, fill, w] = shown;
        // Down makes the second item current, so the following Space ticks the clerks and leaves
        // the first tick in place.
        QTest::keyClick(w.ListaKat, Qt::Key_Down);
        QTest::keyClick(w.ListaKat, Qt::Key_Space); // ticks the clerks too
        QCOMPARE(w.ListaKat->item(1)->checkState(), Qt::Checked);
        // Both categories are ticked now, so the run fills both, accepts the dialog and hides it;
        // the label and the full progress bar stay readable afterwards.
        press(&w, Qt::Key_U);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.EtPrac->text(), QString("Zakończono uzupełnianie."));
        QCOMPARE(w.Pasek->value(), w.Pasek->maximum());
        // Employees 104 and 102 each end up with 22 cards.
        QCOMPARE(site.allCards(104).size(), size_t{22});
        QCOMPARE(site.allCards(102).size(), size_t{22});
        QCOMPARE(prompter.messages().size(), size_t{1});
        QCOMPARE(prompter.messages()[0].text,
                 std::string("Wszystkim pracownikom należącym do kategorii:\n"
                             "           Robotnicy\n"
                             "           Pracownicy umysłowi\n"
                             "uzupełniono karty pracy za Marzec 2026 r."));
    }
};

// QTEST_MAIN creates the application the widgets need and runs every private slot; the moc include
// is required because the Q_OBJECT class is defined in this file.
QTEST_MAIN(CardFillWindowTest)
#include "card_fill_window_test.moc"
