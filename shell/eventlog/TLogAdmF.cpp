/*
 * Shows the event log as a read-only table, with the current criteria below it and a hidden
 * criteria panel that builds a LogCriteria from its radio pairs, list, combo box and dates.
 * LogAdmin owns the query and the decisions. Open, Apply, ClearFilter and Archive change QLog,
 * after which showRows refills the table and showCriteriaTexts rewrites the labels. Open must be
 * called after construction and before the window is shown, and done closes LogAdmin whenever the
 * dialog ends.
 */
#include "TLogAdmF.h"

#include "Clock.h"
#include "DayTexts.h"
#include "EventLog.h"
#include "Help.h"
#include "LogReport.h"
#include "PolishDateEdit.h"
#include "PolishLocale.h"
#include "ReportEngine.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ewidor {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    // Without auto-default, a button does not become the dialog's default just because it has
    // focus, so Enter does not press it.
    b->setAutoDefault(false);
    return b;
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(name);
    r->setChecked(checked);
    return r;
}

// Two radio buttons in a framed box with a title; the second one's companion below.
QGroupBox* choice(QWidget* parent, const char* title, QRadioButton* a, QRadioButton* b) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    // The group makes the two buttons exclusive of each other only, so each box keeps its own
    // choice apart from the other pairs.
    auto* group = new QButtonGroup(box);
    group->addButton(a);
    group->addButton(b);
    auto* column = new QVBoxLayout(box);
    column->addWidget(a);
    column->addWidget(b);
    return box;
}
} // namespace

TLogAdmF::TLogAdmF(LogAdmin& rules, Prompter& prompter, QWidget* parent)
    : QDialog(parent), rules_(rules), prompter_(prompter) {
    setObjectName("LogAdmF");
    setWindowTitle(QStringLiteral("Dziennik zdarzeń"));
    InstallHelpKey(this, HelpContext::LogAdministracja);
    // Four columns, filled by showRows; the printed report adds its own Lp. column in front.
    Siatka = new QTableWidget(0, 4, this);
    Siatka->setObjectName("Siatka");
    Siatka->setHorizontalHeaderLabels(
        {"Dnia", "Godzina", QStringLiteral("Użytkownik"), "Zdarzenie"});
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    Siatka->horizontalHeader()->setStretchLastSection(true);
    auto* panel = new QWidget(this);
    auto* texts = new QVBoxLayout(panel);
    texts->addWidget(new QLabel(QStringLiteral("Kryteria :"), panel));
    EtRodzaj = new QLabel(panel);
    EtRodzaj->setObjectName("EtRodzaj");
    EtUzytk = new QLabel(panel);
    EtUzytk->setObjectName("EtUzytk");
    EtOkres = new QLabel(panel);
    EtOkres->setObjectName("EtOkres");
    for (QLabel* l : {EtRodzaj, EtUzytk, EtOkres})
        texts->addWidget(l);
    PcKryteria = button(this, "PcKryteria", "Zmi&eń kryteria");
    PcDrukuj = button(this, "PcDrukuj", "Dr&ukuj");
    PcArchiwizuj = button(this, "PcArchiwizuj", "&Archiwizuj LOG");
    PcKoniec = button(this, "PcKoniec", "&Koniec");
    connect(PcKryteria, &QPushButton::clicked, this, &TLogAdmF::showCriteriaPanel);
    connect(PcDrukuj, &QPushButton::clicked, this, [this] {
        // Nothing is printed unless LogAdmin allows work and the window shows events; the page
        // heading is "Dnia", today's long date and "r.".
        if (!rules_.MayWork() || !rules_.ShownEvents()) return;
        const QDate today = QDate::currentDate();
        ReportEngine::Preview(LogReport::Build(rules_, "Dnia " + LongDay({today.year(), today.month(), today.day()}) + " r."),
                              this);
    });
    connect(PcArchiwizuj, &QPushButton::clicked, this, &TLogAdmF::archive);
    connect(PcKoniec, &QPushButton::clicked, this, &TLogAdmF::reject);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PcKryteria, PcDrukuj, PcArchiwizuj, PcKoniec})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Siatka);
    column->addWidget(panel);
    // The criteria panel sits between the criteria texts and the buttons and starts hidden.
    column->addWidget(buildCriteria());
    column->addLayout(buttons);
    resize(720, 560);
}

QWidget* TLogAdmF::buildCriteria() {
    PanelKryteriow = new QGroupBox(QStringLiteral("Kryteria wyświetlanych zdarzeń :"), this);
    PanelKryteriow->setObjectName("PanelKryteriow");
    RbWszystkie = radio(PanelKryteriow, "RbWszystkie", "&Wszystkie", true);
    RbWybrane = radio(PanelKryteriow, "RbWybrane", "wy&Brane", false);
    RbWszyscy = radio(PanelKryteriow, "RbWszyscy", "&Wszystkich użytkowników", true);
    RbUzytkownik = radio(PanelKryteriow, "RbUzytkownik", "wybranego &Użytkownika", false);
    RbDowolny = radio(PanelKryteriow, "RbDowolny", "&Dowolnym", true);
    RbOkreslony = radio(PanelKryteriow, "RbOkreslony", "&Określonym", false);
    ListaZdarzen = new QListWidget(PanelKryteriow);
    ListaZdarzen->setObjectName("ListaZdarzen");
    // Rows 0 to 3 hold kinds 1 to 4, the mapping criteria() relies on when it adds one to the row.
    for (int kind = 1; kind <= 4; ++kind)
        ListaZdarzen->addItem(q(EventLog::KindName(kind)));
    ListaZdarzen->setCurrentRow(0);
    ListaUzytk = new QComboBox(PanelKryteriow);
    ListaUzytk->setObjectName("ListaUzytk");
    // By default the period covers the last four months up to today.
    OdDnia = tv::PolishDateEdit(QDate::currentDate().addMonths(-4), PanelKryteriow, "OdDnia");
    DoDnia = tv::PolishDateEdit(QDate::currentDate(), PanelKryteriow, "DoDnia");
    // Moving one date past the other moves the other along.
    connect(OdDnia, &QDateEdit::dateChanged, this, [this](QDate d) {
        // Setting the other date fires its handler too, but that handler's test is then false, so
        // the two handlers do not keep calling each other.
        if (d > DoDnia->date()) DoDnia->setDate(d);
    });
    connect(DoDnia, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (d < OdDnia->date()) OdDnia->setDate(d);
    });
    auto* kinds = choice(PanelKryteriow, " Jakie zdarzenia : ", RbWszystkie, RbWybrane);
    kinds->layout()->addWidget(new QLabel(QStringLiteral("Rodzaj zdarzeń : "), kinds));
    kinds->layout()->addWidget(ListaZdarzen);
    auto* users = choice(PanelKryteriow, " Czyje zdarzenia : ", RbWszyscy, RbUzytkownik);
    users->layout()->addWidget(new QLabel(QStringLiteral("&Zdarzenia użytkownika :"), users));
    users->layout()->addWidget(ListaUzytk);
    auto* period = choice(PanelKryteriow, " Zapisane w okresie : ", RbDowolny, RbOkreslony);
    period->layout()->addWidget(new QLabel(QStringLiteral("od dnia :"), period));
    period->layout()->addWidget(OdDnia);
    period->layout()->addWidget(new QLabel(QStringLiteral("do dnia :"), period));
    period->layout()->addWidget(DoDnia);
    auto* filter = button(PanelKryteriow, "PcFiltr", "zastosuj &Filtr");
    auto* noFilter = button(PanelKryteriow, "PcBezFiltra", "w&Yłącz filtr");
    connect(filter, &QPushButton::clicked, this, &TLogAdmF::applyFilter);
    connect(noFilter, &QPushButton::clicked, this, &TLogAdmF::clearFilter);
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{kinds, users, period})
        row->addWidget(w);
    auto* actions = new QVBoxLayout;
    actions->addWidget(filter);
    actions->addWidget(noFilter);
    actions->addStretch();
    row->addLayout(actions);
    PanelKryteriow->setLayout(row);
    // Stays hidden until PcKryteria opens it through showCriteriaPanel.
    PanelKryteriow->hide();
    return PanelKryteriow;
}

bool TLogAdmF::Open() {
    // When LogAdmin refuses, the table and labels are left untouched and the caller must not show
    // the window.
    if (!rules_.Open()) return false;
    showRows();
    showCriteriaTexts();
    PcKryteria->setVisible(rules_.LogHasEvents());
    return true;
}

void TLogAdmF::showRows() {
    xb::Query& log = rules_.QLog();
    // Clearing first makes each call rebuild the table from QLog's first record; an inactive query
    // leaves it empty.
    Siatka->setRowCount(0);
    if (log.active()) {
        for (bool more = log.first(); more; more = log.next()) {
            int row = Siatka->rowCount();
            Siatka->insertRow(row);
            xb::Date day = log.date("DNIA");
            Siatka->setItem(
                row, 0, new QTableWidgetItem(tv::PolishDate(QDate(day.year, day.month, day.day))));
            Siatka->setItem(row, 1, new QTableWidgetItem(q(log.text("CZAS"))));
            Siatka->setItem(row, 2, new QTableWidgetItem(q(log.text("UZYTKOWNIK"))));
            Siatka->setItem(
                row, 3,
                new QTableWidgetItem(q(EventLog::KindName(static_cast<int>(log.number("ID_ZD"))))));
        }
    }
    // Printing and archiving are enabled only while LogAdmin reports shown events; this also turns
    // them back on after the criteria panel turned them off.
    bool shown = rules_.ShownEvents();
    PcDrukuj->setEnabled(shown);
    PcArchiwizuj->setEnabled(shown);
}

void TLogAdmF::showCriteriaTexts() {
    auto texts = LogFilter::Texts(rules_.Criteria());
    EtRodzaj->setText(q(texts[0]));
    EtUzytk->setText(q(texts[1]));
    EtOkres->setText(q(texts[2]));
}

void TLogAdmF::showCriteriaPanel() {
    // Printing and archiving stay off while the panel is open, until applyFilter or clearFilter
    // calls showRows.
    PcDrukuj->setEnabled(false);
    PcArchiwizuj->setEnabled(false);
    ListaUzytk->clear();
    // The user list is reloaded from LogAdmin on every opening, and the previous entries are
    // dropped.
    for (const std::string& user : rules_.Users())
        ListaUzytk->addItem(q(user));
    // An empty list leaves index -1, which criteria() reads as every user even when RbUzytkownik
    // is checked.
    ListaUzytk->setCurrentIndex(ListaUzytk->count() > 0 ? 0 : -1);
    PanelKryteriow->show();
}

LogCriteria TLogAdmF::criteria() const {
    LogCriteria c;
    // With no row selected, currentRow is -1 and is clamped to 0, so the kind falls back to 1; row
    // 2 gives kind 3.
    if (RbWybrane->isChecked()) c.kind = std::max(0, ListaZdarzen->currentRow()) + 1;
    if (RbUzytkownik->isChecked() && ListaUzytk->currentIndex() >= 0)
        c.user = ListaUzytk->currentText().toStdString();
    if (RbOkreslony->isChecked()) {
        // Both ends are always set together, because LogFilter adds the period only when both are
        // present.
        c.from = FromQDate(OdDnia->date());
        c.to = FromQDate(DoDnia->date());
    }
    return c;
}

void TLogAdmF::applyFilter() {
    // The criteria go to LogAdmin first, so that showRows and showCriteriaTexts read the query and
    // criteria it now holds.
    rules_.Apply(criteria());
    showRows();
    showCriteriaTexts();
    PanelKryteriow->hide();
}

void TLogAdmF::clearFilter() {
    // As in applyFilter, LogAdmin changes first and the window then redraws from it.
    rules_.ClearFilter();
    showRows();
    showCriteriaTexts();
    PanelKryteriow->hide();
}

void TLogAdmF::archive() {
    rules_.Archive();
    showRows();
    // The panel opens after archiving, which also keeps printing and archiving off until a filter
    // is applied or cleared.
    showCriteriaPanel();
}

void TLogAdmF::done(int result) {
    // Every way out of the dialog passes here, Koniec included through reject, so LogAdmin is
    // closed before the dialog ends.
    rules_.Close();
    QDialog::done(result);
}

} // namespace ewidor
