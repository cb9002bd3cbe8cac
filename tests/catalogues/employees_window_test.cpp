// The employee catalogue under the offscreen platform: type-to-find by surname in
// Polish letters, an admission typed by the clerk from "Przyjmij" to "Zapisz" with
// a refused percentage on the way, and the home order picked through the picker.
#include "CatalogueSite.h"
#include "TSpisPracQ.h"
#include "TSpisZlecQ.h"

#include "../shell/WidgetDriving.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using namespace cataloguetest;
using namespace widgetdriving;

namespace {
// setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's pick
// would; a window that reacts only to activated would otherwise never see the choice.
void choose(QWidget* w, const char* name, int index) {
    auto* combo = child<QComboBox>(w, name);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Column 1 holds the "surname name" text that the comparisons check. The grid must have a current
// row, or item() yields no cell to read.
QString selectedName(QTableWidget* grid) {
    return grid->item(grid->currentRow(), 1)->text();
}
// The employee catalogue with its picker on a fresh site.
struct Windows {
    // Members are built in declaration order, and each later one takes references to earlier ones:
    // the catalogues use the site, the picker uses the orders, and the window uses both.
    // Reordering them would hand over references to unconstructed objects.
    CatalogueSite site;
    EmployeeCatalogue employees{site.session, site.data, site.prompter, site.wait};
    OrderCatalogue orders{site.session, site.data, site.prompter};
    TSpisZlecQ picker{orders};
    TSpisPracQ window{employees, picker};
};
} // namespace

class EmployeesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Row 2 is "Łukasik" and row 6 is "Żak", the last of 7, so Polish letters sort in their place.
    // Typing "S" lands on Sowa. "X" makes a prefix that no surname starts with, so the selection
    // stays put.
    void typeToFindByPolishLetters() {
        Windows w;
        auto& window = w.window;
        QVERIFY(window.Open());
        window.show();
        QCOMPARE(window.windowTitle(), QString("Wydział siódmy - Spis pracowników"));
        auto* grid = child<QTableWidget>(&window, "SiatkaPrac");
        QCOMPARE(grid->rowCount(), 7);
        QCOMPARE(grid->item(2, 1)->text(), QString("Łukasik Anna"));
        QCOMPARE(grid->item(6, 1)->text(), QString("Żak Olga"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_S);
        QCOMPARE(selectedName(grid), QString("Sowa Adam"));
        QTest::keyClick(grid, Qt::Key_X); // no "Sx...": nothing moves
        QCOMPARE(selectedName(grid), QString("Sowa Adam"));
        QTest::keyClick(grid, Qt::Key_Backspace);
        // The key code is 0 and only the text carries "ż", so the search must match on the event's
        // text rather than on a Qt key.
        QKeyEvent polish(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ż"));
        QApplication::sendEvent(grid, &polish);
        QCOMPARE(selectedName(grid), QString("Żak Olga"));
        // Browsing and searching leave the data panel hidden.
        QVERIFY(!child<QWidget>(&window, "PanelDanych")->isVisible());
    }

    void admissionTypedFromPrzyjmijToZapisz() {
        Windows w;
        auto& site = w.site;
        auto& window = w.window;
        auto& picker = w.picker;
        QVERIFY(window.Open());
        window.show();
        // Przyjmij opens a two-step form: Dalej shows first and Zapisz stays hidden. Koniec is
        // disabled while the form is open.
        click(&window, "PrzyjmijAkc");
        QVERIFY(child<QPushButton>(&window, "DalejAkc")->isVisible());
        QVERIFY(!child<QPushButton>(&window, "ZapiszAkc")->isVisible());
        QVERIFY(!child<QPushButton>(&window, "KoniecAkc")->isEnabled());
        type(&window, "NrTmp", "555");
        click(&window, "DalejAkc");
        QVERIFY(child<QPushButton>(&window, "ZapiszAkc")->isVisible());
        QVERIFY(
            !child<QWidget>(&window, "ListaStKoszt")->isVisible()); // until a category is chosen
        // The surname's case is normalised as it is typed: "nOWICKI" becomes "Nowicki".
        type(&window, "NazwiskoEd", "nOWICKI");
        QCOMPARE(child<QLineEdit>(&window, "NazwiskoEd")->text(), QString("Nowicki"));
        type(&window, "ImieEd", "tomasz");
        // The cost-centre list appears only once a category is chosen.
        choose(&window, "ListaKateg", 0);
        QVERIFY(child<QWidget>(&window, "ListaStKoszt")->isVisible());
        choose(&window, "ListaStKoszt", 0); // 100 - Produkcja
        // The comma is the decimal separator. 12,4 is below the 12.5 % floor, so Zapisz shows the
        // warning and puts focus back on EtatEd.
        type(&window, "EtatEd", "12,4");
        click(&window, "ZapiszAkc");
        QCOMPARE(site.shown(),
                 std::vector<std::string>{"Uwaga !|Etat nie może być mniejszy niż 12.5 % !"});
        QCOMPARE(window.focusWidget(), child<QWidget>(&window, "EtatEd"));

        // The home order through the picker: the window answers with "&Wybierz" on 003300.
        QTimer::singleShot(0, [&picker] {
            auto* grid = child<QTableWidget>(&picker, "Siatka");
            // Type-to-find by number: "0033" reaches 003300 before Wybierz takes it.
            QTest::keyClicks(grid, "0033");
            click(&picker, "PcWybierz");
        });
        click(&window, "MZlecenie");
        // After the pick, the button shows the chosen order's number and name.
        QCOMPARE(child<QPushButton>(&window, "MZlecenie")->text(), QString("003300 - Macierzyste"));

        // Once 12,5 passes, saving closes the panel and adds an eighth row, which becomes the
        // current one. Column 5 shows the home order's number and column 6 the percentage. The
        // session's StaffChanged flag is set.
        type(&window, "EtatEd", "12,5");
        click(&window, "ZapiszAkc");
        QVERIFY(!child<QWidget>(&window, "PanelDanych")->isVisible());
        auto* grid = child<QTableWidget>(&window, "SiatkaPrac");
        QCOMPARE(grid->rowCount(), 8);
        QCOMPARE(selectedName(grid), QString("Nowicki Tomasz"));
        QCOMPARE(grid->item(grid->currentRow(), 6)->text(), QString("12,5 %"));
        QCOMPARE(grid->item(grid->currentRow(), 5)->text(), QString("003300"));
        QVERIFY(site.session.StaffChanged);
    }
};

// QTEST_MAIN builds the application object the widgets need. The .moc include is required because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(EmployeesWindowTest)
#include "employees_window_test.moc"
