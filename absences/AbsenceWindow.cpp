/*
 * Builds and drives the shared dialog of the absence registers: a grid of documents, the package
 * state, a calendar of marked days, a read-only calendar of the employee's month, and six action
 * buttons. The derived window supplies the rows, its edit controls and the register actions
 * through the pure virtual hooks. It must call finish once its edit panel exists, because finish
 * inserts the panel and shows the first rows. After each action the controls are reloaded from the
 * current row and the buttons are re-enabled from base_.Editing() and ReadOnly(). While a document
 * is edited, row changes are ignored, the grid is disabled and the dialog will not close.
 */
#include "AbsenceWindow.h"

#include "AbsenceWindowParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ewidor {

using namespace absenceparts;

AbsenceWindow::AbsenceWindow(AbsenceRegister& rules, const Texts& texts, QWidget* parent)
    : QDialog(parent), base_(rules), daysOnlyInReview_(texts.daysOnlyInReview) {
    setWindowTitle(texts.caption);
    Siatka = new QTableWidget(0, static_cast<int>(texts.columns.size()), this);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels(texts.columns);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->verticalHeader()->hide();
    Siatka->installEventFilter(this);
    // A double click on a row shows that row's days in the employee's calendar, under the same
    // conditions as Enter or Space in eventFilter.
    connect(Siatka, &QTableWidget::cellDoubleClicked, this, [this] { onShowDays(); });
    connect(Siatka, &QTableWidget::currentCellChanged, this, [this] { onRowChanged(); });
    EtStanPaczki =
        label(this, "EtStanPaczki", q(AbsencePackages::StateLabel(rules.PackageState())));
    Objasnienie = label(this, "Objasnienie", texts.hint);
    Objasnienie->setWordWrap(true);
    Kalend = calendar(this, "Kalend", rules.Year(), rules.Month());
    // The filter refreshes the draft after mouse or key releases on the calendar, not only after
    // OnDateClick.
    Kalend->installEventFilter(this);
    connect(Kalend, &tv::TKalendarZHarm::OnDateClick, this, [this] { onCalendarChanged(); });
    KalPracy = calendar(this, "KalPracy", rules.Year(), rules.Month());
    KalPracy->setReadOnly(true);
    KalPracy->setZapisaneWidoczne(true);
    EtKalPracy = label(this, "EtKalPracy");
    auto* top = new QVBoxLayout(this);
    auto* state = new QHBoxLayout;
    state->addWidget(new QLabel(texts.stateCaption, this));
    state->addWidget(EtStanPaczki);
    state->addStretch();
    top->addLayout(state);
    top->addWidget(Siatka, 1);
    top->addWidget(Objasnienie);
    // The layout now holds the state row (0), the grid (1), the hint (2) and the buttons (3);
    // finish later inserts the edit panel at index 3, between the hint and the buttons.
    top->addWidget(buildButtons(texts.newAction));
}

QWidget* AbsenceWindow::buildButtons(const QString& newAction) {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    NowyAkc = button(box, "NowyAkc", newAction.toUtf8().constData());
    EdytujAkc = button(box, "EdytujAkc", "&Edytuj");
    UsunAkc = button(box, "UsunAkc", "&Usuń");
    ZapiszAkc = button(box, "ZapiszAkc", "&Zapisz");
    AnulujAkc = button(box, "AnulujAkc", "&Anuluj");
    KoniecAkc = button(box, "KoniecAkc", "&Koniec");
    for (QPushButton* b : {NowyAkc, EdytujAkc, UsunAkc, ZapiszAkc, AnulujAkc, KoniecAkc})
        row->addWidget(b);
    connect(NowyAkc, &QPushButton::clicked, this, [this] { onNew(); });
    connect(EdytujAkc, &QPushButton::clicked, this, [this] { onEdit(); });
    connect(UsunAkc, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(ZapiszAkc, &QPushButton::clicked, this, [this] { onSave(); });
    connect(AnulujAkc, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(KoniecAkc, &QPushButton::clicked, this, [this] { reject(); });
    return box;
}

void AbsenceWindow::finish(QWidget* editControls, const QString& markCaption,
                           const QString& daysCaption) {
    daysCaption_ = daysCaption;
    auto* panel = new QWidget(this);
    panel->setObjectName("PanelEdycji");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(editControls, 0, 0, 2, 1);
    grid->addWidget(label(panel, "EtKalend", markCaption), 0, 1);
    grid->addWidget(Kalend, 1, 1);
    grid->addWidget(EtKalPracy, 0, 2);
    grid->addWidget(KalPracy, 1, 2);
    // layout() is the QVBoxLayout made in the constructor, so this cast holds as long as the
    // constructor sets that layout on the dialog.
    auto* top = static_cast<QVBoxLayout*>(layout());
    top->insertWidget(3, panel);
    showRows();
    // showRows blocks the grid's signals, so this call is what loads the first row's controls and
    // sets the buttons.
    onRowChanged();
}

std::optional<size_t> AbsenceWindow::currentRow() const {
    const int row = Siatka->currentRow();
    // Siatka->currentRow() is -1 when no cell is current; that value, or any index past
    // rowCount(), gives none.
    if (row < 0 || static_cast<size_t>(row) >= rowCount()) return std::nullopt;
    return static_cast<size_t>(row);
}

void AbsenceWindow::showRows(std::optional<size_t> select) {
    // Without the blocker, currentCellChanged would fire onRowChanged on every setCurrentCell;
    // callers run onRowChanged once themselves afterwards.
    const QSignalBlocker quiet(Siatka);
    const size_t rows = rowCount();
    Siatka->setRowCount(static_cast<int>(rows));
    for (size_t i = 0; i < rows; ++i) {
        const QStringList cells = rowCells(i);
        for (int c = 0; c < cells.size(); ++c)
            Siatka->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
    }
    Siatka->resizeColumnsToContents();
    Siatka->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The selection is clamped to the last row. For example, deleting row 4 of 5 leaves 4 rows,
    // and min(4, 3) selects row 3. With no rows no cell is set, so currentRow() gives none.
    if (rows > 0)
        Siatka->setCurrentCell(static_cast<int>(std::min(select.value_or(0), rows - 1)), 0);
}

void AbsenceWindow::updateButtons() {
    const bool editing = base_.Editing();
    const bool readOnly = base_.ReadOnly();
    auto row = currentRow();
    // Edit and Delete need a current row that the derived window allows to be changed.
    const bool changeable = row && mayChangeRow(*row);
    ZapiszAkc->setEnabled(editing);
    AnulujAkc->setEnabled(editing);
    NowyAkc->setEnabled(!editing && !readOnly);
    KoniecAkc->setEnabled(!editing);
    EdytujAkc->setEnabled(!editing && !readOnly && changeable);
    UsunAkc->setEnabled(!editing && !readOnly && changeable);
    for (QWidget* w : editControls())
        w->setEnabled(editing);
    Kalend->setEnabled(editing);
    Siatka->setEnabled(!editing);
    // The hint is hidden only when the register is editable and a row's days are shown only in
    // review.
    Objasnienie->setVisible(readOnly || !daysOnlyInReview_);
}

void AbsenceWindow::onRowChanged() {
    // During an edit the controls hold the draft, and reloading them from the row would overwrite
    // it.
    if (base_.Editing()) return;
    loadRow(currentRow());
    updateButtons();
}

void AbsenceWindow::showEmployeeMonth(int nrEw, const std::vector<xb::Date>& marked) {
    const CardEmployee* who = base_.Employee(nrEw);
    EtKalPracy->setText(who ? q(who->name) + "\n" + daysCaption_ : daysCaption_);
    absenceparts::showEmployeeMonth(KalPracy, base_, nrEw, marked);
}

void AbsenceWindow::onCalendarChanged() {
    // When the derived window refuses the marking, every marked day is cleared and its message is
    // shown; the draft is redisplayed in either case.
    if (auto refusal = calendarRefusal()) {
        resetDays(Kalend);
        base_.Prompt(refusal->title, refusal->text);
    }
    showDraft();
}

bool AbsenceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Kalend &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
        QTimer::singleShot(0, this, [this] { showDraft(); });
    if (watched == Siatka && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            onShowDays();
            // Returning true consumes the key, so the grid does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AbsenceWindow::onNew() {
    // When beginInsert refuses, it has already shown its own message, and the window stays as it
    // was.
    if (!beginInsert()) return;
    loadRow(std::nullopt);
    updateButtons();
    if (!editControls().empty()) editControls().front()->setFocus();
}

void AbsenceWindow::onEdit() {
    auto row = currentRow();
    // beginEdit may refuse, for instance when another desktop holds the record; only on success is
    // the row loaded into the controls.
    if (!row || !beginEdit(*row)) return;
    loadRow(row);
    updateButtons();
    Kalend->setFocus();
}

void AbsenceWindow::onDelete() {
    auto row = currentRow();
    if (!row) return;
    deleteRow(*row);
    // Reselecting the deleted row's index selects the row that followed it, or the last row when
    // it was the final one.
    showRows(row);
    onRowChanged();
}

void AbsenceWindow::onSave() {
    std::optional<size_t> saved;
    save(saved);
    // save's return value is not used. Whether the edit ended is read from base_.Editing(), so a
    // refused save keeps the draft and focuses the control to correct.
    if (base_.Editing()) { // refused: the clerk corrects the entry
        offendingControl()->setFocus();
        return;
    }
    showRows(saved);
    onRowChanged();
    Siatka->setFocus();
}

void AbsenceWindow::onCancel() {
    cancelEdit();
    // Reloading the current row discards whatever draft the controls held.
    onRowChanged();
    Siatka->setFocus();
}

void AbsenceWindow::onShowDays() {
    auto row = currentRow();
    // Days are never shown during an edit, and when daysOnlyInReview_ is set they are shown only
    // in a read-only register.
    if (!row || base_.Editing() || (daysOnlyInReview_ && !base_.ReadOnly())) return;
    loadRow(row);
    showEmployeeMonth(rowEmployee(*row), daysOfRow(*row));
}

void AbsenceWindow::reject() {
    // The Koniec button and Escape both reach this check.
    if (base_.Editing()) return; // the window cannot close while a document is edited
    QDialog::reject();
}

} // namespace ewidor
