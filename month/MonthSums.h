#pragma once
// The hour classes a monthly card sums from the daily cards of its package, and the
// recorded time (the balance) that closing compares with the schedule's norm.
// Every value is in minutes (60 * G + M of a field pair).
#include <array>
#include <cstddef>

namespace ewidor {

enum class HourClass {
    Praca,
    G50,
    G100,
    G100S,
    G50A,
    G100A,
    G100SA,
    Nocne,
    Kursy,
    Swiat,
    Sobot,
    Chorob,
    Urlop,
    Okol,
    Deleg,
    Bezplatny,
    Opieka,
    NN,
    Zdrow,
    UspPlat,
    UspNieplat,
    Odbior,
    Odbior15,
    GDod50,
    Count
};

constexpr size_t kHourClasses = static_cast<size_t>(HourClass::Count);

// The stem of a class's field pair, G<stem>/M<stem>, on the daily and the monthly card.
const char* ClassStem(HourClass c);
HourClass ClassAt(size_t index);

struct MonthSums {
    std::array<int, kHourClasses> minutes{};
    int& operator[](HourClass c) { return minutes[static_cast<size_t>(c)]; }
    int operator[](HourClass c) const { return minutes[static_cast<size_t>(c)]; }
    void add(const MonthSums& other);
    bool operator==(const MonthSums&) const = default;
};

// Work less overtime plus every absence counted as working time. Business trips, night,
// course, holiday, Saturday and supplement hours do not enter it. The settlement period's
// balance leaves out overtime taken as time off 1.5:1 (`withOdbior15` false).
int Balance(const MonthSums& sums, bool withOdbior15 = true);
// Overtime 50 %, 100 % and 100 % on a day off, without the emergency kinds: what the
// yearly limit counts.
int NonEmergencyOvertime(const MonthSums& sums);

} // namespace ewidor
