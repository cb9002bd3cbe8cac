/*
 * The sums window lets the user pick a period and run PeriodSums::Compute over it with the shared
 * wait box. The constructor builds a bold heading, two linked date fields that start on a period
 * derived from the selected year and today, and three buttons. Oblicz disables the dates and
 * buttons while it computes. On success it accepts at once; on failure it re-enables them for
 * another try. The dialog is accepted only once a result is held, so callers can rely on Result()
 * after an accepted run.
 */
#include "TPrzegSum.h"

#include "Access.h"
#include "Help.h"
#include "ReviewParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ewidor {

using review::q;

TPrzegSum::TPrzegSum(const Session& session, SumsMode mode, Prompter& prompter, WaitIndicator& wait,
                     const xb::Date& today, QWidget* parent)
    : QDialog(parent), session_(session), prompter_(prompter), wait_(wait) {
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

    PcOblicz = review::button(this, "PcOblicz", "&Oblicz");
    PcRezygnuj = review::button(this, "PcRezygnuj", "&Rezygnuj");
    PcPomoc = review::button(this, "PcPomoc", "&Pomoc");
    // Enter in the date fields triggers the computation.
    PcOblicz->setDefault(true);
    PcOblicz->setAutoDefault(true);
    connect(PcOblicz, &QPushButton::clicked, this, &TPrzegSum::Oblicz);
    // With a result already held, leaving still counts as accepted, so the caller sees the
    // success; otherwise the dialog is rejected.
    connect(PcRezygnuj, &QPushButton::clicked, this, [this] { result_ ? accept() : reject(); });
    ConnectHelp(PcPomoc, this, HelpContext::SumyKart);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("za okres od dnia"), this));
    dates->addWidget(OdDn);
    dates->addWidget(new QLabel(QStringLiteral("do dnia"), this));
    dates->addWidget(DoDn);
    dates->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {PcOblicz, PcRezygnuj, PcPomoc})
        buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(EtNaglowek);
    column->addLayout(dates);
    column->addLayout(buttons);
    resize(620, 200);
}

void TPrzegSum::setEditable(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{OdDn, DoDn, PcOblicz, PcRezygnuj, PcPomoc})
        w->setEnabled(on);
}

void TPrzegSum::Oblicz() {
    // The sign-in check comes before any control is disabled, so a refusal leaves the window
    // untouched.
    if (!Access::SignedIn(session_, prompter_)) return;
    setEditable(false);
    wait_.SetMaximum(100);
    wait_.Show();
    result_ = PeriodSums::Compute(session_, prompter_, &wait_, review::DateOf(OdDn),
                                  review::DateOf(DoDn));
    // Compute returned nothing, so result_ is empty again and the window stays open with its
    // controls usable.
    if (!result_) {
        setEditable(true);
        return;
    }
    accept(); // the wait box stays open for the loads window or the printout
}

} // namespace ewidor
