/*
 * Shows a month as a grid of employees by days. BarDelegate paints each day cell from the grid's
 * own cell data and the bars BarsAt works out against the schedule's norm. Clicking a cell, or
 * pressing Enter, Return or Space, shows its main card in the TPrzegKarty view, or a warning when
 * the cell has no card. The view's Move signal steps the current cell and opens it, and
 * updateMoves tells the view which steps remain. Column widths are refitted on every viewport
 * resize, with the day headers' face shrunk to fit. Closing the grid closes the view.
 */
#include "TDiagramKart.h"

#include "CardView.h"
#include "Help.h"
#include "PolishLocale.h"
#include "ReviewParts.h"
#include "TPrzegKarty.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QSet>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <chrono>

namespace ewidor {

using review::q;

namespace {

// Day headers are drawn smaller than the grid's face, so the short day names fit.
constexpr double kDayFaceScale = 0.85;

// Any value not listed falls through to black.
QColor colourOf(BarColour c) {
    switch (c) {
    case BarColour::Silver:
        return QColor(192, 192, 192);
    case BarColour::Red:
        return Qt::red;
    case BarColour::Green:
        return QColor(0, 128, 0);
    case BarColour::DarkRed:
        return QColor(170, 0, 0);
    case BarColour::Blue:
        return Qt::blue;
    case BarColour::Lime:
        return QColor(0, 255, 0);
    case BarColour::Fuchsia:
        return QColor(255, 0, 255);
    }
    return Qt::black;
}

// Draws a day cell: yellow with a card, white without; the bars; a raised edge on a card
// (sunken while focused), a focus rectangle on an empty focused cell.
class BarDelegate : public QStyledItemDelegate {
public:
    explicit BarDelegate(TDiagramKart* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Column 0 holds the names and is drawn normally. Day column c reads
        // grid_.cells[c-1][row]: the cells are indexed by day first, then by row.
        if (index.column() == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect r = option.rect;
        const bool card =
            grid_->Grid()
                .cells[static_cast<size_t>(index.column() - 1)][static_cast<size_t>(index.row())]
                .hasCard;
        painter->fillRect(r, card ? QColor(Qt::yellow) : QColor(Qt::white));
        for (const Bar& bar : grid_->BarsAt(index.row(), index.column(), r.height())) {
            // A bar drawn from the top starts at the cell's top edge; otherwise it ends at the
            // bottom edge. A bar of height 10 in a cell whose bottom is 33 covers 24 to 33.
            QRect b(r.left(), bar.fromTop ? r.top() : r.bottom() - bar.height + 1, r.width(),
                    bar.height);
            painter->fillRect(b, colourOf(bar.colour));
        }
        const bool focused = option.state & QStyle::State_HasFocus;
        if (card) {
            // The panel is raised, or sunken while the cell has focus, with a one-pixel line.
            qDrawShadePanel(painter, r, option.palette, focused, 1);
        } else if (focused) {
            QStyleOptionFocusRect f;
            // On an empty cell the focus rectangle is inset by one pixel on each side.
            f.rect = r.adjusted(1, 1, -1, -1);
            f.palette = option.palette;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, painter);
        }
    }

private:
    TDiagramKart* grid_;
};

bool sundayOrHoliday(const xb::Date& d, const HolidayTable* holidays) {
    std::chrono::year_month_day ymd{std::chrono::year{d.year},
                                    std::chrono::month{static_cast<unsigned>(d.month)},
                                    std::chrono::day{static_cast<unsigned>(d.day)}};
    // Sunday is detected by its weekday name. A null holiday table leaves only Sundays counted.
    return MonthReview::WeekdayName(d) == "Niedziela" || (holidays && holidays->IsHoliday(ymd));
}

// Builds a 12-pixel framed square in the colour with its caption beside it. When label is given,
// the caption is also handed back through it.
QWidget* legendEntry(QWidget* parent, const QColor& colour, const char* text, QLabel** label) {
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 6, 0);
    auto* square = new QLabel(entry);
    square->setFixedSize(12, 12);
    square->setFrameShape(QFrame::Box);
    square->setAutoFillBackground(true);
    QPalette p = square->palette();
    p.setColor(QPalette::Window, colour);
    square->setPalette(p);
    auto* caption = new QLabel(QString::fromUtf8(text), entry);
    row->addWidget(square);
    row->addWidget(caption);
    if (label) *label = caption;
    return entry;
}

} // namespace

TDiagramKart::TDiagramKart(MonthGrid grid, GridSetup setup, Prompter& prompter, QWidget* parent)
    : QDialog(parent), grid_(std::move(grid)), setup_(std::move(setup)), prompter_(prompter),
      names_(std::make_unique<LineNames>()) {
    setObjectName("DiagramKart");
    setWindowTitle(q(grid_.caption));
    // The line names are loaded from the year's directory before the card view is built, because
    // the view is given them.
    names_->Load(setup_.yearDir);

    // One row per employee; column 0 is the name and each day takes one column after it.
    Siatka = new QTableWidget(static_cast<int>(grid_.rows.size()),
                              static_cast<int>(grid_.days.size()) + 1, this);
    Siatka->setObjectName("Siatka");
    Siatka->setItemDelegate(new BarDelegate(this));
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->verticalHeader()->hide();
    Siatka->verticalHeader()->setDefaultSectionSize(34);
    Siatka->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Siatka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Key presses on the table come to eventFilter, which uses them to open cells.
    Siatka->installEventFilter(this);
    Siatka->viewport()->installEventFilter(this); // the columns follow the grid's width
    fill();

    PanelOstrzez = new QLabel(this);
    PanelOstrzez->setObjectName("PanelOstrzez");
    PanelOstrzez->setFrameShape(QFrame::Panel);
    PanelOstrzez->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    PanelOstrzez->setAlignment(Qt::AlignCenter);
    PanelOstrzez->hide();

    EksportCsv = review::button(this, "EksportCsv", "Eksport do &CSV");
    EksportXlsx = review::button(this, "EksportXlsx", "Eksport do &XLSX");
    PcKoniec = review::button(this, "PcKoniec", "&Koniec");
    PcPomoc = review::button(this, "PcPomoc", "&Pomoc");
    connect(EksportCsv, &QPushButton::clicked, this,
            [this] { review::ExportAsked(this, Table(), false, prompter_); });
    connect(EksportXlsx, &QPushButton::clicked, this,
            [this] { review::ExportAsked(this, Table(), true, prompter_); });
    connect(PcKoniec, &QPushButton::clicked, this, &TDiagramKart::reject);
    ConnectHelp(PcPomoc, this, HelpContext::PrzegladKart);
    connect(Siatka, &QTableWidget::cellClicked, this, [this] { OpenCell(); });
    // Moving to another cell hides any no-card warning and refreshes the view's allowed moves.
    connect(Siatka, &QTableWidget::currentCellChanged, this, [this] {
        PanelOstrzez->hide();
        updateMoves();
    });

    view_ = new TPrzegKarty(*names_, setup_.source, setup_.emergencyMode, prompter_, this);
    connect(view_, &TPrzegKarty::Move, this, &TDiagramKart::MoveBy);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(legend(), 1);
    for (QPushButton* b : {EksportCsv, EksportXlsx, PcKoniec, PcPomoc})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Siatka, 1);
    column->addWidget(PanelOstrzez);
    column->addLayout(buttons);
    resize(1180, 620);
    // The grid starts on the first day of the first employee when there are any rows.
    if (!grid_.rows.empty()) Siatka->setCurrentCell(0, 1);
    Siatka->setFocus();
}

TDiagramKart::~TDiagramKart() = default;

void TDiagramKart::fill() {
    auto* corner = new QTableWidgetItem(QStringLiteral("Dzień\nPracownik"));
    QFont bold = font();
    bold.setBold(true);
    corner->setFont(bold);
    corner->setForeground(Qt::blue);
    Siatka->setHorizontalHeaderItem(0, corner);
    const QLocale locale = tv::PolishLocale(); // "niedz.", whatever the workstation speaks
    QFont dayFont = bold; // a smaller face, so "niedz." fits a day column
    dayFont.setPointSizeF(bold.pointSizeF() * kDayFaceScale);
    for (size_t i = 0; i < grid_.days.size(); ++i) {
        const xb::Date& d = grid_.days[i];
        QDate date(d.year, d.month, d.day);
        // The header is the day number over the short day name, for example "7" and "niedz." on
        // two lines. fitDayNames reads the name back as the text after the line break.
        auto* header = new QTableWidgetItem(QString::number(d.day) + "\n" +
                                            locale.dayName(date.dayOfWeek(), QLocale::ShortFormat));
        header->setFont(dayFont);
        // Sundays and holidays are red, Saturdays (weekday 6) green, other days keep the default
        // colour.
        if (sundayOrHoliday(d, setup_.holidays))
            header->setForeground(Qt::red);
        else if (date.dayOfWeek() == 6)
            header->setForeground(QColor(0, 128, 0));
        Siatka->setHorizontalHeaderItem(static_cast<int>(i) + 1, header);
    }
    for (size_t row = 0; row < grid_.rows.size(); ++row) {
        auto* name = new QTableWidgetItem(" " + q(grid_.rows[row].name));
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Siatka->setItem(static_cast<int>(row), 0, name);
        for (size_t col = 0; col < grid_.days.size(); ++col) {
            const GridCell& c = grid_.cells[col][row];
            // Days without a card get no item. The delegate still paints them white, because it
            // reads the grid data and not the item.
            if (!c.hasCard) continue;
            auto* cell = new QTableWidgetItem;
            // The tooltip lists the day's six totals, each written by HoursText.
            cell->setToolTip(
                QStringLiteral("Praca: %1\nNadliczbowe: %2\nUrlopy: %3\nChorobowe: %4\n"
                               "Nocne: %5\nNieobecności: %6")
                    .arg(q(MonthReview::HoursText(c.totalWork)),
                         q(MonthReview::HoursText(c.allOvertime)),
                         q(MonthReview::HoursText(c.vacations)), q(MonthReview::HoursText(c.sick)),
                         q(MonthReview::HoursText(c.night)),
                         q(MonthReview::HoursText(c.absences))));
            Siatka->setItem(static_cast<int>(row), static_cast<int>(col) + 1, cell);
        }
    }
}

QWidget* TDiagramKart::legend() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Legenda");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<QColor, const char*> entries[] = {
        {Qt::white, "- brak"},
        {Qt::yellow, "- normalne"},
        {colourOf(BarColour::Red), "- nadliczb."},
        {colourOf(BarColour::Lime), "- urlopy"},
        {colourOf(BarColour::Blue), "- chorob."},
        {colourOf(BarColour::Silver), "- nocne"},
        {colourOf(BarColour::Fuchsia), "- nieobecn."},
        {colourOf(BarColour::DarkRed), "- z dod. 50%"}};
    for (const auto& [colour, text] : entries)
        row->addWidget(legendEntry(panel, colour, text, nullptr));
    // The emergency-overtime entry is kept in LegAwar and EtAwar and is visible only in emergency
    // mode.
    LegAwar = legendEntry(panel, colourOf(BarColour::Green), "- nadl.awaryjne", &EtAwar);
    LegAwar->setObjectName("LegAwar");
    EtAwar->setObjectName("EtAwar");
    LegAwar->setVisible(setup_.emergencyMode);
    row->addWidget(LegAwar);
    row->addStretch();
    return panel;
}

// The name column about five day columns wide; the days share the rest equally.
void TDiagramKart::fitColumns() {
    const int days = static_cast<int>(grid_.days.size());
    const int width = Siatka->viewport()->width();
    // Example: a 1000-pixel viewport with 31 days gives 1000 / 36 = 27 pixels per day, and the
    // name column gets 1000 − 27 × 31 = 163. The day width never goes below 18.
    const int day = std::max(18, width / (days + 5));
    Siatka->setColumnWidth(0, width - day * days);
    for (int c = 1; c <= days; ++c)
        Siatka->setColumnWidth(c, day);
    fitDayNames(day);
}

// The day headers' face shrinks with the columns, so that the longest short name ("niedz.")
// stays whole in a narrow window.
void TDiagramKart::fitDayNames(int columnWidth) {
    const int days = static_cast<int>(grid_.days.size());
    // Does nothing when there are no days or the last header is not set yet.
    if (days == 0 || !Siatka->horizontalHeaderItem(days)) return;
    QFont face = Siatka->horizontalHeaderItem(1)->font();
    // The face starts again from the dialog's size times the scale each time, not from the current
    // face. Widening the window therefore lets the names grow back.
    face.setPointSizeF(font().pointSizeF() * kDayFaceScale);
    QSet<QString> names;
    for (int c = 1; c <= days; ++c)
        names.insert(Siatka->horizontalHeaderItem(c)->text().section('\n', 1));
    const auto widest = [&] {
        const QFontMetrics metrics(face);
        int most = 0;
        for (const QString& name : names)
            most = std::max(most, metrics.horizontalAdvance(name));
        return most;
    };
    // Shrinks by half a point while the widest name plus six pixels of margin is wider than the
    // column, and stops at 5 points.
    while (face.pointSizeF() > 5 && widest() + 6 > columnWidth)
        face.setPointSizeF(face.pointSizeF() - 0.5);
    for (int c = 1; c <= days; ++c)
        Siatka->horizontalHeaderItem(c)->setFont(face);
}

// However the grid ends (Koniec, Escape, the title bar), its card view goes with it.
void TDiagramKart::done(int result) {
    view_->close();
    QDialog::done(result);
}

bool TDiagramKart::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed; it still goes on to the base filter.
    if (watched == Siatka->viewport() && event->type() == QEvent::Resize) fitColumns();
    if (watched == Siatka && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        // These keys open the current cell and are consumed, so the table does not handle them
        // itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            OpenCell();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::vector<Bar> TDiagramKart::BarsAt(int row, int column, int height) const {
    const auto r = static_cast<size_t>(row);
    const auto c = static_cast<size_t>(column - 1);
    const GridCell& cell = grid_.cells[c][r];
    // A day without a card has no bars; without a schedule the norm is zero.
    if (!cell.hasCard) return {};
    int norm = setup_.schedule ? MonthReview::Norm(*setup_.schedule, grid_.rows[r].nrEw,
                                                   grid_.days[c], setup_.month)
                               : 0;
    return MonthReview::Bars(cell, norm, height);
}

void TDiagramKart::OpenCell() {
    const int row = Siatka->currentRow(), column = Siatka->currentColumn();
    // No current cell, or the name column: nothing is opened.
    if (row < 0 || column < 1) return;
    const GridRow& who = grid_.rows[static_cast<size_t>(row)];
    const xb::Date day = grid_.days[static_cast<size_t>(column - 1)];
    if (!grid_.cells[static_cast<size_t>(column - 1)][static_cast<size_t>(row)].hasCard) {
        PanelOstrzez->setText(
            q(MonthReview::NoCardWarning(" " + who.name, day, setup_.monthLabel)));
        PanelOstrzez->show();
        return;
    }
    auto card = CardView::MainCard(setup_.source, setup_.numer, who.nrEw, day);
    // No main card means the card was removed elsewhere, so the grid reports it and closes.
    if (!card) return gone();
    std::chrono::year_month_day ymd{std::chrono::year{day.year},
                                    std::chrono::month{static_cast<unsigned>(day.month)},
                                    std::chrono::day{static_cast<unsigned>(day.day)}};
    const bool holiday = setup_.holidays && setup_.holidays->IsHoliday(ymd);
    // A schedule entry is used only when the schedule is present and the day falls in the grid's
    // month. Other days get no entry.
    const HarmEntry* entry =
        setup_.schedule && setup_.schedule->Present() && day.month == setup_.month
            ? setup_.schedule->Find(who.nrEw)
            : nullptr;
    view_->ShowCard(*card, CardView::Colour(day, holiday, entry));
    updateMoves();
    // Each time the view has been hidden, it reappears 40 pixels below the grid's top-left corner.
    // While it is shown, it stays where it is.
    if (!view_->isVisible()) {
        view_->move(frameGeometry().left(), frameGeometry().top() + 40);
        view_->show();
    }
    view_->raise();
}

void TDiagramKart::MoveBy(int columns, int rows) {
    // The target is clamped to the grid, and the column never goes below 1, into the names. At the
    // first day a step left stays there, and OpenCell reopens the same card.
    const int row = std::clamp(Siatka->currentRow() + rows, 0, Siatka->rowCount() - 1);
    const int column = std::clamp(Siatka->currentColumn() + columns, 1, Siatka->columnCount() - 1);
    Siatka->setCurrentCell(row, column);
    OpenCell();
}

void TDiagramKart::updateMoves() {
    const int row = Siatka->currentRow(), column = Siatka->currentColumn();
    // Left is allowed after the first day column, right before the last, up below row 0 and down
    // above the last row.
    view_->SetMoves(column > 1, column<Siatka->columnCount() - 1, row> 0,
                    row < Siatka->rowCount() - 1);
}

// The card went away on another desktop: the grid no longer tells the truth.
void TDiagramKart::gone() {
    prompter_.ShowMessage(CardView::kGoneTitle, CardView::GoneText());
    // reject ends the dialog through done, so the card view is closed as well.
    reject();
}

bool TDiagramKart::Export(const std::string& path) {
    // Writes the grid's table to the given path, choosing the format by its suffix.
    return review::ExportTo(Table(), path, prompter_);
}

} // namespace ewidor
