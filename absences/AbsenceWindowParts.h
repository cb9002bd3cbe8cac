#pragma once
// Small pieces the vacation and sick-leave windows build themselves from.
#include "Field.h"
#include "TKalendarZHarm.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <string>
#include <vector>

namespace ewidor::absenceparts {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}

inline QDate qdate(const xb::Date& d) {
    return d.blank() ? QDate() : QDate(d.year, d.month, d.day);
}

inline xb::Date xdate(const QDate& d) {
    return d.isValid() ? xb::Date{d.year(), d.month(), d.day()} : xb::Date{};
}

inline QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

inline QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A calendar of the register's month.
inline tv::TKalendarZHarm* calendar(QWidget* parent, const char* name, int year, int month) {
    auto* c = new tv::TKalendarZHarm(parent);
    c->setObjectName(name);
    c->setMonth(year, month);
    c->setMinDate(QDate(year, month, 1));
    c->setMaxDate(QDate(year, month, 1).addMonths(1).addDays(-1));
    return c;
}

// Every day of the month markable, none marked; then the days from `from` to `to`.
inline void resetDays(tv::TKalendarZHarm* c, const xb::Date& from = {}, const xb::Date& to = {}) {
    c->clearAll();
    for (QDate d = c->minDate(); d <= c->maxDate(); d = d.addDays(1))
        c->add(tv::TKalendarZHarm::Set::Markable, d);
    for (QDate d = qdate(from); d.isValid() && d <= qdate(to); d = d.addDays(1))
        c->add(tv::TKalendarZHarm::Set::Marked, d);
    c->setFocusedDay(from.blank() ? c->minDate() : qdate(from));
}

// The first and last marked day (blank when none is marked).
inline std::pair<xb::Date, xb::Date> markedRange(const tv::TKalendarZHarm* c) {
    if (c->markedCount() == 0) return {};
    return {xdate(c->marked(0)), xdate(c->marked(c->markedCount() - 1))};
}

// The employee's month: working days as day shifts, his absences as saved, `marked` marked.
template <class Register>
void showEmployeeMonth(tv::TKalendarZHarm* c, const Register& rules, int nrEw,
                       const std::vector<xb::Date>& marked) {
    c->clearAll();
    if (!rules.Employee(nrEw)) return;
    const std::string kinds = rules.DayKinds(nrEw);
    c->setRodzajeDni(q(kinds));
    for (QDate d = c->minDate(); d <= c->maxDate(); d = d.addDays(1))
        if (kinds[static_cast<size_t>(d.day() - 1)] == 'R')
            c->add(tv::TKalendarZHarm::Set::DayShift, d);
    for (const xb::Date& d : rules.AbsenceDays(nrEw))
        c->add(tv::TKalendarZHarm::Set::Saved, qdate(d));
    for (const xb::Date& d : marked)
        c->add(tv::TKalendarZHarm::Set::Marked, qdate(d));
}

} // namespace ewidor::absenceparts
