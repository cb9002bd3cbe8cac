/*
 * Draws one month as a seven-column grid under a two-row title of month name and Polish weekday
 * headers, and turns mouse and keyboard input into changes of the marks held in marks_. grid()
 * places days in rows and columns, and cellRect and dayAt convert between days and pixels with the
 * same titleHeight, cellWidth and rowHeight_, so painting and hit-testing agree. Presses, drags,
 * releases and Space go to marks_, which decides what becomes marked; each change is followed by
 * update(). Read-only blocks presses, drags and Space, but not arrow keys or double clicks.
 */
#include "TKalendarZHarm.h"

#include "PolishLocale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tv {
namespace {

QDate firstOfThisMonth() {
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

} // namespace

// Until setMonth is called, the current month is shown, and marks_ is built from its first day and
// the day 14 days later.
TKalendarZHarm::TKalendarZHarm(QWidget* parent)
    : QWidget(parent), marks_(firstOfThisMonth(), firstOfThisMonth().addDays(14)),
      year_(firstOfThisMonth().year()), month_(firstOfThisMonth().month()),
      focused_(firstOfThisMonth()) {
    setFocusPolicy(Qt::StrongFocus);
    setReadOnly(false);
}

void TKalendarZHarm::setMonth(int year, int month) {
    year_ = year;
    month_ = month;
    // Changing the month moves the focus to its 1st and leaves marks_ as it was.
    focused_ = QDate(year, month, 1);
    update();
}

void TKalendarZHarm::clearAll() {
    marks_.clearAll();
    update();
}

void TKalendarZHarm::add(Set set, QDate day) {
    marks_.add(set, day);
    update();
}

void TKalendarZHarm::remove(Set set, QDate day) {
    marks_.remove(set, day);
    update();
}

void TKalendarZHarm::removeMarkable(QDate day) {
    marks_.removeMarkable(day);
    update();
}

void TKalendarZHarm::setReadOnly(bool v) {
    readOnly_ = v;
    setCursor(v ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void TKalendarZHarm::setDefaultRowHeight(int h) {
    rowHeight_ = h;
    updateGeometry();
    update();
}

void TKalendarZHarm::setFocusedDay(QDate d) {
    int row, column;
    // Only days grid() can place are accepted; other days leave the focus where it was, so an
    // arrow key cannot move it off the grid.
    if (!grid().cellOf(d, row, column)) return;
    focused_ = d;
    update();
}

int TKalendarZHarm::titleHeight() const {
    return 2 * rowHeight_;
} // month name, weekday names

int TKalendarZHarm::cellWidth() const {
    // At least 1, so dayAt never divides by zero on a widget narrower than 7 pixels.
    return std::max(width() / 7, 1);
}

QSize TKalendarZHarm::sizeHint() const {
    return QSize(7 * 42, titleHeight() + MonthGrid::Rows * rowHeight_ + 2);
}

QRect TKalendarZHarm::cellRect(QDate day) const {
    int row, column;
    if (!grid().cellOf(day, row, column)) return {};
    // With rowHeight_ 20 and width 294, row 1, column 2 gives x 84 and y 60 (two title rows plus
    // one day row), 42 by 20.
    return QRect(column * cellWidth(), titleHeight() + row * rowHeight_, cellWidth(), rowHeight_);
}

QDate TKalendarZHarm::dayAt(const QPoint& p) const {
    // The x check is needed because integer division truncates toward zero: an x of -5 would
    // otherwise land in column 0. grid() decides whether the computed cell holds a day.
    if (p.y() < titleHeight() || p.x() < 0) return {};
    return grid().dayAt((p.y() - titleHeight()) / rowHeight_, p.x() / cellWidth());
}

QString TKalendarZHarm::Title() const {
    QString month = PolishLocale().standaloneMonthName(month_);
    // The standalone month name comes in lower case ("marzec"), so its first letter is raised,
    // giving "Grudzień 2026".
    if (!month.isEmpty()) month[0] = month[0].toUpper();
    return month + QStringLiteral(" ") + QString::number(year_);
}

QString TKalendarZHarm::DayHeader(int column) const {
    // Names come from PolishLocale, whatever the default locale is.
    return PolishLocale().dayName(grid().dayOfColumn(column), QLocale::ShortFormat);
}

void TKalendarZHarm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(0, 0, width(), rowHeight_), Qt::AlignCenter, Title());
    p.setFont(font());
    for (int c = 0; c < 7; ++c)
        p.drawText(QRect(c * cellWidth(), rowHeight_, cellWidth(), rowHeight_), Qt::AlignCenter,
                   DayHeader(c));
    const MonthGrid g = grid();
    p.drawLine(0, titleHeight() - 1, width(), titleHeight() - 1);
    for (QDate d = g.first(); d.month() == month_; d = d.addDays(1))
        paintDay(p, d);
}

void TKalendarZHarm::paintDay(QPainter& p, QDate day) const {
    // Colours, edge and boldness come from dayCellLook, judged from marks_ and options_; the cell
    // shrinks by 1 pixel on each side so neighbours keep a gap.
    const DayCellLook look = dayCellLook(marks_, day, options_);
    const QRect r = cellRect(day).adjusted(1, 1, -1, -1);
    p.fillRect(r, look.background);
    if (look.edge != DayCellLook::Edge::None) {
        const bool raised = look.edge == DayCellLook::Edge::Raised;
        const QColor light(Qt::white), dark(Qt::darkGray);
        // Raised edges are light at top and left and dark at bottom and right; sunken edges the
        // reverse.
        p.setPen(raised ? light : dark);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(raised ? dark : light);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    // The dotted focus box appears only while the widget has keyboard focus.
    if (day == focused_ && hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
    QFont f = font();
    f.setBold(look.bold);
    p.setFont(f);
    p.setPen(look.text);
    p.drawText(r, Qt::AlignCenter, QString::number(day.day()));
}

void TKalendarZHarm::mousePressEvent(QMouseEvent* event) {
    const QDate day = dayAt(event->position().toPoint());
    // Read-only mode, or a press outside the days, changes nothing and emits nothing; otherwise
    // one OnDateClick follows each press, after the marks change.
    if (readOnly_ || !day.isValid()) return;
    focused_ = day;
    marks_.press(day);
    update();
    emit OnDateClick(this, event->button(), day);
}

void TKalendarZHarm::mouseMoveEvent(QMouseEvent* event) {
    // A move only continues a drag that marks_ began at a press, and only while a button is held.
    if (readOnly_ || !marks_.dragging() || event->buttons() == Qt::NoButton) return;
    const QDate day = dayAt(event->position().toPoint());
    if (!day.isValid()) return;
    marks_.dragTo(day);
    update();
}

void TKalendarZHarm::mouseReleaseEvent(QMouseEvent*) {
    // Releasing ends the drag even in read-only mode or outside the grid.
    marks_.release();
}

void TKalendarZHarm::mouseDoubleClickEvent(QMouseEvent* event) {
    const QDate day = dayAt(event->position().toPoint());
    if (day.isValid()) emit OnDateDblClick(this, day);
}

void TKalendarZHarm::keyPressEvent(QKeyEvent* event) {
    static const std::pair<int, int> moves[] = {
        {Qt::Key_Left, -1}, {Qt::Key_Right, 1}, {Qt::Key_Up, -7}, {Qt::Key_Down, 7}};
    for (auto [key, step] : moves) {
        if (event->key() == key) {
            // Left and Right move one day, Up and Down one week; setFocusedDay ignores a step off
            // the grid.
            setFocusedDay(focused_.addDays(step));
            return;
        }
    }
    // Space hands the focused day to marks_ to toggle, and marks_ may leave it unchanged, as for a
    // day past MaxDate; any other key goes to QWidget.
    if (event->key() == Qt::Key_Space && !readOnly_) {
        marks_.toggle(focused_);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tv
