/*
 * Runs the orders dialog over an OrderCatalogue, as the menu's catalogue or as a picker, depending
 * on the request's mode. Open asks the catalogue to open in that mode and sets up the picker
 * buttons, the validity columns and the number mask. Each button hands its step to the catalogue
 * and redraws from its Rows, Current, Actions and Form. Pick runs the dialog modally and returns
 * result_, which only "Wybierz" and "Poza zleceniem" fill. Every way out of the dialog closes the
 * catalogue first.
 */
#include "TSpisZlecQ.h"

#include "Help.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The flags leave out Qt::ItemIsEditable, so the grid stays read-only.
QTableWidgetItem* cell(const std::string& text) {
    auto* item = new QTableWidgetItem(q(text));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}
} // namespace

TSpisZlecQ::TSpisZlecQ(OrderCatalogue& orders, QWidget* parent) : QDialog(parent), orders_(orders) {
    setObjectName("SpisZlecQ");
    setWindowTitle(QStringLiteral("Spis zleceń Nowy"));
    build();
}

QPushButton* TSpisZlecQ::button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void TSpisZlecQ::build() {
    // Columns 2 and 3 hold the two validity flags and are hidden in Open unless the catalogue
    // shows validity.
    Siatka = new QTableWidget(0, 4, this);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels({QStringLiteral("Nr zlecenia"),
                                       QStringLiteral("Nazwa zlecenia"),
                                       QStringLiteral("M-ce 01-04"), QStringLiteral("M-ce 05-12")});
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->verticalHeader()->hide();
    Siatka->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Siatka->setColumnWidth(1, 300);
    Siatka->setMinimumSize(560, 320);
    Siatka->installEventFilter(this);

    PanelEdycji = new QWidget(this);
    PanelEdycji->setObjectName("PanelEdycji");
    NumEd = new QLineEdit(PanelEdycji);
    NumEd->setObjectName("NumEd");
    // The pattern is set in each Open, because the number of digits comes from the catalogue.
    numberMask_ = new QRegularExpressionValidator(NumEd);
    NumEd->setValidator(numberMask_);
    NazEd = new QLineEdit(PanelEdycji);
    NazEd->setObjectName("NazEd");
    NazEd->setMaxLength(40);
    PoczRoku = new QCheckBox(PanelEdycji);
    PoczRoku->setObjectName("PoczRoku");
    KonRoku = new QCheckBox(PanelEdycji);
    KonRoku->setObjectName("KonRoku");
    auto* form = new QFormLayout(PanelEdycji);
    form->addRow(QStringLiteral("Numer zlecenia :"), NumEd);
    form->addRow(QStringLiteral("Nazwa zlecenia :"), NazEd);
    form->addRow(PoczRoku);
    form->addRow(KonRoku);

    EdycjaAkc = button("EdycjaAkc", QStringLiteral("&Edytuj"));
    NoweZlecAkc = button("NoweZlecAkc", QStringLiteral("&Nowe zlec."));
    UsunAkc = button("UsunAkc", QStringLiteral("&Usuń"));
    ZapisAkc = button("ZapisAkc", QStringLiteral("&Zapisz"));
    AnulujAkc = button("AnulujAkc", QStringLiteral("&Anuluj"));
    PcWybierz = button("PcWybierz", QStringLiteral("&Wybierz"));
    PcRezyg = button("PcRezyg", QStringLiteral("&Poza zleceniem"));
    PcKoniec = button("PcKoniec", QStringLiteral("&Koniec"));
    PcPomoc = button("PcPomoc", QStringLiteral("Pomoc"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PcWybierz, PcRezyg, EdycjaAkc, NoweZlecAkc, UsunAkc, ZapisAkc, AnulujAkc,
                           PcKoniec, PcPomoc})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Siatka);
    column->addWidget(PanelEdycji);
    column->addLayout(buttons);

    // The new current row is the first argument. rowChosen ignores it while showList is refilling
    // the grid.
    connect(Siatka, &QTableWidget::currentCellChanged, this, [this](int row) { rowChosen(row); });
    // A double click edits in the catalogue mode and picks in a picker mode. Each is checked
    // against the catalogue's actions, because a double click ignores the buttons' enabled state.
    connect(Siatka, &QTableWidget::cellDoubleClicked, this, [this] {
        if (orders_.Mode() == OrderMode::Catalogue) {
            if (orders_.Actions().edit) startEdit(false);
        } else if (orders_.Actions().pick) {
            pick();
        }
    });
    connect(EdycjaAkc, &QPushButton::clicked, this, [this] { startEdit(false); });
    connect(NoweZlecAkc, &QPushButton::clicked, this, [this] { startEdit(true); });
    connect(UsunAkc, &QPushButton::clicked, this, [this] { remove(); });
    connect(ZapisAkc, &QPushButton::clicked, this, [this] { save(); });
    connect(AnulujAkc, &QPushButton::clicked, this, [this] { cancel(); });
    connect(PcWybierz, &QPushButton::clicked, this, [this] { pick(); });
    connect(PcRezyg, &QPushButton::clicked, this, [this] { outside(); });
    connect(PcKoniec, &QPushButton::clicked, this, [this] { finish(); });
    ConnectHelp(PcPomoc, this, [this] {
        return orders_.Editing() ? HelpContext::ZleceniaEdycja : HelpContext::KatalogZlecen;
    });
}

bool TSpisZlecQ::Open(const OrderPickRequest& request) {
    // The result is emptied so that a refused open or "Zamknij" returns nothing picked. The search
    // prefix starts afresh as well.
    result_ = {};
    prefix_.clear();
    bool opened = request.mode == OrderMode::Catalogue ? orders_.OpenCatalogue()
                                                       : orders_.OpenPicker(request);
    if (!opened) return false;
    setWindowTitle(q(orders_.Caption()));
    const bool picker = orders_.Mode() != OrderMode::Catalogue;
    PcKoniec->setText(picker ? QStringLiteral("&Zamknij") : QStringLiteral("&Koniec"));
    PcWybierz->setVisible(picker);
    // "Poza zleceniem" appears only in a picker whose cost centre allows work outside any order.
    PcRezyg->setVisible(picker && request.outsideAllowed);
    Siatka->setColumnHidden(2, !orders_.ValidityShown());
    Siatka->setColumnHidden(3, !orders_.ValidityShown());
    // For example, four digits give "[0-9]{0,4}", so an empty field passes while typing.
    numberMask_->setRegularExpression(
        QRegularExpression(QString("[0-9]{0,%1}").arg(orders_.NumberDigits())));
    showList();
    Siatka->setFocus();
    return true;
}

// A refused open returns the empty result without showing the window.
OrderPickResult TSpisZlecQ::Pick(const OrderPickRequest& request) {
    if (!Open(request)) return {};
    exec();
    return result_;
}

void TSpisZlecQ::showList() {
    // While showing_ is set, rowChosen ignores the row changes caused by setRowCount and
    // setCurrentCell, so the catalogue's current order is not overwritten during the refill.
    showing_ = true;
    const auto& rows = orders_.Rows();
    Siatka->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        int r = static_cast<int>(i);
        Siatka->setItem(r, 0, cell(rows[i].number));
        Siatka->setItem(r, 1, cell(rows[i].name));
        // "Jest" or "-" for each of the validity flags.
        Siatka->setItem(r, 2, cell(rows[i].early ? "Jest" : "-"));
        Siatka->setItem(r, 3, cell(rows[i].late ? "Jest" : "-"));
    }
    if (auto current = orders_.Current()) Siatka->setCurrentCell(static_cast<int>(*current), 0);
    showing_ = false;
    showState();
}

void TSpisZlecQ::showState() {
    const OrderActions a = orders_.Actions();
    EdycjaAkc->setEnabled(a.edit);
    NoweZlecAkc->setEnabled(a.add);
    UsunAkc->setEnabled(a.remove);
    ZapisAkc->setEnabled(a.save);
    AnulujAkc->setEnabled(a.cancel);
    PcKoniec->setEnabled(a.close);
    PcWybierz->setEnabled(a.pick);
    PcRezyg->setEnabled(a.outside);
    // The edit panel is visible only while editing, and the grid is disabled then, so the current
    // order cannot change under the form.
    PanelEdycji->setVisible(orders_.Editing());
    Siatka->setEnabled(!orders_.Editing());
}

// The number is editable only where the form allows it. The check boxes carry the selected year
// and are shown only when the year is split. They are enabled per the form's flagsEditable.
void TSpisZlecQ::showForm() {
    const OrderForm& f = orders_.Form();
    const QString year = QString::number(orders_.Year());
    NumEd->setText(q(f.number));
    NumEd->setEnabled(f.numberEditable);
    NazEd->setText(q(f.name));
    PoczRoku->setText(QStringLiteral("Obowiązuje w miesiącach styczeń-kwiecień ") + year);
    KonRoku->setText(QStringLiteral("Obowiązuje w miesiącach maj-grudzień ") + year);
    PoczRoku->setChecked(f.early);
    KonRoku->setChecked(f.late);
    for (QCheckBox* box : {PoczRoku, KonRoku}) {
        box->setVisible(orders_.YearSplit());
        box->setEnabled(f.flagsEditable);
    }
}

// All four widgets are copied back, hidden check boxes included, so Save sees exactly what the
// form shows.
void TSpisZlecQ::readForm() {
    OrderForm& f = orders_.Form();
    f.number = NumEd->text().toStdString();
    f.name = NazEd->text().toStdString();
    f.early = PoczRoku->isChecked();
    f.late = KonRoku->isChecked();
}

void TSpisZlecQ::focusFailure() {
    switch (orders_.LastFailure()) {
    case OrderField::Number:
        NumEd->setFocus();
        break;
    case OrderField::Name:
        NazEd->setFocus();
        break;
    case OrderField::Validity:
        PoczRoku->setFocus();
        break;
    case OrderField::None:
        break;
    }
}

void TSpisZlecQ::rowChosen(int row) {
    if (showing_ || row < 0) return;
    orders_.SetCurrent(static_cast<size_t>(row));
    showState();
}

void TSpisZlecQ::startEdit(bool isNew) {
    prefix_.clear();
    // A refusal by the catalogue leaves the window as it was. A new order gets the focus on its
    // number, an edited one on its name.
    if (!(isNew ? orders_.NewOrder() : orders_.EditOrder())) return;
    showForm();
    showState();
    (isNew ? NumEd : NazEd)->setFocus();
}

void TSpisZlecQ::save() {
    readForm();
    if (orders_.Save()) {
        showList();
        Siatka->setFocus();
        return;
    }
    // On a refusal the form is redrawn from the catalogue before the focus moves to the refused
    // field.
    showForm();
    focusFailure();
}

void TSpisZlecQ::cancel() {
    orders_.Cancel();
    showList();
    Siatka->setFocus();
}

void TSpisZlecQ::remove() {
    // The list is redrawn only when the order was actually deleted.
    if (orders_.Delete()) showList();
}

// Guarded because Enter calls this whatever the button state. The catalogue is closed before
// accept(), and result_ keeps the chosen order for Pick.
void TSpisZlecQ::pick() {
    if (!orders_.Actions().pick) return;
    result_ = orders_.Pick();
    orders_.Close();
    accept();
}

void TSpisZlecQ::outside() {
    if (!orders_.Actions().outside) return;
    result_ = orders_.Outside();
    orders_.Close();
    accept();
}

// QDialog::reject is called directly, because this class's reject() leads back here.
void TSpisZlecQ::finish() {
    if (!orders_.Actions().close) return;
    result_ = {};
    orders_.Close();
    QDialog::reject();
}

// Escape is "&Koniec" / "&Zamknij": refused while an order is being edited.
void TSpisZlecQ::reject() {
    if (orders_.Editing()) return;
    finish();
}

void TSpisZlecQ::closeEvent(QCloseEvent* event) {
    // The window's close button is ignored while an order is being edited. Otherwise it acts as
    // "Koniec".
    event->ignore();
    if (!orders_.Editing()) finish();
}

// Digits typed on the list search by order number; Backspace takes the last one back.
bool TSpisZlecQ::searchKey(int key, const QString& text) {
    // Only digits feed the search. For example, with prefix "12" and no order starting "129",
    // typing "9" leaves both the prefix and the row as they are.
    if (key == Qt::Key_Backspace) {
        if (!prefix_.empty()) prefix_.pop_back();
    } else if (text.size() == 1 && text[0].isDigit()) {
        std::string wanted = prefix_ + text.toStdString();
        if (!orders_.FindByPrefix(wanted)) return true; // no such order: prefix and row stay
        prefix_ = wanted;
    } else {
        return false;
    }
    // After Backspace the row moves to the first order matching the shorter prefix.
    if (auto row = orders_.FindByPrefix(prefix_)) Siatka->setCurrentCell(static_cast<int>(*row), 0);
    return true;
}

bool TSpisZlecQ::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Siatka && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter picks in a picker mode, through pick's own check, and edits in the catalogue mode
        // when that is allowed. The key is used either way.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (orders_.Mode() != OrderMode::Catalogue)
                pick();
            else if (orders_.Actions().edit)
                startEdit(false);
            return true;
        }
        if (searchKey(key->key(), key->text())) return true;
        prefix_.clear(); // any other movement starts the search afresh
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ewidor
