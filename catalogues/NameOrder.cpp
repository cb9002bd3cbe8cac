#include "NameOrder.h"

#include "sql/Values.h"

#include <QString>

namespace ewidor {

bool PolishLess(const std::string& a, const std::string& b) {
    return xb::sql::collate(a, b) < 0;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return QString::fromStdString(text).startsWith(QString::fromStdString(prefix),
                                                   Qt::CaseInsensitive);
}

} // namespace ewidor
