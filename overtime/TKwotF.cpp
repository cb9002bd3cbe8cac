/*
 * Shows and edits the amounts kept by an Amounts object: a grid of the month's rows, an edit panel
 * bound to the member draft_, and a row of buttons. Open asks rules_ to read the mode, fills the
 * four lists, limits the day picker to the month and shows the rows. In editing mode, "&Nowa" and
 * "&Edytuj" fill draft_ from rules_ and turn the panel on through setEditing. "&Zapisz" reads the
 * panel back into draft_ for rules_.Save, while "&Anuluj" and Escape drop the edit. Grid rows are
 * positions in rules_.Rows(), so every action ends in showRows, which rebuilds the grid and,
 * outside editing, reloads draft_ from the current row.
 */
#include "TKwotF.h"

#include "DraftBindings.h"
#include "Help.h"
#include "NameOrder.h"
#include "OvertimeReports.h"
#include "ReportEngine.h"
#include "ReportStart.h"
#include "TVQ_TabeliDatyPicker.h"
#include "WindowParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

using parts::button;
using parts::q;

namespace {

// A blank xb::Date becomes a null QDate, so dayText gives an empty cell for a row without a day.
QDate qdate(const xb::Date& d) {
    return d.blank() ? QDate() : QDate(d.year, d.month, d.day);
}
QString dayText(const xb::Date& d) {
    return qdate(d).toString("dd.MM.yyyy");
}
// The number format is MoneyText's; only the currency suffix is added here.
QString amountText(double v) {
    return q(MoneyText(v) + " zł");
}

QComboBox* list(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(260);
    return c;
}

// Selects the entry whose data is `code`, none when no entry has it.
void selectCode(QComboBox* c, const QString& code) {
    // fillLists stores codes as QString data, so `code` matches only when passed as a QString.
    // With no match findData gives -1, and index -1 clears the shown entry.
    c->setCurrentIndex(c->findData(code));
}

} // namespace

TKwotF::TKwotF(Amounts& rules, QWidget* parent) : QDialog(parent), rules_(rules) {
    setObjectName("KwotF");
    Siatka = new QTableWidget(0, 6, this);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels({QStringLiteral("Pracownik"), QStringLiteral("Dnia"),
                                       QStringLiteral("Kwota"), QStringLiteral("St. kosztów"),
                                       QStringLiteral("Zlecenie"), QStringLiteral("Oddział")});
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->verticalHeader()->hide();
    Siatka->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The filter lets eventFilter turn Return, Enter and Space on the grid into "&Edytuj".
    Siatka->installEventFilter(this);
    // PcEdytuj is created later in buildButtons and is read only when a double click arrives. In
    // review and print modes the button is hidden, so a double click does nothing.
    connect(Siatka, &QTableWidget::cellDoubleClicked, this, [this] {
        if (PcEdytuj->isVisible() && PcEdytuj->isEnabled()) onEdit();
    });
    auto* column = new QVBoxLayout(this);
    column->addWidget(Siatka, 1);
    column->addWidget(buildEditPanel());
    column->addWidget(buildButtons());
    resize(820, 600);
}

TKwotF::~TKwotF() = default;

QWidget* TKwotF::buildEditPanel() {
    PanelEdycji = new QWidget(this);
    PanelEdycji->setObjectName("PanelEdycji");
    auto* form = new QFormLayout(PanelEdycji);
    ListaPrac = list(PanelEdycji, "ListaPrac");
    DniaKwota = new tv::TVQ_TabeliDatyPicker(PanelEdycji);
    DniaKwota->setObjectName("DniaKwota");
    DniaKwota->setFormat("dd.MM.yyyy");
    DniaKwota->setTextPrzyPustej(" ");
    DniaKwota->setKoniecznaData(true);
    // The binding gets draft_.day and editing_. draft_ is only ever assigned over, never replaced,
    // so the same member stays bound for the window's life.
    dayField_ = std::make_unique<DraftDate>(draft_.day, editing_);
    DniaKwota->setBinding(dayField_.get());
    EdKwota = new QLineEdit(PanelEdycji);
    EdKwota->setObjectName("EdKwota");
    EdKwota->setMaxLength(13);
    EdKwota->setAlignment(Qt::AlignRight);
    // Accepts an optional minus, up to nine whole digits, and two decimals after a comma or dot.
    // "-123456789,99" is the longest input at 13 characters, matching setMaxLength.
    EdKwota->setValidator(new QRegularExpressionValidator(
        QRegularExpression("-?[0-9]{0,9}([,.][0-9]{0,2})?"), EdKwota));
    EdKwota->setFixedWidth(130);
    ListaStK = list(PanelEdycji, "ListaStK");
    ListaZlec = list(PanelEdycji, "ListaZlec");
    ListaOddz = list(PanelEdycji, "ListaOddz");
    form->addRow(QStringLiteral("Pracownik : "), ListaPrac);
    form->addRow(QStringLiteral("dnia :"), DniaKwota);
    form->addRow(QStringLiteral("kwota :"), EdKwota);
    form->addRow(QStringLiteral("St. kosztów : "), ListaStK);
    form->addRow(QStringLiteral("zlecenie :"), ListaZlec);
    form->addRow(QStringLiteral("Oddział :"), ListaOddz);
    // activated comes only from the clerk's choice, not from setCurrentIndex in showDraft, so
    // showing a draft does not re-enter these handlers. Cost centre and department have no
    // handler; readDraft takes them.
    connect(ListaPrac, &QComboBox::activated, this, &TKwotF::onEmployee);
    connect(ListaZlec, &QComboBox::activated, this, &TKwotF::onOrder);
    // Enter in the amount field saves only while PcZapisz is enabled, that is while an amount is
    // being edited.
    connect(EdKwota, &QLineEdit::returnPressed, this, [this] {
        if (PcZapisz->isEnabled()) onSave();
    });
    return PanelEdycji;
}

QWidget* TKwotF::buildButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    PcDodaj = button(box, "PcDodaj", "&Nowa");
    PcEdytuj = button(box, "PcEdytuj", "&Edytuj");
    PcUsun = button(box, "PcUsun", "&Usuń");
    PcZapisz = button(box, "PcZapisz", "&Zapisz");
    PcAnuluj = button(box, "PcAnuluj", "&Anuluj");
    PcDrukuj = button(box, "PcDrukuj", "Drukuj");
    PcKoniec = button(box, "PcKoniec", "&Koniec");
    PcPomoc = button(box, "PcPomoc", "Pomoc");
    for (QPushButton* b :
         {PcDodaj, PcEdytuj, PcUsun, PcZapisz, PcAnuluj, PcDrukuj, PcKoniec, PcPomoc})
        row->addWidget(b);
    connect(PcDodaj, &QPushButton::clicked, this, &TKwotF::onNew);
    connect(PcEdytuj, &QPushButton::clicked, this, &TKwotF::onEdit);
    connect(PcUsun, &QPushButton::clicked, this, &TKwotF::onDelete);
    connect(PcZapisz, &QPushButton::clicked, this, &TKwotF::onSave);
    connect(PcAnuluj, &QPushButton::clicked, this, &TKwotF::onCancel);
    connect(PcDrukuj, &QPushButton::clicked, this, [this] {
        if (rules_.MayPrint()) Print(rules_, this);
    });
    // Koniec goes through the overridden reject, which cancels an open edit instead of closing the
    // window.
    connect(PcKoniec, &QPushButton::clicked, this, &TKwotF::reject);
    // The help topic follows the mode at the moment of asking, and any mode other than editing or
    // review counts as print.
    ConnectHelp(PcPomoc, this, [this] {
        return rules_.Mode() == AmountsMode::Editing  ? HelpContext::KwotyEdycja
               : rules_.Mode() == AmountsMode::Review ? HelpContext::KwotyPrzeglad
                                                      : HelpContext::KwotyWydruk;
    });
    return box;
}

// Entries are added in the order of rules_'s lists, so a list index is also the position in
// Employees() or Orders(); onEmployee and onOrder rely on this. Employees carry nrEw as qlonglong,
// the other lists carry their codes as QString.
void TKwotF::fillLists() {
    ListaPrac->clear();
    for (const auto& e : rules_.Employees())
        ListaPrac->addItem(q(e.name), QVariant::fromValue<qlonglong>(e.nrEw));
    ListaStK->clear();
    for (const auto& c : rules_.CostCentres())
        ListaStK->addItem(q(c.text), q(c.code));
    ListaZlec->clear();
    for (const auto& o : rules_.Orders())
        ListaZlec->addItem(q(o.text), q(o.number));
    ListaOddz->clear();
    for (const auto& d : rules_.Departments())
        ListaOddz->addItem(q(d.text), q(d.code));
}

void TKwotF::Open(AmountsMode mode) {
    // rules_ is opened first because the caption, lists, month days and rows are all read from it.
    rules_.Open(mode);
    setWindowTitle(q(rules_.Caption()));
    fillLists();
    DayRange days = rules_.MonthDays();
    // The day before the month stands for "no day": only the month's days can be chosen.
    DniaKwota->setPustaData(QDateTime(qdate(days.first).addDays(-1), QTime(0, 0)));
    DniaKwota->setMaximumDate(qdate(days.last));
    DniaKwota->setDataWstepna(qdate(days.first));
    // Outside editing mode the edit buttons and the panel are hidden, leaving the grid with print,
    // end and help.
    bool editing = mode == AmountsMode::Editing;
    for (QPushButton* b : {PcDodaj, PcEdytuj, PcUsun, PcZapisz, PcAnuluj})
        b->setVisible(editing);
    PanelEdycji->setVisible(editing);
    setEditing(false); // the panel's fields wait for "&Nowa" or "&Edytuj"
    showRows(rules_.Rows().empty() ? std::nullopt : std::optional<size_t>(0));
}

void TKwotF::showRows(std::optional<size_t> select) {
    const auto& rows = rules_.Rows();
    // The whole grid is rebuilt from rules_.Rows() each time, because a save, delete or refused
    // edit can change the list.
    Siatka->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const AmountRow& r = rows[i];
        int at = static_cast<int>(i);
        auto* amount = new QTableWidgetItem(amountText(r.kwota));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Siatka->setItem(at, 0, new QTableWidgetItem(q(r.name)));
        Siatka->setItem(at, 1, new QTableWidgetItem(dayText(r.day)));
        Siatka->setItem(at, 2, amount);
        Siatka->setItem(at, 3, new QTableWidgetItem(q(r.costCentre)));
        Siatka->setItem(at, 4, new QTableWidgetItem(q(r.order)));
        Siatka->setItem(at, 5, new QTableWidgetItem(q(r.department)));
    }
    for (int c = 1; c < 6; ++c)
        Siatka->resizeColumnToContents(c);
    // The requested position is clamped to the last row: asking for row 4 when 4 rows are left
    // selects row 3.
    if (select && !rows.empty())
        Siatka->setCurrentCell(static_cast<int>(std::min(*select, rows.size() - 1)), 0);
    // While editing, draft_ holds what is being typed and is kept. Otherwise it follows the
    // current row, or is empty when there is none.
    if (!editing_) {
        auto row = currentRow();
        draft_ = row ? rules_.DraftOf(*row) : AmountDraft{};
        showDraft();
    }
    updateButtons();
}

void TKwotF::showDraft() {
    // An employee number of 0 means none is chosen, and the list then shows no entry.
    int employee = ListaPrac->findData(QVariant::fromValue<qlonglong>(draft_.nrEw));
    // An employee no longer in the group still shows under his name.
    if (employee < 0 && draft_.nrEw != 0) {
        // The added entry lies past the end of Employees(), so onEmployee ignores a later choice
        // of it. It stays in the list until fillLists runs again.
        ListaPrac->addItem(q(draft_.name), QVariant::fromValue<qlonglong>(draft_.nrEw));
        employee = ListaPrac->count() - 1;
    }
    ListaPrac->setCurrentIndex(draft_.nrEw != 0 ? employee : -1);
    DniaKwota->refresh();
    // Shown with two decimals and a comma, so 1234.5 appears as "1234,50". With no amount the
    // field is left empty.
    EdKwota->setText(draft_.kwota ? QString::number(*draft_.kwota, 'f', 2).replace('.', ',')
                                  : QString());
    selectCode(ListaStK, q(draft_.costCentre));
    selectCode(ListaZlec, q(draft_.order));
    selectCode(ListaOddz, q(draft_.department));
}

void TKwotF::readDraft() {
    QString amount = EdKwota->text().trimmed().replace(',', '.');
    bool ok = false;
    double v = amount.toDouble(&ok);
    draft_.kwota = ok ? std::optional<double>(v) : std::nullopt;
    // Only the amount and the two codes are read here. The employee and order reach draft_ in
    // onEmployee and onOrder, and the day through its binding. With no entry chosen, a code is
    // empty.
    draft_.costCentre =
        ListaStK->currentIndex() >= 0 ? ListaStK->currentData().toString().toStdString() : "";
    draft_.department =
        ListaOddz->currentIndex() >= 0 ? ListaOddz->currentData().toString().toStdString() : "";
}

void TKwotF::setEditing(bool on) {
    editing_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{ListaPrac, DniaKwota, EdKwota, ListaStK,
                                                      ListaZlec, ListaOddz})
        w->setEnabled(on);
    DniaKwota->setReadOnlyMode(!on);
    // The grid is disabled while editing, so the current row cannot move under the draft.
    Siatka->setEnabled(!on);
    updateButtons();
    if (on) ListaPrac->setFocus();
}

void TKwotF::updateButtons() {
    bool hasRows = !rules_.Rows().empty();
    PcZapisz->setEnabled(editing_);
    PcAnuluj->setEnabled(editing_);
    PcDodaj->setEnabled(!editing_);
    PcKoniec->setEnabled(!editing_);
    // Delete and edit follow "&Nowa": they are enabled only outside editing and when there are
    // rows to act on.
    PcUsun->setEnabled(PcDodaj->isEnabled() && hasRows);
    PcEdytuj->setEnabled(PcDodaj->isEnabled() && hasRows);
    PcDrukuj->setEnabled(!editing_ && hasRows);
}

std::optional<size_t> TKwotF::currentRow() const {
    int r = Siatka->currentRow();
    // Qt gives -1 when there is no current cell. The upper check covers a grid not yet rebuilt
    // after rules_ changed.
    if (r < 0 || r >= static_cast<int>(rules_.Rows().size())) return std::nullopt;
    return static_cast<size_t>(r);
}

void TKwotF::onNew() {
    draft_ = rules_.NewDraft();
    setEditing(true);
    showDraft();
}

void TKwotF::onEdit() {
    auto row = currentRow();
    if (!row) return;
    // If the edit is refused, the grid is rebuilt at the same position and the window stays out of
    // editing.
    if (!rules_.BeginEdit(*row)) {
        showRows(row);
        return;
    }
    draft_ = rules_.DraftOf(*row);
    setEditing(true);
    showDraft();
}

void TKwotF::onDelete() {
    auto row = currentRow();
    if (!row) return;
    rules_.Delete(*row);
    // The same index is requested again, so the row that followed the deleted one is shown,
    // clamped to the new last row.
    showRows(row);
}

void TKwotF::onSave() {
    // The panel is read first because the amount and codes live only in the widgets.
    readDraft();
    // After a failed save, editing stays on so the clerk can correct the values, unless rules_
    // reports the edit abandoned.
    if (!rules_.Save(draft_)) {
        if (rules_.Abandoned()) onCancel(); // the month was closed meanwhile: nothing to save
        return;
    }
    setEditing(false);
    // The saved row is shown: the first row of its employee and day.
    std::optional<size_t> select;
    // The saved row is found by employee number and day; if rows 0 and 2 both match, row 0 is
    // chosen. With no match, or no day, the first row is shown.
    for (size_t i = 0; i < rules_.Rows().size() && !select; ++i)
        if (rules_.Rows()[i].nrEw == draft_.nrEw && draft_.day &&
            rules_.Rows()[i].day == *draft_.day)
            select = i;
    showRows(select ? select : std::optional<size_t>(0));
}

void TKwotF::onCancel() {
    // The position is taken before Cancel, which may change rules_.Rows().
    auto row = currentRow();
    rules_.Cancel();
    setEditing(false);
    showRows(row);
}

void TKwotF::onEmployee(int index) {
    if (index < 0 || index >= static_cast<int>(rules_.Employees().size())) return;
    // What has been typed is read first, so ChooseEmployee and the showDraft after it do not wipe
    // the amount and codes.
    readDraft();
    Amounts::ChooseEmployee(draft_, rules_.Employees()[static_cast<size_t>(index)]);
    showDraft();
}

void TKwotF::onOrder(int index) {
    if (index < 0 || index >= static_cast<int>(rules_.Orders().size())) return;
    Amounts::ChooseOrder(draft_, rules_.Orders()[static_cast<size_t>(index)]);
}

void TKwotF::reject() {
    if (editing_) {
        onCancel(); // Esc while an amount is typed drops it; the window stays
        return;
    }
    QDialog::reject();
}

bool TKwotF::eventFilter(QObject* watched, QEvent* event) {
    // Return, Enter and Space on the grid open the current row for editing, as a double click
    // does, and the key is consumed. Other keys and other objects go on to QDialog.
    if (watched == Siatka && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        bool editKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (editKey && PcEdytuj->isVisible() && PcEdytuj->isEnabled()) {
            onEdit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TKwotF::Print(Amounts& rules, QWidget* parent) {
    // Static, so the report can be started with only an Amounts object; TodayDate() is passed
    // along with it.
    ReportEngine::Preview(OvertimeReports::Amounts(rules, TodayDate()), parent);
}

} // namespace ewidor
