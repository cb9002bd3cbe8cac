/*
 * Runs the employee catalogue dialog on top of an EmployeeCatalogue. The grid is filled from the
 * catalogue's rows, the buttons are enabled from its Actions(), and the details panel is shown or
 * enabled from its State(). Each button hands its step to the catalogue and then redraws the
 * window through showList, showState or showDetails. The text fields reach the catalogue only
 * through readDetails just before Save, while combo choices and the home order go in as soon as
 * they are made. Open must succeed before exec() or show().
 */
#include "TSpisPracQ.h"

#include "DatasetFieldPair.h"
#include "Help.h"
#include "TDBCzasUrlopow.h"
#include "TSpisZlecQ.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

namespace {
// Treats the std::string as UTF-8, which is what QString::fromStdString expects, so Polish letters
// in names come through.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The flags leave out Qt::ItemIsEditable, so a cell stays read-only whatever the edit triggers
// are. Right alignment is used for the number, etat and vacation-days columns.
QTableWidgetItem* cell(const std::string& text, bool right = false) {
    auto* item = new QTableWidgetItem(q(text));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The order must match the header labels and the widths array in build(). ColCount sizes both, so
// a new column needs all three changed together.
enum Column {
    ColNr,
    ColName,
    ColCategory,
    ColCentre,
    ColDepartment,
    ColOrder,
    ColEtat,
    ColDays,
    ColCount
};

// Letters the type-to-find takes: a to z, the Polish letters, either case, and a space.
bool searchLetter(const QString& text) {
    // Keys such as the arrows give empty text and are refused here, so they fall through to the
    // grid's own navigation.
    if (text.size() != 1) return false;
    // Lower-casing first lets an upper-case Polish letter match the list, for example "Ł" becomes
    // "ł".
    const QChar c = text[0].toLower();
    return (c >= 'a' && c <= 'z') || c == ' ' || QStringLiteral("ąćęłńóśźż").contains(c);
}
} // namespace

// Only the widgets are built here. Nothing is read from the catalogue until Open.
TSpisPracQ::TSpisPracQ(EmployeeCatalogue& employees, TSpisZlecQ& orders, QWidget* parent)
    : QDialog(parent), employees_(employees), orders_(orders) {
    setObjectName("SpisPracQ");
    setWindowTitle(QStringLiteral("Spis pracowników nowy"));
    build();
}

TSpisPracQ::~TSpisPracQ() {
    // CzasUrlopu is a Qt child, so QDialog deletes it after the members, vacation_ included, are
    // destroyed. The binding is cleared first so the widget is never left pointing at a destroyed
    // pair.
    if (CzasUrlopu) CzasUrlopu->setBinding(nullptr);
}

// With autoDefault off, Enter in a line edit presses no button. Enter on the grid is handled in
// eventFilter instead.
QPushButton* TSpisPracQ::button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void TSpisPracQ::build() {
    SiatkaPrac = new QTableWidget(0, ColCount, this);
    SiatkaPrac->setObjectName("SiatkaPrac");
    SiatkaPrac->setHorizontalHeaderLabels(
        {QStringLiteral("Nr ewid."), QStringLiteral("Pracownik"), QStringLiteral("Kategoria prac."),
         QStringLiteral("St. koszt."), QStringLiteral("Oddział"), QStringLiteral("Zlecenie"),
         QStringLiteral("Etat"), QStringLiteral("Dni url.")});
    SiatkaPrac->setSelectionBehavior(QAbstractItemView::SelectRows);
    SiatkaPrac->setSelectionMode(QAbstractItemView::SingleSelection);
    SiatkaPrac->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SiatkaPrac->verticalHeader()->hide();
    SiatkaPrac->verticalHeader()->setDefaultSectionSize(22);
    // The widths are indexed by Column, in pixels. The name column's width is only a starting
    // value, because it stretches on the next line.
    const int widths[ColCount] = {75, 210, 160, 75, 60, 65, 70, 60};
    for (int c = 0; c < ColCount; ++c)
        SiatkaPrac->setColumnWidth(c, widths[c]);
    SiatkaPrac->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    SiatkaPrac->setMinimumSize(820, 300);
    resize(1000, 640);
    // The filter turns Enter into edit() and letter keys into type-to-find by surname.
    SiatkaPrac->installEventFilter(this);

    EdytujAkc = button("EdytujAkc", QStringLiteral("Edytuj"));
    PrzyjmijAkc = button("PrzyjmijAkc", QStringLiteral("Przyjmij"));
    ZwolnijAkc = button("ZwolnijAkc", QStringLiteral("Zwolnij"));
    KontrolaAkc = button("KontrolaAkc", QStringLiteral("Kontrola"));
    DalejAkc = button("DalejAkc", QStringLiteral("Dalej"));
    ZapiszAkc = button("ZapiszAkc", QStringLiteral("Zapisz"));
    AnulujAkc = button("AnulujAkc", QStringLiteral("Anuluj"));
    KoniecAkc = button("KoniecAkc", QStringLiteral("Koniec"));
    PcPomoc = button("PcPomoc", QStringLiteral("Pomoc"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {EdytujAkc, PrzyjmijAkc, ZwolnijAkc, KontrolaAkc, DalejAkc, ZapiszAkc,
                           AnulujAkc, KoniecAkc, PcPomoc})
        buttons->addWidget(b);

    auto* column = new QVBoxLayout(this);
    column->addWidget(SiatkaPrac);
    column->addWidget(buildDetails());
    column->addLayout(buttons);

    // A double click and "Edytuj" both go through edit(), which checks the catalogue's edit action
    // itself, because a double click ignores the button's enabled state.
    connect(SiatkaPrac, &QTableWidget::cellDoubleClicked, this, [this] { edit(); });
    connect(EdytujAkc, &QPushButton::clicked, this, [this] { edit(); });
    connect(PrzyjmijAkc, &QPushButton::clicked, this, [this] { admit(); });
    connect(ZwolnijAkc, &QPushButton::clicked, this, [this] { dismiss(); });
    // "Kontrola" calls the catalogue directly and does not redraw the list or the buttons.
    connect(KontrolaAkc, &QPushButton::clicked, this, [this] { employees_.Check(); });
    connect(DalejAkc, &QPushButton::clicked, this, [this] { next(); });
    connect(ZapiszAkc, &QPushButton::clicked, this, [this] { save(); });
    connect(AnulujAkc, &QPushButton::clicked, this, [this] { cancel(); });
    connect(KoniecAkc, &QPushButton::clicked, this, [this] { finish(); });
    // The help topic is chosen when the button is pressed: the admission topic while the number is
    // being entered, the catalogue topic otherwise.
    ConnectHelp(PcPomoc, this, [this] {
        return employees_.State() == EmployeeState::NumberEntry
                   ? HelpContext::PrzyjmowaniePracownika
                   : HelpContext::KatalogPracownikow;
    });
}

QWidget* TSpisPracQ::buildDetails() {
    PanelDanych = new QWidget(this);
    PanelDanych->setObjectName("PanelDanych");
    auto* form = new QFormLayout(PanelDanych);
    NrTmp = new QLineEdit(PanelDanych);
    NrTmp->setObjectName("NrTmp");
    // Allows from zero to six digits, so an empty field is accepted while typing. Whether the
    // number is acceptable is left to Continue.
    NrTmp->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), NrTmp));
    NrEw = new QLabel(PanelDanych);
    NrEw->setObjectName("NrEw");
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(NrTmp);
    numbers->addWidget(NrEw);
    numbers->addStretch();
    form->addRow(QStringLiteral("Numer ewidencyjny :"), numbers);
    NazwiskoEd = new QLineEdit(PanelDanych);
    NazwiskoEd->setObjectName("NazwiskoEd");
    NazwiskoEd->setMaxLength(20);
    ImieEd = new QLineEdit(PanelDanych);
    ImieEd->setObjectName("ImieEd");
    ImieEd->setMaxLength(12);
    for (QLineEdit* e : {NazwiskoEd, ImieEd})
        connect(e, &QLineEdit::textEdited, this, [e](const QString& text) {
            int at = e->cursorPosition();
            e->setText(q(EmployeeCatalogue::NameMask(text.toStdString())));
            e->setCursorPosition(at);
        });
    form->addRow(QStringLiteral("Nazwisko :"), NazwiskoEd);
    form->addRow(QStringLiteral("Imię :"), ImieEd);
    EtatEd = new QLineEdit(PanelDanych);
    EtatEd->setObjectName("EtatEd");
    EtatEd->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}([.,][0-9]{0,2})?"), EtatEd));
    form->addRow(QStringLiteral("Etat :"), EtatEd);
    ListaKateg = new QComboBox(PanelDanych);
    ListaKateg->setObjectName("ListaKateg");
    form->addRow(QStringLiteral("Kategoria prac. :"), ListaKateg);
    ListaStKoszt = new QComboBox(PanelDanych);
    ListaStKoszt->setObjectName("ListaStKoszt");
    // The label is kept in a member so that showCostCentres can hide it together with the combo.
    EtStKoszt = new QLabel(QStringLiteral("Stanowisko kosztów : "), PanelDanych);
    form->addRow(EtStKoszt, ListaStKoszt);
    ListaOddz = new QComboBox(PanelDanych);
    ListaOddz->setObjectName("ListaOddz");
    form->addRow(QStringLiteral("Oddział :"), ListaOddz);
    // The home order button and "Bez zlecenia" share one widget, so showState can hide or disable
    // the pair at once.
    WierszZlecenia = new QWidget(PanelDanych);
    auto* orderRow = new QHBoxLayout(WierszZlecenia);
    orderRow->setContentsMargins(0, 0, 0, 0);
    MZlecenie = new QPushButton(WierszZlecenia);
    MZlecenie->setObjectName("MZlecenie");
    MZlecenie->setStyleSheet("text-align: left; padding: 2px 6px;");
    MZlecenie->setMinimumWidth(320);
    PcBezZlec = new QPushButton(QStringLiteral("&Bez zlecenia"), WierszZlecenia);
    PcBezZlec->setObjectName("PcBezZlec");
    orderRow->addWidget(MZlecenie);
    orderRow->addWidget(PcBezZlec);
    orderRow->addStretch();
    form->addRow(QStringLiteral("Zlecenie :"), WierszZlecenia);
    CzasUrlopu = new tv::TDBCzasUrlopow(PanelDanych);
    CzasUrlopu->setObjectName("CzasUrlopu");
    form->addRow(QStringLiteral("Pozostało urlopu wypoczynkowego :"), CzasUrlopu);

    // activated fires only on the user's choice, not on setCurrentIndex, so refilling the combos
    // in showDetails sends nothing back. After a category change the cost centre list is refilled
    // from the catalogue.
    connect(ListaKateg, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        employees_.SetCategory(static_cast<size_t>(index));
        showCostCentres();
    });
    // The item data is the cost centre code (kod) stored by showCostCentres, not the label shown.
    connect(ListaStKoszt, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            employees_.SetCostCentre(ListaStKoszt->itemData(index).toString().toStdString());
    });
    connect(ListaOddz, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            employees_.SetDepartment(ListaOddz->itemData(index).toString().toStdString());
    });
    connect(MZlecenie, &QPushButton::clicked, this, [this] { pickOrder(); });
    // The catalogue clears the home order, and the button text is read back from it so the caption
    // follows the catalogue.
    connect(PcBezZlec, &QPushButton::clicked, this, [this] {
        employees_.ClearHomeOrder();
        MZlecenie->setText(q(employees_.HomeOrderText()));
    });
    return PanelDanych;
}

// Returns false, showing nothing, when the catalogue refuses to open. The order and vacation-days
// columns follow the catalogue's settings. The vacation widget is bound to the G_URLOP and M_URLOP
// fields of the catalogue's record and is read-only unless the catalogue allows editing.
bool TSpisPracQ::Open() {
    if (!employees_.Open()) return false;
    setWindowTitle(q(employees_.Caption()));
    SiatkaPrac->setColumnHidden(ColOrder, !employees_.HomeOrders());
    SiatkaPrac->setColumnHidden(ColDays, !employees_.VacationsShown());
    vacation_ = std::make_unique<tv::DatasetFieldPair>(employees_.Record(), "G_URLOP", "M_URLOP");
    CzasUrlopu->setBinding(vacation_.get());
    CzasUrlopu->setReadOnly(!employees_.VacationEditable());
    showList();
    SiatkaPrac->setFocus();
    return true;
}

// The selected employee number is looked up through RowOf. Without one, or when that number is not
// listed, the grid's current row is kept, clamped to the list. For example, row 7 after the list
// shrinks to 5 rows becomes row 4, and no current row (-1) becomes row 0.
void TSpisPracQ::showList(std::optional<int> select) {
    showing_ = true;
    const auto& rows = employees_.Rows();
    SiatkaPrac->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const EmployeeRow& r = rows[i];
        int at = static_cast<int>(i);
        SiatkaPrac->setItem(at, ColNr, cell(EmployeeCatalogue::NumberText(r.nrEw), true));
        SiatkaPrac->setItem(at, ColName, cell(r.pracownik));
        SiatkaPrac->setItem(at, ColCategory, cell(r.kategoria));
        SiatkaPrac->setItem(at, ColCentre, cell(r.stKosz));
        SiatkaPrac->setItem(at, ColDepartment, cell(r.oddzial));
        SiatkaPrac->setItem(at, ColOrder, cell(r.zlecenie));
        SiatkaPrac->setItem(at, ColEtat, cell(EmployeeCatalogue::EtatText(r.etat), true));
        SiatkaPrac->setItem(at, ColDays,
                            cell(EmployeeCatalogue::DaysText(r.vacationMinutes), true));
    }
    std::optional<size_t> row = select ? employees_.RowOf(*select) : std::nullopt;
    if (!row && !rows.empty())
        row = std::min<size_t>(std::max(SiatkaPrac->currentRow(), 0), rows.size() - 1);
    if (row) SiatkaPrac->setCurrentCell(static_cast<int>(*row), ColName);
    showing_ = false;
    showState();
}

// Every button's enabled state comes from Actions(), and the visibility of the panel and its parts
// comes from State(). The method is called after each step so the two never disagree.
void TSpisPracQ::showState() {
    const EmployeeActions a = employees_.Actions();
    const EmployeeState state = employees_.State();
    EdytujAkc->setEnabled(a.edit);
    PrzyjmijAkc->setEnabled(a.admit);
    ZwolnijAkc->setEnabled(a.dismiss);
    KontrolaAkc->setEnabled(a.check);
    DalejAkc->setEnabled(a.next);
    ZapiszAkc->setEnabled(a.save);
    AnulujAkc->setEnabled(a.cancel);
    KoniecAkc->setEnabled(a.close);
    // "Dalej" and "Zapisz" share one place: "Dalej" while the number is asked for.
    DalejAkc->setVisible(state == EmployeeState::NumberEntry);
    ZapiszAkc->setVisible(state != EmployeeState::NumberEntry);
    // The details panel is hidden while browsing. NrTmp is shown while the number is asked for,
    // and the NrEw label during editing.
    PanelDanych->setVisible(state != EmployeeState::Browsing);
    NrTmp->setVisible(state == EmployeeState::NumberEntry);
    NrEw->setVisible(state == EmployeeState::Editing);
    for (QWidget* w :
         std::initializer_list<QWidget*>{NazwiskoEd, ImieEd, EtatEd, ListaKateg, ListaOddz})
        w->setEnabled(state == EmployeeState::Editing);
    WierszZlecenia->setVisible(employees_.HomeOrders());
    WierszZlecenia->setEnabled(state == EmployeeState::Editing);
    CzasUrlopu->setVisible(employees_.VacationsShown());
    // The grid is disabled outside browsing, so no other row can become current while an employee
    // is admitted or edited.
    SiatkaPrac->setEnabled(state == EmployeeState::Browsing);
}

// Fills the panel from the catalogue's current employee. Each combo is cleared and refilled, and
// is left with no selection (index -1) when the catalogue has no category, or when its department
// code is not among the items.
void TSpisPracQ::showDetails() {
    NrEw->setText(q(EmployeeCatalogue::NumberText(employees_.NrEw())));
    NazwiskoEd->setText(q(employees_.Surname()));
    ImieEd->setText(q(employees_.FirstName()));
    auto etat = employees_.Etat();
    // The " %" is stripped from EtatText's result, because the validator admits only digits and a
    // separator. A missing etat leaves the field empty.
    EtatEd->setText(etat ? q(EmployeeCatalogue::EtatText(*etat)).remove(QStringLiteral(" %"))
                         : QString());
    ListaKateg->clear();
    for (const auto& [id, name] : employees_.Categories())
        ListaKateg->addItem(q(name), id);
    auto category = employees_.CategoryPosition();
    ListaKateg->setCurrentIndex(category ? static_cast<int>(*category) : -1);
    ListaOddz->clear();
    for (const ListEntry& d : employees_.Departments())
        ListaOddz->addItem(q(d.label), q(d.code));
    ListaOddz->setCurrentIndex(ListaOddz->findData(q(employees_.Department())));
    showCostCentres();
    MZlecenie->setText(q(employees_.HomeOrderText()));
    // Makes the vacation widget re-read its bound fields for the employee now shown.
    CzasUrlopu->refresh();
}

// The list comes from the catalogue's CostCentres() each time. The current item is found by code
// and left empty when that code is absent. Both the list and its label are hidden unless the
// catalogue shows cost centres.
void TSpisPracQ::showCostCentres() {
    ListaStKoszt->clear();
    for (const CostCentreEntry& c : employees_.CostCentres())
        ListaStKoszt->addItem(q(c.label), q(c.kod));
    ListaStKoszt->setCurrentIndex(ListaStKoszt->findData(q(employees_.CostCentre())));
    ListaStKoszt->setVisible(employees_.CostCentresShown());
    EtStKoszt->setVisible(employees_.CostCentresShown());
    ListaStKoszt->setEnabled(employees_.State() == EmployeeState::Editing);
}

// Only the three line edits are copied. Combo choices and the home order are already in the
// catalogue, so save() must call this before Save.
void TSpisPracQ::readDetails() {
    employees_.SetSurname(NazwiskoEd->text().toStdString());
    employees_.SetFirstName(ImieEd->text().toStdString());
    employees_.SetEtat(EmployeeCatalogue::ParseEtat(EtatEd->text().toStdString()));
}

// Moves the focus to the field named by the catalogue's last refusal. None leaves the focus where
// it was.
void TSpisPracQ::focusFailure() {
    switch (employees_.LastFailure()) {
    case EmployeeField::Number:
        NrTmp->setFocus();
        break;
    case EmployeeField::Surname:
        NazwiskoEd->setFocus();
        break;
    case EmployeeField::FirstName:
        ImieEd->setFocus();
        break;
    case EmployeeField::Category:
        ListaKateg->setFocus();
        break;
    case EmployeeField::CostCentre:
        ListaStKoszt->setFocus();
        break;
    case EmployeeField::Department:
        ListaOddz->setFocus();
        break;
    case EmployeeField::Etat:
        EtatEd->setFocus();
        break;
    case EmployeeField::None:
        break;
    }
}

// Maps the grid's current row to its nrEw. Returns nothing when there is no current row, or when
// the row is past the end of the catalogue's rows.
std::optional<int> TSpisPracQ::selectedNumber() const {
    int row = SiatkaPrac->currentRow();
    if (row < 0 || row >= static_cast<int>(employees_.Rows().size())) return std::nullopt;
    return employees_.Rows()[static_cast<size_t>(row)].nrEw;
}

// The number field is cleared so that a number from an earlier admission is not offered again.
void TSpisPracQ::admit() {
    employees_.Admit();
    NrTmp->clear();
    showState();
    NrTmp->setFocus();
}

// Continue takes the typed number. When it opens the details, the list is redrawn with that number
// selected. Otherwise the state is redrawn and the focus goes to the refused field.
void TSpisPracQ::next() {
    bool details = employees_.Continue(NrTmp->text().toStdString());
    if (details) {
        showList(employees_.NrEw()); // a re-admitted employee is on the list already
        showDetails();
        NazwiskoEd->setFocus();
        return;
    }
    showState();
    focusFailure();
}

// Returns at once without a current row or when editing is not allowed, because Enter and a double
// click reach here whatever the button state. When Edit refuses, the list is redrawn from the
// catalogue.
void TSpisPracQ::edit() {
    auto number = selectedNumber();
    if (!number || !employees_.Actions().edit) return;
    prefix_.clear();
    if (!employees_.Edit(*number)) {
        showList();
        return;
    }
    showDetails();
    showState();
    NazwiskoEd->setFocus();
}

void TSpisPracQ::save() {
    readDetails();
    // The number is taken before Save so that the saved employee can be selected in the redrawn
    // list.
    const int number = employees_.NrEw();
    if (employees_.Save()) {
        showList(number);
        SiatkaPrac->setFocus();
        return;
    }
    focusFailure();
    // On a cost centre refusal the list also drops open, but only when it is shown, so an
    // invisible combo never pops up.
    if (employees_.LastFailure() == EmployeeField::CostCentre && ListaStKoszt->isVisible())
        ListaStKoszt->showPopup();
}

void TSpisPracQ::cancel() {
    employees_.Cancel();
    // After cancelling, the employee still current in the grid stays selected.
    showList(selectedNumber());
    SiatkaPrac->setFocus();
}

// Guarded like edit(). After the catalogue dismisses the employee, the list is redrawn and keeps
// the current row, clamped.
void TSpisPracQ::dismiss() {
    auto number = selectedNumber();
    if (!number || !employees_.Actions().dismiss) return;
    employees_.Dismiss(*number);
    showList();
}

// Without a request from the catalogue nothing is shown. The picker's whole result goes to
// SetHomeOrder, and a result with neither picked nor outside set comes from "Zamknij" or a refused
// picker.
void TSpisPracQ::pickOrder() {
    auto request = employees_.HomeOrderRequest();
    if (!request) return;
    employees_.SetHomeOrder(orders_.Pick(*request));
    MZlecenie->setText(q(employees_.HomeOrderText()));
}

// The catalogue's close action is checked first. When it is not allowed, the window stays open,
// since accept() is never reached.
void TSpisPracQ::finish() {
    if (!employees_.Actions().close) return;
    employees_.Finish();
    accept();
}

// Escape is "Koniec", and does nothing while "Koniec" is disabled.
void TSpisPracQ::reject() {
    finish();
}

// Closing the window is "Koniec": refused while an employee is being admitted or edited.
void TSpisPracQ::closeEvent(QCloseEvent* event) {
    // The event is ignored so that only finish() closes the window, through accept().
    event->ignore();
    finish();
}

// Returns true when the key was used by the search, false so the grid handles it. Backspace drops
// one character, not one byte: a Polish letter takes two UTF-8 bytes, so continuation bytes
// (10xxxxxx) are popped until a lead byte goes. An emptied prefix leaves the row where it is.
bool TSpisPracQ::searchKey(int key, const QString& text) {
    if (key == Qt::Key_Backspace) {
        if (prefix_.empty()) return true;
        prefix_.pop_back();
        while (!prefix_.empty() && (static_cast<unsigned char>(prefix_.back()) & 0xC0) == 0x80)
            prefix_.pop_back();
        if (prefix_.empty()) return true;
    } else if (searchLetter(text)) {
        std::string wanted = prefix_ + text.toStdString();
        if (!employees_.FindBySurnamePrefix(wanted)) return true; // no such surname: nothing moves
        prefix_ = wanted;
    } else {
        return false;
    }
    // After Backspace the row moves to the first surname matching the shorter prefix.
    if (auto row = employees_.FindBySurnamePrefix(prefix_))
        SiatkaPrac->setCurrentCell(static_cast<int>(*row), ColName);
    return true;
}

// Only key presses on the grid are handled here. Enter opens the employee for editing, and keys
// the search takes stop there.
bool TSpisPracQ::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SiatkaPrac && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            edit();
            return true;
        }
        if (searchKey(key->key(), key->text())) return true;
        prefix_.clear(); // any other movement starts the search afresh
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ewidor
