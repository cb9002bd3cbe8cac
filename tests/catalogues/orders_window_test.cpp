// The orders window under the offscreen platform: the picker found and chosen from
// the keyboard, "&Poza zleceniem" only where the cost centre allows work outside an
// order, and a new order typed and saved in the catalogue.
#include "CatalogueSite.h"
#include "TSpisZlecQ.h"

#include "../shell/WidgetDriving.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace ewidor;
using namespace cataloguetest;
using namespace widgetdriving;

// Qt tests that each build a CatalogueSite, put an OrderCatalogue over its session, data and
// prompter, and drive a TSpisZlecQ window on that catalogue. Every test calls Open with a request
// before show, then finds child widgets by object name, sends keys or clicks, and reads what was
// picked from Result(). The first two tests pick an order for a card line. The third uses
// catalogue mode, where a new order is edited in a panel and saved only after a confirmation is
// answered.
class OrdersWindowTest : public QObject {
    Q_OBJECT

    static OrderPickRequest request(bool outside) {
        OrderPickRequest r;
        r.mode = OrderMode::CardLine;
        r.costCentre = "100";
        r.outsideAllowed = outside;
        r.preselectedId = kCentral;
        return r;
    }

private slots:
    void pickerFindsByDigitsAndPicksWithEnter() {
        CatalogueSite site;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        TSpisZlecQ window(orders);
        QVERIFY(window.Open(request(false)));
        window.show();
        auto* grid = child<QTableWidget>(&window, "Siatka");
        QCOMPARE(window.windowTitle(), QString("Wydział siódmy - zlecenia na rok 2026"));
        QCOMPARE(grid->currentRow(), 0);  // 001023, preselected
        QVERIFY(grid->isColumnHidden(2)); // validity columns only in the catalogue
        QVERIFY(!child<QPushButton>(&window, "PcRezyg")->isVisible());
        QCOMPARE(child<QPushButton>(&window, "PcKoniec")->text(), QString("&Zamknij"));
        grid->setFocus();
        // The typed digits search by number prefix: "0033" moves the current row to the first
        // number that starts with them, 003300.
        QTest::keyClicks(grid, "0033");
        QCOMPARE(grid->item(grid->currentRow(), 0)->text(), QString("003300"));
        QTest::keyClick(grid, Qt::Key_9); // no 00339...: the row stays
        QCOMPARE(grid->item(grid->currentRow(), 0)->text(), QString("003300"));
        // The rejected 9 is not kept, so two backspaces turn "0033" into "00", and the 1 then
        // makes "001", which finds 001023.
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_1); // "001"
        QCOMPARE(grid->item(grid->currentRow(), 0)->text(), QString("001023"));
        // Down moves from 001023 to the next row, and Return accepts it; Result then carries that
        // row's id kOnCard and number 002015.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(window.Result().picked);
        QCOMPARE(window.Result().id, int(kOnCard));
        QCOMPARE(window.Result().number, std::string("002015"));
    }

    void outsideAnOrderOnlyWhereAllowed() {
        CatalogueSite site;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        TSpisZlecQ window(orders);
        QVERIFY(window.Open(request(true)));
        window.show();
        QVERIFY(child<QPushButton>(&window, "PcRezyg")->isVisible());
        click(&window, "PcRezyg");
        QVERIFY(!window.Result().picked);
        QVERIFY(window.Result().outside);
        QCOMPARE(window.Result().id, 0);
        // The same window serves the next line; "&Zamknij" picks nothing.
        QVERIFY(window.Open(request(false)));
        window.show();
        // Closing with "PcKoniec" leaves both picked and outside false.
        click(&window, "PcKoniec");
        QVERIFY(!window.Result().picked && !window.Result().outside);
    }

    void catalogueAddsAnOrderTypedByTheClerk() {
        CatalogueSite site;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        TSpisZlecQ window(orders);
        // Catalogue mode; the other request fields keep their defaults.
        QVERIFY(window.Open(OrderPickRequest{OrderMode::Catalogue}));
        window.show();
        auto* grid = child<QTableWidget>(&window, "Siatka");
        QVERIFY(!grid->isColumnHidden(2));
        QCOMPARE(grid->rowCount(), 7);
        QVERIFY(!child<QWidget>(&window, "PanelEdycji")->isVisible());
        click(&window, "NoweZlecAkc");
        QVERIFY(child<QWidget>(&window, "PanelEdycji")->isVisible());
        // While the edit panel is open, the grid and the close button stay disabled until the
        // order is saved.
        QVERIFY(!grid->isEnabled());
        QVERIFY(!child<QPushButton>(&window, "PcKoniec")->isEnabled());
        type(&window, "NumEd", "77a"); // the mask takes digits only
        QCOMPARE(child<QLineEdit>(&window, "NumEd")->text(), QString("77"));
        type(&window, "NazEd", "Suwnica");
        click(&window, "KonRoku"); // January to April only
        // The answer is queued before the click so that the confirmation asked by "ZapisAkc" goes
        // through; the message pads the typed 77 to six digits, 000077.
        site.prompter.AnswerAsk(true);
        click(&window, "ZapisAkc");
        QCOMPARE(site.shown().back(),
                 std::string(" Proszę się upewnić !|Zlecenie nr 000077 - Suwnica\n\nCzy na pewno "
                             "numer jest poprawny i chcesz je zapisać ?"));
        QVERIFY(!child<QWidget>(&window, "PanelEdycji")->isVisible());
        QCOMPARE(grid->rowCount(), 8);
        QCOMPARE(grid->item(grid->currentRow(), 0)->text(), QString("000077"));
        QCOMPARE(grid->item(grid->currentRow(), 3)->text(), QString("-"));
        QVERIFY(child<QPushButton>(&window, "UsunAkc")->isEnabled());
        click(&window, "PcKoniec");
        // Closing the catalogue rejects the dialog and leaves the catalogue closed.
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!orders.IsOpen());
    }
};

// QTEST_MAIN supplies main and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(OrdersWindowTest)
#include "orders_window_test.moc"
