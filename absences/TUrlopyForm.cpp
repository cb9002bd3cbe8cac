#include "TUrlopyForm.h"

#include "AbsencePackages.h"
#include "AbsenceWindowParts.h"
#include "PolishLocale.h"

#include <QComboBox>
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

#include <tuple>

namespace ewidor {
using namespace absenceparts;

TUrlopyForm::TUrlopyForm(VacationRegister& rules, QWidget* parent)
    : QDialog(parent), rules_(rules) {
    setObjectName("TUrlopyForm");
    setWindowTitle(q(rules.Caption()));
    Siatka = new QTableWidget(0, 8, this);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels({"Pracownik", "Kod", "Rodzaj urlopu", "Od dnia", "Do dnia",
                                       "Dni urlopu", "Godzin", "Minut"});
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->verticalHeader()->hide();
    Siatka->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Siatka->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    Siatka->installEventFilter(this);
    connect(Siatka, &QTableWidget::cellDoubleClicked, this, [this] { onShowDays(); });
    connect(Siatka, &QTableWidget::currentCellChanged, this, [this] {
        if (!rules_.Editing()) updateButtons();
    });

    EtStanPaczki = label(this, "EtStanPaczki");
    Objasnienie = label(this, "Objasnienie",
                        "Aby wyświetlić dni urlopu wg harmonogramu pracownika - podwójnie "
                        "\"kliknij\" żądany urlop lub wciśnij klawisz spacji lub ENTER");
    Objasnienie->setWordWrap(true);
    Objasnienie->setVisible(rules.ReadOnly());

    auto* top = new QVBoxLayout(this);
    auto* state = new QHBoxLayout;
    state->addWidget(new QLabel("Stan paczki urlopów:", this));
    state->addWidget(EtStanPaczki);
    state->addStretch();
    top->addLayout(state);
    top->addWidget(Siatka, 1);
    top->addWidget(Objasnienie);
    top->addWidget(buildEditPanel());
    top->addWidget(buildButtons());
    resize(900, 720);
    EtStanPaczki->setText(q(AbsencePackages::StateLabel(rules.PackageState())));
    showRows();
    loadDraft(nullptr);
    updateButtons();
}

QWidget* TUrlopyForm::buildEditPanel() {
    PanelEdycji = new QWidget(this);
    PanelEdycji->setObjectName("PanelEdycji");
    auto* grid = new QGridLayout(PanelEdycji);
    ListaPrac = new QComboBox(PanelEdycji);
    ListaPrac->setObjectName("ListaPrac");
    ListaPrac->addItem(QString(), 0);
    for (const CardEmployee& e : rules_.Staff())
        ListaPrac->addItem(q(e.name), e.nrEw);
    ListaTUrlopow = new QComboBox(PanelEdycji);
    ListaTUrlopow->setObjectName("ListaTUrlopow");
    ListaTUrlopow->addItem(QString(), QString());
    for (const VacationKind& k : rules_.OfferedKinds())
        ListaTUrlopow->addItem(q(k.kod + " - " + k.znaczenie), q(k.kod));
    connect(ListaPrac, &QComboBox::currentIndexChanged, this, [this] { showDraft(); });
    connect(ListaTUrlopow, &QComboBox::currentIndexChanged, this, [this] { showDraft(); });
    Kalend = calendar(PanelEdycji, "Kalend", rules_.Year(), rules_.Month());
    Kalend->installEventFilter(this);
    connect(Kalend, &tv::TKalendarZHarm::OnDateClick, this, [this] { onCalendarChanged(); });
    KalPracy = calendar(PanelEdycji, "KalPracy", rules_.Year(), rules_.Month());
    KalPracy->setReadOnly(true);
    KalPracy->setZapisaneWidoczne(true);
    TxtUrlEwid = label(PanelEdycji, "TxtUrlEwid",
                       "Uwaga ! Ten rodzaj urlopu nie powoduje generowania kart pracy na jego "
                       "okres !");
    TxtUrlEwid->setStyleSheet("color: red");
    TxtUrlEwid->setWordWrap(true);
    EtOdDnia = label(PanelEdycji, "EtOdDnia");
    EtDoDnia = label(PanelEdycji, "EtDoDnia");
    EtDni = label(PanelEdycji, "EtDni");
    EtCzas = label(PanelEdycji, "EtCzas");
    EtKalPracy = label(PanelEdycji, "EtKalPracy", "Dni robocze wg harmonogramu");
    grid->addWidget(new QLabel("&Pracownik:", PanelEdycji), 0, 0);
    grid->addWidget(ListaPrac, 0, 1);
    grid->addWidget(new QLabel("&Rodzaj urlopu:", PanelEdycji), 1, 0);
    grid->addWidget(ListaTUrlopow, 1, 1);
    grid->addWidget(new QLabel("Od dnia:", PanelEdycji), 2, 0);
    grid->addWidget(EtOdDnia, 2, 1);
    grid->addWidget(new QLabel("Do dnia:", PanelEdycji), 3, 0);
    grid->addWidget(EtDoDnia, 3, 1);
    grid->addWidget(new QLabel("Dni urlopu:", PanelEdycji), 4, 0);
    grid->addWidget(EtDni, 4, 1);
    grid->addWidget(new QLabel("Czas urlopu:", PanelEdycji), 5, 0);
    grid->addWidget(EtCzas, 5, 1);
    grid->addWidget(TxtUrlEwid, 6, 0, 1, 2);
    grid->addWidget(new QLabel("Dni urlopu (zaznacz w kalendarzu):", PanelEdycji), 0, 2);
    grid->addWidget(Kalend, 1, 2, 6, 1);
    grid->addWidget(EtKalPracy, 0, 3);
    grid->addWidget(KalPracy, 1, 3, 6, 1);
    qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->setBuddy(ListaPrac);
    qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget())->setBuddy(ListaTUrlopow);
    return PanelEdycji;
}

QWidget* TUrlopyForm::buildButtons() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    NowyAkc = button(box, "NowyAkc", "&Nowy");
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

std::optional<size_t> TUrlopyForm::currentRow() const {
    const int row = Siatka->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= rules_.Vacations().size()) return std::nullopt;
    return static_cast<size_t>(row);
}

void TUrlopyForm::showRows(std::optional<size_t> select) {
    const auto& rows = rules_.Vacations();
    Siatka->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Vacation& v = rows[i];
        const VacationKind* kind = rules_.Kind(v.kod);
        const QString cells[] = {q(v.opis),
                                 q(v.kod),
                                 kind ? q(kind->znaczenie) : QString(),
                                 tv::PolishDate(qdate(v.from)),
                                 tv::PolishDate(qdate(v.to)),
                                 QString::number(v.dni),
                                 QString::number(v.minutes / 60),
                                 QString::number(v.minutes % 60)};
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Siatka->setItem(static_cast<int>(i), c, item);
        }
    }
    if (!rows.empty()) Siatka->setCurrentCell(static_cast<int>(select.value_or(0)), 0);
}

void TUrlopyForm::updateButtons() {
    const bool editing = rules_.Editing();
    const bool readOnly = rules_.ReadOnly();
    auto row = currentRow();
    const bool changeable = row && rules_.MayChange(rules_.Vacations()[*row]);
    ZapiszAkc->setEnabled(editing);
    AnulujAkc->setEnabled(editing);
    NowyAkc->setEnabled(!editing && !readOnly);
    KoniecAkc->setEnabled(!editing);
    EdytujAkc->setEnabled(!editing && changeable);
    UsunAkc->setEnabled(!editing && changeable);
    PanelEdycji->setEnabled(editing || readOnly);
    for (QWidget* w : {static_cast<QWidget*>(ListaPrac), static_cast<QWidget*>(ListaTUrlopow),
                       static_cast<QWidget*>(Kalend)})
        w->setEnabled(editing);
    Siatka->setEnabled(!editing);
}

VacationDraft TUrlopyForm::Draft() const {
    VacationDraft d;
    d.nrEw = ListaPrac->currentData().toInt();
    d.kod = ListaTUrlopow->currentData().toString().toStdString();
    std::tie(d.from, d.to) = markedRange(Kalend);
    return d;
}

void TUrlopyForm::loadDraft(const Vacation* v) {
    const QSignalBlocker a(ListaPrac), b(ListaTUrlopow);
    ListaPrac->setCurrentIndex(v ? std::max(0, ListaPrac->findData(v->nrEw)) : 0);
    int kind = v ? ListaTUrlopow->findData(q(v->kod)) : 0;
    if (v && kind < 0) { // a kind no longer offered is still shown
        ListaTUrlopow->addItem(q(v->kod), q(v->kod));
        kind = ListaTUrlopow->count() - 1;
    }
    ListaTUrlopow->setCurrentIndex(std::max(0, kind));
    resetDays(Kalend, v ? v->from : xb::Date{}, v ? v->to : xb::Date{});
    showDraft();
}

void TUrlopyForm::showDraft() {
    const VacationDraft d = Draft();
    const VacationSize size = rules_.Size(d);
    EtOdDnia->setText(tv::PolishDate(qdate(d.from)));
    EtDoDnia->setText(tv::PolishDate(qdate(d.to)));
    EtDni->setText(d.from.blank() ? QString() : QString::number(size.days));
    EtCzas->setText(d.from.blank() ? QString()
                                   : QString("%1 godz. %2 min.")
                                         .arg(size.minutes / 60)
                                         .arg(size.minutes % 60, 2, 10, QChar('0')));
    TxtUrlEwid->setVisible(rules_.RecordOnly(d.kod));
    std::vector<xb::Date> marked;
    if (!d.from.blank()) EachDay(d.from, d.to, [&](const xb::Date& day) { marked.push_back(day); });
    showEmployeeMonth(d.nrEw, marked);
}

void TUrlopyForm::showEmployeeMonth(int nrEw, const std::vector<xb::Date>& marked) {
    const CardEmployee* who = rules_.Employee(nrEw);
    EtKalPracy->setText(who ? q(who->name) + " - dni robocze wg harmonogramu"
                            : QString("Dni robocze wg harmonogramu"));
    absenceparts::showEmployeeMonth(KalPracy, rules_, nrEw, marked);
}

void TUrlopyForm::onCalendarChanged() {
    if (auto refusal = rules_.CalendarRefusal(Draft())) {
        resetDays(Kalend);
        rules_.Prompt(refusal->title, refusal->text);
        (refusal->text.find("pracownika") != std::string::npos ? static_cast<QWidget*>(ListaPrac)
                                                               : ListaTUrlopow)
            ->setFocus();
    }
    showDraft();
}

bool TUrlopyForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Kalend &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
        QTimer::singleShot(0, this, [this] { showDraft(); });
    if (watched == Siatka && event->type() == QEvent::KeyPress && rules_.ReadOnly()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            onShowDays();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TUrlopyForm::onNew() {
    if (!rules_.BeginInsert()) return;
    loadDraft(nullptr);
    updateButtons();
    ListaPrac->setFocus();
}

void TUrlopyForm::onEdit() {
    auto row = currentRow();
    if (!row) return;
    const Vacation v = rules_.Vacations()[*row];
    if (!rules_.BeginEdit(v)) return;
    loadDraft(&v);
    updateButtons();
    Kalend->setFocus();
}

void TUrlopyForm::onDelete() {
    auto row = currentRow();
    if (!row) return;
    const Vacation v = rules_.Vacations()[*row];
    rules_.Delete(v);
    showRows(std::min(*row, rules_.Vacations().empty() ? 0 : rules_.Vacations().size() - 1));
    loadDraft(nullptr);
    updateButtons();
}

void TUrlopyForm::onSave() {
    const VacationDraft d = Draft();
    const bool saved = rules_.Save(d);
    if (rules_.Editing()) { // refused: the clerk corrects the entry
        QWidget* offending = d.nrEw == 0     ? static_cast<QWidget*>(ListaPrac)
                             : d.kod.empty() ? static_cast<QWidget*>(ListaTUrlopow)
                                             : static_cast<QWidget*>(Kalend);
        offending->setFocus();
        return;
    }
    std::optional<size_t> select;
    const auto& rows = rules_.Vacations();
    for (size_t i = 0; saved && i < rows.size(); ++i)
        if (rows[i].nrEw == d.nrEw && rows[i].from == d.from) select = i;
    showRows(select);
    loadDraft(nullptr);
    updateButtons();
    Siatka->setFocus();
}

void TUrlopyForm::onCancel() {
    rules_.Cancel();
    auto row = currentRow();
    loadDraft(row ? &rules_.Vacations()[*row] : nullptr);
    updateButtons();
    Siatka->setFocus();
}

void TUrlopyForm::onShowDays() {
    auto row = currentRow();
    if (!rules_.ReadOnly() || !row) return;
    const Vacation& v = rules_.Vacations()[*row];
    loadDraft(&v);
    showEmployeeMonth(v.nrEw, rules_.DaysWithCards(v));
}

void TUrlopyForm::reject() {
    if (rules_.Editing()) return; // the window cannot close while a vacation is edited
    QDialog::reject();
}

} // namespace ewidor
