/*
 * Shows a package's employees with their bonuses in a read-only grid, with a total line, a header
 * panel and a one-line editor for a single bonus. Every change passes through BonusList, which
 * holds the rows and the editing state. Open fixes the mode and fills the grid. onChange begins an
 * edit of the current row, and onSave or onCancel ends it; each of these rebuilds the grid with
 * showRows and reselects the edited row. While an edit is open the grid is disabled and the editor
 * keeps what was typed; otherwise the editor mirrors the grid's current row, and letters typed on
 * the grid move the cursor by an incremental name search.
 */
#include "TPremieF.h"

#include "Help.h"
#include "WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

using parts::button;
using parts::label;
using parts::q;

TPremieF::TPremieF(BonusList& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setObjectName("PremieF");
    Siatka = new QTableWidget(0, 3, this);
    Siatka->setObjectName("Siatka");
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->verticalHeader()->hide();
    Siatka->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Siatka->installEventFilter(this);
    // A double-click starts an edit only where the Change button could: in editing mode, with no
    // edit open and at least one row.
    connect(Siatka, &QTableWidget::cellDoubleClicked, this, [this] {
        if (PcEd->isVisible() && PcEd->isEnabled()) onChange();
    });
    // Any cursor move ends the current search prefix, and searchKey puts it back after its own
    // moves. During an edit the editor's text is left as typed.
    connect(Siatka, &QTableWidget::currentCellChanged, this, [this] {
        search_.clear();
        if (!rules_.Editing()) updateButtons();
    });

    auto* totals = new QHBoxLayout;
    EtRazem = label(this, "EtRazem", QStringLiteral("RAZEM : "));
    EtSuma = label(this, "EtSuma");
    QFont bold = EtSuma->font();
    bold.setBold(true);
    EtRazem->setFont(bold);
    EtSuma->setFont(bold);
    totals->addStretch();
    totals->addWidget(EtRazem);
    totals->addWidget(EtSuma);

    auto* column = new QVBoxLayout(this);
    column->addWidget(buildHeaderPanel());
    column->addWidget(Siatka, 1);
    column->addLayout(totals);
    column->addWidget(buildEditPanel());
    column->addWidget(buildButtons());
    resize(620, 560);
}

QWidget* TPremieF::buildHeaderPanel() {
    PanelNaglowka = new QWidget(this);
    PanelNaglowka->setObjectName("PanelNaglowka");
    auto* lines = new QVBoxLayout(PanelNaglowka);
    lines->setContentsMargins(4, 2, 4, 2);
    EtPaczka = label(PanelNaglowka, "EtPaczka");
    EtZamknieta = label(PanelNaglowka, "EtZamknieta");
    EtLiczba = label(PanelNaglowka, "EtLiczba");
    EtWyslana = label(PanelNaglowka, "EtWyslana");
    for (QLabel* l : {EtPaczka, EtZamknieta, EtLiczba, EtWyslana})
        lines->addWidget(l);
    PanelNaglowka->setStyleSheet("#PanelNaglowka { background-color: #fff4c2; }");
    PanelNaglowka->setAutoFillBackground(true);
    return PanelNaglowka;
}

QWidget* TPremieF::buildEditPanel() {
    PanelEdycji = new QWidget(this);
    PanelEdycji->setObjectName("PanelEdycji");
    auto* row = new QHBoxLayout(PanelEdycji);
    EtNazwisko = label(PanelEdycji, "EtNazwisko");
    EtNazwisko->setMinimumWidth(240);
    EKwota = new QLineEdit(PanelEdycji);
    EKwota->setObjectName("EKwota");
    // Nine characters leave room for six digits before the comma and two after it, as in
    // 123456,78.
    EKwota->setMaxLength(9);
    EKwota->setAlignment(Qt::AlignRight);
    // Digits, one decimal comma or point with two places, and a minus the check refuses.
    EKwota->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?[0-9]*([,.][0-9]{0,2})?"), EKwota));
    EKwota->setFixedWidth(110);
    EtJednostka = label(PanelEdycji, "EtJednostka", q(rules_.Unit()));
    // textEdited, unlike textChanged, is not raised by the setText calls in updateButtons and
    // onChange, so only the clerk's typing is checked; text that BonusList refuses empties the
    // field.
    connect(EKwota, &QLineEdit::textEdited, this, &TPremieF::onTyped);
    connect(EKwota, &QLineEdit::returnPressed, this, [this] {
        // Enter saves only while an edit is open.
        if (PcZap->isEnabled()) onSave();
    });
    row->addWidget(EtNazwisko);
    row->addWidget(EKwota);
    row->addWidget(EtJednostka);
    row->addStretch();
    return PanelEdycji;
}

QWidget* TPremieF::buildButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    PcEd = button(box, "PcEd", "Z&mień");
    PcZap = button(box, "PcZap", "Zapisz");
    PcAnul = button(box, "PcAnul", "Anuluj");
    PcTworz = button(box, "PcTworz", "P&racownicy");
    PcKoniec = button(box, "PcKoniec", "Koniec");
    PcPomoc = button(box, "PcPomoc", "&Pomoc");
    for (QPushButton* b : {PcEd, PcZap, PcAnul, PcTworz, PcKoniec, PcPomoc})
        row->addWidget(b);
    connect(PcEd, &QPushButton::clicked, this, &TPremieF::onChange);
    connect(PcZap, &QPushButton::clicked, this, &TPremieF::onSave);
    connect(PcAnul, &QPushButton::clicked, this, &TPremieF::onCancel);
    connect(PcTworz, &QPushButton::clicked, this, &TPremieF::onFill);
    connect(PcKoniec, &QPushButton::clicked, this, &TPremieF::reject);
    // The lambda picks the help page when the button is pressed, so it follows the mode set by the
    // latest Open.
    ConnectHelp(PcPomoc, this, [this] {
        return rules_.Mode() == BonusMode::Editing ? HelpContext::PremieEdycja
                                                   : HelpContext::PremiePrzeglad;
    });
    return box;
}

void TPremieF::Open(BonusMode mode) {
    // The window is laid out for the mode that BonusList returns, not for the one asked for.
    BonusMode m = rules_.Open(mode);
    setWindowTitle(q(rules_.Caption()));
    Siatka->setHorizontalHeaderLabels(
        {QStringLiteral("Nr ewid."), QStringLiteral("Nazwisko i imię"), q(rules_.ValueTitle())});
    bool editing = m == BonusMode::Editing;
    // In review no control that changes a bonus is visible, so neither double-click nor Enter can
    // start an edit.
    for (QPushButton* b : {PcEd, PcZap, PcAnul, PcTworz})
        b->setVisible(editing);
    PanelEdycji->setVisible(editing);
    // Percentage bonuses get no total line.
    EtRazem->setVisible(!rules_.Percent());
    EtSuma->setVisible(!rules_.Percent());
    showRows(rules_.Rows().empty() ? std::nullopt : std::optional<size_t>(0));
}

void TPremieF::showRows(std::optional<size_t> select) {
    const auto& rows = rules_.Rows();
    // Rebuilds every row from BonusList, and setItem replaces the previous cells, so no stale
    // value is kept.
    Siatka->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        int r = static_cast<int>(i);
        auto* number = new QTableWidgetItem(QString::number(rows[i].nrEw));
        auto* value = new QTableWidgetItem(q(rules_.ValueText(rows[i].premia)));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Siatka->setItem(r, 0, number);
        Siatka->setItem(r, 1, new QTableWidgetItem(q(rows[i].name)));
        Siatka->setItem(r, 2, value);
    }
    Siatka->resizeColumnToContents(0);
    Siatka->resizeColumnToContents(2);
    // An index past the end of the rows is ignored.
    if (select && *select < rows.size()) Siatka->setCurrentCell(static_cast<int>(*select), 1);
    EtSuma->setText(q(rules_.TotalText()));
    showHeader();
    updateButtons();
}

void TPremieF::showHeader() {
    std::vector<std::string> lines = BonusPackage::HeaderLines(rules_.Header());
    QLabel* labels[] = {EtPaczka, EtZamknieta, EtLiczba, EtWyslana};
    // Header lines fill the labels in order, unused labels are hidden and lines past the fourth
    // are not shown; an empty header hides the whole panel.
    for (size_t i = 0; i < 4; ++i) {
        labels[i]->setText(i < lines.size() ? q(lines[i]) : QString());
        labels[i]->setVisible(i < lines.size());
    }
    PanelNaglowka->setVisible(!lines.empty());
}

void TPremieF::updateButtons() {
    bool editing = rules_.Editing();
    PcZap->setEnabled(editing);
    PcAnul->setEnabled(editing);
    PcEd->setEnabled(!editing && !rules_.Rows().empty());
    PcKoniec->setEnabled(!editing);
    PcTworz->setEnabled(!editing);
    EKwota->setEnabled(editing);
    // Disabling the grid during an edit keeps the cursor, and so the edited row, from moving.
    Siatka->setEnabled(!editing);
    if (!editing) {
        auto row = currentRow();
        EtNazwisko->setText(row ? q(rules_.Rows()[*row].name) : QString());
        // Outside an edit the field mirrors the current row, with a comma to match the validator:
        // 1234.5 shows as 1234,50.
        EKwota->setText(row ? QString::number(rules_.Rows()[*row].premia, 'f', 2).replace('.', ',')
                            : QString());
    }
}

std::optional<size_t> TPremieF::currentRow() const {
    int r = Siatka->currentRow();
    // Qt reports -1 when there is no current cell, and a grid row beyond BonusList's rows is
    // treated as none as well.
    if (r < 0 || r >= static_cast<int>(rules_.Rows().size())) return std::nullopt;
    return static_cast<size_t>(r);
}

void TPremieF::onChange() {
    auto row = currentRow();
    if (!row) return;
    // When BonusList refuses the edit, the grid is rebuilt from its current rows and the cursor
    // stays on the same row.
    if (!rules_.BeginEdit(*row)) {
        showRows(row);
        return;
    }
    edited_ = row;
    // This runs after BeginEdit, so it sees the edit as open, disables the grid and leaves the
    // editor alone; the amount is set just below.
    updateButtons();
    EtNazwisko->setText(q(rules_.Rows()[*row].name));
    EKwota->setText(QString::number(rules_.Rows()[*row].premia, 'f', 2).replace('.', ','));
    EKwota->setFocus();
    // Selecting the whole text lets the first key typed replace the old amount.
    EKwota->selectAll();
}

void TPremieF::onTyped(const QString& text) {
    if (!rules_.Typed(text.toStdString())) EKwota->clear();
}

void TPremieF::onSave() {
    auto row = edited_;
    // A refused save that leaves the edit open keeps the clerk in the editor; a failed save that
    // does close the edit is shown like a successful one.
    if (!rules_.Save(EKwota->text().toStdString()) && rules_.Editing()) return;
    edited_.reset();
    showRows(row);
    Siatka->setFocus();
}

void TPremieF::onCancel() {
    auto row = edited_;
    rules_.Cancel();
    edited_.reset();
    showRows(row);
    Siatka->setFocus();
}

void TPremieF::onFill() {
    auto row = currentRow();
    rules_.FillEmployees();
    // After filling, the cursor goes back to the row it was on, or to the first row if no row was
    // current.
    showRows(row ? row : std::optional<size_t>(0));
}

void TPremieF::reject() {
    if (rules_.Editing()) {
        onCancel(); // Esc while a bonus is typed drops the change; the window stays
        return;
    }
    QDialog::reject();
}

bool TPremieF::searchKey(int key, const QString& text) {
    if (key == Qt::Key_Backspace) {
        // Backspace on an empty prefix is used up and changes nothing.
        if (search_.empty()) return true;
        QString prefix = q(search_);
        prefix.chop(1);
        search_ = prefix.toStdString();
    } else {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyząćęłńóśźż ");
        // Only a single letter of the Polish alphabet or a space, in either case, can extend the
        // prefix. Any other key returns false, so the grid handles it as usual; arrows, for
        // example, still move the cursor.
        if (text.size() != 1 || !letters.contains(text.at(0).toLower())) return false;
        std::string wanted = search_ + text.toStdString();
        // Example: with the prefix "ko", typing "w" moves on to "kow" only if some name matches
        // it; otherwise the prefix stays "ko".
        auto found = rules_.Find(wanted);
        if (!found) return true; // no name matches: cursor and prefix stay
        search_ = wanted;
    }
    // Moving the cursor raises currentCellChanged, which clears search_, so the prefix is saved
    // first and restored afterwards.
    if (auto found = rules_.Find(search_)) {
        std::string keep = search_;
        Siatka->setCurrentCell(static_cast<int>(*found), 1);
        search_ = keep;
    }
    updateButtons();
    return true;
}

bool TPremieF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Siatka && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter starts an edit when Change is usable; otherwise the key goes on to the search and
        // then to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && PcEd->isVisible() &&
            PcEd->isEnabled()) {
            onChange();
            return true;
        }
        if (searchKey(key->key(), key->text())) return true;
    }
    // Returning focus to the grid refreshes the name and amount shown for its current row.
    if (watched == Siatka && event->type() == QEvent::FocusIn) updateButtons();
    return QDialog::eventFilter(watched, event);
}

} // namespace ewidor
