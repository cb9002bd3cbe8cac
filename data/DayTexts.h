#pragma once
// How messages name a day: "d mmmm yyyy" with the Polish month in the genitive
// ("7 marca 2026"); empty for a blank date.
#include "Field.h"

#include <string>

namespace ewidor {

std::string LongDay(const xb::Date& day);

} // namespace ewidor
