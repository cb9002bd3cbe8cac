#include "LoadCharts.h"

#include "PolishLocale.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPointF>
#include <QSaveFile>
#include <QValueAxis>

#include <algorithm>

namespace ewidor::loadcharts {
namespace {

double hours(long long minutes) {
    return static_cast<double>(minutes) / 60.0;
}

// Bars carry their values only while there is room for them side by side.
constexpr size_t kMostLabelledBars = 12;
// Beyond this many months the axis shows the usual three-letter abbreviations.
constexpr size_t kMostFullMonthNames = 6;

QChart* chart(const QString& title) {
    auto* c = new QChart;
    // Values on bars, points and axes with the decimal comma, as everywhere in the program.
    c->setLocalizeNumbers(true);
    c->setLocale(tv::PolishLocale());
    // The title is rich text: its line breaks are written as such.
    c->setTitle(QString(title).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    return c;
}

QValueAxis* hoursAxis(double top) {
    auto* axis = new QValueAxis;
    axis->setTitleText(QStringLiteral("godzin"));
    axis->setRange(0, std::max(1.0, top * 1.1));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->applyNiceNumbers();
    return axis;
}

QStringList labels(const std::vector<ChartPoint>& points) {
    QStringList l;
    for (const auto& p : points)
        l << (p.label.empty() ? QStringLiteral("-") : QString::fromStdString(p.label));
    return l;
}

QStringList monthLabels(const std::vector<ChartPoint>& points) {
    QStringList l = labels(points);
    if (points.size() > kMostFullMonthNames)
        for (QString& name : l) name = name.left(3);
    return l;
}

// Minutes run into millions: they are shown in groups of three ("1 824 240"), every group
// (the locale's own grouping leaves the first four digits together).
QString grouped(long long value) {
    const QString digits = QString::number(value < 0 ? -value : value);
    const QString separator = tv::PolishLocale().groupSeparator();
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return value < 0 ? QStringLiteral("-") + out : out;
}

double highest(const std::vector<ChartPoint>& points) {
    double top = 0;
    for (const auto& p : points)
        top = std::max(top, hours(p.minutes));
    return top;
}

} // namespace

QChart* Bars(const std::vector<ChartPoint>& points, const QString& title) {
    QChart* c = chart(title);
    auto* set = new QBarSet(QStringLiteral("godzin"));
    set->setLabelColor(Qt::black); // drawn on the white above the bar
    for (const auto& p : points)
        *set << hours(p.minutes);
    auto* series = new QBarSeries;
    series->append(set);
    // Above the bar: a short bar has no room for its value inside.
    series->setLabelsVisible(points.size() <= kMostLabelledBars);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(9); // whole hours up to millions, never in exponent form
    c->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels(points));
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = hoursAxis(highest(points));
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    c->legend()->hide();
    return c;
}

QChart* Line(const std::vector<ChartPoint>& points, const QString& title) {
    QChart* c = chart(title);
    auto* series = new QLineSeries;
    series->setPointsVisible(true);
    series->setPointLabelsVisible(true);
    series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    for (size_t i = 0; i < points.size(); ++i)
        series->append(static_cast<double>(i), hours(points[i].minutes));
    c->addSeries(series);
    // The months as categories under their points.
    auto* x = new QBarCategoryAxis;
    x->append(monthLabels(points));
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = hoursAxis(highest(points));
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    c->legend()->hide();
    return c;
}

QChart* Pie(const std::vector<StatValue>& slices, const QString& title) {
    QChart* c = chart(title);
    auto* series = new QPieSeries;
    for (const auto& s : slices) {
        auto* slice =
            series->append(QString::fromStdString(s.title), static_cast<double>(s.minutes));
        slice->setLabel(QStringLiteral("%1: %2").arg(QString::fromStdString(s.title),
                                                     grouped(s.minutes)));
    }
    series->setLabelsVisible(slices.size() <= 8);
    c->addSeries(series);
    c->legend()->setAlignment(Qt::AlignRight);
    return c;
}

QImage Render(QChart* chart, const QSize& size) {
    QGraphicsScene scene;
    scene.addItem(chart); // the scene owns and deletes the chart
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)),
                 QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Written under a temporary name and renamed at the end, so the file is whole or absent.
bool SavePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ewidor::loadcharts
