// THarmonogram and THarm4Bryg under QTest: filling and saving a month, the day panel
// with SHIFT selection and its refusal, the read-only mode, and the dialog's lists.
#include "HarmonTable.h"
#include "PackageNumber.h"
#include "ScheduleSite.h"
#include "TEdGodzMin.h"
#include "THarm4Bryg.h"
#include "THarmonogram.h"

#include "../shell/WidgetDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using namespace schedtest;
using namespace widgetdriving;

namespace {

QPoint cellCentre(QTableWidget* grid, int row, int column) {
    // visualRect is in viewport coordinates, which is what the mouse click below needs.
    return grid->visualRect(grid->model()->index(row, column)).center();
}

void clickCell(QTableWidget* grid, int row, int column, Qt::KeyboardModifiers mods = {}) {
    // Scrolling first keeps the target cell inside the viewport, so the computed centre hits it.
    grid->scrollTo(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cellCentre(grid, row, column));
}

// Confirms the four-brigade dialog as soon as it shows.
void confirmPhaseDialog() {
    // The zero-delay timer runs at the next pass of the event loop. If no visible phase dialog
    // exists yet, it re-arms itself, so it catches the dialog once it shows and presses its OK
    // button.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<THarm4Bryg*>(w); d && d->isVisible()) {
                click(d, "PcOK");
                return;
            }
        confirmPhaseDialog();
    });
}

} // namespace

class HarmonogramWindowTest : public QObject {
    Q_OBJECT
private slots:
    void fillAndSaveTheMonth() {
        ScheduleSite site;
        THarmonogram w(site.session, site.data.Grupy(), site.prompter, site.wait);
        w.show();
        // The title joins the session's group name with its month label.
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Wydział siódmy - harmonogramy na Marzec 2026 r."));
        QVERIFY(child<QLabel>(&w, "PanelOstrzez")->text().startsWith(QStringLiteral("PORADA !")));
        auto* grid = child<QTableWidget>(&w, "G1");
        // Six rows, one per employee of group 7. There are 32 columns: one for names and one for
        // each of March's 31 days.
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->columnCount(), 32);
        // Column 2 is 2 March, a Monday, so for March a day's column index equals its day number.
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("2\npn"));
        // The general norm starts at 480 minutes.
        QCOMPARE(child<tv::TEdGodzMin>(&w, "ENormaOg")->ileMinut(), 480);
        // Armed before filling, because filling asks for Dudek's four-brigade phase through a
        // dialog.
        confirmPhaseDialog();
        click(&w, "PcWypelnij");
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("8:00")); // Adamska, Monday 2 March
        // Half time gets half of 8:00.
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("4:00")); // Bąk, half time
        click(&w, "ZapiszAkc");
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The saved record of the half-time employee must hold the 240 minutes shown.
        auto row = HarmonTable(site.harmonPath(2026)).Find(PackageNumber::Encode(7, 3), Polowa);
        QVERIFY(row.has_value());
        QCOMPARE(row->day(2).minutes, 240);
        // A plain fill and save must raise no message.
        QVERIFY(site.prompter.entries().empty());
    }

    void dayPanelWithShiftSelection() {
        ScheduleSite site;
        THarmonogram w(site.session, site.data.Grupy(), site.prompter, site.wait);
        w.show();
        auto* grid = child<QTableWidget>(&w, "G1");
        // Clicking a day cell opens the day panel. Saving stays disabled while the panel is open.
        clickCell(grid, 0, 2);
        QVERIFY(child<QGroupBox>(&w, "PanelNormyDnia")->isVisible());
        QVERIFY(!child<QPushButton>(&w, "ZapiszAkc")->isEnabled());
        // With SHIFT the click adds 3 March to the selection instead of replacing it.
        clickCell(grid, 0, 3, Qt::ShiftModifier);
        QCOMPARE(child<QLabel>(&w, "EtDnia")->text(), QStringLiteral("zaznaczone dni"));
        // A working day without a norm is refused and the panel stays.
        child<QGroupBox>(&w, "DnRobWol")
            ->findChildren<QRadioButton*>()
            .at(0)
            ->click(); // "jest dn. &Roboczym"
        // A working day with a zero norm is what the check refuses.
        child<tv::TEdGodzMin>(&w, "EdNorma")->setIleMinut(0);
        click(&w, "PcWypDni");
        QCOMPARE(site.prompter.entries().size(), size_t(1));
        QCOMPARE(QString::fromStdString(site.prompter.entries()[0].text),
                 QStringLiteral("W dniu roboczym nie może być takiej normy !"));
        QVERIFY(child<QGroupBox>(&w, "PanelNormyDnia")->isVisible());
        // 450 minutes show as 7:30 in both selected cells.
        child<tv::TEdGodzMin>(&w, "EdNorma")->setIleMinut(450);
        click(&w, "PcWypDni");
        QVERIFY(!child<QGroupBox>(&w, "PanelNormyDnia")->isVisible());
        QVERIFY(child<QPushButton>(&w, "ZapiszAkc")->isEnabled());
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("7:30"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("7:30"));
        // The editor's cells are 0-based, so cells[1] and cells[2] are 2 and 3 March.
        QVERIFY(!w.Editor().Grid().rows[0].cells[1].dayOff);
        QCOMPARE(w.Editor().Grid().rows[0].cells[2].norm, 450);
        // Cancelling closes without writing.
        click(&w, "AnulujAkc");
        // No record exists for Adamska, so nothing was saved.
        QVERIFY(!HarmonTable(site.harmonPath(2026)).Find(PackageNumber::Encode(7, 3), Biurowa));
    }

    void readOnlyInAClosedMonth() {
        ScheduleSite site;
        site.Select(2026, 3, 'Z');
        THarmonogram w(site.session, site.data.Grupy(), site.prompter, site.wait);
        w.show();
        // In a closed month the cancel button reads "&Koniec" and saving is hidden.
        QCOMPARE(child<QPushButton>(&w, "AnulujAkc")->text(), QStringLiteral("&Koniec"));
        QVERIFY(!child<QPushButton>(&w, "ZapiszAkc")->isVisible());
        // Zero rows, because the closed month shows only the package's saved records and none were
        // saved.
        QCOMPARE(child<QTableWidget>(&w, "G1")->rowCount(), 0);
        click(&w, "AnulujAkc");
        QVERIFY(!w.isVisible());
    }

    void phaseDialogLists() {
        // Variant 4 for Dudek, asking about 1 March 2026.
        THarm4Bryg d(4, "Dudek Adam", {2026, 3, 1});
        auto* days = child<QComboBox>(&d, "ListaDni");
        auto* shifts = child<QComboBox>(&d, "ListaZmian");
        auto* free = child<QComboBox>(&d, "ListaWolne");
        QCOMPARE(child<QLabel>(&d, "EtDnia")->text(),
                 QStringLiteral("1 marca 2026 r. jest dniem :"));
        // Working on a first-shift block offers four days.
        QCOMPARE(days->count(), 4);
        days->setCurrentIndex(1);
        shifts->setCurrentIndex(1);
        // Second day, second shift, working: phase 7, as PhaseFromAnswer(4, 1, 1, false) gives.
        QCOMPARE(d.Phase(), 7);
        free->setCurrentIndex(1);
        QCOMPARE(child<QLabel>(&d, "EtPracowal")->text(), QStringLiteral(" dzień po "));
        // After the second shift variant 4 has a single day off, so the day list shrinks to one
        // entry and is disabled.
        QCOMPARE(days->count(), 1);
        QVERIFY(!days->isEnabled());
        shifts->setCurrentIndex(2);
        // After nights there are two days off. Choosing the second gives phase 16.
        QCOMPARE(days->count(), 2);
        days->setCurrentIndex(1);
        QCOMPARE(d.Phase(), 16);

        THarm4Bryg two(2, "Dudek Adam", {2026, 3, 1});
        child<QComboBox>(&two, "ListaWolne")->setCurrentIndex(1);
        QVERIFY(!child<QComboBox>(&two, "ListaZmian")->isEnabled());
        // Variant 2 with a day off disables the shift list and fixes it at index 2.
        QCOMPARE(child<QComboBox>(&two, "ListaZmian")->currentIndex(), 2);
        // Phase 7 of "112233--112233--" is the first day off after the third shift.
        QCOMPARE(two.Phase(), 7);
    }
};

QTEST_MAIN(HarmonogramWindowTest)
#include "harmonogram_window_test.moc"
