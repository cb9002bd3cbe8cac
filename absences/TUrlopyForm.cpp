/*
 * Builds the vacations window on AbsenceWindow and passes the clerk's actions to VacationRegister.
 * The constructor hands the base the caption, hint texts and grid headers, and then finish()
 * places the edit panel built here. loadRow sets the combos and the calendar from a grid row with
 * signals blocked and calls showDraft once. A change in either combo re-derives the draft and
 * refreshes the day and time labels and the employee's month. save finds the saved row again,
 * because Reload reorders the list.
 */
#include "TUrlopyForm.h"

#include "AbsenceWindowParts.h"
#include "Help.h"
#include "PolishLocale.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <tuple>

namespace ewidor {

using namespace absenceparts;

TUrlopyForm::TUrlopyForm(VacationRegister& rules, QWidget* parent)
    : AbsenceWindow(rules,
                    {q(rules.Caption()),
                     "Stan paczki urlopów:",
                     "Aby wyświetlić dni urlopu wg harmonogramu pracownika - podwójnie "
                     "\"kliknij\" żądany urlop lub wciśnij klawisz spacji lub ENTER",
                     "&Nowy",
                     {"Pracownik", "Kod", "Rodzaj urlopu", "Od dnia", "Do dnia", "Dni urlopu",
                      "Godzin", "Minut"}},
                    parent),
      rules_(rules) {
    setObjectName("TUrlopyForm");
    InstallHelpKey(this, [this] {
        // The lambda runs on each key press, so the help follows the current read-only state.
        return base_.ReadOnly() ? HelpContext::UrlopyPrzeglad : HelpContext::UrlopyEdycja;
    });
    resize(900, 720);
    finish(buildEditControls(),
           "Dni urlopu (zaznacz w kalendarzu):", "Dni robocze wg harmonogramu");
}

QWidget* TUrlopyForm::buildEditControls() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    ListaPrac = new QComboBox(box);
    ListaPrac->setObjectName("ListaPrac");
    // The blank first item carries 0, which Draft passes on as "no employee" for CalendarRefusal
    // and offendingControl.
    ListaPrac->addItem(QString(), 0);
    for (const CardEmployee& e : rules_.Staff())
        ListaPrac->addItem(q(e.name), e.nrEw);
    ListaTUrlopow = new QComboBox(box);
    ListaTUrlopow->setObjectName("ListaTUrlopow");
    // The blank kind item carries an empty code, which is treated as "no kind chosen".
    ListaTUrlopow->addItem(QString(), QString());
    for (const VacationKind& k : rules_.OfferedKinds())
        ListaTUrlopow->addItem(q(k.kod + " - " + k.znaczenie), q(k.kod));
    connect(ListaPrac, &QComboBox::currentIndexChanged, this, [this] { showDraft(); });
    connect(ListaTUrlopow, &QComboBox::currentIndexChanged, this, [this] { showDraft(); });
    TxtUrlEwid = label(box, "TxtUrlEwid",
                       "Uwaga ! Ten rodzaj urlopu nie powoduje generowania kart pracy na jego "
                       "okres !");
    TxtUrlEwid->setStyleSheet("color: red");
    TxtUrlEwid->setWordWrap(true);
    EtOdDnia = label(box, "EtOdDnia");
    EtDoDnia = label(box, "EtDoDnia");
    EtDni = label(box, "EtDni");
    EtCzas = label(box, "EtCzas");
    int row = 0;
    // Puts the caption and the control in the next row. setBuddy lets the caption's & mnemonic
    // move focus to the control.
    auto add = [&](const char* caption, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(caption), box);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row++, 1);
    };
    add("&Pracownik:", ListaPrac);
    add("&Rodzaj urlopu:", ListaTUrlopow);
    add("Od dnia:", EtOdDnia);
    add("Do dnia:", EtDoDnia);
    add("Dni urlopu:", EtDni);
    add("Czas urlopu:", EtCzas);
    // The warning spans both columns below the fields, and the stretch row below it keeps the
    // fields at the top.
    grid->addWidget(TxtUrlEwid, row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    return box;
}

std::vector<QWidget*> TUrlopyForm::editControls() const {
    return {ListaPrac, ListaTUrlopow};
}

QWidget* TUrlopyForm::offendingControl() const {
    const VacationDraft d = Draft();
    // Same order as CalendarRefusal, so focus goes to the control named in the refusal.
    if (d.nrEw == 0) return ListaPrac;
    if (d.kod.empty()) return ListaTUrlopow;
    return Kalend;
}

QStringList TUrlopyForm::rowCells(size_t row) const {
    const Vacation& v = rules_.Vacations()[row];
    const VacationKind* kind = rules_.Kind(v.kod);
    return {q(v.opis),
            q(v.kod),
            kind ? q(kind->znaczenie) : QString(),
            tv::PolishDate(qdate(v.from)),
            tv::PolishDate(qdate(v.to)),
            QString::number(v.dni),
            QString::number(v.minutes / 60),
            QString::number(v.minutes % 60)};
}

VacationDraft TUrlopyForm::Draft() const {
    VacationDraft d;
    d.nrEw = ListaPrac->currentData().toInt();
    d.kod = ListaTUrlopow->currentData().toString().toStdString();
    std::tie(d.from, d.to) = markedRange(Kalend);
    return d;
}

void TUrlopyForm::loadRow(std::optional<size_t> row) {
    const Vacation* v = row ? &rules_.Vacations()[*row] : nullptr;
    // Blocked so that setting the employee does not run showDraft with the previous row's kind;
    // showDraft runs once at the end.
    const QSignalBlocker a(ListaPrac), b(ListaTUrlopow);
    // An employee missing from the staff list (findData -1) falls back to the blank item.
    ListaPrac->setCurrentIndex(v ? std::max(0, ListaPrac->findData(v->nrEw)) : 0);
    int kind = v ? ListaTUrlopow->findData(q(v->kod)) : 0;
    if (v && kind < 0) { // a kind not offered for entry ("10", an inactive one) is still shown
        // The added item stays in the combo, so a later row with the same code finds it instead of
        // adding it again.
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
    // The warning label is shown only for kinds that RecordOnly reports.
    TxtUrlEwid->setVisible(rules_.RecordOnly(d.kod));
    std::vector<xb::Date> marked;
    if (!d.from.blank()) EachDay(d.from, d.to, [&](const xb::Date& day) { marked.push_back(day); });
    showEmployeeMonth(d.nrEw, marked);
}

bool TUrlopyForm::save(std::optional<size_t>& savedRow) {
    const VacationDraft d = Draft();
    if (!rules_.Save(d)) return false;
    const auto& rows = rules_.Vacations();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].nrEw == d.nrEw && rows[i].from == d.from) savedRow = i;
    return true;
}

} // namespace ewidor
