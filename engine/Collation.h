#pragma once
// The one ordering of text people read: the Polish alphabet (ą after a, ł after l,
// ś after s, ź and ż last), case ignored first, letters before their accented forms;
// texts that tie on that are ordered by their bytes, so the order is total.
// Used by SQL ORDER BY and comparisons and by every list of names in the program.
#include <cstddef>
#include <string_view>

namespace xb {

// Decodes the UTF-8 character at i and moves i past it; invalid bytes come back one at a time.
char32_t nextUtf8(std::string_view s, size_t& i);

// Negative, zero or positive as a orders before, with or after b (UTF-8 texts).
int collatePolish(std::string_view a, std::string_view b);

} // namespace xb
