// The daily card window under the offscreen platform, driven from the keyboard alone:
// a new card entered and saved, a refused save leaving the card in editing with the
// focus on the offending line, the time calculator opened with K, and a supplementary card
// added to a full main card.
#include "CardLines.h"
#include "CardSite.h"
#include "HelpWindow.h"
#include "ScriptedPrompter.h"
#include "TDBGodzMinProstyNowy.h"
#include "TDBGodzMinRozdzNowy.h"
#include "TEdGodzMin.h"
#include "TKalkForm.h"
#include "TKartaDzienna.h"
#include "TKartaUzup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using cardtest::CardEntrySite;
using cardtest::H;

class CardWindowTest : public QObject {
    Q_OBJECT

    // The window on the card site, shown and active.
    struct Shown {
        CardEntrySite site;
        ScriptedPrompter prompter;
        TKartaDzienna w{
            *site.entry, *site.cards,
            CardWindowSetup{"Karta dzienna: Grupa 17 - Marzec 2026 r.", site.staff(), true, false},
            prompter};
        Shown() {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
    };
    // Through the window system, as a clerk's keys arrive: shortcuts and mnemonics run.
    static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w->windowHandle(), static_cast<Qt::Key>(k), m);
    }
    // An action's accelerator: the button clicks itself a moment later, as on screen.
    static void press(QWidget* w, int k) {
        key(w, k, Qt::AltModifier);
        QTest::qWait(200);
    }
    // A new card for the first employee of the list on 2 March, by keys only.
    static void newCardForKowalski(TKartaDzienna& w) {
        w.DataKarty->setDate(QDate(2026, 3, 2));
        press(&w, Qt::Key_N);
        QCOMPARE(w.Mode(), CardMode::Inserting);
        QCOMPARE(QApplication::focusWidget(), w.ListaPrac);
        key(&w, Qt::Key_Down);
    }

private slots:
    // F1 opens the daily card's help page beside the window.
    void f1OpensTheCardWindowsHelp() {
        Shown shown;
        auto& w = shown.w;
        key(&w, Qt::Key_F1);
        auto* help = w.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->CurrentPage(), QString("karta-dzienna.md"));
    }

    void aCardEnteredAndSavedFromTheKeyboard() {
        Shown shown;
        auto& [site, prompter, w] = shown;
        newCardForKowalski(w);
        // The day's norm on the home cost centre and department.
        QCOMPARE(w.Linie[0]->ileMinut(), 8 * H);
        QCOMPARE(w.StKoszt[0]->text(), QString("54000"));
        QCOMPARE(w.Oddzial[0]->text(), QString("O01"));
        // Enter walks on through the card: from the employee to the day, to the first line.
        key(&w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.DataKarty);
        key(&w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.Linie[0]->hoursEdit());
        press(&w, Qt::Key_Z);
        QVERIFY2(prompter.entries().empty(),
                 prompter.entries().empty() ? "" : prompter.entries()[0].text.c_str());
        QCOMPARE(w.Mode(), CardMode::Browsing);
        QCOMPARE(w.ListaKart->rowCount(), 1);
        auto stored = site.cards->MainCard(101, {2026, 3, 2});
        QVERIFY(stored);
        QCOMPARE(CardLayout::Pair(stored->record, "PRACY_R"), 8 * H);
    }

    // Choosing a cost centre on a line asks the orders window for the line's order with the
    // cost centre's rules; F4 on the order asks again. The picker here answers as the clerk
    // does in the orders window: an order, then "&Poza zleceniem", then "&Zamknij".
    void aCostCentreTypedOnALineAsksForItsOrder() {
        CardEntrySite site;
        ScriptedPrompter prompter;
        std::vector<OrderPickRequest> asked;
        std::vector<OrderPickResult> answers = {
            {true, false, 2, "120017", "Własne"}, {false, true, 0, "", ""}, {}};
        CardWindowSetup setup{"Karta dzienna: Grupa 17 - Marzec 2026 r.", site.staff(), true,
                              false};
        setup.orderPicker = [&](const OrderPickRequest& r) {
            asked.push_back(r);
            return answers.at(asked.size() - 1);
        };
        TKartaDzienna w(*site.entry, *site.cards, setup, prompter);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        newCardForKowalski(w);
        QVERIFY(asked.empty()); // the home cost centre of a new card asks nothing
        w.StKoszt[1]->setFocus();
        QTest::keyClicks(w.StKoszt[1], "50100");
        key(&w, Qt::Key_Tab);
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].mode, OrderMode::CardLine);
        QCOMPARE(QString::fromStdString(asked[0].costCentre), QString("50100"));
        QCOMPARE(QString::fromStdString(asked[0].digits), QString("13"));
        QCOMPARE(QString::fromStdString(asked[0].digitPosition), QString("2"));
        QVERIFY(!asked[0].outsideAllowed);
        QCOMPARE(w.NrZlec[1]->text(), QString("120017"));
        QCOMPARE(w.Shown().number("ZL_ID1"), 2.0);
        // Leaving the same cost centre again asks nothing; F4 on the order does.
        w.StKoszt[1]->setFocus();
        key(&w, Qt::Key_Tab);
        QCOMPARE(asked.size(), size_t(1));
        w.NrZlec[1]->setFocus();
        key(&w, Qt::Key_F4);
        QCOMPARE(asked.size(), size_t(2));
        QCOMPARE(asked[1].preselectedId, 2);
        QCOMPARE(w.NrZlec[1]->text(), QString());
        QCOMPARE(w.Shown().number("ZL_ID1"), 0.0);
        key(&w, Qt::Key_F4); // closed without a choice: the order stays
        QCOMPARE(asked.size(), size_t(3));
        QCOMPARE(w.Shown().number("ZL_ID1"), 0.0);
        // A cost centre without orders clears the line's order without asking.
        w.NrZlec[2]->setFocus();
        QTest::keyClicks(w.NrZlec[2], "130101");
        QCOMPARE(w.Shown().number("ZL_ID2"), 1.0);
        w.StKoszt[2]->setFocus();
        QTest::keyClicks(w.StKoszt[2], "54000");
        key(&w, Qt::Key_Tab);
        QCOMPARE(asked.size(), size_t(3));
        QCOMPARE(w.Shown().number("ZL_ID2"), 0.0);
    }

    // F4 in a cost-centre field lists the cost centres of the employee's category; the
    // keyboard picks one and the line keeps its code.
    void aLineListsTheCostCentresOfTheCategory() {
        CardEntrySite site;
        CostCentreRules office{"54000", false, false, "0", ""};
        office.name = "Biuro";
        office.categories = {site.kowalski.status};
        site.references.AddCostCentre(office);
        CostCentreRules store{"54100", false, false, "0", ""};
        store.name = "Magazyn";
        store.categories = {site.kowalski.status};
        site.references.AddCostCentre(store);
        CostCentreRules other{"52100", true, true, "1", "9"};
        other.name = "Suwnice";
        other.categories = {site.kowalski.status + 1};
        site.references.AddCostCentre(other);
        ScriptedPrompter prompter;
        TKartaDzienna w(
            *site.entry, *site.cards,
            CardWindowSetup{"Karta dzienna: Grupa 17 - Marzec 2026 r.", site.staff(), true, false},
            prompter);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        newCardForKowalski(w);
        // An hour on line 1 proposes the home cost centre 54000; the list offers the others.
        w.Linie[1]->hoursEdit()->setFocus();
        key(&w, Qt::Key_1);
        key(&w, Qt::Key_Tab);
        QCOMPARE(QString::fromStdString(w.Shown().text("ST_KOSZT1")), QString("54000"));
        w.StKoszt[1]->setFocus();
        QTest::keyClick(w.StKoszt[1], Qt::Key_F4);
        QCompleter* list = w.StKoszt[1]->completer();
        QVERIFY(list);
        QTRY_VERIFY(list->popup()->isVisible());
        QCOMPARE(list->completionCount(), 2); // 52100 belongs to another category
        QTest::keyClick(list->popup(), Qt::Key_Down);
        QTest::keyClick(list->popup(), Qt::Key_Down);
        QTest::keyClick(list->popup(), Qt::Key_Return);
        QCOMPARE(w.StKoszt[1]->text(), QString("54100"));
        QCOMPARE(QString::fromStdString(w.Shown().text("ST_KOSZT1")), QString("54100"));
    }

    void aRefusedSaveKeepsTheCardAndFocusesTheLine() {
        Shown shown;
        auto& [site, prompter, w] = shown;
        newCardForKowalski(w);
        QLineEdit* hours = w.Linie[0]->hoursEdit();
        hours->setFocus();
        hours->selectAll();
        key(&w, Qt::Key_Delete);
        key(&w, Qt::Key_7);
        key(&w, Qt::Key_Tab);
        QCOMPARE(w.Linie[0]->ileMinut(), 7 * H);
        press(&w, Qt::Key_Z);
        QCOMPARE(prompter.messages().size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompter.messages()[0].title), QString("Uwaga !"));
        QVERIFY(prompter.messages()[0].text.find("Bilans godzin niezgodny z normą czasu pracy") !=
                std::string::npos);
        QCOMPARE(w.Mode(), CardMode::Inserting);
        QCOMPARE(QApplication::focusWidget(), hours);
        QCOMPARE(site.records(), 0u);
        // Escape does not throw the card away; "&Anuluj" does.
        key(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        press(&w, Qt::Key_A);
        QCOMPARE(w.Mode(), CardMode::Browsing);
    }

    void kOpensTheCalculatorForTheFocusedHours() {
        Shown shown;
        auto& [site, prompter, w] = shown;
        newCardForKowalski(w);
        w.Linie[0]->hoursEdit()->setFocus();
        QTimer::singleShot(0, [] {
            auto* calc = qobject_cast<TKalkForm*>(QApplication::activeModalWidget());
            QVERIFY(calc);
            calc->OdGodz->setIleMinut(22 * H);
            calc->DoGodz->setIleMinut(6 * H + 30);
            calc->PcPrzepisz->click();
        });
        key(&w, Qt::Key_K);
        QCOMPARE(w.Linie[0]->ileMinut(), 8 * H + 30);
        // The classification follows: 0:30 over the norm at 50 %.
        QCOMPARE(w.Klasy["N50_N"]->ileMinut(), 30);
    }

    void aSupplementaryCardAddsToTheMainCardWhichMustThenBeSaved() {
        Shown shown;
        auto& [site, prompter, w] = shown;
        // Kowalski may work on several cards a day; his card of 2 March has six lines of 1:20.
        xb::Record full = site.card(site.kowalski, 2, 80);
        for (int line = 1; line < 6; ++line)
            CardEntrySite::setLine(full, line, 80, "54000");
        ClassBounds bounds;
        QVERIFY(site.entry->Save(full, 0, &site.kowalski, bounds, prompter).saved);
        press(&w, Qt::Key_N); // a new card and its discard read the list again
        press(&w, Qt::Key_A);
        QCOMPARE(w.ListaKart->rowCount(), 1);
        QVERIFY(w.KartyUzupAkc->isVisible());
        press(&w, Qt::Key_E);
        QCOMPARE(w.Mode(), CardMode::Editing);

        bool driven = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* uzup = qobject_cast<TKartaUzup*>(QApplication::activeModalWidget());
            if (!uzup) return;
            poll.stop();
            // Whatever fails below, the modal window closes so the test goes on.
            struct Closer {
                TKartaUzup* w;
                ~Closer() {
                    if (w->isVisible()) w->done(0);
                }
            } closer{uzup};
            QCOMPARE(uzup->windowTitle(),
                     QString("Karta uzupełniająca: Grupa 17 - Marzec 2026 r."));
            QVERIFY(uzup->NowaAkc->isEnabled());
            press(uzup, Qt::Key_N);
            QCOMPARE(uzup->Mode(), CardMode::Inserting);
            QCOMPARE(QApplication::focusWidget(), uzup->Linie->Linie[0]->hoursEdit());
            key(uzup, Qt::Key_2);
            key(uzup, Qt::Key_Tab);
            // The line takes the home cost centre and department.
            QCOMPARE(uzup->Linie->StKoszt[0]->text(), QString("54000"));
            QCOMPARE(uzup->Linie->Oddzial[0]->text(), QString("O01"));
            press(uzup, Qt::Key_Z);
            QCOMPARE(uzup->Mode(), CardMode::Browsing);
            // One line in use: no further card until it is full.
            QVERIFY(!uzup->NowaAkc->isEnabled());
            press(uzup, Qt::Key_W);
            driven = true;
        });
        poll.start();
        press(&w, Qt::Key_R);
        QVERIFY(driven);
        w.activateWindow(); // the offscreen platform does not hand activation back
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(prompter.messages().empty());
        auto extra = site.cards->SupplementaryCards(101, {2026, 3, 2});
        QCOMPARE(extra.size(), size_t(1));
        QCOMPARE(CardLayout::LinesMinutes(extra[0].record), 2 * H);
        // The main card was reclassified with the supplementary card: 2:00 over the norm.
        QCOMPARE(w.Klasy["N50_N"]->ileMinut(), 2 * H);
        // Now it can only be saved: no discard, the employee and the day stay.
        QVERIFY(!w.AnulujAkc->isEnabled());
        QVERIFY(!w.ListaPrac->isEnabled());
        press(&w, Qt::Key_Z);
        QVERIFY2(prompter.messages().empty(),
                 prompter.messages().empty() ? "" : prompter.messages()[0].text.c_str());
        QCOMPARE(w.Mode(), CardMode::Browsing);
        QCOMPARE(CardLayout::Pair(site.cards->MainCard(101, {2026, 3, 2})->record, "PRACY_R"),
                 10 * H);
        QCOMPARE(CardLayout::Pair(site.cards->MainCard(101, {2026, 3, 2})->record, "N50_N"), 2 * H);
    }

    void searchFindsTheCardOfTheChosenEmployeeAndDay() {
        Shown shown;
        auto& [site, prompter, w] = shown;
        ClassBounds bounds;
        for (int day : {2, 3, 4}) {
            xb::Record r = site.card(site.kowalski, day, 8 * H);
            QVERIFY(site.entry->Save(r, 0, &site.kowalski, bounds, prompter).saved);
        }
        press(&w, Qt::Key_N); // a new card and its discard read the list again
        press(&w, Qt::Key_A);
        QCOMPARE(w.ListaKart->rowCount(), 3);
        QCOMPARE(w.ListaKart->currentRow(), 0);
        press(&w, Qt::Key_Z); // "S&zukaj": "&Zapisz" and "&Znajdź" are off while browsing
        QCOMPARE(w.Mode(), CardMode::Searching);
        QCOMPARE(QApplication::focusWidget(), w.SzukPrac);
        QCOMPARE(w.SzukPrac->count(), 1);
        press(&w, Qt::Key_Z); // "&Znajdź" with nobody chosen
        QCOMPARE(prompter.messages().back().text, std::string("Proszę wybrać pracownika ..."));
        key(&w, Qt::Key_Down);
        QCOMPARE(w.SzukDzien->count(), 3);
        press(&w, Qt::Key_Z);
        QCOMPARE(prompter.messages().back().text, std::string("Proszę określić datę karty ..."));
        QCOMPARE(QApplication::focusWidget(), w.SzukDzien);
        w.SzukDzien->setCurrentIndex(w.SzukDzien->findText("04.03.2026"));
        // Another desktop deletes that card meanwhile: the list is read again, then the clerk told.
        prompter.AnswerAsk(true);
        CardTable other(site.cardsPath);
        other.DeleteDay(101, {2026, 3, 4});
        press(&w, Qt::Key_Z);
        QCOMPARE(prompter.messages().back().title, std::string("Kowalski Jan"));
        QCOMPARE(prompter.messages().back().text,
                 std::string("Kartę z dnia 04.03.2026 usunął już inny użytkownik !"));
        QCOMPARE(w.Mode(), CardMode::Searching);
        w.SzukDzien->setCurrentIndex(w.SzukDzien->findText("03.03.2026"));
        press(&w, Qt::Key_Z);
        QCOMPARE(w.Mode(), CardMode::Browsing);
        QCOMPARE(w.ListaKart->rowCount(), 2);
        QCOMPARE(w.ListaKart->currentRow(), 1);
        QCOMPARE(w.DataKarty->date(), QDate(2026, 3, 3));
    }
};

QTEST_MAIN(CardWindowTest)
#include "card_window_test.moc"
