// The review windows under the offscreen platform: the month grid driven by keys (the
// warning of an empty day, the card view following the arrows, a card gone meanwhile),
// the sums window's totals and the period window's list of employees, and the exports
// read back by openpyxl with the figures the windows show.
#include "../shell/WidgetDriving.h"
#include "RecordingWait.h"
#include "ReviewParts.h"
#include "ReviewSite.h"
#include "ScriptedPrompter.h"
#include "TDiagramKart.h"
#include "TPrzegKarUzup.h"
#include "TPrzegKarty.h"
#include "TPrzegObc.h"
#include "TPrzegSum.h"
#include "TWybOkres.h"
#include "TempDir.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QFontMetrics>
#include <QtTest>

#include <filesystem>

using namespace ewidor;
using reviewtest::ReviewSite;

namespace {

// Every row of the workbook's sheet, cells joined by "|", as openpyxl reads them.
QString readXlsx(const std::string& path) {
    // runCommand stores the script's standard output in out.
    std::string out;
    int rc = testsupport::runCommand(
        "/usr/bin/python3 -c 'import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "for row in ws.iter_rows(values_only=True):\n"
        "    print(\"|\".join(\"\" if v is None else str(v) for v in row))' " +
            testsupport::shellQuote(path),
        &out);
    // A failed run gives text that no expected value matches, so a comparison cannot pass on empty
    // output.
    return rc == 0 ? QString::fromStdString(out) : QStringLiteral("python3 failed");
}

// The table widget's rows as the same text.
QString shownRows(const QTableWidget* t) {
    QString all;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        all += cells.join('|') + '\n';
    }
    return all;
}

void key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w->windowHandle(), k);
}

// Runs `act` on the modal window of type T once it is up (polling, since it opens from
// inside the click that the test sends next).
template <class T, class Act> void whenModal(Act act) {
    // The timer has no parent and deletes itself once the modal window is found. It is stopped
    // before act runs, so act fires only once even if act spins the event loop.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    // Polls every 20 ms while the modal window's own event loop runs.
    timer->start(20);
}

struct GridShown {
    ReviewSite site;
    ScriptedPrompter prompter;
    std::unique_ptr<TDiagramKart> w;
    // Builds March's site, opens the month grid for it and shows the window. qFatal is used
    // because a constructor cannot use QVERIFY.
    GridShown() {
        site.march();
        auto grid = MonthReview::Open(site.session, prompter, nullptr);
        if (!grid) qFatal("no grid");
        // The setup hands the grid the card source, package number 1703, month 3, the month's
        // caption and the directory for its lookups.
        GridSetup setup{CardView::SourceOf(site.session), 1703, 3, "marzec 2026", site.dir};
        w = std::make_unique<TDiagramKart>(std::move(*grid), setup, prompter);
        w->show();
        // Keys are sent only after the window is active, so none are lost.
        if (!QTest::qWaitForWindowActive(w.get())) qFatal("not active");
    }
};

} // namespace

class ReviewWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Each header holds a day number and, after a line break, the day's name. At three widths, the
    // name's width in the header font must stay below the column width.
    void dayNamesStayWholeInNarrowColumns() {
        GridShown shown;
        TDiagramKart& w = *shown.w;
        for (int width : {1180, 900, 760}) {
            w.resize(width, 620);
            QCoreApplication::processEvents();
            // Starts at 1 to skip the name column.
            for (int c = 1; c < w.Siatka->columnCount(); ++c) {
                QTableWidgetItem* h = w.Siatka->horizontalHeaderItem(c);
                const QString name = h->text().section('\n', 1);
                QVERIFY2(QFontMetrics(h->font()).horizontalAdvance(name) < w.Siatka->columnWidth(c),
                         qPrintable(QString("%1 at %2").arg(name).arg(width)));
            }
        }
    }

    void theGridOpensADayFromTheKeyboardAndTheViewFollowsTheArrows() {
        GridShown shown;
        TDiagramKart& w = *shown.w;
        // One name column plus 31 days, and the grid starts on 1 March in column 1.
        QCOMPARE(w.Siatka->columnCount(), 32);
        QCOMPARE(w.Siatka->rowCount(), 2);
        QCOMPARE(w.Siatka->item(0, 0)->text(), QString(" Lis Ewa"));
        QCOMPARE(w.Siatka->item(1, 0)->text(), QString(" Łoś Adam"));
        QCOMPARE(w.Siatka->currentColumn(), 1);
        QVERIFY(!w.LegAwar->isVisible());
        // 1 March: Lis has no card.
        key(w.Siatka, Qt::Key_Return);
        QVERIFY(w.PanelOstrzez->isVisible());
        QCOMPARE(
            w.PanelOstrzez->text(),
            QString(" Lis Ewa nie ma zapisanej karty pracy \nna 1 marzec 2026 r. (Niedziela) !"));
        // One day on hides the warning; Space opens Łoś's card of 2 March one row down.
        key(w.Siatka, Qt::Key_Right);
        QVERIFY(!w.PanelOstrzez->isVisible());
        key(w.Siatka, Qt::Key_Down);
        key(w.Siatka, Qt::Key_Space);
        // View returns the card window that the grid keeps. It stays open and follows the grid's
        // current cell.
        TPrzegKarty* view = w.View();
        QVERIFY(view->isVisible());
        QCOMPARE(view->Panel1->EtNazwisko->text(), QString("Łoś Adam"));
        QCOMPARE(view->Panel1->EtDzien->text(), QString("Poniedziałek"));
        QCOMPARE(view->Linie->item(0, 1)->text(), QString("Montaż"));
        QCOMPARE(view->Linie->item(0, 3)->text(), QString("130101"));
        // The total of 9:30 and the 1:30 of Nadl50 match the month grid and CardView tests for the
        // same card.
        QCOMPARE(view->EtOgolem->text(), QString("OGÓŁEM  PRACY :  9 godz.  30 min."));
        auto [n50, n50Caption] = view->Klasy.at("Nadl50");
        QVERIFY(n50->isVisible() && n50Caption->isVisible());
        QCOMPARE(n50->text(), QString("1 godz.  30 min."));
        // A class with zero minutes is hidden together with its caption.
        QVERIFY(!view->Klasy.at("Chorobowe").first->isVisible());
        QVERIFY(view->EtWTym->isVisible());
        QCOMPARE(view->EtWTym->text(), QString("w tym :"));
        QVERIFY(!view->KartyUzup->isVisible());
        // The up and down buttons depend on the row: Łoś is the last of two rows.
        QVERIFY(!view->Dol->isEnabled()); // the last row
        QVERIFY(view->Gora->isEnabled());
        // The view's Right arrow: 3 March, six full lines short of the day.
        key(view, Qt::Key_Right);
        QCOMPARE(w.Siatka->currentColumn(), 3);
        QCOMPARE(view->Panel1->EtData->text(), QString("03.03.2026"));
        QVERIFY(view->KartyUzup->isVisible());
        // While supplementary cards are offered, the heading above the classes is hidden.
        QVERIFY(!view->EtWTym->isVisible());
        // Up to Lis on 3 March: no card, the grid warns.
        key(view, Qt::Key_Up);
        QCOMPARE(w.Siatka->currentRow(), 0);
        QVERIFY(w.PanelOstrzez->isVisible());
        // Left to 2 March, where the view shows her card.
        key(view, Qt::Key_Left);
        QCOMPARE(view->Panel1->EtNazwisko->text(), QString("Lis Ewa"));
        QCOMPARE(view->Linie->item(0, 1)->text(), QString("Lakiernia"));
        QVERIFY(shown.prompter.entries().empty());
        // Escape ends the grid, and the view with it.
        key(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(!view->isVisible());
    }

    void theSupplementaryCardsOfTheDayOpenFromTheView() {
        GridShown shown;
        TDiagramKart& w = *shown.w;
        // Row 1, column 3 is Łoś on 3 March.
        w.Siatka->setCurrentCell(1, 3);
        key(w.Siatka, Qt::Key_Return);
        TPrzegKarty* view = w.View();
        QVERIFY(view->KartyUzup->isVisible());
        QString seen;
        // Registered before the click, because the click opens the supplementary window modally
        // and does not return until it closes. Clicking KartaPodst from inside act closes it
        // again.
        whenModal<TPrzegKarUzup>([&](TPrzegKarUzup* uzup) {
            // Collects the name, the card counter, the first line's centre, its hours and minutes
            // (2 and 5, 125 minutes), and how many of the previous and next buttons are enabled,
            // which is 0 with a single card.
            seen = uzup->Panel1->EtNazwisko->text() + "|" + uzup->EtKtora->text() + "|" +
                   uzup->Linie->item(0, 1)->text() + "|" + uzup->Linie->item(0, 5)->text() + ":" +
                   uzup->Linie->item(0, 6)->text() + "|" +
                   QString::number(uzup->Poprz->isEnabled() + uzup->Nast->isEnabled());
            widgetdriving::click(uzup, "KartaPodst");
        });
        widgetdriving::click(view, "KartyUzup");
        QCOMPARE(seen, QString("Łoś Adam|Karta uzupełniająca nr 1 z 1|Lakiernia|2:5|0"));
        // A day whose supplementary cards are gone says so.
        CardTable cards(CardTable::PathIn(shown.site.dir));
        for (const auto& c : cards.SupplementaryCards(101, {2026, 3, 3}))
            cards.DeleteCard(c.recno);
        widgetdriving::click(view, "KartyUzup");
        QCOMPARE(shown.prompter.messages().size(), size_t(1));
        QCOMPARE(QString::fromStdString(shown.prompter.messages()[0].text),
                 QString("Do tej karty nie ma zapisanej żadnej uzupełniającej karty pracy !"));
    }

    void aCardDeletedOnAnotherDesktopClosesTheGridWithTheMessage() {
        GridShown shown;
        TDiagramKart& w = *shown.w;
        // The card is deleted in the table after the grid has loaded, so the grid still lists it.
        CardTable(CardTable::PathIn(shown.site.dir)).DeleteDay(102, {2026, 3, 2});
        // Row 0, column 2 is Lis on 2 March, the card just deleted.
        w.Siatka->setCurrentCell(0, 2);
        key(w.Siatka, Qt::Key_Return);
        QCOMPARE(shown.prompter.messages().size(), size_t(1));
        QCOMPARE(QString::fromStdString(shown.prompter.messages()[0].title), QString("Uwaga !"));
        QVERIFY(shown.prompter.messages()[0].text.starts_with(
            "Inny użytkownik usunął tę kartę lub przeniósł ją do lub z kartoteki archiwalnej !"));
        QVERIFY(!w.isVisible());
        // The grid hides itself and ends as rejected.
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void theGridsWorkbookHoldsTheDaysAndTotalsTheGridShows() {
        GridShown shown;
        testsupport::TempDir tmp;
        const std::string path = tmp.file("miesiac.xlsx");
        // Export returns false when the workbook cannot be written.
        QVERIFY(shown.w->Export(path));
        QStringList rows = readXlsx(path).split('\n');
        // Row 0 is the title and row 1 the headings. One row per employee follows, then a Razem
        // row whose last two fields are the hours and minutes.
        QCOMPARE(rows[0].section('|', 0, 0),
                 QString("Warsztat - zapisane karty pracy za marzec 2026 r."));
        QCOMPARE(rows[1].section('|', 0, 3), QString("Nr ewid.|Pracownik|1|2"));
        QCOMPARE(rows[2].section('|', 0, 5), QString("102|Lis Ewa||7:45||0:00"));
        QCOMPARE(rows[3].section('|', 0, 4), QString("101|Łoś Adam||9:30|8:05"));
        QCOMPARE(rows[4].section('|', 0, 4), QString("Razem|||17:15|8:05"));
        QCOMPARE(rows[4].section('|', -2), QString("25|20"));
        // The rows in the grid's order of names.
        QCOMPARE(rows[2].section('|', 1, 1), shown.w->Siatka->item(0, 0)->text().trimmed());
    }

    void theSumsWindowComputesThePeriodAndTheLoadsWindowShowsAndExportsIt() {
        ReviewSite site;
        site.march();
        ScriptedPrompter prompter;
        testsupport::RecordingWait wait;
        // Today, 20 March, gives the default period of 1 to 20 March.
        TPrzegSum w(site.session, SumsMode::Review, prompter, wait, {2026, 3, 20});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QString("Warsztat - przegląd podsumowań"));
        QCOMPARE(w.OdDn->date(), QDate(2026, 3, 1));
        QCOMPARE(w.DoDn->date(), QDate(2026, 3, 20));
        // An end before the start moves the start to it.
        w.DoDn->setDate(QDate(2026, 2, 10));
        QCOMPARE(w.OdDn->date(), QDate(2026, 2, 10));
        w.OdDn->setDate(QDate(2026, 3, 1));
        QCOMPARE(w.DoDn->date(), QDate(2026, 3, 1));
        w.DoDn->setDate(QDate(2026, 3, 31));
        widgetdriving::click(&w, "PcOblicz");
        QVERIFY(w.Result());
        QVERIFY(std::filesystem::exists(site.dir + w.Result()->PeriodSumTable));
        // The window closes at once; the wait box stays open for the loads window.
        QVERIFY(!w.isVisible());
        QVERIFY(wait.shown);

        // Open reads the load table named in the result.
        auto loads = PeriodLoads::Open(site.session, prompter, *w.Result());
        QVERIFY(loads);
        TPrzegObc obc(site.session, std::move(*loads), prompter, {2026, 4, 1});
        obc.show();
        QVERIFY(QTest::qWaitForWindowActive(&obc));
        // Łoś 8:00 + 6:00 on ST001 and 1:30 + 2:05 on ST002, Lis 7:45 on ST002.
        QCOMPARE(shownRows(obc.SiatkaObc),
                 QString("ST001|Montaż|O01 - Oddział główny|130101|Remont hali|14|0\n"
                         "ST002|Lakiernia|O01 - Oddział główny|||11|20\n"));
        testsupport::TempDir tmp;
        const std::string path = tmp.file("obciazenia.xlsx");
        QVERIFY(obc.Export(path));
        // The title row is padded with six empty cells to the seven columns. 14:00 + 11:20 gives
        // the Razem row's 25 and 20.
        QCOMPARE(readXlsx(path),
                 "Warsztat - obciążenie stanowisk kosztów za okres od dnia 1 marca 2026 r. do "
                 "dnia 31 marca 2026 r.||||||\nSt. kosztów|Nazwa stanowiska|Oddział|Nr "
                 "zlecenia|Nazwa zlecenia|Godzin|Minut\n" +
                     shownRows(obc.SiatkaObc) + "Razem|||||25|20\n");
    }

    void aSumsPeriodWithoutCardsSaysSoAndLetsTheClerkTryAgain() {
        ReviewSite site;
        site.march();
        ScriptedPrompter prompter;
        testsupport::RecordingWait wait;
        TPrzegSum w(site.session, SumsMode::Print, prompter, wait, {2026, 5, 20});
        w.show();
        widgetdriving::click(&w, "PcOblicz");
        // Without cards the window stays open and usable, so another period can be tried.
        QVERIFY(!w.Result());
        QCOMPARE(prompter.messages().size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompter.messages()[0].text),
                 QString("Za ten okres nie ma żadnej dziennej karty pracy !"));
        QVERIFY(w.OdDn->isEnabled() && w.PcOblicz->isEnabled());
        QVERIFY(w.isVisible());
        // In print mode a period with cards closes the window at once, the wait box open.
        w.OdDn->setDate(QDate(2026, 3, 1));
        wait.steps = 0; // the computation sets the bar's maximum, which starts it at 0
        widgetdriving::click(&w, "PcOblicz");
        QCOMPARE(wait.maximum, 100);
        QVERIFY(w.Result());
        QVERIFY(!w.isVisible());
        QVERIFY(wait.shown);
        QCOMPARE(wait.steps, 93);
        // The tables are removed here because no loads window takes them over.
        PeriodSums::Remove(site.dir, *w.Result());
    }

    void thePeriodWindowOffersEachEmployeeOnceAndHandsTheChoiceOn() {
        ReviewSite site;
        site.march();
        site.session.SelectedYear = 2026;
        ScriptedPrompter prompter;
        testsupport::RecordingWait wait;
        std::string table;
        {
            // Another year than today's: the period ends on 31 December.
            TWybOkres w(site.session, prompter, wait, {2027, 3, 2});
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.OdDn->date(), QDate(2026, 3, 1));
            QCOMPARE(w.DoDn->date(), QDate(2026, 12, 31));
            // The employee list and the preview button appear only after checking.
            QVERIFY(!w.ListaPrac->isVisible() && !w.PcPodglad->isVisible());
            key(&w, Qt::Key_Return); // "&Sprawdź" is the default
            QVERIFY(w.ListaPrac->isVisible());
            QVERIFY(!w.PcSprawdz->isVisible() && w.PcPodglad->isVisible());
            QCOMPARE(w.ListaPrac->count(), 2);
            QCOMPARE(w.ListaPrac->item(0)->text(), QString("Lis Ewa"));
            QCOMPARE(w.ListaPrac->item(1)->text(), QString("Łoś Adam"));
            QCOMPARE(w.ListaPrac->currentRow(), 0);
            // Focus moves to the list, so Down selects the next employee, Łoś.
            QCOMPARE(QApplication::focusWidget(), w.ListaPrac);
            key(&w, Qt::Key_Down);
            widgetdriving::click(&w, "PcPodglad");
            QVERIFY(w.Choice());
            table = w.Choice()->CardPrintTable;
            QCOMPARE(w.Choice()->nrEw, 101);
            QCOMPARE(QString::fromStdString(w.Choice()->TytulRaportu),
                     QString("Łoś Adam - zestawienie dziennych kart pracy za okres od dnia 1 marca "
                             "2026 r. do dnia 31 grudnia 2026 r."));
            // The print table named by the choice holds Łoś's three cards of the period.
            QCOMPARE(PeriodCards::CardsOf(site.dir + table, 101).size(), size_t(3));
            QCOMPARE(wait.texts.back(), std::string("Trwają obliczenia ..."));
        }
        // The printout's caller deletes the table; a cancelled window deletes its own.
        QVERIFY(std::filesystem::exists(site.dir + table));
        // Removing the table lets the second window's check take the same name again.
        PeriodCards::Remove(site.dir, table);
        {
            TWybOkres w(site.session, prompter, wait, {2026, 3, 2});
            w.show();
            widgetdriving::click(&w, "PcSprawdz");
            // The check has created the table under the freed name.
            QVERIFY(std::filesystem::exists(site.dir + table));
            widgetdriving::click(&w, "PcRezygnuj");
            QVERIFY(!w.Choice());
        }
        // Checked once the cancelled window is destroyed.
        QVERIFY(!std::filesystem::exists(site.dir + table));
    }
};

QTEST_MAIN(ReviewWindowsTest)
#include "review_windows_test.moc"
