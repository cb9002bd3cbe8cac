#pragma once
// The four-brigade rotation: 16 phases of first, second and night shifts and days off
// that run through the calendar regardless of Sundays and holidays. A site uses one of
// three variants:
//   4: four first shifts, a day off, four second, a day off, four night, two days off;
//   3: a day off, three first, a day off, four second, a day off, four night, two days off;
//   2: two first, two second, two night, two days off, twice.
// Everything here is arithmetic on phases (1..16) and dates; the dialog and the
// schedule window use it.
#include "Field.h"

#include <optional>
#include <vector>

namespace ewidor {

struct RotationPhase {
    int shift = 1;   // 1 first, 2 second, 3 night
    int ordinal = 1; // the day's place within its block of shifts or days off
    bool work = true;
};

// One day of a past schedule, in the order of the schedule's columns.
struct PastDay {
    xb::Date date;
    char kind = 'W';
    char shift = '0';
};

class FourBrigade {
public:
    static constexpr int kPhases = 16;
    static constexpr int kDefaultVariant = 4;
    static constexpr int kNorm =
        480; // minutes of every working phase, whatever the share of full time

    static bool ValidVariant(int variant) { return variant >= 2 && variant <= 4; }
    // Phase 1..16 of a variant.
    static RotationPhase Phase(int variant, int phase);
    // The phase after `phase` (16 is followed by 1).
    static int Next(int phase) { return phase % kPhases + 1; }

    // The phase the dialog's answer names: shift index 0..2 (first, second, night),
    // ordinal index 0.., free = the day is free after that shift.
    static int PhaseFromAnswer(int variant, int shiftIndex, int ordinalIndex, bool free);
    // How many ordinals the dialog offers for this choice (a list of one is disabled).
    static int OrdinalCount(int variant, int shiftIndex, bool free);
    // Variant 2 fixes "free" to the night shift: the shift list is disabled then.
    static bool ShiftChoiceFree(int variant, bool free) { return !(variant == 2 && free); }

    // The date of phase 1 found at the end of a past schedule: scanning from its last day
    // down, the latest first working day after a night shift and the days off that follow
    // it (two in variants 2 and 4, three in variant 3). None when the schedule has none.
    static std::optional<xb::Date> Anchor(int variant, const std::vector<PastDay>& days);
    // The phase of `day` when `anchor` is phase 1.
    static int PhaseOn(const xb::Date& day, const xb::Date& anchor);
};

} // namespace ewidor
