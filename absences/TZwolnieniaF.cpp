#include "TZwolnieniaF.h"

#include "AbsencePackages.h"
#include "AbsenceWindowParts.h"
#include "Paths.h"
#include "PolishLocale.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace ewidor {

using namespace absenceparts;

namespace {

QLineEdit* digits(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(width);
    e->setValidator(new QIntValidator(0, width == 2 ? 99 : 999, e));
    e->setMaximumWidth(50);
    return e;
}

} // namespace

TZwolnieniaF::TZwolnieniaF(SickLeaveRegister& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
    setObjectName("TZwolnieniaF");
    setWindowTitle(q(rules.Caption()));
    Siatka = new QTableWidget(0, 11, this);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels({"Pracownik", "Co", "Rodzaj zwolnienia", "Od dnia", "Do dnia",
                                       "Dni", "Kod", "Inf. dodatkowe", "% zas.", "Szpital",
                                       "Po term."});
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->verticalHeader()->hide();
    Siatka->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Siatka->installEventFilter(this);
    connect(Siatka, &QTableWidget::cellDoubleClicked, this, [this] { onShowDays(); });
    connect(Siatka, &QTableWidget::currentCellChanged, this, [this] {
        if (!rules_.Editing()) updateButtons();
    });
    EtStanPaczki = label(this, "EtStanPaczki");
    Objasnienie = label(this, "Objasnienie",
                        "Aby wyświetlić dni robocze wg harmonogramu pracownika podczas zwolnienia "
                        "- podwójnie \"kliknij\" żądane zwolnienie lub wciśnij klawisz spacji lub "
                        "ENTER");
    Objasnienie->setWordWrap(true);
    auto* top = new QVBoxLayout(this);
    auto* state = new QHBoxLayout;
    state->addWidget(new QLabel("Stan paczki zwolnień:", this));
    state->addWidget(EtStanPaczki);
    state->addStretch();
    top->addLayout(state);
    top->addWidget(Siatka, 1);
    top->addWidget(Objasnienie);
    top->addWidget(buildEditPanel());
    top->addWidget(buildButtons());
    resize(1000, 760);
    EtStanPaczki->setText(q(AbsencePackages::StateLabel(rules.PackageState())));
    showRows();
    loadDraft(nullptr);
    updateButtons();
}

QGroupBox* TZwolnieniaF::buildInformation(QWidget* parent) {
    Dodatkowe = new QGroupBox("Informacje dodatkowe", parent);
    Dodatkowe->setObjectName("Dodatkowe");
    auto* column = new QVBoxLayout(Dodatkowe);
    information_ = new QButtonGroup(Dodatkowe);
    int id = 0;
    for (const auto& [value, text] : rules_.Information()) {
        auto* radio = new QRadioButton(q(text), Dodatkowe);
        radio->setProperty("value", q(value));
        information_->addButton(radio, id++);
        column->addWidget(radio);
    }
    return Dodatkowe;
}

QWidget* TZwolnieniaF::buildEditPanel() {
    PanelEdycji = new QWidget(this);
    PanelEdycji->setObjectName("PanelEdycji");
    auto* grid = new QGridLayout(PanelEdycji);
    ListaPrac = new QComboBox(PanelEdycji);
    ListaPrac->setObjectName("ListaPrac");
    ListaPrac->addItem(QString(), 0);
    for (const CardEmployee& e : rules_.Staff())
        ListaPrac->addItem(q(e.name), e.nrEw);
    ListaTZwolnien = new QComboBox(PanelEdycji);
    ListaTZwolnien->setObjectName("ListaTZwolnien");
    ListaTZwolnien->addItem(QString(), QString());
    for (const SickKind& k : rules_.OfferedKinds())
        ListaTZwolnien->addItem(q(k.kod + " - " + k.znaczenie), q(k.kod));
    connect(ListaPrac, &QComboBox::currentIndexChanged, this, [this] { showDraft(); });
    EdSzpital = digits(PanelEdycji, "EdSzpital", 2);
    Procent = new QGroupBox("Zasiłek", PanelEdycji);
    Procent->setObjectName("Procent");
    Normalny = new QRadioButton("Nor&malny", Procent);
    Inny = new QRadioButton("&Inny", Procent);
    EdProc = digits(Procent, "EdProc", 3);
    connect(EdProc, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = q(SickLeaveRegister::ClampPercent(t.toStdString()));
        if (kept != t) EdProc->setText(kept);
    });
    auto* procent = new QHBoxLayout(Procent);
    for (QWidget* w : {static_cast<QWidget*>(Normalny), static_cast<QWidget*>(Inny),
                       static_cast<QWidget*>(EdProc)})
        procent->addWidget(w);
    Procent->setVisible(rules_.PercentShown());
    PoTerminie = new QGroupBox("Dokumenty", PanelEdycji);
    PoTerminie->setObjectName("PoTerminie");
    WTerminie = new QRadioButton("&W terminie", PoTerminie);
    PoTerm = new QRadioButton("po &Terminie", PoTerminie);
    Ed75 = digits(PoTerminie, "Ed75", 2);
    auto* poTerminie = new QHBoxLayout(PoTerminie);
    for (QWidget* w : {static_cast<QWidget*>(WTerminie), static_cast<QWidget*>(PoTerm),
                       static_cast<QWidget*>(Ed75)})
        poTerminie->addWidget(w);
    connect(Inny, &QRadioButton::toggled, EdProc, &QWidget::setVisible);
    connect(PoTerm, &QRadioButton::toggled, Ed75, &QWidget::setVisible);
    connect(WTerminie, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Ed75->setText("0");
    });
    Kalend = calendar(PanelEdycji, "Kalend", rules_.Year(), rules_.Month());
    Kalend->installEventFilter(this);
    connect(Kalend, &tv::TKalendarZHarm::OnDateClick, this, [this] { onCalendarChanged(); });
    KalPracy = calendar(PanelEdycji, "KalPracy", rules_.Year(), rules_.Month());
    KalPracy->setReadOnly(true);
    KalPracy->setZapisaneWidoczne(true);
    EtOdDnia = label(PanelEdycji, "EtOdDnia");
    EtDoDnia = label(PanelEdycji, "EtDoDnia");
    EtDni = label(PanelEdycji, "EtDni");
    EtKalPracy = label(PanelEdycji, "EtKalPracy", "Dni robocze wg harmonogramu podczas zwolnienia");
    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](const char* caption, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(caption), PanelEdycji);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1);
    };
    add("&Pracownik:", ListaPrac);
    add("&Rodzaj zwolnienia:", ListaTZwolnien);
    add("Dni w &szpitalu:", EdSzpital);
    add("Od dnia:", EtOdDnia);
    add("Do dnia:", EtDoDnia);
    add("Dni:", EtDni);
    form->addWidget(Procent, row++, 0, 1, 2);
    form->addWidget(PoTerminie, row++, 0, 1, 2);
    grid->addLayout(form, 0, 0, 2, 1);
    grid->addWidget(buildInformation(PanelEdycji), 0, 1, 2, 1);
    grid->addWidget(new QLabel("Dni zwolnienia (zaznacz w kalendarzu):", PanelEdycji), 0, 2);
    grid->addWidget(Kalend, 1, 2);
    grid->addWidget(EtKalPracy, 0, 3);
    grid->addWidget(KalPracy, 1, 3);
    return PanelEdycji;
}

QWidget* TZwolnieniaF::buildButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    NowyAkc = button(box, "NowyAkc", "&Nowe");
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

std::optional<size_t> TZwolnieniaF::currentRow() const {
    const int row = Siatka->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= rules_.SickLeaves().size()) return std::nullopt;
    return static_cast<size_t>(row);
}

void TZwolnieniaF::showRows(std::optional<size_t> select) {
    const auto& rows = rules_.SickLeaves();
    Siatka->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const SickLeave& l = rows[i];
        const SickKind* kind = rules_.Kind(l.kod);
        const QString cells[] = {q(l.opis),
                                 q(l.kod),
                                 kind ? q(kind->znaczenie) : QString(),
                                 tv::PolishDate(qdate(l.from)),
                                 tv::PolishDate(qdate(l.to)),
                                 QString::number(l.dni),
                                 q(l.nrStat),
                                 q(rules_.InformationText(l.nrStat)),
                                 q(l.proc),
                                 QString::number(l.szpital),
                                 QString::number(l.dni25)};
        for (int c = 0; c < 11; ++c)
            Siatka->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
    }
    if (!rows.empty()) Siatka->setCurrentCell(static_cast<int>(select.value_or(0)), 0);
}

void TZwolnieniaF::updateButtons() {
    const bool editing = rules_.Editing();
    const bool readOnly = rules_.ReadOnly();
    const bool any = currentRow().has_value();
    ZapiszAkc->setEnabled(editing);
    AnulujAkc->setEnabled(editing);
    NowyAkc->setEnabled(!editing && !readOnly);
    KoniecAkc->setEnabled(!editing);
    EdytujAkc->setEnabled(!editing && !readOnly && any);
    UsunAkc->setEnabled(!editing && !readOnly && any);
    for (QWidget* w : {static_cast<QWidget*>(ListaPrac), static_cast<QWidget*>(ListaTZwolnien),
                       static_cast<QWidget*>(EdSzpital), static_cast<QWidget*>(Dodatkowe),
                       static_cast<QWidget*>(Procent), static_cast<QWidget*>(PoTerminie),
                       static_cast<QWidget*>(Kalend)})
        w->setEnabled(editing);
    Siatka->setEnabled(!editing);
    Objasnienie->setVisible(readOnly);
}

SickLeaveDraft TZwolnieniaF::Draft() const {
    SickLeaveDraft d;
    d.nrEw = ListaPrac->currentData().toInt();
    d.kod = ListaTZwolnien->currentData().toString().toStdString();
    if (QAbstractButton* chosen = information_->checkedButton())
        d.nrStat = chosen->property("value").toString().toStdString();
    std::tie(d.from, d.to) = markedRange(Kalend);
    d.szpital = EdSzpital->text().toStdString();
    d.dni25 = PoTerm->isChecked() ? Ed75->text().toStdString() : "0";
    if (rules_.PercentShown() && Inny->isChecked()) d.percent = EdProc->text().toStdString();
    return d;
}

void TZwolnieniaF::loadDraft(const SickLeave* l) {
    const QSignalBlocker a(ListaPrac), b(ListaTZwolnien);
    ListaPrac->setCurrentIndex(l ? std::max(0, ListaPrac->findData(l->nrEw)) : 0);
    ListaTZwolnien->setCurrentIndex(l ? std::max(0, ListaTZwolnien->findData(q(l->kod))) : 0);
    int info = 0;
    for (size_t i = 0; l && i < rules_.Information().size(); ++i)
        if (trim(rules_.Information()[i].first) == trim(l->nrStat)) info = static_cast<int>(i);
    information_->button(info)->setChecked(true);
    EdSzpital->setText(QString::number(l ? l->szpital : 0));
    (l && !l->proc.empty() ? Inny : Normalny)->setChecked(true);
    EdProc->setText(l ? q(l->proc) : QString());
    EdProc->setVisible(Inny->isChecked());
    (l && l->dni25 > 0 ? PoTerm : WTerminie)->setChecked(true);
    Ed75->setText(QString::number(l ? l->dni25 : 0));
    Ed75->setVisible(PoTerm->isChecked());
    resetDays(Kalend, l ? l->from : xb::Date{}, l ? l->to : xb::Date{});
    showDraft();
}

void TZwolnieniaF::showDraft() {
    const SickLeaveDraft d = Draft();
    EtOdDnia->setText(tv::PolishDate(qdate(d.from)));
    EtDoDnia->setText(tv::PolishDate(qdate(d.to)));
    EtDni->setText(d.from.blank() ? QString()
                                  : QString::number(d.to.julianDay() - d.from.julianDay() + 1));
    std::vector<xb::Date> marked;
    if (!d.from.blank()) EachDay(d.from, d.to, [&](const xb::Date& day) { marked.push_back(day); });
    showEmployeeMonth(d.nrEw, marked);
}

void TZwolnieniaF::showEmployeeMonth(int nrEw, const std::vector<xb::Date>& marked) {
    const CardEmployee* who = rules_.Employee(nrEw);
    EtKalPracy->setText(who ? q(who->name) + "\nDni robocze wg harmonogramu podczas zwolnienia"
                            : QString("Dni robocze wg harmonogramu podczas zwolnienia"));
    absenceparts::showEmployeeMonth(KalPracy, rules_, nrEw, marked);
}

void TZwolnieniaF::onCalendarChanged() {
    if (auto refusal = rules_.CalendarRefusal(Draft())) {
        resetDays(Kalend);
        rules_.Prompt(refusal->title, refusal->text);
    }
    showDraft();
}

bool TZwolnieniaF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Kalend &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
        QTimer::singleShot(0, this, [this] { showDraft(); });
    if (watched == Siatka && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            onShowDays();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TZwolnieniaF::onNew() {
    if (!rules_.BeginInsert()) return;
    loadDraft(nullptr);
    updateButtons();
    ListaPrac->setFocus();
}

void TZwolnieniaF::onEdit() {
    auto row = currentRow();
    if (!row) return;
    const SickLeave l = rules_.SickLeaves()[*row];
    if (!rules_.BeginEdit(l)) return;
    loadDraft(&l);
    updateButtons();
    Kalend->setFocus();
}

void TZwolnieniaF::onDelete() {
    auto row = currentRow();
    if (!row) return;
    rules_.Delete(rules_.SickLeaves()[*row]);
    const auto& rows = rules_.SickLeaves();
    showRows(rows.empty() ? 0 : std::min(*row, rows.size() - 1));
    loadDraft(nullptr);
    updateButtons();
}

void TZwolnieniaF::onSave() {
    const SickLeaveDraft d = Draft();
    const bool saved = rules_.Save(d);
    if (rules_.Editing()) return; // refused: the clerk corrects the entry
    std::optional<size_t> select;
    const auto& rows = rules_.SickLeaves();
    for (size_t i = 0; saved && i < rows.size(); ++i)
        if (rows[i].nrEw == d.nrEw && rows[i].from == d.from) select = i;
    showRows(select);
    loadDraft(nullptr);
    updateButtons();
    Siatka->setFocus();
}

void TZwolnieniaF::onCancel() {
    rules_.Cancel();
    auto row = currentRow();
    loadDraft(row ? &rules_.SickLeaves()[*row] : nullptr);
    updateButtons();
    Siatka->setFocus();
}

void TZwolnieniaF::onShowDays() {
    auto row = currentRow();
    if (!row || rules_.Editing()) return;
    const SickLeave& l = rules_.SickLeaves()[*row];
    loadDraft(&l);
    showEmployeeMonth(l.nrEw, rules_.DaysWithSickness(l));
}

void TZwolnieniaF::reject() {
    if (rules_.Editing()) return; // the window cannot close while a sick leave is edited
    QDialog::reject();
}

} // namespace ewidor
