/*
 * Computes a main card's hour classes as pure functions. DayTypeOf turns the calendar and schedule
 * facts into a day type. Classify uses that day type to derive total work, overtime and its split,
 * night hours and the shift-change supplement. The editing helpers set bounds and redistribute
 * overtime after the clerk changes a field. CardClasses moves the classes to and from a card
 * record, one field pair per stem. With reset false, Classify leaves the overtime classes and
 * their bounds as stored.
 */
#include "HourClassification.h"

#include "CardLayout.h"

#include <algorithm>

namespace ewidor {
namespace {

using std::chrono::Saturday;
using std::chrono::Sunday;
using std::chrono::weekday;

constexpr int kNightShift = 3;

// Overtime split of an ordinary working day: the first two hours at 50 %, the rest at 100 %.
void splitWorkingDay(int overtime, int& n50, int& n100) {
    // With 200 minutes of overtime this gives n50 120 and n100 80; with 90 it gives 90 and 0.
    n50 = std::min(overtime, HourClassification::kFiftyPercentLimit);
    n100 = std::max(overtime - n50, 0);
}

struct Overtime {
    int n50 = 0, n100 = 0, n100s = 0;
};

// Step 6 of the classification: the overtime split and the holiday and Saturday work.
Overtime splitByDayType(const DayType& type, const Category& category, int overtime, int norm,
                        int total, CardClasses& out) {
    Overtime o;
    // Holiday and Saturday work within the norm are recomputed on every call, reset or not, and
    // stay 0 unless the day is red for a category with czySwiat.
    out.swieta = 0;
    out.soboty = 0;
    // A day neither red nor a schedule day off returns here with the plain split, so a working
    // Saturday skips the single-shift rule below.
    if (!type.red && !type.scheduleDayOff) {
        splitWorkingDay(overtime, o.n50, o.n100);
        return o;
    }
    if (category.czySwiat) {
        if (type.red) {
            // Example: norm 480 and total 600 on a red day give n100s 120 and 480 in swieta, or in
            // soboty when the day counts as a holiday Saturday.
            o.n100s = overtime;
            (type.saturdayClass ? out.soboty : out.swieta) = std::min(norm, total);
        } else {
            o.n100 = overtime;
        }
    } else if (type.red) {
        o.n100s = overtime;
    } else if (type.plainSaturday) {
        // An unlisted, non-holiday Saturday that is a schedule day off is split like a working
        // day.
        splitWorkingDay(overtime, o.n50, o.n100);
    } else {
        o.n100 = overtime;
    }
    // Single-shift staff get every overtime hour of a Saturday at 100 %.
    if (!category.czy4Bryg && !category.czyCiagly && type.saturday && o.n100s == 0) {
        o.n50 = 0;
        o.n100 = overtime;
    }
    return o;
}

int nightHours(const ClassInput& in, int total) {
    if (!in.category.czyNocne) return 0;
    // On a night shift the night hours are the day's work capped at 480; otherwise a recomputation
    // without reset keeps the stored night hours.
    if (in.day.today.shift == kNightShift) return std::min(HourClassification::kNightCap, total);
    return in.reset ? 0 : in.current.nocne1;
}

// The 50 % supplement of a shift change: a working day after a working day, moving from
// a later shift to the first or from the night shift to a day shift.
bool shiftChangeDay(const CardDay& day) {
    if (!day.previous || day.today.code != 'R' || day.previous->code != 'R') return false;
    int today = day.today.shift, before = day.previous->shift;
    // Shift 1 after shift 2 or 3 qualifies, and shift 2 after shift 3 qualifies; shift 3 after
    // shift 1 does not.
    return (today == 1 && before > 1) || (today < 3 && before == 3);
}

} // namespace

DayType DayTypeOf(const CardDay& day, const Category& category, const ClassSwitches& switches) {
    DayType t;
    // The weekday comes from the date through sys_days.
    weekday wd{std::chrono::sys_days{day.date}};
    t.saturday = wd == Saturday;
    t.saturdaysAsHolidays =
        switches.SobotySwiateczne && category.czySwiat && (category.czy4Bryg || category.czyCiagly);
    t.extraDayOff = switches.DodatekSwDodatkoweDniWolne && day.listedExtraDayOff;
    t.extraWorkDay = switches.DodatekSwDodatkoweDniWolne && day.listedExtraWorkDay;
    // A day is red when it is a Sunday, a holiday in the table, an X day, or a Saturday counted as
    // a holiday that is not an E day.
    t.red = wd == Sunday || day.holiday || t.extraDayOff ||
            (t.saturdaysAsHolidays && !t.extraWorkDay && t.saturday);
    t.saturdayClass = t.saturdaysAsHolidays && (t.extraDayOff || (!t.extraWorkDay && t.saturday));
    // Uses the listed extra work day whether or not the switch is on.
    t.plainSaturday = t.saturday && !day.listedExtraWorkDay && !day.holiday;
    t.scheduleDayOff = day.today.code == 'W';
    t.header =
        t.red ? HeaderColour::Red : (t.scheduleDayOff ? HeaderColour::Green : HeaderColour::Grey);
    return t;
}

ClassResult HourClassification::Classify(const ClassInput& in) {
    ClassResult r;
    r.classes = in.current;
    r.bounds = in.bounds;
    r.dayType = DayTypeOf(in.day, in.category, in.switches);
    CardClasses& c = r.classes;
    // Example: L 420, S 120 and norm 480 give overtime 60 and a time-off bound of 0.
    const int total = in.lines + in.supplementary;
    const int norm = in.norm;

    if (in.editing) c.pracy = total;
    const int overtime = std::max(total - norm, 0);
    r.overtimeSum = overtime;

    // The time-off bound is the shortfall against the norm; while editing, the stored time-off
    // values are lowered to fit it.
    r.bounds.timeOff = std::max(norm - total, 0);
    if (in.editing) {
        c.odb = std::min(c.odb, r.bounds.timeOff);
        c.odb15 = std::min(c.odb15, r.bounds.timeOff);
    }
    // Course and trip hours cannot exceed the day's total work.
    r.bounds.nocne2 = total;
    r.bounds.deleg = total;
    c.nocne1 = nightHours(in, total);

    Overtime o = splitByDayType(r.dayType, in.category, overtime, norm, total, c);

    if (in.reset) {
        c.n50a = c.n100a = c.n100sa = 0;
        r.bounds.n50a = o.n50;
        r.bounds.n100a = o.n100;
        r.bounds.n100sa = o.n100s;
        r.bounds.n100 = overtime;
        c.n50 = o.n50;
        c.n100 = o.n100;
        c.n100s = o.n100s;
        // The supplement is left as stored on the first of a month, where there is no previous
        // day, and when the switch is off. On a shift change it is the work within the norm: total
        // 540 with overtime 60 gives 480.
        bool firstOfMonth = static_cast<unsigned>(in.day.date.day()) == 1;
        if (in.switches.JestDodatek50 && !firstOfMonth)
            c.dod50 = shiftChangeDay(in.day) ? total - overtime : 0;
    }
    return r;
}

ClassEditability HourClassification::Editability(const CardDay& day, const Category& category,
                                                 const ClassSwitches& switches) {
    ClassEditability e;
    DayType type = DayTypeOf(day, category, switches);
    bool working = day.today.code == 'R';
    // Courses, trip, excused absences and the supplement are editable only on R days; emergency 50
    // % is never editable on a red day.
    e.nocne2 = e.deleg = e.up = e.un = e.dod50 = working;
    e.nocne1 = category.czyNocne;
    e.n100 = switches.MoznaEdytowacSetki && !type.scheduleDayOff;
    e.n50a = !type.red;
    return e;
}

void HourClassification::ClearReadOnly(const ClassEditability& editable, CardClasses& c) {
    if (!editable.nocne2) c.nocne2 = 0;
    if (!editable.deleg) c.deleg = 0;
    if (!editable.up) c.up = 0;
    if (!editable.un) c.un = 0;
    if (!editable.dod50) c.dod50 = 0;
    if (!editable.nocne1) c.nocne1 = 0;
}

int HourClassification::StartEditing(const ClassSwitches& switches, CardClasses& c,
                                     ClassBounds& bounds) {
    // Each emergency bound is the plain and emergency amounts of its rate together, so the whole
    // stored amount of a rate may be entered as emergency.
    bounds.n50a = c.n50 + c.n50a;
    bounds.n100a = c.n100 + c.n100a;
    bounds.n100sa = c.n100s + c.n100sa;
    int overtime = c.Overtime();
    if (switches.MoznaEdytowacSetki) {
        bounds.n100 = overtime;
        c.n100 = std::min(c.n100, overtime);
    }
    return overtime;
}

void HourClassification::HundredChanged(int o, CardClasses& c, ClassBounds& bounds) {
    // Everything not at 100 % goes to 50 %, and both emergency fields are cleared with bounds
    // equal to the new split. Example: O 180 and n100 60 give n50 120.
    c.n50 = o - c.n100;
    c.n50a = 0;
    c.n100a = 0;
    bounds.n50a = c.n50;
    bounds.n100a = c.n100;
}

void HourClassification::EmergencyFiftyChanged(int o, CardClasses& c) {
    // The plain field takes what the other overtime fields leave of O, never below 0; the two
    // functions below do the same for their field.
    c.n50 = std::max(o - c.n100 - c.n100a - c.n100s - c.n100sa - c.n50a, 0);
}

void HourClassification::EmergencyHundredChanged(int o, CardClasses& c) {
    c.n100 = std::max(o - c.n100a - c.n100sa - c.n50 - c.n50a, 0);
}

void HourClassification::EmergencyRedHundredChanged(int o, CardClasses& c) {
    c.n100s = std::max(o - c.n100 - c.n100sa - c.n50 - c.n50a, 0);
}

bool HourClassification::Balances(const CardClasses& c, int norm) {
    // Example: pracy 600 and overtime 120, with no absences or time off, give 480 and balance a
    // norm of 480.
    return c.pracy - c.Overtime() + c.un + c.up + c.odb + c.odb15 == norm;
}

CardClasses CardClasses::Read(const xb::Record& card) {
    CardClasses c;
    // Each stem names a pair of card fields that CardLayout::Pair combines into minutes; Write
    // sets the same pairs back.
    auto p = [&](const char* stem) { return CardLayout::Pair(card, stem); };
    c.pracy = p("PRACY_R");
    c.n50 = p("N50_N");
    c.n100 = p("N100_N");
    c.n100s = p("N100S_N");
    c.n50a = p("N50A_N");
    c.n100a = p("N100A_N");
    c.n100sa = p("N100SA_N");
    c.nocne1 = p("NOCNE1_I");
    c.nocne2 = p("NOCNE2_I");
    c.swieta = p("SWIETA_I");
    c.soboty = p("SOBOTY_I");
    c.deleg = p("DELEG_U");
    c.up = p("UP_U");
    c.un = p("UN_U");
    c.dod50 = p("DOD50_I");
    c.odb = p("ODB_U");
    c.odb15 = p("ODB15_U");
    return c;
}

void CardClasses::Write(xb::Record& card) const {
    auto p = [&](const char* stem, int minutes) { CardLayout::SetPair(card, stem, minutes); };
    p("PRACY_R", pracy);
    p("N50_N", n50);
    p("N100_N", n100);
    p("N100S_N", n100s);
    p("N50A_N", n50a);
    p("N100A_N", n100a);
    p("N100SA_N", n100sa);
    p("NOCNE1_I", nocne1);
    p("NOCNE2_I", nocne2);
    p("SWIETA_I", swieta);
    p("SOBOTY_I", soboty);
    p("DELEG_U", deleg);
    p("UP_U", up);
    p("UN_U", un);
    p("DOD50_I", dod50);
    p("ODB_U", odb);
    p("ODB15_U", odb15);
}

} // namespace ewidor
