#pragma once
// Small pieces the bonus and amounts windows build themselves from.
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

} // namespace ewidor::parts
