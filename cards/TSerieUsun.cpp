/*
 * Builds the window that deletes one employee's cards on the days marked in a month calendar, and
 * hands that choice to CardSeriesDeletion. The combo box lists the package's employees and stores
 * each one's nrEw as item data. The constructor preselects `current`, connects the change signal
 * only afterwards, and calls employeeChosen itself once. usuwaj runs Delete on the marked days
 * with the window disabled, and reject keeps the window open while that run is in progress.
 */
#include "TSerieUsun.h"

#include "Help.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace ewidor {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TSerieUsun::TSerieUsun(CardSeriesDeletion& deletion, int current, const std::string& monthLabel,
                       Prompter& prompter, WaitIndicator* wait, QWidget* parent)
    : QDialog(parent), deletion_(deletion), prompter_(prompter), wait_(wait),
      employees_(deletion.Employees()) {
    setObjectName("TSerieUsun");
    setWindowTitle(QString::fromUtf8("Proszę określić które karty usunąć ..."));
    EtPracownik = new QLabel(QString::fromUtf8("Usunąć karty pracownikowi : "), this);
    EtPracownik->setObjectName("EtPracownik");
    ListaPrac = new QComboBox(this);
    ListaPrac->setObjectName("ListaPrac");
    for (const auto& e : employees_)
        ListaPrac->addItem(q(e.name), e.nrEw);
    EtPracownik->setBuddy(ListaPrac);
    EtKalendarz = new QLabel(
        q(monthLabel + " r.\nProszę zaznaczyć, które karty w/w pracownika chcesz usunąć :"), this);
    EtKalendarz->setObjectName("EtKalendarz");
    Kalendarz = new tv::TKalendarZHarm(this);
    Kalendarz->setObjectName("Kalendarz");
    Kalendarz->setZapisaneWidoczne(true);
    Kalendarz->setCzyUsuwanie(true);
    QWidget* legend = CalendarLegend(
        {{Kalendarz->colorUsuwanych(), QString::fromUtf8(" - karty do usunięcia")},
         {Kalendarz->colorZapisanych(), QString::fromUtf8(" - zapisane karty robocze pracownika")}},
        this);

    UsuwajAkc = SeriesButton(this, "UsuwajAkc", "&Usuwaj");
    RezygnujAkc = SeriesButton(this, "RezygnujAkc", "&Rezygnuj");
    PomocAkc = SeriesButton(this, "PomocAkc", "&Pomoc");
    connect(UsuwajAkc, &QPushButton::clicked, this,
            [this] { RunGuarded(prompter_, [this] { usuwaj(); }); });
    connect(RezygnujAkc, &QPushButton::clicked, this, &TSerieUsun::reject);
    ConnectHelp(PomocAkc, this, HelpContext::UsuwanieKart);

    auto* top = new QHBoxLayout;
    top->addWidget(EtPracownik);
    top->addWidget(ListaPrac, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto* b : {UsuwajAkc, RezygnujAkc, PomocAkc})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(EtKalendarz);
    layout->addWidget(Kalendarz, 1);
    layout->addWidget(legend);
    layout->addLayout(buttons);

    // If `current` is not in the list, findData gives -1 and the first employee is chosen. If the
    // list is empty, no index becomes current, and employeeChosen returns early because employee()
    // is null.
    int preselected = ListaPrac->findData(current);
    ListaPrac->setCurrentIndex(preselected >= 0 ? preselected : 0);
    // Connected after the preselection, so filling and preselecting the combo do not load the
    // month twice; the explicit call below loads it once.
    connect(ListaPrac, &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded(prompter_, [this] { employeeChosen(); }); });
    employeeChosen();
    Kalendarz->setFocus();
}

// The combo index maps straight to employees_, because the combo got one item per employee in the
// same order.
const PackageEmployee* TSerieUsun::employee() const {
    int i = ListaPrac->currentIndex();
    return i >= 0 && i < static_cast<int>(employees_.size()) ? &employees_[static_cast<size_t>(i)]
                                                             : nullptr;
}

void TSerieUsun::employeeChosen() {
    const PackageEmployee* who = employee();
    if (!who) return;
    SeriesMonth month = deletion_.MonthOf(*who);
    // Here only workingFree days are markable; otherFree days can never be marked in this window.
    ShowSeriesMonth(*Kalendarz, month, month.workingFree);
}

void TSerieUsun::usuwaj() {
    const PackageEmployee* who = employee();
    // running_ guards against starting a second deletion while one runs.
    if (!who || running_) return;
    running_ = true;
    setEnabled(false);
    auto done = qScopeGuard([this] { // also when the run stops on an engine error
        setEnabled(true);
        running_ = false;
    });
    DeletionOutcome out = deletion_.Delete(*who, MarkedDays(*Kalendarz), wait_);
    // Only a present state is stored, so an empty outcome does not erase one seen earlier.
    if (out.monthState) closedState_ = out.monthState;
    if (out.closeWindow) accept();
}

// Blocks Esc and Rezygnuj while running_ is set.
void TSerieUsun::reject() {
    if (!running_) QDialog::reject();
}

} // namespace ewidor
