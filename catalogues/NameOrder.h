#pragma once
// The order in which the catalogues list people: Polish alphabetical order (Ą after
// A, Ł after L, Ś after S, Ź and Ż last), case ignored first. One call, so that the
// lists follow the program's shared comparison from one place.
#include <string>

namespace ewidor {

bool PolishLess(const std::string& a, const std::string& b);
// Whether `text` begins with `prefix`, letters compared without case (Polish letters too).
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

} // namespace ewidor
