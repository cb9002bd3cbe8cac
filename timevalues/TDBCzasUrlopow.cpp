/*
 * A vacation-time edit: the hours-and-minutes editor of TDBGodzMinNowy with three hour digits,
 * plus a coloured label after its fields that shows entry().daysCaption(). The label is refreshed
 * on every showTexts, after the base texts. The default constructor supplies VacationRules.
 */
#include "TDBCzasUrlopow.h"

#include "PolishLocale.h"

#include "VacationRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

namespace tv {
namespace {

DurationEditBase::Look vacationLook() {
    DurationEditBase::Look look;
    look.hourDigits = 3;
    return look;
}

} // namespace

TDBCzasUrlopow::TDBCzasUrlopow(QWidget* parent)
    : TDBCzasUrlopow(std::make_unique<VacationRules>(), parent) {}

TDBCzasUrlopow::TDBCzasUrlopow(std::unique_ptr<DurationRules> rules, QWidget* parent)
    : TDBGodzMinNowy(std::move(rules), DefaultMaxMinut, vacationLook(), parent),
      days_(new QLabel(this)) {
    // Before the stretch that closes the row.
    rowLayout()->insertWidget(rowLayout()->count() - 1, days_);
    setColorEtykietyDni(daysColor_);
    showTexts();
}

void TDBCzasUrlopow::setColorEtykietyDni(const QColor& c) {
    daysColor_ = c;
    QPalette p = days_->palette();
    p.setColor(QPalette::WindowText, c);
    days_->setPalette(p);
}

void TDBCzasUrlopow::showTexts() {
    TDBGodzMinNowy::showTexts();
    const QString sep = PolishLocale().decimalPoint();
    // The caption takes the Polish decimal separator as one char, falling back to ',' if the
    // locale gives none; no caption empties the label.
    const auto caption = entry().daysCaption(sep.isEmpty() ? ',' : sep.at(0).toLatin1());
    days_->setText(caption ? QString::fromStdString(*caption) : QString());
}

} // namespace tv
