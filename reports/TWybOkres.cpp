/*
 * The card-printout period window works in two stages. Sprawdz checks the chosen dates with
 * PeriodCards::Check, which yields the name of a working table under the year directory. The
 * window then fills the list with that table's employees, swaps "&Sprawdź" for "&Podgląd" and
 * grows to show the list. Podglad stores the table, the chosen employee, the dates and a printout
 * title in choice_, then accepts. The destructor removes the table only when a check produced one
 * and no choice was made, so the table passes to the caller exactly when Choice() is set.
 */
#include "TWybOkres.h"

#include "Access.h"
#include "Help.h"
#include "PeriodSums.h"
#include "ReviewParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace ewidor {

using review::q;

TWybOkres::TWybOkres(const Session& session, Prompter& prompter, WaitIndicator& wait,
                     const xb::Date& today, QWidget* parent)
    : QDialog(parent), session_(session), prompter_(prompter), wait_(wait) {
    setObjectName("WybOkres");
    setWindowTitle(q(session.GroupName));
    EtNaglowek = new QLabel(q("Wydruk dziennych kart pracy z roku " + session.YearText), this);
    EtNaglowek->setObjectName("EtNaglowek");
    QFont bold = font();
    bold.setBold(true);
    EtNaglowek->setFont(bold);
    auto [from, to] = PeriodSums::DefaultPeriod(session.SelectedYear, today);
    OdDn = review::DateEdit(this, "OdDn", session.SelectedYear, from);
    DoDn = review::DateEdit(this, "DoDn", session.SelectedYear, to);
    review::FollowEachOther(this, OdDn, DoDn);
    EtPracownika = new QLabel(QStringLiteral("pracownika : "), this);
    EtPracownika->setObjectName("EtPracownika");
    ListaPrac = new QListWidget(this);
    ListaPrac->setObjectName("ListaPrac");
    // The employee list and its label stay hidden until a check has found employees.
    EtPracownika->hide();
    ListaPrac->hide();

    PcSprawdz = review::button(this, "PcSprawdz", "&Sprawdź");
    PcPodglad = review::button(this, "PcPodglad", "&Podgląd");
    PcRezygnuj = review::button(this, "PcRezygnuj", "&Rezygnuj");
    PcPomoc = review::button(this, "PcPomoc", "Po&moc");
    PcSprawdz->setDefault(true);
    PcPodglad->hide();
    connect(PcSprawdz, &QPushButton::clicked, this, &TWybOkres::Sprawdz);
    connect(PcPodglad, &QPushButton::clicked, this, &TWybOkres::Podglad);
    // Activating an item, by double-click or Enter, does the same as "&Podgląd".
    connect(ListaPrac, &QListWidget::itemActivated, this, &TWybOkres::Podglad);
    connect(PcRezygnuj, &QPushButton::clicked, this, &TWybOkres::reject);
    ConnectHelp(PcPomoc, this, HelpContext::WydrukKartDziennych);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("za okres od dnia"), this));
    dates->addWidget(OdDn);
    dates->addWidget(new QLabel(QStringLiteral("do dnia"), this));
    dates->addWidget(DoDn);
    dates->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {PcSprawdz, PcPodglad, PcRezygnuj, PcPomoc})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(EtNaglowek);
    column->addLayout(dates);
    column->addWidget(EtPracownika);
    column->addWidget(ListaPrac, 1);
    column->addLayout(buttons);
    resize(560, 180);
}

TWybOkres::~TWybOkres() {
    if (!table_.empty() && !choice_) PeriodCards::Remove(session_.YearDir, table_);
}

void TWybOkres::Sprawdz() {
    if (!Access::SignedIn(session_, prompter_)) return;
    // Only the dates are disabled, and after a successful check they stay so. Podglad reads them
    // again, and they must still match the table that was built from them.
    OdDn->setEnabled(false);
    DoDn->setEnabled(false);
    wait_.SetMaximum(100);
    wait_.Show();
    auto table =
        PeriodCards::Check(session_, prompter_, &wait_, review::DateOf(OdDn), review::DateOf(DoDn));
    if (!table) {
        OdDn->setEnabled(true);
        DoDn->setEnabled(true);
        return;
    }
    wait_.Close();
    // table_ is set only after a successful check, so on failure the destructor has nothing to
    // delete.
    table_ = *table;
    employees_ =
        PeriodCards::Employees((std::filesystem::path(session_.YearDir) / table_).string());
    for (const auto& e : employees_)
        ListaPrac->addItem(q(e.name));
    EtPracownika->show();
    ListaPrac->show();
    // With no employees there is no row to select; Podglad's guard on a negative row then makes it
    // do nothing.
    ListaPrac->setCurrentRow(0);
    ListaPrac->setFocus();
    PcSprawdz->hide();
    PcPodglad->show();
    PcPodglad->setDefault(true);
    // The window keeps its width and grows to at least 420 pixels high to fit the list.
    resize(width(), std::max(height(), 420));
}

void TWybOkres::Podglad() {
    const int row = ListaPrac->currentRow();
    // This guards against a call before any check, or with no employee selected.
    if (table_.empty() || row < 0) return;
    if (!Access::SignedIn(session_, prompter_)) return;
    wait_.Show();
    const PackageEmployee& e = employees_[static_cast<size_t>(row)];
    const xb::Date from = review::DateOf(OdDn), to = review::DateOf(DoDn);
    choice_ =
        CardPrintChoice{table_, e.nrEw, e.name, from, to, PeriodCards::Title(e.name, from, to)};
    // The wait box is left shown after accept for the computation the caller runs next.
    wait_.SetText("Trwają obliczenia ...");
    accept();
}

} // namespace ewidor
