/*
 * Gives a date edit the Polish locale and the dd.MM.yyyy form, and gives its drop-down calendar,
 * if it has one, the Polish locale with Monday first; PolishDateEdit creates, names and prepares a
 * QDateEdit.
 */
#include "PolishDateEdit.h"

#include "PolishLocale.h"

#include <QCalendarWidget>

namespace tv {

void MakePolish(QDateTimeEdit* edit) {
    edit->setLocale(PolishLocale());
    edit->setDisplayFormat(QString::fromLatin1(kPolishDateFormat));
    if (QCalendarWidget* calendar = edit->calendarWidget()) {
        calendar->setLocale(PolishLocale());
        calendar->setFirstDayOfWeek(Qt::Monday);
    }
}

QDateEdit* PolishDateEdit(const QDate& date, QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    MakePolish(edit);
    return edit;
}

} // namespace tv
