#pragma once
// Plain date edits of the program's windows, in the Polish form and with a Polish
// drop-down calendar.
#include <QDateEdit>

namespace tv {

// Gives `edit` the Polish locale, the "dd.MM.yyyy" form and a Monday-first calendar.
void MakePolish(QDateTimeEdit* edit);
// A new date edit named `name`, made Polish.
QDateEdit* PolishDateEdit(const QDate& date, QWidget* parent, const char* name);

} // namespace tv
