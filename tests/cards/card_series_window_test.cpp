// The series windows under the offscreen platform: days marked on the calendar with the
// mouse, days off offered only on request, a replication and a deletion run from their
// buttons, and both windows opened from the daily card window.
#include "BulkSite.h"
#include "ScriptedPrompter.h"
#include "TKalendarZHarm.h"
#include "TKartaDzienna.h"
#include "TSeriaKartN.h"
#include "TSerieUsun.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using cardtest::BulkSite;
using cardtest::H;
using Set = tv::TKalendarZHarm::Set;

namespace {

// Every test day falls in March 2026, so the calendar cells and the date checks both go through
// this and a day number means the same date in either.
QDate march(int d) {
    return QDate(2026, 3, d);
}

// Clicks the centre of the cell the calendar reports for the day, so marking goes through the
// widget's own mouse handling rather than by setting its sets directly.
void click(tv::TKalendarZHarm* calendar, int day) {
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(march(day)).center());
}

// Kowalski's 8:00 card of 3 March; Nowak holds the same post.
struct SeriesSite : BulkSite {
    // Clears category.jednoSk for both employees, then builds Kowalski's card of day 3 at 8 * H,
    // classifies it through the entry and saves it as a main card, so each test starts with
    // exactly one stored card.
    SeriesSite() {
        for (CardEmployee* e : {&kowalski, &nowak})
            e->category.jednoSk = false;
        xb::Record card = this->card(kowalski, 3, 8 * H);
        ClassBounds bounds;
        entry->Classify(card, kowalski, 0, true, bounds);
        cards->SaveMainCard(card);
    }
    // Kowalski comes first and Nowak second; the first test relies on this order when it picks row
    // 1 for Nowak.
    std::vector<CardEmployee> seriesStaff() const { return {kowalski, nowak}; }
};

} // namespace

class CardSeriesWindowTest : public QObject {
    Q_OBJECT

    static void press(QWidget* w, Qt::Key k) {
        // The key goes to the window handle with Alt, so the mnemonic fires as it would for a
        // clerk; the 200 ms wait lets the button's reaction finish before the test checks the
        // outcome.
        QTest::keyClick(w->windowHandle(), k, Qt::AltModifier);
        QTest::qWait(200);
    }

private slots:
    // Card 101 of 3 March is the source: day 3 is Saved and not Markable for Kowalski, who owns
    // it, but Markable for Nowak, who has no card that day, and the Saturday 7 March turns
    // Markable only after TakzeWolne.
    void daysMarkedOnTheCalendarGetTheCopies() {
        SeriesSite site;
        ScriptedPrompter prompter;
        CardSeries series(*site.entry, *site.cards, site.seriesStaff(), prompter);
        QVERIFY(series.LoadSource(101, {2026, 3, 3}));
        TSeriaKartN w(series, "Marzec 2026", prompter);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.EtPracownik->text(),
                 QString("Kowalski Jan - kartę z dn.3 marca 2026 r.\npowielić pracownikowi:"));
        QCOMPARE(w.ListaPrac->currentItem()->text(), QString("Kowalski Jan"));
        QVERIFY(w.Kalendarz->contains(Set::Saved, march(3)));
        QVERIFY(!w.Kalendarz->contains(Set::Markable, march(3)));
        QVERIFY(w.Kalendarz->contains(Set::Markable, march(4)));
        QVERIFY(!w.Kalendarz->contains(Set::Markable, march(7))); // a Saturday off

        w.ListaPrac->setCurrentRow(1); // Nowak
        QVERIFY(w.Kalendarz->contains(Set::Markable, march(3)));
        w.TakzeWolne->click();
        QVERIFY(w.Kalendarz->contains(Set::Markable, march(7)));
        click(w.Kalendarz, 7);
        QVERIFY(w.Kalendarz->contains(Set::Marked, march(7)));
        w.TylkoRobocze->click(); // days off go, marked or not
        QVERIFY(!w.Kalendarz->contains(Set::Marked, march(7)));
        QVERIFY(!w.Kalendarz->contains(Set::Markable, march(7)));
        w.TakzeWolne->click();
        for (int d : {4, 7})
            click(w.Kalendarz, d);
        QCOMPARE(w.Kalendarz->markedCount(), 2);
        // Alt+W runs the replication: Nowak, 102, gets copies on days 4 and 7, and the Saturday
        // copy keeps the source's 8 * H in n100.
        press(&w, Qt::Key_W);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(site.cards->MainCard(102, {2026, 3, 4}));
        auto saturday = site.cards->MainCard(102, {2026, 3, 7});
        QVERIFY(saturday);
        QCOMPARE(CardClasses::Read(saturday->record).n100, 8 * H);
        QCOMPARE(prompter.messages().back().text,
                 std::string("Zapisano karty z dnia:\n\n4 marca 2026 r.\n7 marca 2026 r."));
    }

    void theMarkedDaysCardsAreDeleted() {
        SeriesSite site;
        // Two more cards for Kowalski make days 3, 4 and 5 the only ones with cards, so in
        // deletion mode those three are Markable and day 6 is not.
        for (int d : {4, 5})
            site.cards->SaveMainCard(site.card(site.kowalski, d, 8 * H));
        ScriptedPrompter prompter;
        CardSeriesDeletion deletion(*site.entry, *site.cards, false, prompter);
        TSerieUsun w(deletion, 101, "Marzec 2026", prompter);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.ListaPrac->currentText(), QString("Kowalski Jan"));
        QVERIFY(w.Kalendarz->czyUsuwanie());
        for (int d : {3, 4, 5})
            QVERIFY(w.Kalendarz->contains(Set::Markable, march(d)));
        QVERIFY(!w.Kalendarz->contains(Set::Markable, march(6)));
        press(&w, Qt::Key_U); // nothing marked yet
        QCOMPARE(prompter.messages().back().text,
                 std::string("Nie zaznaczono żadnej karty do usunięcia !"));
        QVERIFY(w.isVisible());
        // Only day 4 is marked, so after acceptance the cards of days 3 and 5 must still be there.
        click(w.Kalendarz, 4);
        press(&w, Qt::Key_U);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!site.cards->MainCard(101, {2026, 3, 4}));
        QVERIFY(site.cards->MainCard(101, {2026, 3, 3}));
        QVERIFY(site.cards->MainCard(101, {2026, 3, 5}));
    }

    void bothOpenFromTheDailyCardWindow() {
        SeriesSite site;
        ScriptedPrompter prompter;
        TKartaDzienna w(*site.entry, *site.cards,
                        CardWindowSetup{"Karta dzienna", site.seriesStaff(), true, false},
                        prompter);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.PowielAkc->isEnabled());
        QVERIFY(w.KasujAkc->isEnabled());
        for (auto [key, name] :
             {std::pair{Qt::Key_P, "TSeriaKartN"}, std::pair{Qt::Key_S, "TSerieUsun"}}) {
            QString opened;
            // The single shot fires while the modal window's own event loop runs; it records the
            // window's objectName and closes it, which lets press return and the loop go on to the
            // next key.
            QTimer::singleShot(300, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = modal->objectName();
                    modal->close();
                }
            });
            w.activateWindow(); // back from the window opened before
            QVERIFY(QTest::qWaitForWindowActive(&w));
            press(&w, key);
            QTRY_COMPARE(opened, QString(name));
        }
        // Neither opening may show a message through the prompter.
        QVERIFY(prompter.messages().empty());
    }
};

QTEST_MAIN(CardSeriesWindowTest)
#include "card_series_window_test.moc"
