// The month calendar and the date pickers driven with the mouse and the keyboard.
#include "DatasetDateField.h"
#include "PolishLocale.h"
#include "TKalendarZHarm.h"
#include "TVQ_TabeliDatyPicker.h"

#include <Dataset.h>
#include <Table.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tv;

// Qt runs init before and cleanup after every private slot, so each test starts with a fresh
// two-record KWOTY.DBF, dataset and date field.
class CalendarWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mouseDragMarksMarkableDays();
    void spaceTogglesOnlyWithinRange();
    void settingMinDateClearsMarks();
    void pickerShowsTextForNullAndClearsToNull();
    void requiredDateLeftEmptyIsRefused();
    void polishNamesAndDateFormWhateverTheWorkstationLocale();

private:
    static QDate dec(int day) { return QDate(2026, 12, day); }
    // Shows December 2026 with 1 to 20 as the allowed range and every day but the 6th markable, so
    // the 6th is a gap inside a drag and 21 to 31 are markable days past MaxDate. The widget is
    // sized before use because cellRect's column width comes from width().
    void prepareCalendar(TKalendarZHarm& k) {
        k.setMonth(2026, 12);
        k.setMinDate(dec(1));
        k.setMaxDate(dec(20));
        for (int d = 1; d <= 31; ++d)
            if (d != 6) k.add(TKalendarZHarm::Set::Markable, dec(d));
        k.resize(k.sizeHint());
    }
    std::vector<int> markedDays(const TKalendarZHarm& k) {
        std::vector<int> days;
        for (int i = 0; i < k.markedCount(); ++i)
            days.push_back(k.marked(i).day());
        return days;
    }

    QTemporaryDir dir_;
    std::string path_;
    std::unique_ptr<xb::Dataset> ds_;
    std::unique_ptr<DatasetDateField> field_;
};

void CalendarWidgetsTest::init() {
    // The temporary directory lives as long as the test object, so the previous test's file is
    // removed before the table is created again.
    path_ = dir_.filePath(QStringLiteral("KWOTY.DBF")).toStdString();
    QFile::remove(QString::fromStdString(path_));
    xb::Table::create(path_, xb::parseFieldList("NR_EW,N,6,0;DATA_DO,D;"));
    {
        auto t = xb::Table::open(path_);
        xb::Record r = t->blankRecord();
        r.set("NR_EW", 17.0);
        t->append(r); // DATA_DO null
        // The same record is appended again with NR_EW 17 and a date; this second record is the
        // one tests reach with next().
        r.set("DATA_DO", xb::Date{2026, 12, 31});
        t->append(r);
    }
    ds_ = std::make_unique<xb::Dataset>(path_);
    ds_->open();
    field_ = std::make_unique<DatasetDateField>(*ds_, "DATA_DO");
}

void CalendarWidgetsTest::cleanup() {
    // The field was made from *ds_; releasing it first means the dataset outlives it.
    field_.reset();
    ds_.reset();
}

void CalendarWidgetsTest::mouseDragMarksMarkableDays() {
    TKalendarZHarm k;
    prepareCalendar(k);
    k.show();
    QSignalSpy clicks(&k, &TKalendarZHarm::OnDateClick);
    // Press on the 3rd, pass over the unmarkable 6th and release on the 9th: 3 to 9 except 6 get
    // marked, and the press alone emits one OnDateClick, carrying the button at index 1 and the
    // pressed day at index 2.
    QTest::mousePress(&k, Qt::LeftButton, {}, k.cellRect(dec(3)).center());
    QTest::mouseMove(&k, k.cellRect(dec(6)).center());
    QTest::mouseMove(&k, k.cellRect(dec(9)).center());
    QTest::mouseRelease(&k, Qt::LeftButton, {}, k.cellRect(dec(9)).center());
    QCOMPARE(markedDays(k), (std::vector<int>{3, 4, 5, 7, 8, 9}));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(2).toDate(), dec(3));
    QCOMPARE(clicks.at(0).at(1).value<Qt::MouseButton>(), Qt::LeftButton);

    // From a marked day the drag unmarks; read-only takes no clicks at all.
    QTest::mousePress(&k, Qt::LeftButton, {}, k.cellRect(dec(9)).center());
    QTest::mouseMove(&k, k.cellRect(dec(7)).center());
    QTest::mouseRelease(&k, Qt::LeftButton, {}, k.cellRect(dec(7)).center());
    // Pressing the marked 9th and dragging to the 7th unmarks 7, 8 and 9.
    QCOMPARE(markedDays(k), (std::vector<int>{3, 4, 5}));
    k.setReadOnly(true);
    QTest::mouseClick(&k, Qt::LeftButton, {}, k.cellRect(dec(10)).center());
    QCOMPARE(k.markedCount(), 3);
}

void CalendarWidgetsTest::spaceTogglesOnlyWithinRange() {
    TKalendarZHarm k;
    prepareCalendar(k);
    k.show();
    // Space marks 19, Right and Space mark 20, and a last Right moves the focus to 21, where Space
    // marks nothing.
    k.setFocusedDay(dec(19));
    QTest::keyClick(&k, Qt::Key_Space);
    QTest::keyClick(&k, Qt::Key_Right);
    QTest::keyClick(&k, Qt::Key_Space);
    QTest::keyClick(&k, Qt::Key_Right);
    QTest::keyClick(&k, Qt::Key_Space); // the 21st lies beyond MaxDate
    QCOMPARE(k.focusedDay(), dec(21));
    QCOMPARE(markedDays(k), (std::vector<int>{19, 20}));
    QTest::mouseClick(&k, Qt::LeftButton, {}, k.cellRect(dec(22)).center());
    QCOMPARE(markedDays(k), (std::vector<int>{19, 20}));
}

void CalendarWidgetsTest::settingMinDateClearsMarks() {
    TKalendarZHarm k;
    prepareCalendar(k);
    k.add(TKalendarZHarm::Set::Marked, dec(4));
    // Raising MinDate from 1 to 2 empties the marked set and also drops the 4th from the markable
    // set, although the 4th lies inside the new range.
    k.setMinDate(dec(2));
    QCOMPARE(k.markedCount(), 0);
    QVERIFY(!k.contains(TKalendarZHarm::Set::Markable, dec(4)));
}

void CalendarWidgetsTest::pickerShowsTextForNullAndClearsToNull() {
    TVQ_TabeliDatyPicker p;
    p.setTextPrzyPustej(QStringLiteral("brak"));
    p.setBinding(field_.get());
    p.show();
    QCOMPARE(p.text(), QStringLiteral("brak"));
    QVERIFY(p.isEmptyDate());
    QVERIFY(!p.clearButton()->isEnabled()); // browsing

    ds_->next();
    p.refresh();
    QCOMPARE(p.date(), dec(31));
    QCOMPARE(p.text(), QStringLiteral("31.12.2026"));
    ds_->edit();
    p.refresh(); // the window's answer to the record's new state
    QVERIFY(p.clearButton()->isEnabled());
    QTest::mouseClick(p.clearButton(), Qt::LeftButton);
    QCOMPARE(p.text(), QStringLiteral("brak"));
    ds_->post();
    // read(2) is the second record, the one reached with next(), so record numbers start at 1.
    QVERIFY(xb::isNull(xb::Table::open(path_)->read(2).value("DATA_DO")));

    // Required date: no clear button.
    p.setKoniecznaData(true);
    QVERIFY(p.clearButton()->isHidden());
}

void CalendarWidgetsTest::requiredDateLeftEmptyIsRefused() {
    QWidget window;
    auto* p = new TVQ_TabeliDatyPicker(&window);
    // A second focusable widget, moved below the picker, gives the picker somewhere to lose focus
    // to.
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    QStringList warnings;
    p->setWarningSink(
        [&](const QString& title, const QString& text) { warnings << title + "|" + text; });
    p->setTextPrzyPustej(QStringLiteral("brak"));
    p->setKoniecznaData(true);
    p->setDataWstepna(dec(11));
    p->setBinding(field_.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ds_->edit();
    // Entering and leaving the picker while the first record, whose date is null, is being edited:
    // one warning goes to the sink, the preselected 11th is taken, and the focus returns to the
    // picker, possibly later, hence QTRY_VERIFY.
    p->setFocus();
    other->setFocus();
    QCOMPARE(warnings, QStringList{QStringLiteral(" Uwaga !|Należy określić datę !")});
    QCOMPARE(p->date(), dec(11)); // never had a date: the preselected day
    QTRY_VERIFY(p->hasFocus());
    QCOMPARE(field_->read(), dec(11));

    // With a date the picker can be left and the record gets it.
    other->setFocus();
    QCOMPARE(warnings.size(), 1);
    ds_->post();
    // read(1) is the first record, the one the picker showed without next().
    QCOMPARE(xb::Table::open(path_)->read(1).date("DATA_DO").day, 11);
}

// QTEST_MAIN builds a main() that runs every private slot; Q_OBJECT is declared in this file, so
// its moc output is included here.
QTEST_MAIN(CalendarWidgetsTest)
#include "calendar_widgets_test.moc"

void CalendarWidgetsTest::polishNamesAndDateFormWhateverTheWorkstationLocale() {
    // An English default locale plays a workstation set to another language; names, headers, the
    // date form and numbers must still come out Polish.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TKalendarZHarm k;
    k.setMonth(2026, 12);
    QCOMPARE(k.Title(), QStringLiteral("Grudzień 2026"));
    QCOMPARE(k.DayHeader(0), QStringLiteral("pon."));
    QCOMPARE(k.DayHeader(6), QStringLiteral("niedz."));

    TVQ_TabeliDatyPicker p;
    p.setBinding(field_.get());
    p.show();
    ds_->next();
    p.refresh();
    ds_->edit();
    p.refresh();
    // Typed in the Polish form: day, month, year.
    QCOMPARE(p.text(), QStringLiteral("31.12.2026"));
    // The picker's own line edit, filled as a user would type; interpretText then parses it as
    // day, month, year.
    auto* edit = p.findChild<QLineEdit*>();
    QVERIFY(edit);
    edit->setText(QStringLiteral("05.03.2026"));
    p.interpretText();
    QCOMPARE(p.date(), QDate(2026, 3, 5));
    QCOMPARE(p.calendarWidget()->locale().standaloneMonthName(3), QStringLiteral("marzec"));
    // Single-digit days and months are zero-padded; numbers get a comma and no thousands
    // separator.
    QCOMPARE(PolishDate(QDate(2026, 1, 7)), QStringLiteral("07.01.2026"));
    QCOMPARE(PolishNumber(12.5, 2), QStringLiteral("12,50"));
    QCOMPARE(PolishNumber(1234.5, 1), QStringLiteral("1234,5"));
    // Restores the C locale so the English default does not stay set after this test.
    QLocale::setDefault(QLocale::c());
}
