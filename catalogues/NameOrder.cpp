/*
 * Tests whether a name begins with typed text, ignoring letter case, through Qt's case-insensitive
 * comparison.
 */
#include "NameOrder.h"

#include <QString>

namespace ewidor {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return QString::fromStdString(text).startsWith(QString::fromStdString(prefix),
                                                   Qt::CaseInsensitive);
}

} // namespace ewidor
