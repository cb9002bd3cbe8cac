#pragma once
// The time calculator's rule: the minutes from a start to an end time of day. An end
// before the start lies on the next day (the period crosses midnight).

namespace ewidor {

inline int ElapsedMinutes(int startMinute, int endMinute) {
    int elapsed = endMinute - startMinute;
    return elapsed < 0 ? elapsed + 1440 : elapsed;
}

} // namespace ewidor
