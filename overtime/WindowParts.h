#pragma once
// Small pieces the overtime, bonus and amounts windows build themselves from.
#include "Field.h"
#include "OvertimeRules.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <string>

namespace ewidor::parts {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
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

inline QDate qdate(const xb::Date& d) {
    return d.blank() ? QDate() : QDate(d.year, d.month, d.day);
}

inline xb::Date xdate(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}

// Two date edits of one period: a start after the end moves the end, an end before the
// start moves the start.
inline void followEachOther(QObject* owner, QDateEdit* from, QDateEdit* to) {
    auto period = [from, to] { return Period{xdate(from->date()), xdate(to->date())}; };
    QObject::connect(from, &QDateEdit::dateChanged, owner, [to, period](const QDate& d) {
        to->setDate(qdate(WithStart(period(), xdate(d)).to));
    });
    QObject::connect(to, &QDateEdit::dateChanged, owner, [from, period](const QDate& d) {
        from->setDate(qdate(WithEnd(period(), xdate(d)).from));
    });
}

} // namespace ewidor::parts
