/*
 * Maps each hour class to its field stem by position, adds card sums class by class, and derives
 * from them the balance and the overtime counted against the yearly limit.
 */
#include "MonthSums.h"

namespace ewidor {
namespace {

// The order must follow HourClass, because ClassStem indexes this array by the enum value.
constexpr std::array<const char*, kHourClasses> kStems = {
    "PRACY_R",  "N50_N",    "N100_N",   "N100S_N", "N50A_N", "N100A_N", "N100SA_N", "NOCNE1_I",
    "NOCNE2_I", "SWIETA_I", "SOBOTY_I", "ROBCHOR", "UWYP_U", "UOKOL_U", "DELEG_U",  "UB_U",
    "OPIEKI_U", "NN_U",     "ROBZCH_U", "UP_U",    "UN_U",   "ODB_U",   "ODB15_U",  "DOD50_I"};

} // namespace

const char* ClassStem(HourClass c) {
    return kStems.at(static_cast<size_t>(c));
}

HourClass ClassAt(size_t index) {
    return static_cast<HourClass>(index);
}

void MonthSums::add(const MonthSums& other) {
    for (size_t i = 0; i < kHourClasses; ++i)
        minutes[i] += other.minutes[i];
}

int Balance(const MonthSums& s, bool withOdbior15) {
    using H = HourClass;
    int overtime = s[H::G50] + s[H::G100] + s[H::G100S] + s[H::G50A] + s[H::G100A] + s[H::G100SA];
    int absences = s[H::Urlop] + s[H::Zdrow] + s[H::Okol] + s[H::Bezplatny] + s[H::NN] +
                   s[H::Opieka] + s[H::Chorob] + s[H::UspPlat] + s[H::UspNieplat] + s[H::Odbior];
    if (withOdbior15) absences += s[H::Odbior15];
    // Example: Praca 10000, G50 600, Urlop 480 and Odbior15 60 give 10000 - 600 + 480 + 60 = 9940,
    // or 9880 with withOdbior15 false.
    return s[H::Praca] - overtime + absences;
}

int NonEmergencyOvertime(const MonthSums& s) {
    return s[HourClass::G50] + s[HourClass::G100] + s[HourClass::G100S];
}

} // namespace ewidor
