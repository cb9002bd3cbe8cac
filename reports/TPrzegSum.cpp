#include "TPrzegSum.h"

#include "Access.h"
#include "PeriodTotals.h"
#include "ReviewParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace ewidor {

using review::q;

namespace {

QTableWidget* totalsTable(QWidget* parent, const char* name) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    return t;
}

QTableWidgetItem* cellItem(const ReviewCell& cell, bool bold) {
    auto* i = new QTableWidgetItem;
    if (const auto* n = std::get_if<long long>(&cell)) {
        i->setText(QString::number(*n));
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        i->setText(q(std::get<std::string>(cell)));
    }
    if (bold) {
        QFont f = i->font();
        f.setBold(true);
        i->setFont(f);
    }
    return i;
}

// The table as exported: columns, rows, then the totals row in bold.
void showTable(QTableWidget* t, const ReviewTable& table) {
    t->clear();
    t->setColumnCount(static_cast<int>(table.columns.size()));
    QStringList headers;
    for (const auto& c : table.columns)
        headers << q(c);
    t->setHorizontalHeaderLabels(headers);
    t->setRowCount(static_cast<int>(table.rows.size() + (table.totals ? 1 : 0)));
    auto put = [t](int row, const std::vector<ReviewCell>& cells, bool bold) {
        for (size_t c = 0; c < cells.size(); ++c)
            t->setItem(row, static_cast<int>(c), cellItem(cells[c], bold));
    };
    for (size_t r = 0; r < table.rows.size(); ++r)
        put(static_cast<int>(r), table.rows[r], false);
    if (table.totals) put(static_cast<int>(table.rows.size()), *table.totals, true);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(false);
    if (t->columnCount() > 2)
        t->horizontalHeader()->setSectionResizeMode(t->columnCount() - 3, QHeaderView::Stretch);
    if (t->rowCount() > 0) t->setCurrentCell(0, 0);
}

} // namespace

TPrzegSum::TPrzegSum(const Session& session, SumsMode mode, Prompter& prompter, WaitIndicator& wait,
                     const xb::Date& today, QWidget* parent)
    : QDialog(parent), session_(session), mode_(mode), prompter_(prompter), wait_(wait) {
    setObjectName("PrzegSum");
    setWindowTitle(q(session.GroupName + (mode == SumsMode::Review ? " - przegląd podsumowań"
                                                                   : " - wydruk podsumowań")));
    EtNaglowek = new QLabel(
        q("Sumaryczne obciążenie stanowisk kosztów i zleceń w roku " + session.YearText), this);
    EtNaglowek->setObjectName("EtNaglowek");
    QFont bold = font();
    bold.setBold(true);
    EtNaglowek->setFont(bold);
    auto [from, to] = PeriodSums::DefaultPeriod(session.SelectedYear, today);
    OdDn = review::DateEdit(this, "OdDn", session.SelectedYear, from);
    DoDn = review::DateEdit(this, "DoDn", session.SelectedYear, to);
    review::FollowEachOther(this, OdDn, DoDn);

    Zakladki = new QTabWidget(this);
    Zakladki->setObjectName("Zakladki");
    SumyPrac = totalsTable(this, "SumyPrac");
    SumySK = totalsTable(this, "SumySK");
    Zakladki->addTab(SumyPrac, QStringLiteral("Pracownicy"));
    Zakladki->addTab(SumySK, QStringLiteral("Stanowiska kosztów"));
    Zakladki->setVisible(false);

    PcOblicz = review::button(this, "PcOblicz", "&Oblicz");
    PcRezygnuj = review::button(this, "PcRezygnuj", "&Rezygnuj");
    PcPomoc = review::button(this, "PcPomoc", "&Pomoc");
    EksportCsv = review::button(this, "EksportCsv", "Eksport do &CSV");
    EksportXlsx = review::button(this, "EksportXlsx", "Eksport do &XLSX");
    PcOblicz->setDefault(true);
    PcOblicz->setAutoDefault(true);
    EksportCsv->setVisible(false);
    EksportXlsx->setVisible(false);
    connect(PcOblicz, &QPushButton::clicked, this, &TPrzegSum::Oblicz);
    connect(PcRezygnuj, &QPushButton::clicked, this, [this] { result_ ? accept() : reject(); });
    connect(PcPomoc, &QPushButton::clicked, this, [this] {
        prompter_.ShowMessage(" Pomoc", "Proszę wybrać okres i nacisnąć \"Oblicz\": zostaną "
                                        "zebrane wszystkie dzienne karty pracy grupy z tego "
                                        "okresu, także z miesięcy zarchiwizowanych.");
    });
    connect(EksportCsv, &QPushButton::clicked, this,
            [this] { review::ExportAsked(this, shown(), false, prompter_); });
    connect(EksportXlsx, &QPushButton::clicked, this,
            [this] { review::ExportAsked(this, shown(), true, prompter_); });

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("za okres od dnia"), this));
    dates->addWidget(OdDn);
    dates->addWidget(new QLabel(QStringLiteral("do dnia"), this));
    dates->addWidget(DoDn);
    dates->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {EksportCsv, EksportXlsx})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {PcOblicz, PcRezygnuj, PcPomoc})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(EtNaglowek);
    column->addLayout(dates);
    column->addWidget(Zakladki, 1);
    column->addLayout(buttons);
    resize(620, 200);
}

void TPrzegSum::setEditable(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{OdDn, DoDn, PcOblicz, PcRezygnuj, PcPomoc})
        w->setEnabled(on);
}

void TPrzegSum::Oblicz() {
    if (!Access::SignedIn(session_, prompter_)) return;
    setEditable(false);
    wait_.SetMaximum(100);
    wait_.Show();
    result_ = PeriodSums::Compute(session_, prompter_, &wait_, review::DateOf(OdDn),
                                  review::DateOf(DoDn));
    if (!result_) {
        setEditable(true);
        return;
    }
    if (mode_ == SumsMode::Print) {
        accept(); // the wait box stays open for the printout
        return;
    }
    showTotals();
    wait_.Close();
}

// The review shows the totals; the period stays as computed.
void TPrzegSum::showTotals() {
    auto loads = PeriodSums::ReadLoads(
        (std::filesystem::path(session_.YearDir) / result_->PeriodLoadTable).string());
    const std::string title = session_.GroupName + " - czas pracy " + result_->PeriodTitle;
    byEmployee_ = PeriodTotals::ByEmployee(loads, title);
    byCentre_ = PeriodTotals::ByCostCentre(loads, title);
    showTable(SumyPrac, byEmployee_);
    showTable(SumySK, byCentre_);
    Zakladki->setVisible(true);
    EksportCsv->setVisible(true);
    EksportXlsx->setVisible(true);
    PcRezygnuj->setText(QStringLiteral("&Koniec"));
    PcRezygnuj->setEnabled(true);
    PcPomoc->setEnabled(true);
    resize(std::max(width(), 720), std::max(height(), 520));
    SumyPrac->setFocus();
}

const ReviewTable& TPrzegSum::shown() const {
    return Zakladki->currentWidget() == SumySK ? byCentre_ : byEmployee_;
}

bool TPrzegSum::Export(const std::string& path) {
    return review::ExportTo(shown(), path, prompter_);
}

} // namespace ewidor
