/*
 * Both overloads hand their texts to the engine's Polish collation; the QString overload converts
 * to UTF-8 first.
 */
#include "PolishCollation.h"

#include "Collation.h"

namespace ewidor {

int ComparePolish(std::string_view a, std::string_view b) {
    return xb::collatePolish(a, b);
}

int ComparePolish(const QString& a, const QString& b) {
    return xb::collatePolish(a.toStdString(), b.toStdString());
}

} // namespace ewidor
