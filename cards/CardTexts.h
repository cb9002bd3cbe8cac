#pragma once
// How the card windows name a day in their messages: "d mmmm yyyy" with the Polish
// month in the genitive ("7 marca 2026").
#include "Field.h"

#include <string>

namespace ewidor {

std::string LongDay(const xb::Date& day);

} // namespace ewidor
