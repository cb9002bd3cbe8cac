/*
 * Builds the window that copies one source card to another employee on the days marked in a month
 * calendar, and hands that choice to CardSeries. The constructor fills the list from the series'
 * targets, preselects the source employee, and then calls targetChosen itself to load that
 * employee's month. targetChosen and daysOffSwitched keep the calendar's markable days in step
 * with the radio buttons: workingFree days always, otherFree days only while TakzeWolne is
 * checked. powiel runs Replicate on the marked days with the whole window disabled, and reject
 * will not close it while that run is in progress.
 */
#include "TSeriaKartN.h"

#include "DayTexts.h"
#include "Help.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace ewidor {
namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TSeriaKartN::TSeriaKartN(CardSeries& series, const std::string& monthLabel, Prompter& prompter,
                         WaitIndicator* wait, QWidget* parent)
    : QDialog(parent), series_(series), prompter_(prompter), wait_(wait),
      targets_(series.Targets()) {
    setObjectName("TSeriaKartN");
    setWindowTitle(QString::fromUtf8("Proszę określić komu i na kiedy powielić kartę ..."));
    const CardEmployee& source = series_.SourceEmployee();
    EtPracownik = new QLabel(q(source.name + " - kartę z dn." +
                               LongDay(series_.Source().record.date("Z_DNIA")) +
                               " r.\npowielić pracownikowi:"),
                             this);
    EtPracownik->setObjectName("EtPracownik");
    ListaPrac = new QListWidget(this);
    ListaPrac->setObjectName("ListaPrac");
    // If several targets share the source's nrEw, the last of them stays current, because each
    // match sets the row again.
    for (const auto& e : targets_) {
        ListaPrac->addItem(q(e.name));
        if (e.nrEw == source.nrEw) ListaPrac->setCurrentRow(ListaPrac->count() - 1);
    }
    EtPracownik->setBuddy(ListaPrac);

    EtKalendarz =
        new QLabel(q(monthLabel + " r.\nPowielaną kartę skopiować\nna następujące dni:"), this);
    EtKalendarz->setObjectName("EtKalendarz");
    Kalendarz = new tv::TKalendarZHarm(this);
    Kalendarz->setObjectName("Kalendarz");
    Kalendarz->setZapisaneWidoczne(true);
    auto* days = new QGroupBox(QString::fromUtf8(" W zaznaczonym okresie powielać karty: "), this);
    TylkoRobocze = new QRadioButton(QString::fromUtf8("tylko w dniach roboczych"), days);
    TylkoRobocze->setObjectName("TylkoRobocze");
    TakzeWolne = new QRadioButton(QString::fromUtf8("również w dni wolne"), days);
    TakzeWolne->setObjectName("TakzeWolne");
    TylkoRobocze->setChecked(true);
    auto* daysLayout = new QVBoxLayout(days);
    daysLayout->addWidget(TylkoRobocze);
    daysLayout->addWidget(TakzeWolne);
    QWidget* legend = CalendarLegend(
        {{Kalendarz->colorDziennych(), QString::fromUtf8(" - zmiana dzienna")},
         {Kalendarz->colorNocnych(), QString::fromUtf8(" - zmiana nocna")},
         {Qt::white, QString::fromUtf8(" - dzień wolny")},
         {Kalendarz->colorZapisanych(), QString::fromUtf8(" - zapisane już karty (numer dnia)")}},
        this);

    PowielAkc = SeriesButton(this, "PowielAkc", "Po&wiel");
    RezygnujAkc = SeriesButton(this, "RezygnujAkc", "&Rezygnuj");
    PomocAkc = SeriesButton(this, "PomocAkc", "&Pomoc");
    connect(PowielAkc, &QPushButton::clicked, this,
            [this] { RunGuarded(prompter_, [this] { powiel(); }); });
    connect(RezygnujAkc, &QPushButton::clicked, this, &TSeriaKartN::reject);
    ConnectHelp(PomocAkc, this, HelpContext::PowielanieKart);
    // Connected only after the list is filled, so the setCurrentRow calls above do not reach
    // targetChosen before Kalendarz and TakzeWolne exist.
    connect(ListaPrac, &QListWidget::currentRowChanged, this,
            [this] { RunGuarded(prompter_, [this] { targetChosen(); }); });
    connect(TakzeWolne, &QRadioButton::toggled, this, [this] { daysOffSwitched(); });

    auto* left = new QVBoxLayout;
    left->addWidget(EtPracownik);
    left->addWidget(ListaPrac, 1);
    left->addWidget(days);
    auto* right = new QVBoxLayout;
    right->addWidget(EtKalendarz);
    right->addWidget(Kalendarz, 1);
    right->addWidget(legend);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto* b : {PowielAkc, RezygnujAkc, PomocAkc})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // Needed because the preselection happened before the connection, so no signal loaded the
    // month.
    targetChosen();
    Kalendarz->setFocus();
}

// Returns a pointer into targets_, or null when no row is current (-1) or the row lies outside the
// vector.
const CardEmployee* TSeriaKartN::target() const {
    int row = ListaPrac->currentRow();
    return row >= 0 && row < static_cast<int>(targets_.size()) ? &targets_[static_cast<size_t>(row)]
                                                               : nullptr;
}

// month_ is kept so that daysOffSwitched can reuse its year, month and otherFree without asking
// the series again. For example, with workingFree {3,4}, otherFree {6,7} and TakzeWolne checked,
// days 3, 4, 6 and 7 are markable.
void TSeriaKartN::targetChosen() {
    const CardEmployee* who = target();
    if (!who) return;
    month_ = series_.MonthOf(*who);
    std::set<int> markable = month_.workingFree;
    if (TakzeWolne->isChecked()) markable.insert(month_.otherFree.begin(), month_.otherFree.end());
    ShowSeriesMonth(*Kalendarz, month_, markable);
}

// Bound only to TakzeWolne's toggled signal, which fires on both check and uncheck because the two
// radio buttons are exclusive. Only otherFree days change; workingFree days keep their marks.
void TSeriaKartN::daysOffSwitched() {
    using Set = tv::TKalendarZHarm::Set;
    for (int d : month_.otherFree) {
        QDate day(month_.year, month_.month, d);
        if (TakzeWolne->isChecked())
            Kalendarz->add(Set::Markable, day);
        else
            Kalendarz->removeMarkable(day); // unmarks it too
    }
}

void TSeriaKartN::powiel() {
    const CardEmployee* who = target();
    // running_ stops a second run from starting while one is in progress; the disabled window
    // blocks clicks as well.
    if (!who || running_) return;
    running_ = true;
    setEnabled(false);
    auto done = qScopeGuard([this] { // also when the run stops on an engine error
        setEnabled(true);
        running_ = false;
    });
    ReplicationOutcome out = series_.Replicate(*who, MarkedDays(*Kalendarz), wait_);
    // Only a present state is stored, so a later run without one does not clear a state reported
    // earlier.
    if (out.monthState) closedState_ = out.monthState;
    // When Replicate does not ask to close, the window stays open for another employee or other
    // days.
    if (out.closeWindow) accept();
}

// Esc and Rezygnuj both end here, so the window cannot close while running_ is set.
void TSeriaKartN::reject() {
    if (!running_) QDialog::reject();
}

} // namespace ewidor
