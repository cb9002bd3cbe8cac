/*
 * Builds the widgets the review windows share, and small helpers for them. The card header colours
 * its panel and labels from the day's colour. The six-line table is read-only, and the date
 * pickers stay within one year and keep the start on or before the end. Export writes a shown
 * table as CSV or XLSX. ExportAsked makes the dialog's path end in the suffix of the format asked
 * for, then ExportTo picks the writer from that suffix.
 */
#include "ReviewParts.h"

#include "MonthReview.h"
#include "PolishLocale.h"
#include "TableExport.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace ewidor::review {
namespace {

// Silver and any value not listed fall through to the silver grey after the switch.
QColor background(HeaderColour c) {
    switch (c) {
    case HeaderColour::Red:
        return Qt::red;
    case HeaderColour::Green:
        return QColor(0, 128, 0);
    case HeaderColour::Silver:
        break;
    }
    return QColor(192, 192, 192);
}

void colourText(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QLabel* headerLabel(QWidget* parent, const char* name, int pointSize) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(pointSize);
    l->setFont(f);
    return l;
}

// Vertical centring is always added to whatever horizontal alignment is passed.
QTableWidgetItem* item(const std::string& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* i = new QTableWidgetItem(q(text));
    i->setTextAlignment(align | Qt::AlignVCenter);
    return i;
}

} // namespace

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    // Not auto-default, so the button does not become the dialog's default when it gets focus.
    b->setAutoDefault(false);
    return b;
}

QString duration(int minutes) {
    // 125 minutes gives "2 godz.  5 min.".
    return QStringLiteral("%1 godz.  %2 min.").arg(minutes / 60).arg(minutes % 60);
}

CardHeader::CardHeader(QWidget* parent) : QFrame(parent) {
    setObjectName("Panel1");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    EtNrEw = headerLabel(this, "EtNrEw", 12);
    EtNazwisko = headerLabel(this, "EtNazwisko", 12);
    EtData = headerLabel(this, "EtData", 10);
    EtDzien = headerLabel(this, "EtDzien", 10);
    auto* row = new QHBoxLayout(this);
    row->addWidget(EtNrEw);
    row->addWidget(EtNazwisko, 1);
    row->addWidget(EtDzien);
    row->addWidget(EtData);
}

void CardHeader::Show(int nrEw, const std::string& name, const xb::Date& day, HeaderColour colour) {
    EtNrEw->setText(QString::number(nrEw));
    EtNazwisko->setText(q(name));
    EtData->setText(tv::PolishDate(QDate(day.year, day.month, day.day)));
    EtDzien->setText(q(MonthReview::WeekdayName(day)));
    colour_ = colour;
    paint();
}

// The four labels are copied in pairs, then the colour, and paint repaints from the copied colour,
// so the copy matches the source exactly.
void CardHeader::CopyFrom(const CardHeader& other) {
    for (auto [to, from] : {std::pair{EtNrEw, other.EtNrEw},
                            {EtNazwisko, other.EtNazwisko},
                            {EtData, other.EtData},
                            {EtDzien, other.EtDzien}})
        to->setText(from->text());
    colour_ = other.colour_;
    paint();
}

// The number in the inverse of the panel; on silver the day green and the name navy, on
// red or green the day white and the name yellow.
void CardHeader::paint() {
    QColor panel = background(colour_);
    QPalette p = palette();
    p.setColor(QPalette::Window, panel);
    setPalette(p);
    // Each channel is inverted. On silver (192,192,192) the number is (63,63,63), on red it is
    // cyan (0,255,255), and on green (0,128,0) it is (255,127,255).
    colourText(EtNrEw, QColor(255 - panel.red(), 255 - panel.green(), 255 - panel.blue()));
    const bool silver = colour_ == HeaderColour::Silver;
    colourText(EtNazwisko, silver ? QColor(0, 0, 128) : QColor(Qt::yellow));
    for (QLabel* l : {EtData, EtDzien})
        colourText(l, silver ? QColor(0, 128, 0) : QColor(Qt::white));
}

QTableWidget* LinesTable(QWidget* parent) {
    auto* t = new QTableWidget(6, 7, parent);
    t->setObjectName("Linie");
    t->setHorizontalHeaderLabels({QStringLiteral("St. kosztów"), QStringLiteral("Nazwa"),
                                  QStringLiteral("Oddział"), QStringLiteral("Zlecenie"),
                                  QStringLiteral("Nazwa zlecenia"), QStringLiteral("Godz."),
                                  QStringLiteral("Min.")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFocusPolicy(Qt::NoFocus); // the arrows belong to the view's moves
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    t->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    return t;
}

void ShowLines(QTableWidget* table, const std::vector<ViewLine>& lines) {
    // clearContents empties every cell but keeps the rows and headings, so rows for skipped lines
    // stay blank.
    table->clearContents();
    for (size_t i = 0; i < lines.size(); ++i) {
        const ViewLine& l = lines[i];
        const int row = static_cast<int>(i);
        // A line with no time and no cost centre is treated as unused and its row is left empty.
        if (l.minutes <= 0 && l.centre.empty()) continue;
        table->setItem(row, 0, item(l.centre));
        table->setItem(row, 1, item(l.centreName));
        table->setItem(row, 2, item(l.department + " " + l.departmentName));
        table->setItem(row, 3, item(l.orderNumber));
        table->setItem(row, 4, item(l.orderName));
        // The time is split into hours and the remaining minutes, so 95 minutes shows as 1 and 35.
        table->setItem(row, 5, item(std::to_string(l.minutes / 60), Qt::AlignRight));
        table->setItem(row, 6, item(std::to_string(l.minutes % 60), Qt::AlignRight));
    }
}

QDateEdit* DateEdit(QWidget* parent, const char* name, int year, const xb::Date& date) {
    auto* e = new QDateEdit(QDate(date.year, date.month, date.day), parent);
    e->setObjectName(name);
    e->setDisplayFormat(tv::kPolishDateFormat);
    e->setCalendarPopup(true);
    // Both pickers are bounded to the given year; QDateEdit moves a starting date outside the
    // range to its nearest limit.
    e->setDateRange(QDate(year, 1, 1), QDate(year, 12, 31));
    return e;
}

// A change to one picker may set the other, which emits dateChanged again. The second handler then
// finds the order already kept and does nothing. Example: moving the start to 10 March while the
// end is 5 March sets the end to 10 March, and the end's handler sees 10 March not before 10
// March.
void FollowEachOther(QObject* owner, QDateEdit* from, QDateEdit* to) {
    QObject::connect(from, &QDateEdit::dateChanged, owner, [to](const QDate& d) {
        if (d > to->date()) to->setDate(d);
    });
    QObject::connect(to, &QDateEdit::dateChanged, owner, [from](const QDate& d) {
        if (d < from->date()) from->setDate(d);
    });
}

xb::Date DateOf(const QDateEdit* edit) {
    QDate d = edit->date();
    return {d.year(), d.month(), d.day()};
}

bool ExportTo(const ReviewTable& table, const std::string& path, Prompter& prompter) {
    // ".xlsx" is five characters; the check ignores case, so "DANE.XLSX" also writes a workbook.
    const bool xlsx = path.size() >= 5 && QString::fromStdString(path).endsWith(
                                              QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    return xlsx ? TableExport::WriteXlsx(table, path, prompter)
                : TableExport::WriteCsv(table, path, prompter);
}

bool ExportAsked(QWidget* parent, const ReviewTable& table, bool xlsx, Prompter& prompter) {
    const QString filter =
        xlsx ? QStringLiteral("Skoroszyt Excel (*.xlsx)") : QStringLiteral("Plik CSV (*.csv)");
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Eksport do pliku"),
        xlsx ? QStringLiteral("przeglad.xlsx") : QStringLiteral("przeglad.csv"), filter);
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty()) return false;
    const QString suffix = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    // A missing suffix is appended, so the format always follows the button. "dane" becomes
    // "dane.csv", and "dane.xlsx" chosen with the CSV button becomes "dane.xlsx.csv", which
    // ExportTo still writes as CSV.
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
    return ExportTo(table, path.toStdString(), prompter);
}

} // namespace ewidor::review
