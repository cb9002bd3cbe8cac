/*
 * Arithmetic on the rotation, driven by tables: each variant is three parallel 16-entry rows
 * giving the shift, ordinal and work flag of each phase. PhaseFromAnswer and OrdinalCount turn the
 * dialog's shift, ordinal and free answer into a phase number. Anchor finds phase 1 in a past
 * schedule, and PhaseOn maps any date to its phase by counting days modulo 16. Every function that
 * takes a variant other than 2, 3 or 4 throws invalid_argument.
 */
#include "FourBrigade.h"

#include <array>
#include <stdexcept>

namespace ewidor {
namespace {

using Row = std::array<int, 16>;

struct Variant {
    Row shift, ordinal, work;
};

// Phase p is column p-1 of each row.
const Variant kVariant4{{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3},
                        {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6},
                        {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0}};
const Variant kVariant3{{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3},
                        {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6},
                        {0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0}};
const Variant kVariant2{{1, 1, 2, 2, 3, 3, 3, 3, 1, 1, 2, 2, 3, 3, 3, 3},
                        {1, 2, 1, 2, 1, 2, 3, 4, 1, 2, 1, 2, 1, 2, 3, 4},
                        {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}};

const Variant& variantTable(int variant) {
    switch (variant) {
    case 2:
        return kVariant2;
    case 3:
        return kVariant3;
    case 4:
        return kVariant4;
    default:
        throw std::invalid_argument("four-brigade variant " + std::to_string(variant));
    }
}

} // namespace

RotationPhase FourBrigade::Phase(int variant, int phase) {
    if (phase < 1 || phase > kPhases) throw std::out_of_range("phase " + std::to_string(phase));
    const Variant& v = variantTable(variant);
    const auto i = static_cast<size_t>(phase - 1);
    return {v.shift[i], v.ordinal[i], v.work[i] != 0};
}

int FourBrigade::PhaseFromAnswer(int variant, int s, int d, bool free) {
    const int f = free ? 1 : 0;
    switch (variant) {
    case 2:
        // Variant 2, second shift (s=1), second ordinal (d=1), not free: 2+1+0+1 = 4, which is
        // shift 2, ordinal 2. Free after the night (s=2, d=0): 4+0+2+1 = 7, the first day off.
        return 2 * s + d + 2 * f + 1;
    case 3: {
        // In variant 3 phase 1 is a day off, so the first shifts start at phase 2: d=0 gives 2,
        // and free gives 5.
        if (s == 0) return d + 3 * f + 2;
        int phase = 5 * s + d + 4 * f + 1;
        // The second day free after the night (s=2, d=2, free) computes 10+2+4+1 = 17. That wraps
        // to phase 1, the day off that opens the next rotation.
        return phase == 17 ? 1 : phase;
    }
    case 4:
        // Variant 4, second shift, fourth ordinal, not free: 5+3+0+1 = 9, which is shift 2,
        // ordinal 4.
        return 5 * s + d + 4 * f + 1;
    default:
        throw std::invalid_argument("four-brigade variant " + std::to_string(variant));
    }
}

int FourBrigade::OrdinalCount(int variant, int s, bool free) {
    const bool night = s == 2;
    switch (variant) {
    case 2:
        return 2;
    case 3:
        // In variant 3, after the night three free days can be named: phases 15, 16 and the
        // wrapped phase 1. The first shift block has three working days and the others four.
        if (free) return night ? 3 : 1;
        return s == 0 ? 3 : 4;
    case 4:
        if (free) return night ? 2 : 1;
        return 4;
    default:
        throw std::invalid_argument("four-brigade variant " + std::to_string(variant));
    }
}

std::optional<xb::Date> FourBrigade::Anchor(int variant, const std::vector<PastDay>& days) {
    const int offs = variant == 3 ? 3 : 2; // days off between the night shift and the first shift
    const int span = offs + 1;
    // n stops at span, so n-span is always a valid index; the scan goes from the end to find the
    // latest match.
    for (int n = static_cast<int>(days.size()) - 1; n >= span; --n) {
        auto at = [&](int i) { return days[static_cast<size_t>(i)]; };
        // The candidate day must be working and not a night shift.
        if (at(n).kind != 'R' || at(n).shift == '3') continue;
        bool free = true;
        for (int k = 1; k <= offs; ++k)
            free = free && at(n - k).kind == 'W';
        // Between the candidate and an earlier night shift, all offs days must have kind 'W'.
        if (!free || at(n - span).kind != 'R' || at(n - span).shift != '3') continue;
        // Variant 3 begins its rotation with the last of the days off.
        return variant == 3 ? at(n - 1).date : at(n).date;
    }
    return std::nullopt;
}

int FourBrigade::PhaseOn(const xb::Date& day, const xb::Date& anchor) {
    long diff = day.julianDay() - anchor.julianDay();
    // The double modulo keeps the result in 0..15 for days before the anchor: a diff of -1 gives
    // 15, so the day before phase 1 is phase 16.
    long mod = ((diff % kPhases) + kPhases) % kPhases;
    return static_cast<int>(mod) + 1;
}

} // namespace ewidor
