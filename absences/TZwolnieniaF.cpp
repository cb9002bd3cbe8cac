/*
 * Builds the sick-leave window on AbsenceWindow for a SickLeaveRegister. Besides employee and kind
 * it holds days in hospital, a radio column for the additional information, and two two-choice
 * boxes for the allowance percentage and for late documents; each box shows its edit only on the
 * second choice. Draft turns the controls into a SickLeaveDraft of typed texts, which the register
 * validates. loadRow sets every control from a grid row, or to defaults when there is no row, and
 * showDraft refreshes the day labels and the employee's month.
 */
#include "TZwolnieniaF.h"

#include "AbsenceWindowParts.h"
#include "Help.h"
#include "Paths.h"
#include "PolishLocale.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

namespace ewidor {

using namespace absenceparts;

namespace {

QLineEdit* digits(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(width);
    // The width sets both the length and the range: 2 allows 0 to 99, and any other width 0 to
    // 999. An empty text still passes the validator, and the register counts it as 0.
    e->setValidator(new QIntValidator(0, width == 2 ? 99 : 999, e));
    e->setMaximumWidth(50);
    return e;
}

// A group box of two choices and the edit the second one shows.
QGroupBox* choice(QWidget* parent, const char* name, const char* caption, QRadioButton*& first,
                  const char* firstText, QRadioButton*& second, const char* secondText,
                  QLineEdit* edit) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    first = new QRadioButton(QString::fromUtf8(firstText), box);
    second = new QRadioButton(QString::fromUtf8(secondText), box);
    edit->setParent(box);
    auto* row = new QHBoxLayout(box);
    row->addWidget(first);
    row->addWidget(second);
    row->addWidget(edit);
    // The two radios share a parent, so they exclude each other. Choosing the first unchecks the
    // second, and that hides the edit.
    QObject::connect(second, &QRadioButton::toggled, edit, &QWidget::setVisible);
    return box;
}

} // namespace

TZwolnieniaF::TZwolnieniaF(SickLeaveRegister& rules, QWidget* parent)
    : AbsenceWindow(rules,
                    {q(rules.Caption()),
                     "Stan paczki zwolnień:",
                     "Aby wyświetlić dni robocze wg harmonogramu pracownika podczas zwolnienia - "
                     "podwójnie \"kliknij\" żądane zwolnienie lub wciśnij klawisz spacji lub "
                     "ENTER",
                     "&Nowe",
                     {"Pracownik", "Co", "Rodzaj zwolnienia", "Od dnia", "Do dnia", "Dni", "Kod",
                      "Inf. dodatkowe", "% zas.", "Szpital", "Po term."},
                     false},
                    parent),
      rules_(rules) {
    setObjectName("TZwolnieniaF");
    InstallHelpKey(this, [this] {
        return base_.ReadOnly() ? HelpContext::ZwolnieniaPrzeglad : HelpContext::ZwolnieniaEdycja;
    });
    resize(1000, 760);
    finish(buildEditControls(), "Dni zwolnienia (zaznacz w kalendarzu):",
           "Dni robocze wg harmonogramu podczas zwolnienia");
}

QGroupBox* TZwolnieniaF::buildInformation(QWidget* parent) {
    Dodatkowe = new QGroupBox("Informacje dodatkowe", parent);
    Dodatkowe->setObjectName("Dodatkowe");
    auto* column = new QVBoxLayout(Dodatkowe);
    // Button ids equal the indexes in Information(); loadRow relies on this when it calls
    // button(info).
    information_ = new QButtonGroup(Dodatkowe);
    int id = 0;
    for (const auto& [value, text] : rules_.Information()) {
        auto* radio = new QRadioButton(q(text), Dodatkowe);
        // The stored value rides on the button, so Draft returns the NR_STAT value and not the
        // shown text.
        radio->setProperty("value", q(value));
        information_->addButton(radio, id++);
        column->addWidget(radio);
    }
    return Dodatkowe;
}

QGroupBox* TZwolnieniaF::buildPercent(QWidget* parent) {
    EdProc = digits(parent, "EdProc", 3);
    // textEdited fires only for typing, not for setText, so the rewrite does not loop. E.g. typing
    // "150" becomes "100".
    connect(EdProc, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = q(SickLeaveRegister::ClampPercent(t.toStdString()));
        if (kept != t) EdProc->setText(kept);
    });
    Procent = choice(parent, "Procent", "Zasiłek", Normalny, "Nor&malny", Inny, "&Inny", EdProc);
    // The whole box is hidden when the percentage setting is off; Draft also ignores Inny then.
    Procent->setVisible(rules_.PercentShown());
    return Procent;
}

QGroupBox* TZwolnieniaF::buildLateDays(QWidget* parent) {
    Ed75 = digits(parent, "Ed75", 2);
    PoTerminie = choice(parent, "PoTerminie", "Dokumenty", WTerminie, "&W terminie", PoTerm,
                        "po &Terminie", Ed75);
    connect(WTerminie, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing "W terminie" resets the count; Draft sends "0" anyway while "po Terminie" is
        // not chosen.
        if (on) Ed75->setText("0");
    });
    return PoTerminie;
}

QWidget* TZwolnieniaF::buildEditControls() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    ListaPrac = new QComboBox(box);
    ListaPrac->setObjectName("ListaPrac");
    ListaPrac->addItem(QString(), 0);
    for (const CardEmployee& e : rules_.Staff())
        ListaPrac->addItem(q(e.name), e.nrEw);
    ListaTZwolnien = new QComboBox(box);
    ListaTZwolnien->setObjectName("ListaTZwolnien");
    ListaTZwolnien->addItem(QString(), QString());
    for (const SickKind& k : rules_.OfferedKinds())
        ListaTZwolnien->addItem(q(k.kod + " - " + k.znaczenie), q(k.kod));
    // Only the employee combo refreshes the draft view, since nothing that showDraft displays
    // depends on the kind.
    connect(ListaPrac, &QComboBox::currentIndexChanged, this, [this] { showDraft(); });
    EdSzpital = digits(box, "EdSzpital", 2);
    EtOdDnia = label(box, "EtOdDnia");
    EtDoDnia = label(box, "EtDoDnia");
    EtDni = label(box, "EtDni");
    int row = 0;
    auto add = [&](const char* caption, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(caption), box);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row++, 1);
    };
    add("&Pracownik:", ListaPrac);
    add("&Rodzaj zwolnienia:", ListaTZwolnien);
    add("Dni w &szpitalu:", EdSzpital);
    add("Od dnia:", EtOdDnia);
    add("Do dnia:", EtDoDnia);
    add("Dni:", EtDni);
    grid->addWidget(buildPercent(box), row++, 0, 1, 2);
    grid->addWidget(buildLateDays(box), row++, 0, 1, 2);
    // The information column goes into column 2 and spans every row placed so far, alongside the
    // fields and both boxes.
    grid->addWidget(buildInformation(box), 0, 2, row, 1);
    return box;
}

std::vector<QWidget*> TZwolnieniaF::editControls() const {
    return {ListaPrac, ListaTZwolnien, EdSzpital, Dodatkowe, Procent, PoTerminie};
}

QWidget* TZwolnieniaF::offendingControl() const {
    const SickLeaveDraft d = Draft();
    if (d.nrEw == 0) return ListaPrac;
    if (d.kod.empty()) return ListaTZwolnien;
    return Kalend;
}

QStringList TZwolnieniaF::rowCells(size_t row) const {
    const SickLeave& l = rules_.SickLeaves()[row];
    const SickKind* kind = rules_.Kind(l.kod);
    return {q(l.opis),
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
}

SickLeaveDraft TZwolnieniaF::Draft() const {
    SickLeaveDraft d;
    d.nrEw = ListaPrac->currentData().toInt();
    d.kod = ListaTZwolnien->currentData().toString().toStdString();
    // With no radio checked, the draft keeps its default " ", which is the "Brak" value.
    if (QAbstractButton* chosen = information_->checkedButton())
        d.nrStat = chosen->property("value").toString().toStdString();
    std::tie(d.from, d.to) = markedRange(Kalend);
    d.szpital = EdSzpital->text().toStdString();
    // Late days count only while "po Terminie" is chosen; otherwise "0" is sent whatever the
    // hidden edit holds.
    d.dni25 = PoTerm->isChecked() ? Ed75->text().toStdString() : "0";
    // percent is set only when the box is shown and Inny is chosen; none makes the register store
    // " ".
    if (rules_.PercentShown() && Inny->isChecked()) d.percent = EdProc->text().toStdString();
    return d;
}

void TZwolnieniaF::loadRow(std::optional<size_t> row) {
    const SickLeave* l = row ? &rules_.SickLeaves()[*row] : nullptr;
    const QSignalBlocker a(ListaPrac), b(ListaTZwolnien);
    ListaPrac->setCurrentIndex(l ? std::max(0, ListaPrac->findData(l->nrEw)) : 0);
    ListaTZwolnien->setCurrentIndex(l ? std::max(0, ListaTZwolnien->findData(q(l->kod))) : 0);
    int info = 0;
    for (size_t i = 0; l && i < rules_.Information().size(); ++i)
        if (trim(rules_.Information()[i].first) == trim(l->nrStat)) info = static_cast<int>(i);
    // Information() always starts with the "Brak" entry, so button 0 exists.
    information_->button(info)->setChecked(true);
    EdSzpital->setText(QString::number(l ? l->szpital : 0));
    (l && !l->proc.empty() ? Inny : Normalny)->setChecked(true);
    EdProc->setText(l ? q(l->proc) : QString());
    // Visibility is set directly, because toggled does not fire when a radio's state does not
    // change.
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

bool TZwolnieniaF::save(std::optional<size_t>& savedRow) {
    const SickLeaveDraft d = Draft();
    if (!rules_.Save(d)) return false;
    const auto& rows = rules_.SickLeaves();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].nrEw == d.nrEw && rows[i].from == d.from) savedRow = i;
    return true;
}

} // namespace ewidor
