#pragma once
// Names in Polish alphabetical order (the program's one comparison), and the Polish
// way of showing money amounts.
#include <string>

namespace ewidor {

// a < b in Polish alphabetical order (ą after a, ł after l, case second).
bool NameLess(const std::string& a, const std::string& b);
// Whether `name` begins with `prefix`, ignoring case (Polish letters included).
bool NameStartsWith(const std::string& name, const std::string& prefix);
// 1234.5 -> "1 234,50": groups of three digits parted by a space, decimal comma.
std::string MoneyText(double value);

} // namespace ewidor
