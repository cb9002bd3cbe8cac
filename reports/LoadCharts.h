#pragma once
// The charts of the loads (Qt Charts): bars of hours by cost centre or by order, a line of
// hours month by month, and the pies of the hour kinds. Each chart is built afresh from its
// series, so the window, the PNG file and the printout draw the same figures.
#include "PeriodLoads.h"

#include <QImage>
#include <QString>

#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace ewidor::loadcharts {

// Values are drawn in hours (minutes / 60), the way the clerks read them.
QChart* Bars(const std::vector<ChartPoint>& points, const QString& title);
// The points of Line are months, labelled by their names.
QChart* Line(const std::vector<ChartPoint>& points, const QString& title);
// One slice per value, in the order given (Slices() puts the largest first).
QChart* Pie(const std::vector<StatValue>& slices, const QString& title);

// The chart drawn on a white image of `size`; the chart is deleted.
QImage Render(QChart* chart, const QSize& size);
// The image as PNG bytes (for the printout) or a file; false when it cannot be written.
std::string PngBytes(const QImage& image);
bool SavePng(const QImage& image, const QString& path);

} // namespace ewidor::loadcharts
