#pragma once
// The program's one locale: Polish dates (day, month and year in digits, or Polish
// month names where a window shows names), Polish day names in calendars and the
// decimal comma in numbers shown to people. Widgets take it explicitly, so what a
// clerk sees never depends on the workstation's language settings.
#include <QDate>
#include <QLocale>
#include <QString>

namespace tv {

// The display and entry form of a date: "dd.MM.yyyy".
inline constexpr const char* kPolishDateFormat = "dd.MM.yyyy";

QLocale PolishLocale();
// Makes the Polish locale the default of every widget created from now on.
void UsePolishLocale();
// "07.03.2026"; empty for an invalid date.
QString PolishDate(const QDate& date);
// 12,5 with `decimals` places ("12,50" for 2).
QString PolishNumber(double value, int decimals);

} // namespace tv
