#pragma once
// Type-to-find over names: whether a name begins with what the clerk typed, letters
// compared without case, Polish letters included. The order of names itself is the
// program's one Polish ordering (PolishCollation.h).
#include <string>

namespace ewidor {

bool StartsWithNoCase(const std::string& text, const std::string& prefix);

} // namespace ewidor
