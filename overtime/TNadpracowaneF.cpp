/*
 * Shows the overtime register held by an OvertimeRegister. The window has a grid of records, an
 * overtime panel and a time-off panel bound to rules_.Draft(), a criteria panel hidden until
 * "K&ryteria", and the action buttons. Each Begin call on rules_ reports whether a record went
 * into edit, and begun then sets editing_ and redisplays; Save, Cancel and Escape end the edit.
 * The panels' day and hour controls read and write the draft through DraftDate and DraftMinutes
 * bindings, made once in bindDrafts. Because positions shift, rows are found again by recno after
 * each change. showRows always ends with showDraft, showPanels and updateButtons.
 */
#include "TNadpracowaneF.h"

#include "Clock.h"
#include "DraftBindings.h"
#include "Help.h"
#include "OvertimeReports.h"
#include "PolishLocale.h"
#include "ReportEngine.h"
#include "ReportStart.h"
#include "TDBGodzMinProstyNowy.h"
#include "TDBGodzMinProstyUjemny.h"
#include "TVQ_TabeliDatyPicker.h"
#include "WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <map>

namespace ewidor {

using parts::button;
using parts::followEachOther;
using parts::label;
using parts::q;
using parts::qdate;
using parts::xdate;

namespace {

// The name cell of a row still to be delivered.
const QColor kToDeliver(255, 244, 170);

// The date passed to BeginNew, BeginWorkOff, BeginTakeOff and BeginAdvance.
xb::Date today() {
    return xdate(ToQDate(Today()));
}
QString dayText(const xb::Date& d) {
    return tv::PolishDate(qdate(d));
}
// "3:15", "-1:30"; blank for none.
QString durationText(int minutes) {
    // Hours and minutes are split from the absolute value, with the sign put in front: -90 gives
    // "-1:30", 195 gives "3:15" and 5 gives "0:05". Zero gives an empty cell.
    if (minutes == 0) return {};
    QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    int m = std::abs(minutes);
    return sign + QString::number(m / 60) + ":" + QString::number(m % 60).rightJustified(2, '0');
}

QTableWidgetItem* item(const QString& text, bool right = false) {
    auto* i = new QTableWidgetItem(text);
    if (right) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QComboBox* list(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(220);
    return c;
}

// A blank date shows as a single space.
tv::TVQ_TabeliDatyPicker* picker(QWidget* parent, const char* name) {
    auto* p = new tv::TVQ_TabeliDatyPicker(parent);
    p->setObjectName(name);
    p->setFormat(tv::kPolishDateFormat);
    p->setTextPrzyPustej(" ");
    return p;
}

// Used for the criteria periods, which are plain dates kept outside the draft.
QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setObjectName(name);
    e->setDisplayFormat(tv::kPolishDateFormat);
    e->setCalendarPopup(true);
    return e;
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(name);
    return r;
}

void selectEmployee(QComboBox* c, const OvertimeDraft& d) {
    // Employee entries carry nrEw as qlonglong, as fillEmployees adds them, so the same lookup
    // serves both panel lists.
    int at = c->findData(QVariant::fromValue<qlonglong>(d.nrEw));
    // Somebody no longer in the group still shows under his name.
    if (at < 0 && d.nrEw != 0) {
        c->addItem(q(d.name), QVariant::fromValue<qlonglong>(d.nrEw));
        at = c->count() - 1;
    }
    c->setCurrentIndex(d.nrEw != 0 ? at : -1);
}

// Edits that change overtime hours; showPanels opens the hour and multiplier controls for these.
bool overtimeKind(OvertimeEdit k) {
    return k == OvertimeEdit::NewOvertime || k == OvertimeEdit::EditOvertime ||
           k == OvertimeEdit::WorkOff;
}
// Edits of time taken; showPanels opens GM_Wybrano for these, and begun puts the focus there.
bool takenKind(OvertimeEdit k) {
    return k == OvertimeEdit::TakeOff || k == OvertimeEdit::ChangeOff || k == OvertimeEdit::Advance;
}

} // namespace

TNadpracowaneF::TNadpracowaneF(OvertimeRegister& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
    setObjectName("NadpracowaneF");
    auto* panels = new QHBoxLayout;
    panels->addWidget(buildOvertimePanel());
    panels->addWidget(buildTakenPanel());
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildGrid(), 1);
    column->addLayout(panels);
    column->addWidget(buildCriteriaPanel());
    column->addWidget(buildButtons());
    // Bindings are made last, once every control they attach to exists.
    bindDrafts();
    resize(940, 720);
}

TNadpracowaneF::~TNadpracowaneF() {
    // The controls outlive nothing they point at: unbind before the bindings go.
    for (tv::TDBGodzMinNowy* c :
         std::initializer_list<tv::TDBGodzMinNowy*>{GM_Nadprac, GM_DoWyb, GM_Wybrano})
        c->setBinding(nullptr);
    // This body runs before the binding members are destroyed, and those members go before the
    // QDialog base deletes the child controls.
    DniaNadprac->setBinding(nullptr);
    WybranoDn->setBinding(nullptr);
}

QWidget* TNadpracowaneF::buildGrid() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    Siatka = new QTableWidget(0, 7, box);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels(
        {QStringLiteral("Pracownik"), QStringLiteral("Nr ewid."), QStringLiteral("Nadprac. dnia"),
         QStringLiteral("Godz. nadprac"), QStringLiteral("Do wybrania"),
         QStringLiteral("Wybrano dnia"), QStringLiteral("Wybrano")});
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->verticalHeader()->hide();
    Siatka->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // showRows blocks the grid's signals, so this runs only when the clerk moves to another row,
    // and it reloads the draft from that row. While editing it does nothing, and the grid is
    // disabled then anyway.
    connect(Siatka, &QTableWidget::currentCellChanged, this, [this] {
        if (editing_) return;
        auto row = currentRow();
        rules_.Draft() = row ? DraftOf(rules_.Rows()[*row]) : OvertimeDraft{};
        showDraft();
        updateButtons();
    });
    column->addWidget(Siatka, 1);
    auto* legend = new QHBoxLayout;
    auto* sent = label(box, "EtWyslany", QStringLiteral("- wiersz wysłany"));
    auto* toSend = label(box, "EtDoWyslania", QStringLiteral("- wiersz do wysłania"));
    // The legend colour matches the one showRows gives the name cell of a row whose numer is 0.
    toSend->setStyleSheet(QStringLiteral("background: %1").arg(kToDeliver.name()));
    legend->addWidget(sent);
    legend->addWidget(toSend);
    legend->addStretch();
    column->addLayout(legend);
    return box;
}

QGroupBox* TNadpracowaneF::buildOvertimePanel() {
    PanelNadprac = new QGroupBox(QStringLiteral("Nadpracowanie"), this);
    PanelNadprac->setObjectName("PanelNadprac");
    auto* form = new QFormLayout(PanelNadprac);
    EtNadprac = label(PanelNadprac, "EtNadprac", QStringLiteral("Nadpracował"));
    ListaPrac = list(PanelNadprac, "ListaPrac");
    DniaNadprac = picker(PanelNadprac, "DniaNadprac");
    GM_Nadprac = new tv::TDBGodzMinProstyNowy(PanelNadprac);
    GM_Nadprac->setObjectName("GM_Nadprac");
    // Overtime hours are capped at kMaxOvertime minutes.
    GM_Nadprac->setMaxMinut(overtime::kMaxOvertime);
    Mnoznik = new QGroupBox(PanelNadprac);
    Mnoznik->setObjectName("Mnoznik");
    auto* rates = new QHBoxLayout(Mnoznik);
    RbX1 = radio(Mnoznik, "RbX1", "x 1");
    RbX15 = radio(Mnoznik, "RbX15", "x 1.5");
    RbInny = radio(Mnoznik, "RbInny", "inny");
    for (QRadioButton* r : {RbX1, RbX15, RbInny}) {
        rates->addWidget(r);
        // toggled fires for the button turned off as well as the one turned on. Reacting only to
        // "on" gives one onMultiplier call per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) onMultiplier();
        });
    }
    GM_DoWyb = new tv::TDBGodzMinProstyUjemny(PanelNadprac);
    GM_DoWyb->setObjectName("GM_DoWyb");
    // The balance may go down to -kMaxAdvance minutes and up to twice kMaxOvertime. showRows shows
    // a negative balance in red.
    GM_DoWyb->setMinMinut(-overtime::kMaxAdvance);
    GM_DoWyb->setMaxMinut(2 * overtime::kMaxOvertime);
    form->addRow(EtNadprac, ListaPrac);
    form->addRow(QStringLiteral("dnia :"), DniaNadprac);
    form->addRow(QStringLiteral("godzin :"), GM_Nadprac);
    // There is no button group: the three radios share the Mnoznik parent, which makes them
    // exclusive among themselves.
    form->addRow(QString(), Mnoznik);
    form->addRow(QStringLiteral("Do wybrania :"), GM_DoWyb);
    // Both employee lists lead to onEmployee. showPanels enables ListaPrac only for a new
    // overtime, and ListaPracWyb only for time taken in advance.
    connect(ListaPrac, &QComboBox::activated, this, &TNadpracowaneF::onEmployee);
    return PanelNadprac;
}

QGroupBox* TNadpracowaneF::buildTakenPanel() {
    PanelWybr = new QGroupBox(QStringLiteral("Odbiór godzin"), this);
    PanelWybr->setObjectName("PanelWybr");
    auto* form = new QFormLayout(PanelWybr);
    EtWybral = label(PanelWybr, "EtWybral", QStringLiteral("wybrał"));
    ListaPracWyb = list(PanelWybr, "ListaPracWyb");
    WybranoDn = picker(PanelWybr, "WybranoDn");
    GM_Wybrano = new tv::TDBGodzMinProstyNowy(PanelWybr);
    GM_Wybrano->setObjectName("GM_Wybrano");
    form->addRow(EtWybral, ListaPracWyb);
    form->addRow(QStringLiteral("dnia :"), WybranoDn);
    form->addRow(QStringLiteral("godzin :"), GM_Wybrano);
    connect(ListaPracWyb, &QComboBox::activated, this, &TNadpracowaneF::onEmployee);
    return PanelWybr;
}

QGroupBox* TNadpracowaneF::buildCriteriaPanel() {
    PanelKryteria = new QGroupBox(
        QStringLiteral("Kryteria wyświetlanych wierszy z nadpracowanymi godzinami :"), this);
    PanelKryteria->setObjectName("PanelKryteria");
    auto* grid = new QGridLayout(PanelKryteria);
    const QDate now = ToQDate(Today());
    auto* whose = new QGroupBox(QStringLiteral("Czyje godziny"), PanelKryteria);
    auto* whoseRows = new QVBoxLayout(whose);
    RbWszyscy = radio(whose, "RbWszyscy", "&Wszystkich pracowników");
    RbPracownik = radio(whose, "RbPracownik", "wybranego &Pracownika");
    ListaPracKryt = list(whose, "ListaPracKryt");
    for (QWidget* w : std::initializer_list<QWidget*>{RbWszyscy, RbPracownik, ListaPracKryt})
        whoseRows->addWidget(w);
    // Builds one period box: an "any" radio that starts checked, and a "limited" radio with its
    // from and to dates.
    auto period = [&](const char* title, QRadioButton*& any, const char* anyName,
                      const char* anyCaption, QRadioButton*& limited, const char* limitedName,
                      const char* limitedCaption, QDateEdit*& from, const char* fromName,
                      QDateEdit*& to, const char* toName) {
        auto* box = new QGroupBox(QString::fromUtf8(title), PanelKryteria);
        auto* rows = new QGridLayout(box);
        any = radio(box, anyName, anyCaption);
        limited = radio(box, limitedName, limitedCaption);
        new QButtonGroup(box);
        // The default period runs from four months ago to today.
        from = dateEdit(box, fromName, now.addMonths(-4));
        to = dateEdit(box, toName, now);
        rows->addWidget(any, 0, 0);
        rows->addWidget(limited, 1, 0);
        rows->addWidget(new QLabel(QStringLiteral("od"), box), 1, 1);
        rows->addWidget(from, 1, 2);
        rows->addWidget(new QLabel(QStringLiteral("do"), box), 1, 3);
        rows->addWidget(to, 1, 4);
        any->setChecked(true);
        followEachOther(this, from, to);
        return box;
    };
    auto* worked =
        period("Nadpracowane w okresie", RbNDowolny, "RbNDowolny", "&Dowolnym", RbNOgraniczony,
               "RbNOgraniczony", "&Ograniczonym", OdN, "OdN", DoN, "DoN");
    auto* taken = period("Wybrane w okresie", RbWDowolny, "RbWDowolny", "Dowolny&m lub wcale",
                         RbWOgraniczony, "RbWOgraniczony", "Ogra&niczonym", OdW, "OdW", DoW, "DoW");
    CbDoWybrania = new QCheckBox(QStringLiteral("Pokaż tylko godziny do wy&brania"), PanelKryteria);
    CbDoWybrania->setObjectName("CbDoWybrania");
    CbDoOdprac =
        new QCheckBox(QStringLiteral("Pokaż tylko godziny do odpracowania"), PanelKryteria);
    CbDoOdprac->setObjectName("CbDoOdprac");
    auto* apply = button(PanelKryteria, "PcFiltr", "zastosuj &Filtr");
    auto* clear = button(PanelKryteria, "PcBezFiltra", "w&Yłącz filtr");
    grid->addWidget(whose, 0, 0, 2, 1);
    grid->addWidget(worked, 0, 1);
    grid->addWidget(taken, 1, 1);
    grid->addWidget(CbDoWybrania, 2, 0);
    grid->addWidget(CbDoOdprac, 3, 0);
    grid->addWidget(apply, 2, 1, Qt::AlignRight);
    grid->addWidget(clear, 3, 1, Qt::AlignRight);
    // All employees are the default. The employee list is filled and enabled only by
    // onCriteriaEmployee.
    RbWszyscy->setChecked(true);
    ListaPracKryt->setEnabled(false);
    connect(RbPracownik, &QRadioButton::toggled, this, &TNadpracowaneF::onCriteriaEmployee);
    // The two "only" boxes exclude each other, and each change re-runs lockPeriods.
    connect(CbDoWybrania, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CbDoOdprac->setChecked(false);
        lockPeriods();
    });
    connect(CbDoOdprac, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CbDoWybrania->setChecked(false);
        lockPeriods();
    });
    connect(apply, &QPushButton::clicked, this, [this] { closeCriteria(true); });
    connect(clear, &QPushButton::clicked, this, [this] { closeCriteria(false); });
    // Hidden until "K&ryteria"; applying or clearing the criteria hides it again.
    PanelKryteria->hide();
    return PanelKryteria;
}

QWidget* TNadpracowaneF::buildButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    auto* overtime = GrNadprac = new QGroupBox(QStringLiteral("Nadpracowanie"), box);
    auto* overtimeRow = new QHBoxLayout(overtime);
    NoweNadpracAkc = button(overtime, "NoweNadpracAkc", "&Nowe");
    EdytujNadpracAkc = button(overtime, "EdytujNadpracAkc", "&Edytuj");
    OdpracowanieAkc = button(overtime, "OdpracowanieAkc", "&Odpra- cowanie");
    auto* taken = GrOdbior = new QGroupBox(QStringLiteral("Odbiór godzin"), box);
    auto* takenRow = new QHBoxLayout(taken);
    NoweWybranieAkc = button(taken, "NoweWybranieAkc", "&Wybierz");
    EdytujWybranieAkc = button(taken, "EdytujWybranieAkc", "Z&mień");
    WybraniePrzedNadpracAkc = button(taken, "WybraniePrzedNadpracAkc", "&Przed nadprac.");
    for (QPushButton* b : {NoweNadpracAkc, EdytujNadpracAkc, OdpracowanieAkc})
        overtimeRow->addWidget(b);
    for (QPushButton* b : {NoweWybranieAkc, EdytujWybranieAkc, WybraniePrzedNadpracAkc})
        takenRow->addWidget(b);
    UsunAkc = button(box, "UsunAkc", "&Usuń");
    ZapiszAkc = button(box, "ZapiszAkc", "&Zapisz");
    AnulujAkc = button(box, "AnulujAkc", "&Anuluj");
    OgraniczAkc = button(box, "OgraniczAkc", "K&ryteria");
    ZaznaczNiewysAkc = button(box, "ZaznaczNiewysAkc", "zaznacz wiersz &Do wysłania");
    DrukujAkc = button(box, "DrukujAkc", "Drukuj");
    KoniecAkc = button(box, "KoniecAkc", "&Koniec");
    PomocAkc = button(box, "PomocAkc", "Pomoc");
    row->addWidget(overtime);
    row->addWidget(taken);
    for (QPushButton* b : {UsunAkc, ZapiszAkc, AnulujAkc, OgraniczAkc, ZaznaczNiewysAkc, DrukujAkc,
                           KoniecAkc, PomocAkc})
        row->addWidget(b);
    // With no current row this yields Rows().size(), an index past the last row, and rules_
    // decides what to do with it.
    auto index = [this] { return currentRow().value_or(rules_.Rows().size()); };
    // A new overtime, like time taken in advance, does not start from the current row.
    connect(NoweNadpracAkc, &QPushButton::clicked, this,
            [this] { begun(rules_.BeginNew(today())); });
    connect(EdytujNadpracAkc, &QPushButton::clicked, this,
            [this, index] { begun(rules_.BeginEdit(index())); });
    connect(OdpracowanieAkc, &QPushButton::clicked, this,
            [this, index] { begun(rules_.BeginWorkOff(index(), today())); });
    connect(NoweWybranieAkc, &QPushButton::clicked, this,
            [this, index] { begun(rules_.BeginTakeOff(index(), today())); });
    connect(EdytujWybranieAkc, &QPushButton::clicked, this,
            [this, index] { begun(rules_.BeginChangeOff(index())); });
    connect(WybraniePrzedNadpracAkc, &QPushButton::clicked, this,
            [this] { begun(rules_.BeginAdvance(today())); });
    connect(UsunAkc, &QPushButton::clicked, this, &TNadpracowaneF::onDelete);
    connect(ZaznaczNiewysAkc, &QPushButton::clicked, this, &TNadpracowaneF::onMarkForDelivery);
    connect(ZapiszAkc, &QPushButton::clicked, this, &TNadpracowaneF::onSave);
    connect(AnulujAkc, &QPushButton::clicked, this, &TNadpracowaneF::onCancel);
    connect(OgraniczAkc, &QPushButton::clicked, this, &TNadpracowaneF::openCriteria);
    connect(DrukujAkc, &QPushButton::clicked, this, [this] { Print(rules_, this); });
    connect(KoniecAkc, &QPushButton::clicked, this, &TNadpracowaneF::reject);
    ConnectHelp(PomocAkc, this, [this] {
        return rules_.Mode() == RegisterMode::Editing ? HelpContext::NadpracowaniaEdycja
                                                      : HelpContext::NadpracowaniaPrzeglad;
    });
    return box;
}

void TNadpracowaneF::bindDrafts() {
    // The bindings take fields of the draft behind rules_.Draft(). The window changes that draft
    // only by assigning through rules_.Draft() and by the Set calls, so these stay the fields
    // shown.
    OvertimeDraft& d = rules_.Draft();
    overtimeDayField_ = std::make_unique<DraftDate>(d.overtimeDay, editing_);
    takenDayField_ = std::make_unique<DraftDate>(d.takenDay, editing_);
    // After the overtime or taken hours change, GM_DoWyb is refreshed to show the balance as
    // SetOvertime or SetTaken left it.
    overtimeField_ = std::make_unique<DraftMinutes>(d.overtime, editing_, [this](int v) {
        SetOvertime(rules_.Draft(), v);
        GM_DoWyb->refresh();
    });
    // A typed balance goes through SetBalance, and no other control needs redrawing.
    balanceField_ = std::make_unique<DraftMinutes>(
        d.balance, editing_, [this](int v) { SetBalance(rules_.Draft(), v); });
    takenField_ = std::make_unique<DraftMinutes>(d.taken, editing_, [this](int v) {
        SetTaken(rules_.Draft(), v);
        GM_DoWyb->refresh();
    });
    DniaNadprac->setBinding(overtimeDayField_.get());
    WybranoDn->setBinding(takenDayField_.get());
    GM_Nadprac->setBinding(overtimeField_.get());
    GM_DoWyb->setBinding(balanceField_.get());
    GM_Wybrano->setBinding(takenField_.get());
}

void TNadpracowaneF::Open(RegisterMode mode) {
    rules_.Open(mode);
    setWindowTitle(q(rules_.Caption()));
    // All three hour controls show or hide minutes as rules_.MinutesShown() says.
    for (tv::DurationEditBase* c :
         std::initializer_list<tv::DurationEditBase*>{GM_Nadprac, GM_DoWyb, GM_Wybrano})
        c->setMinutyWidoczne(rules_.MinutesShown());
    fillEmployees();
    // Outside editing mode both panels and the editing buttons are hidden, and printing is offered
    // only there.
    const bool editingMode = mode == RegisterMode::Editing;
    PanelNadprac->setVisible(editingMode);
    PanelWybr->setVisible(editingMode);
    for (QWidget* w : std::initializer_list<QWidget*>{GrNadprac, GrOdbior, UsunAkc, ZapiszAkc,
                                                      AnulujAkc, ZaznaczNiewysAkc})
        w->setVisible(editingMode);
    DrukujAkc->setVisible(!editingMode);
    // With no record to select, the first row becomes current.
    showRows();
}

void TNadpracowaneF::fillEmployees() {
    // Both lists get the same entries in Employees() order, so a list index is also the position
    // in Employees(); onEmployee relies on this.
    for (QComboBox* c : {ListaPrac, ListaPracWyb}) {
        c->clear();
        for (const auto& e : rules_.Employees())
            c->addItem(q(e.name), QVariant::fromValue<qlonglong>(e.nrEw));
    }
}

void TNadpracowaneF::showRows(std::optional<uint32_t> select) {
    const auto& rows = rules_.Rows();
    // The blocker holds for the whole rebuild, so setCurrentCell below does not fire the grid's
    // row-change lambda. The draft is loaded explicitly further down instead.
    QSignalBlocker quiet(Siatka);
    Siatka->setRowCount(static_cast<int>(rows.size()));
    // Without a match for `select` the first row is taken, and none on an empty list.
    int selected = rows.empty() ? -1 : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const OvertimeRow& r = rows[i];
        const int at = static_cast<int>(i);
        auto* name = item(q(r.name));
        // A row with numer 0 gets the "to be sent" colour from the legend.
        if (r.numer == 0) name->setBackground(kToDeliver);
        auto* balance = item(durationText(r.balance), true);
        if (r.balance < 0) balance->setForeground(Qt::red);
        Siatka->setItem(at, 0, name);
        Siatka->setItem(at, 1, item(QString::number(r.nrEw), true));
        Siatka->setItem(at, 2, item(dayText(r.overtimeDay)));
        Siatka->setItem(at, 3, item(durationText(r.overtime), true));
        Siatka->setItem(at, 4, balance);
        Siatka->setItem(at, 5, item(dayText(r.takenDay)));
        Siatka->setItem(at, 6, item(durationText(r.taken), true));
        // Rows are matched by recno, which stays with a record when the list is reordered or
        // shortened.
        if (select && r.recno == *select) selected = at;
    }
    for (int c = 1; c < 7; ++c)
        Siatka->resizeColumnToContents(c);
    if (selected >= 0) Siatka->setCurrentCell(selected, 0);
    // While editing, the draft holds the record being typed and is kept. Otherwise it follows the
    // current row, or is empty when there is none.
    if (!editing_) {
        auto row = currentRow();
        rules_.Draft() = row ? DraftOf(rows[*row]) : OvertimeDraft{};
    }
    showDraft();
    showPanels();
    updateButtons();
    if (!editing_) Siatka->setFocus();
}

void TNadpracowaneF::showDraft() {
    const OvertimeDraft& d = rules_.Draft();
    selectEmployee(ListaPrac, d);
    selectEmployee(ListaPracWyb, d);
    EtNadprac->setText(q(OvertimeCaption(d.name)));
    EtWybral->setText(q(TakenCaption(d.name)));
    {
        // Signals are blocked so that setting the radios from the draft does not call
        // onMultiplier, which would write the multiplier back into the draft.
        QSignalBlocker a(RbX1), b(RbX15), c(RbInny);
        RbX1->setChecked(d.multiplier == Multiplier::One);
        RbX15->setChecked(d.multiplier == Multiplier::OneAndHalf);
        RbInny->setChecked(d.multiplier == Multiplier::Other);
    }
    // The taken-hours limit is set only while a record is edited. A negative takenMax counts as 0,
    // so with -30 nothing above 0 can be typed.
    if (d.kind != OvertimeEdit::None) GM_Wybrano->setMaxMinut(std::max(d.takenMax, 0));
    DniaNadprac->refresh();
    WybranoDn->refresh();
    GM_Nadprac->refresh();
    GM_DoWyb->refresh();
    GM_Wybrano->refresh();
}

void TNadpracowaneF::showPanels() {
    const OvertimeDraft& d = rules_.Draft();
    // Outside editing every control is read-only. A new overtime opens the employee, overtime day
    // and hours; a work-off opens the overtime day and hours; an overtime edit opens only its
    // hours. A take-off opens the taken day and hours; an advance opens the taken employee, day
    // and hours; a change of time off opens only the taken hours.
    const OvertimeEdit k = editing_ ? d.kind : OvertimeEdit::None;
    ListaPrac->setEnabled(k == OvertimeEdit::NewOvertime);
    ListaPracWyb->setEnabled(k == OvertimeEdit::Advance);
    DniaNadprac->setReadOnlyMode(k != OvertimeEdit::NewOvertime && k != OvertimeEdit::WorkOff);
    WybranoDn->setReadOnlyMode(k != OvertimeEdit::TakeOff && k != OvertimeEdit::Advance);
    GM_Nadprac->setReadOnly(!overtimeKind(k));
    // The balance is editable only in an overtime edit whose draft has balanceTyped set.
    GM_DoWyb->setReadOnly(!(overtimeKind(k) && d.balanceTyped));
    GM_Wybrano->setReadOnly(!takenKind(k));
    // The multiplier shows whenever the clerk is browsing, and while editing only when the draft
    // offers it.
    Mnoznik->setVisible(!editing_ || d.multiplierOffered);
    Mnoznik->setEnabled(overtimeKind(k));
    Siatka->setEnabled(!editing_);
}

void TNadpracowaneF::updateButtons() {
    // ActionsFor decides which buttons are enabled, from the mode, editing_, criteriaOpen_ and a
    // copy of the current row.
    RegisterState state;
    state.editingMode = rules_.Mode() == RegisterMode::Editing;
    state.editing = editing_;
    state.criteriaOpen = criteriaOpen_;
    if (auto row = currentRow()) state.current = rules_.Rows()[*row];
    const RegisterActions a = ActionsFor(state);
    NoweNadpracAkc->setEnabled(a.nowe);
    EdytujNadpracAkc->setEnabled(a.edytuj);
    OdpracowanieAkc->setEnabled(a.odpracowanie);
    NoweWybranieAkc->setEnabled(a.wybierz);
    EdytujWybranieAkc->setEnabled(a.zmien);
    WybraniePrzedNadpracAkc->setEnabled(a.przedNadprac);
    UsunAkc->setEnabled(a.usun);
    ZapiszAkc->setEnabled(a.zapisz);
    AnulujAkc->setEnabled(a.anuluj);
    OgraniczAkc->setEnabled(a.kryteria);
    KoniecAkc->setEnabled(a.koniec);
    DrukujAkc->setEnabled(a.drukuj);
    // The mark-for-delivery button is shown or hidden rather than disabled.
    ZaznaczNiewysAkc->setVisible(state.editingMode && a.doWyslania);
}

std::optional<size_t> TNadpracowaneF::currentRow() const {
    int r = Siatka->currentRow();
    // -1 means no current cell. The upper check covers a grid not yet rebuilt after rules_
    // changed.
    if (r < 0 || r >= static_cast<int>(rules_.Rows().size())) return std::nullopt;
    return static_cast<size_t>(r);
}

void TNadpracowaneF::begun(bool opened) {
    // A refused Begin leaves editing off and redisplays, keeping the same record current by its
    // recno.
    if (!opened) {
        auto row = currentRow();
        showRows(row ? std::optional<uint32_t>(rules_.Rows()[*row].recno) : std::nullopt);
        return;
    }
    // Set before showRows, so that showRows keeps the draft rules_ prepared instead of loading the
    // current row.
    editing_ = true;
    // A split has just added a record: the list shows it, and it is the one in the panels.
    const uint32_t recno = rules_.Draft().recno;
    showRows(recno ? std::optional<uint32_t>(recno) : std::nullopt);
    // The focus goes to the first control this kind of edit opens.
    const OvertimeEdit k = rules_.Draft().kind;
    if (k == OvertimeEdit::NewOvertime)
        ListaPrac->setFocus();
    else if (k == OvertimeEdit::Advance)
        ListaPracWyb->setFocus();
    else if (takenKind(k))
        GM_Wybrano->setFocus();
    else
        GM_Nadprac->setFocus();
}

void TNadpracowaneF::onSave() {
    if (rules_.Save()) {
        editing_ = false;
        // The saved record is found again by the recno rules_ reports.
        showRows(rules_.LastSaved());
        return;
    }
    if (!rules_.Editing()) onCancel(); // the save gave the record up: back to the list
}

void TNadpracowaneF::onCancel() {
    // The recno is read before Cancel, which may reset the draft.
    auto recno = rules_.Draft().recno;
    rules_.Cancel();
    editing_ = false;
    showRows(recno ? std::optional<uint32_t>(recno) : std::nullopt);
}

void TNadpracowaneF::onDelete() {
    auto row = currentRow();
    if (!row) return;
    // The position is kept. Deleting row 2 of 5 shows the row that moved into place 2; deleting
    // row 4 of 5 gives min(4, 3) = 3, the new last row.
    size_t at = *row;
    rules_.Delete(at);
    const auto& rows = rules_.Rows();
    showRows(rows.empty() ? std::nullopt
                          : std::optional<uint32_t>(rows[std::min(at, rows.size() - 1)].recno));
}

void TNadpracowaneF::onMarkForDelivery() {
    auto row = currentRow();
    if (!row) return;
    // The recno is taken before marking, so the same record is found again even if its position
    // changes.
    uint32_t recno = rules_.Rows()[*row].recno;
    rules_.MarkForDelivery(*row);
    showRows(recno);
}

void TNadpracowaneF::onEmployee(int index) {
    if (index < 0 || index >= static_cast<int>(rules_.Employees().size())) return;
    // Hours and days reach the draft through the bindings, so nothing is read back from the panels
    // before the employee changes.
    rules_.ChooseEmployee(rules_.Employees()[static_cast<size_t>(index)]);
    showDraft();
}

void TNadpracowaneF::onMultiplier() {
    // Outside editing the radios only mirror the draft.
    if (!editing_) return;
    SetMultiplier(rules_.Draft(), RbX15->isChecked()    ? Multiplier::OneAndHalf
                                  : RbInny->isChecked() ? Multiplier::Other
                                                        : Multiplier::One);
    GM_DoWyb->refresh();
    // showPanels runs again because the balance control opens only when the draft has balanceTyped
    // set.
    showPanels();
}

void TNadpracowaneF::openCriteria() {
    // criteriaOpen_ goes to ActionsFor, which decides which buttons stay enabled while the panel
    // is open.
    criteriaOpen_ = true;
    PanelKryteria->show();
    updateButtons();
    RbWszyscy->setFocus();
}

void TNadpracowaneF::onCriteriaEmployee(bool chosen) {
    // The list is emptied on both turns, so it never holds names from an earlier choice.
    ListaPracKryt->clear();
    ListaPracKryt->setEnabled(false);
    if (!chosen) return;
    auto people = rules_.EmployeesWithRecords();
    if (people.empty()) {
        // With nobody to choose, "all employees" is checked again. That turns RbPracownik off, and
        // its toggled(false) re-enters this method, leaving the list empty and disabled.
        RbWszyscy->setChecked(true);
        return;
    }
    for (const auto& p : people)
        ListaPracKryt->addItem(q(p.name), QVariant::fromValue<qlonglong>(p.nrEw));
    ListaPracKryt->setEnabled(true);
}

void TNadpracowaneF::lockPeriods() {
    // Rows to take are not limited by a day of taking, rows to work off by a day of work.
    RbWOgraniczony->setEnabled(!CbDoWybrania->isChecked());
    RbNOgraniczony->setEnabled(!CbDoOdprac->isChecked());
    // Forcing the "any" radio also unchecks the limited one, since the two are exclusive.
    if (CbDoWybrania->isChecked()) RbWDowolny->setChecked(true);
    if (CbDoOdprac->isChecked()) RbNDowolny->setChecked(true);
}

void TNadpracowaneF::closeCriteria(bool apply) {
    if (!apply) {
        rules_.ClearCriteria();
    } else {
        OvertimeCriteria c;
        // An employee is set only when one is chosen in the list; otherwise the criteria cover
        // everybody.
        if (RbPracownik->isChecked() && ListaPracKryt->currentIndex() >= 0)
            c.employee = ListaPracKryt->currentData().toLongLong();
        // A period is set only when "limited" is checked, with the dates as they stand in the two
        // date edits.
        if (RbNOgraniczony->isChecked())
            c.overtimePeriod = Period{xdate(OdN->date()), xdate(DoN->date())};
        if (RbWOgraniczony->isChecked())
            c.takenPeriod = Period{xdate(OdW->date()), xdate(DoW->date())};
        // The two boxes exclude each other, so at most one of ToTake and ToWorkOff is chosen.
        c.only = CbDoWybrania->isChecked() ? OnlyRows::ToTake
                 : CbDoOdprac->isChecked() ? OnlyRows::ToWorkOff
                                           : OnlyRows::All;
        rules_.ApplyCriteria(c);
    }
    // The radios, dates and boxes keep their state for the next opening.
    criteriaOpen_ = false;
    PanelKryteria->hide();
    // The rows follow the new criteria, with the first row current.
    showRows();
}

void TNadpracowaneF::reject() {
    // Escape undoes the innermost state first: an edit in progress, then the open criteria panel,
    // and only then does it close the window.
    if (editing_) {
        onCancel(); // Esc while a record is typed drops it; the window stays
        return;
    }
    if (criteriaOpen_) {
        criteriaOpen_ = false;
        PanelKryteria->hide();
        updateButtons();
        return;
    }
    QDialog::reject();
}

void TNadpracowaneF::Print(const OvertimeRegister& rules, QWidget* parent) {
    // Static and read-only over the register, so the report can be started without the window; it
    // carries today's date.
    ReportEngine::Preview(OvertimeReports::Overtime(rules, TodayDate()), parent);
}

} // namespace ewidor
