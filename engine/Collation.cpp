#include "Collation.h"

#include <cstdint>

namespace xb {

char32_t nextUtf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
    if (extra == 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return b;
    }
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    return c;
}

namespace {

// Primary weight: the letter's place in the Polish alphabet, case folded.
// ASCII letters get 10 × position so that ą, ć, ę, ł, ń, ó, ś, ź, ż fit right after their base.
uint32_t primaryWeight(char32_t c) {
    if (c >= 'a' && c <= 'z') c -= 32;
    if (c >= 'A' && c <= 'Z') return 1000 + (c - 'A') * 10;
    switch (c) {
    case U'Ą':
    case U'ą':
        return 1000 + 0 * 10 + 5;
    case U'Ć':
    case U'ć':
        return 1000 + 2 * 10 + 5;
    case U'Ę':
    case U'ę':
        return 1000 + 4 * 10 + 5;
    case U'Ł':
    case U'ł':
        return 1000 + 11 * 10 + 5;
    case U'Ń':
    case U'ń':
        return 1000 + 13 * 10 + 5;
    case U'Ó':
    case U'ó':
        return 1000 + 14 * 10 + 5;
    case U'Ś':
    case U'ś':
        return 1000 + 18 * 10 + 5;
    case U'Ź':
    case U'ź':
        return 1000 + 25 * 10 + 5;
    case U'Ż':
    case U'ż':
        return 1000 + 25 * 10 + 7;
    default:
        break;
    }
    if (c < 'A') return c; // blanks, digits, punctuation before letters
    return 2000 + c;       // other characters after the alphabet
}

} // namespace

int collatePolish(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        uint32_t x = primaryWeight(nextUtf8(a, i));
        uint32_t y = primaryWeight(nextUtf8(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace xb
