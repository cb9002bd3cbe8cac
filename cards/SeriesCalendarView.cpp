/*
 * Holds helpers that both series windows use. ShowSeriesMonth fills the month calendar from a
 * SeriesMonth, and MarkedDays reads the clerk's marks back as dates. RunGuarded turns an xb::Error
 * thrown by a window action into a message. SeriesButton and CalendarLegend build the shared
 * widgets.
 */
#include "SeriesCalendarView.h"

#include "DataErrors.h"

#include <QGridLayout>
#include <QLabel>

namespace ewidor {

void ShowSeriesMonth(tv::TKalendarZHarm& calendar, const SeriesMonth& month,
                     const std::set<int>& markable) {
    using Set = tv::TKalendarZHarm::Set;
    calendar.setMonth(month.year, month.month);
    // Each bound clears the sets: set them first, then fill the sets.
    calendar.setMinDate(QDate(month.first.year, month.first.month, month.first.day));
    calendar.setMaxDate(QDate(month.last.year, month.last.month, month.last.day));
    // The day numbers in the SeriesMonth sets are days of month.year and month.month, so 5 becomes
    // the fifth of that month.
    auto day = [&](int d) { return QDate(month.year, month.month, d); };
    for (int d : month.saved)
        calendar.add(Set::Saved, day(d));
    for (int d : month.dayShift)
        calendar.add(Set::DayShift, day(d));
    for (int d : month.nightShift)
        calendar.add(Set::NightShift, day(d));
    for (int d : markable)
        calendar.add(Set::Markable, day(d));
    calendar.setRodzajeDni(QString::fromStdString(month.dayTypes));
    calendar.update();
}

std::vector<xb::Date> MarkedDays(const tv::TKalendarZHarm& calendar) {
    std::vector<xb::Date> days;
    // Reads the marks by index in the calendar's own order; nothing is sorted here.
    for (int i = 0; i < calendar.markedCount(); ++i) {
        QDate d = calendar.marked(i);
        days.push_back({d.year(), d.month(), d.day()});
    }
    return days;
}

void RunGuarded(Prompter& prompter, const std::function<void()>& action) {
    try {
        // Only xb::Error is caught; any other exception passes on to the caller.
        action();
    } catch (const xb::Error& e) {
        Message m = EditErrorMessage(e);
        prompter.ShowMessage(m.title, m.text);
    }
}

QPushButton* SeriesButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QWidget* CalendarLegend(const std::vector<std::pair<QColor, QString>>& rows, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const auto& [colour, text] : rows) {
        auto* swatch = new QLabel(box);
        // Each row gets a fixed 18x14 boxed swatch in column 0, painted in the row's colour
        // through the Window role that autoFillBackground uses. The text goes in column 1 of the
        // same row.
        swatch->setFixedSize(18, 14);
        swatch->setAutoFillBackground(true);
        swatch->setFrameShape(QFrame::Box);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, colour);
        swatch->setPalette(p);
        grid->addWidget(swatch, row, 0);
        grid->addWidget(new QLabel(text, box), row++, 1);
    }
    return box;
}

} // namespace ewidor
