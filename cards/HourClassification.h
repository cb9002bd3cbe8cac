#pragma once
// The hour classification of a main daily card: from the minutes on the card's lines,
// the supplementary cards' lines, the day's norm, the day type, the employee's category
// and the site's switches it derives overtime at 50 % and 100 %, holiday and Saturday
// work, night hours and the shift-change supplement, the bounds of the hand-entered
// classes, which class fields the clerk may change, and the balance a card must meet.
//
// Everything here is a pure function of its arguments: the daily card window, the
// supplementary cards, the series, the filling of empty days and the import all call
// it, so that a card gets the same classes whoever writes it. Values are minutes.
#include "Record.h"
#include "TDaneGrupy.h"

#include <chrono>
#include <optional>

namespace ewidor {

// The site's configuration switches the classification reads.
struct ClassSwitches {
    bool SobotySwiateczne = false;
    bool DodatekSwDodatkoweDniWolne = false;
    bool JestDodatek50 = false;
    bool MoznaEdytowacSetki = false;
};

// One day of an employee's month schedule as the classification needs it.
struct ScheduleDay {
    char code = ' '; // "R" working day, "W" day off, "S" holiday; lower case: not employed
    int shift = 0;   // 1 first, 2 second, 3 night, 0 none
};

// The calendar and schedule facts of the card's day.
struct CardDay {
    std::chrono::year_month_day date;
    bool holiday = false;           // the holiday table says so
    bool listedExtraDayOff = false; // in the year's list of extra days off
    bool listedExtraWorkDay = false;
    ScheduleDay today;
    // The previous day of the month; none on the first of a month, where the previous
    // day belongs to another month's schedule.
    std::optional<ScheduleDay> previous;
};

enum class HeaderColour { Red, Green, Grey };

struct DayType {
    bool saturdaysAsHolidays = false;
    bool extraDayOff = false;  // X: listed and the switch on
    bool extraWorkDay = false; // E: listed and the switch on
    bool red = false;
    bool saturdayClass = false; // holiday work goes to GSOBOTY_I instead of GSWIETA_I
    bool plainSaturday = false;
    bool scheduleDayOff = false; // W
    bool saturday = false;
    HeaderColour header = HeaderColour::Grey;
};

DayType DayTypeOf(const CardDay& day, const Category& category, const ClassSwitches& switches);

// The class fields of a main card, in minutes.
struct CardClasses {
    int pracy = 0;                       // GPRACY_R: total work of the day
    int n50 = 0, n100 = 0, n100s = 0;    // overtime, not emergency
    int n50a = 0, n100a = 0, n100sa = 0; // emergency overtime
    int nocne1 = 0, nocne2 = 0;          // night, courses
    int swieta = 0, soboty = 0;          // holiday and Saturday work within the norm
    int deleg = 0, up = 0, un = 0;       // business trip, excused absence paid, unpaid
    int dod50 = 0;                       // shift-change supplement
    int odb = 0, odb15 = 0;              // time taken off 1:1 and 1.5:1
    bool operator==(const CardClasses&) const = default;

    int Overtime() const { return n50 + n100 + n100s + n50a + n100a + n100sa; }
    int TimeOff() const { return odb + odb15; }
    static CardClasses Read(const xb::Record& card);
    void Write(xb::Record& card) const;
};

// Upper bounds of the hand-entered classes.
struct ClassBounds {
    int timeOff = 1440; // GODB_U and GODB15_U each
    int nocne2 = 1440, deleg = 1440;
    int n50a = 1440, n100a = 1440, n100sa = 1440;
    int n100 = 1440;
    bool operator==(const ClassBounds&) const = default;
};

// Which class fields the clerk may change while the card is edited.
struct ClassEditability {
    bool nocne2 = false, deleg = false, up = false, un = false, dod50 = false;
    bool nocne1 = false;
    bool n100 = false;
    bool n50a = false, n100a = true, n100sa = true, odb = true, odb15 = true;
    bool operator==(const ClassEditability&) const = default;
};

struct ClassInput {
    int lines = 0;         // L: the main card's six lines
    int supplementary = 0; // S: the lines of the day's supplementary cards
    int norm = 0;          // N
    CardDay day;
    Category category;
    ClassSwitches switches;
    bool reset = true;   // false only for the recomputation of the save checks
    bool editing = true; // the card is being edited or inserted
    CardClasses current; // the card's values before this recomputation
    ClassBounds bounds;  // the bounds before this recomputation
};

struct ClassResult {
    CardClasses classes;
    ClassBounds bounds;
    DayType dayType;
    int overtimeSum = 0; // O
};

class HourClassification {
public:
    static constexpr int kFiftyPercentLimit = 120;
    static constexpr int kNightCap = 480;

    static ClassResult Classify(const ClassInput& in);

    // Editability of the class fields for the day, and the values a read-only field takes
    // (courses, trip, excused absences and the supplement are 0 off working days, night 0
    // without night work).
    static ClassEditability Editability(const CardDay& day, const Category& category,
                                        const ClassSwitches& switches);
    static void ClearReadOnly(const ClassEditability& editable, CardClasses& classes);

    // At the start of an edit: the emergency bounds are raised to include their stored
    // values, and with MoznaEdytowacSetki GN100_N is bounded by (and lowered to) the
    // overtime sum. Returns the overtime sum O of the stored fields.
    static int StartEditing(const ClassSwitches& switches, CardClasses& classes,
                            ClassBounds& bounds);

    // Redistribution after the clerk changed one overtime field; `overtimeSum` is O.
    static void HundredChanged(int overtimeSum, CardClasses& classes, ClassBounds& bounds);
    static void EmergencyFiftyChanged(int overtimeSum, CardClasses& classes);
    static void EmergencyHundredChanged(int overtimeSum, CardClasses& classes);
    static void EmergencyRedHundredChanged(int overtimeSum, CardClasses& classes);

    // Work within the norm, excused absences and time off make up the norm exactly.
    static bool Balances(const CardClasses& classes, int norm);
};

} // namespace ewidor
