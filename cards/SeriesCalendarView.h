#pragma once
// What the two series windows share: an employee's month put into the month calendar,
// the days marked on it, and the legend of its colours.
#include "CardSeries.h"
#include "TKalendarZHarm.h"

#include <QColor>
#include <QPushButton>
#include <QString>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace ewidor {

// Range, saved days, shifts, day types and the days the clerk may mark.
void ShowSeriesMonth(tv::TKalendarZHarm& calendar, const SeriesMonth& month,
                     const std::set<int>& markable);
// The marked days, ascending.
std::vector<xb::Date> MarkedDays(const tv::TKalendarZHarm& calendar);
// Runs an action of a series window: an engine error (a table another desktop holds too
// long) is told through the prompter instead of leaving the window's event loop.
void RunGuarded(Prompter& prompter, const std::function<void()>& action);
// A button of the series windows: Enter does not press it unless it has the focus.
QPushButton* SeriesButton(QWidget* parent, const char* name, const char* caption);
// A swatch and its meaning per row.
QWidget* CalendarLegend(const std::vector<std::pair<QColor, QString>>& rows, QWidget* parent);

} // namespace ewidor
