/*
 * Table-driven tests of HourClassification::Classify and its editing helpers. Each Case row in
 * kCases is turned into a ClassInput by inputOf, which unpacks a bitmask into flags of the day,
 * the category and the switches. The test then checks the overtime split, the holiday, Saturday
 * and night classes, the header colour and the bounds. A second table checks only the 50 %
 * shift-change supplement, which depends on the previous schedule day. Standalone tests cover
 * reset, browsing, the time-off bound, Balances, Editability with ClearReadOnly, and
 * redistribution. In redistribution, StartEditing must run first, because the *Changed handlers
 * take the overtime it returns.
 */
#include "HourClassification.h"

#include <gtest/gtest.h>

namespace ewidor {
namespace {

using namespace std::chrono;

// Every duration in these tests is in minutes, so 9 * H + 30 means 9:30, that is 570.
constexpr int H = 60;

// March 2026: the 1st is a Sunday, the 2nd a Monday, the 7th a Saturday.
constexpr year_month_day kMonday{year{2026}, March, day{2}};
constexpr year_month_day kWednesday{year{2026}, March, day{4}};
constexpr year_month_day kFriday{year{2026}, March, day{6}};
constexpr year_month_day kSaturday{year{2026}, March, day{7}};
constexpr year_month_day kSunday{year{2026}, March, day{8}};
// The date alone marks nothing as a holiday: the cases set the Hol flag themselves, and inputOf
// copies only that bit into day.holiday.
constexpr year_month_day kEasterMonday{year{2026}, April, day{6}};
constexpr year_month_day kAssumptionSaturday{year{2026}, August, day{15}};
// A first day of the month, where the shift-change cases expect the stored supplement to be kept
// even when a previous day is given.
constexpr year_month_day kFirstOfApril{year{2026}, April, day{1}};

// Bits packed into Case::flags; inputOf turns each one into a single boolean of the day, the
// category or the switches, so a case combines them with |.
enum Flag : unsigned {
    Swiat = 1,
    Nocne = 2,
    Bryg4 = 4,
    Ciagly = 8,
    Sob = 16,   // SobotySwiateczne
    DodSw = 32, // DodatekSwDodatkoweDniWolne
    Dod50 = 64, // JestDodatek50
    Hol = 128,  // the day is a holiday
    ListX = 256,
    ListE = 512,
};

// One row of the day table: the inputs come first (date, schedule code and shift, previous
// schedule day, flags, minutes of lines, supplementary lines and norm), then the classes and
// header colour that Classify must produce.
struct Case {
    const char* name;
    year_month_day date;
    char code;
    int shift;
    std::optional<ScheduleDay> previous;
    unsigned flags;
    int lines, supplementary, norm;
    // expected
    int n50, n100, n100s, swieta, soboty, nocne1;
    HeaderColour header;
};

// An empty previous day, for a day with nothing before it.
const std::optional<ScheduleDay> kNone;
// A working day ('R') on the given shift.
ScheduleDay r(int shift) {
    return {'R', shift};
}

// The expected values read as n50, n100, n100s, swieta, soboty, nocne1. In WorkingDay11h, 11:00
// against 8:00 gives 3:00 overtime, split 2:00 at 50 % and 1:00 at 100 %. In
// HolidayContinuousSwiat, 10:00 on a holiday with an 8:00 norm puts the 8:00 into swieta and the
// 2:00 into n100s. In NightShift10h, the 2:00 overtime goes to n50, while nocne1 is capped at
// 8:00.
const Case kCases[] = {
    // Working days: the first two hours of overtime at 50 %, the rest at 100 %.
    {"WorkingDay11h", kMonday, 'R', 1, r(1), 0, 11 * H, 0, 8 * H, 2 * H, 1 * H, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"WorkingDay9h30", kMonday, 'R', 1, r(1), 0, 9 * H + 30, 0, 8 * H, 90, 0, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"WorkingDayWithinNorm", kMonday, 'R', 1, r(1), 0, 8 * H, 0, 8 * H, 0, 0, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"WorkingDayUnderNorm", kMonday, 'R', 1, r(1), 0, 6 * H, 0, 8 * H, 0, 0, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"SupplementaryLinesCount", kMonday, 'R', 1, r(1), 0, 8 * H, 2 * H, 8 * H, 2 * H, 0, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"HolidayFlagOnWorkingCodeWithoutSwiat", kEasterMonday, 'R', 1, r(1), Hol, 10 * H, 0, 8 * H, 0,
     0, 2 * H, 0, 0, 0, HeaderColour::Red},
    // Sundays and holidays.
    {"SundaySwiatNormZero", kSunday, 'W', 0, r(1), Swiat, 6 * H, 0, 0, 0, 0, 6 * H, 0, 0, 0,
     HeaderColour::Red},
    {"SundayWithoutSwiat", kSunday, 'S', 0, r(1), 0, 6 * H, 0, 0, 0, 0, 6 * H, 0, 0, 0,
     HeaderColour::Red},
    {"HolidayContinuousSwiat", kEasterMonday, 'R', 1, r(1), Swiat | Ciagly | Hol, 10 * H, 0, 8 * H,
     0, 0, 2 * H, 8 * H, 0, 0, HeaderColour::Red},
    {"HolidayContinuousSwiatUnderNorm", kEasterMonday, 'R', 1, r(1), Swiat | Ciagly | Hol, 5 * H, 0,
     8 * H, 0, 0, 0, 5 * H, 0, 0, HeaderColour::Red},
    {"HolidaySaturdaySingleShiftSwiat", kAssumptionSaturday, 'R', 1, r(1), Swiat | Hol, 9 * H, 0,
     8 * H, 0, 0, 1 * H, 8 * H, 0, 0, HeaderColour::Red},
    {"HolidaySaturdayNoOvertimeSingleShift", kAssumptionSaturday, 'W', 0, r(1), Hol, 0, 0, 0, 0, 0,
     0, 0, 0, 0, HeaderColour::Red},
    // Saturdays as holidays.
    {"SaturdayAsHolidayFourBrigades", kSaturday, 'R', 1, r(1), Swiat | Bryg4 | Sob, 8 * H, 0, 8 * H,
     0, 0, 0, 0, 8 * H, 0, HeaderColour::Red},
    {"SaturdayAsHolidayContinuousOvertime", kSaturday, 'R', 1, r(1), Swiat | Ciagly | Sob, 11 * H,
     0, 8 * H, 0, 0, 3 * H, 0, 8 * H, 0, HeaderColour::Red},
    {"SaturdayAsHolidayListedWorkSaturday", kSaturday, 'R', 1, r(1),
     Swiat | Bryg4 | Sob | DodSw | ListE, 10 * H, 0, 8 * H, 2 * H, 0, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"SaturdayAsHolidayListedWorkSaturdaySwitchOff", kSaturday, 'R', 1, r(1),
     Swiat | Bryg4 | Sob | ListE, 8 * H, 0, 8 * H, 0, 0, 0, 0, 8 * H, 0, HeaderColour::Red},
    {"SaturdaysSwitchOffFourBrigades", kSaturday, 'R', 1, r(1), Swiat | Bryg4, 8 * H, 0, 8 * H, 0,
     0, 0, 0, 0, 0, HeaderColour::Grey},
    {"SaturdaysNeedSwiat", kSaturday, 'R', 1, r(1), Bryg4 | Sob, 8 * H, 0, 8 * H, 0, 0, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"SaturdaysNeedFourBrigadesOrContinuous", kSaturday, 'W', 0, r(1), Swiat | Sob, 4 * H, 0, 0, 0,
     4 * H, 0, 0, 0, 0, HeaderColour::Green},
    // Schedule days off.
    {"DayOffSaturdaySingleShift", kSaturday, 'W', 0, r(1), 0, 4 * H, 0, 0, 0, 4 * H, 0, 0, 0, 0,
     HeaderColour::Green},
    {"DayOffSaturdayContinuousWithoutSwiat", kSaturday, 'W', 0, r(1), Ciagly, 4 * H, 0, 0, 2 * H,
     2 * H, 0, 0, 0, 0, HeaderColour::Green},
    {"DayOffSaturdayFourBrigadesWithoutSwiat", kSaturday, 'W', 0, r(1), Bryg4, 1 * H, 0, 0, 1 * H,
     0, 0, 0, 0, 0, HeaderColour::Green},
    {"DayOffListedWorkSaturdayContinuous", kSaturday, 'W', 0, r(1), Ciagly | ListE, 4 * H, 0, 0, 0,
     4 * H, 0, 0, 0, 0, HeaderColour::Green},
    {"DayOffWeekdayWithoutSwiat", kWednesday, 'W', 0, r(1), Ciagly, 5 * H, 0, 0, 0, 5 * H, 0, 0, 0,
     0, HeaderColour::Green},
    {"DayOffWeekdaySwiat", kWednesday, 'W', 0, r(1), Swiat | Ciagly, 5 * H, 0, 0, 0, 5 * H, 0, 0, 0,
     0, HeaderColour::Green},
    {"DayOffSaturdaySwiatContinuous", kSaturday, 'W', 0, r(1), Swiat | Ciagly, 4 * H, 0, 0, 0,
     4 * H, 0, 0, 0, 0, HeaderColour::Green},
    // Extra days off count only with DodatekSwDodatkoweDniWolne.
    {"ExtraDayOffSwitchOn", kFriday, 'W', 0, r(1), Swiat | DodSw | ListX, 3 * H, 0, 0, 0, 0, 3 * H,
     0, 0, 0, HeaderColour::Red},
    {"ExtraDayOffSaturdayClass", kFriday, 'R', 1, r(1), Swiat | Ciagly | Sob | DodSw | ListX, 8 * H,
     0, 8 * H, 0, 0, 0, 0, 8 * H, 0, HeaderColour::Red},
    {"ExtraDayOffSwitchOff", kFriday, 'W', 0, r(1), Swiat | ListX, 3 * H, 0, 0, 0, 3 * H, 0, 0, 0,
     0, HeaderColour::Green},
    // Night hours: capped at 8:00, only for a category with night work.
    {"NightShift10h", kWednesday, 'R', 3, r(3), Nocne, 10 * H, 0, 8 * H, 2 * H, 0, 0, 0, 0, 8 * H,
     HeaderColour::Grey},
    {"NightShift6h", kWednesday, 'R', 3, r(3), Nocne, 6 * H, 0, 6 * H, 0, 0, 0, 0, 0, 6 * H,
     HeaderColour::Grey},
    {"NightShiftWithoutNocne", kWednesday, 'R', 3, r(3), 0, 10 * H, 0, 8 * H, 2 * H, 0, 0, 0, 0, 0,
     HeaderColour::Grey},
    {"NightShiftIntoSunday", kSunday, 'R', 3, r(3), Nocne | Swiat | Ciagly, 8 * H, 0, 8 * H, 0, 0,
     0, 8 * H, 0, 8 * H, HeaderColour::Red},
};

// Runs ClassesOfTheDay once for each row of kCases.
class Classification : public ::testing::TestWithParam<Case> {};

// Masking leaves each flag zero or nonzero, which converts to false or true. Fields not set here,
// such as reset, editing and the current classes, keep ClassInput's defaults.
ClassInput inputOf(const Case& c) {
    ClassInput in;
    in.lines = c.lines;
    in.supplementary = c.supplementary;
    in.norm = c.norm;
    in.day.date = c.date;
    in.day.today = {c.code, c.shift};
    in.day.previous = c.previous;
    in.day.holiday = c.flags & Hol;
    in.day.listedExtraDayOff = c.flags & ListX;
    in.day.listedExtraWorkDay = c.flags & ListE;
    in.category.czySwiat = c.flags & Swiat;
    in.category.czyNocne = c.flags & Nocne;
    in.category.czy4Bryg = c.flags & Bryg4;
    in.category.czyCiagly = c.flags & Ciagly;
    in.switches.SobotySwiateczne = c.flags & Sob;
    in.switches.DodatekSwDodatkoweDniWolne = c.flags & DodSw;
    in.switches.JestDodatek50 = c.flags & Dod50;
    return in;
}

TEST_P(Classification, ClassesOfTheDay) {
    const Case& c = GetParam();
    ClassResult r = HourClassification::Classify(inputOf(c));
    const CardClasses& k = r.classes;
    // Supplementary lines count as work like ordinary lines; in SupplementaryLinesCount, 8:00 +
    // 2:00 gives 10:00 and 2:00 at 50 %.
    int total = c.lines + c.supplementary;
    EXPECT_EQ(k.pracy, total);
    // Overtime never goes negative: 6:00 against 8:00 gives 0, not -120.
    EXPECT_EQ(r.overtimeSum, std::max(total - c.norm, 0));
    EXPECT_EQ(k.n50, c.n50);
    EXPECT_EQ(k.n100, c.n100);
    EXPECT_EQ(k.n100s, c.n100s);
    EXPECT_EQ(k.swieta, c.swieta);
    EXPECT_EQ(k.soboty, c.soboty);
    EXPECT_EQ(k.nocne1, c.nocne1);
    EXPECT_EQ(r.dayType.header, c.header);
    // The split always adds up to the overtime, and the fresh classes balance when the
    // work reaches the norm.
    EXPECT_EQ(k.Overtime(), r.overtimeSum);
    // Below the norm the missing minutes must still come from time off or absence, as the later
    // time-off test shows, so a fresh classification is only required to balance once the work
    // reaches the norm.
    if (total >= c.norm) {
        EXPECT_TRUE(HourClassification::Balances(k, c.norm));
    }
    // A fresh classification holds no emergency hours, so each emergency bound equals its ordinary
    // class, and the bound on n100 is the whole overtime.
    EXPECT_EQ(r.bounds.n50a, k.n50);
    EXPECT_EQ(r.bounds.n100a, k.n100);
    EXPECT_EQ(r.bounds.n100sa, k.n100s);
    EXPECT_EQ(r.bounds.n100, r.overtimeSum);
}

// Each case's name becomes the test name, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Days, Classification, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 50 % supplement of a shift change, across midnight shifts and month starts.
struct ShiftCase {
    const char* name;
    year_month_day date;
    // Today's schedule entry; previous is the day before it, empty when there is none.
    ScheduleDay today;
    std::optional<ScheduleDay> previous;
    // Becomes switches.JestDodatek50.
    bool switchOn;
    int stored; // GDOD50_I before the recomputation
    // The dod50 that Classify must return.
    int expected;
};

// With the switch on and a mid-month date, the cases expect 8:00 when today's shift number is
// lower than the previous day's (1 after 3, 2 after 3, 1 after 2). A same or higher shift, or a
// day off on either side, gives 0, even over a stored 8:00. With the switch off, or on the 1st of
// a month, the stored value comes back unchanged.
const ShiftCase kShiftCases[] = {
    {"FirstAfterNight", kWednesday, r(1), r(3), true, 0, 8 * H},
    {"SecondAfterNight", kWednesday, r(2), r(3), true, 0, 8 * H},
    {"FirstAfterSecond", kWednesday, r(1), r(2), true, 0, 8 * H},
    {"NightAfterNight", kWednesday, r(3), r(3), true, 8 * H, 0},
    {"SecondAfterFirst", kWednesday, r(2), r(1), true, 8 * H, 0},
    {"NightAfterFirst", kWednesday, r(3), r(1), true, 0, 0},
    {"AfterDayOff", kWednesday, r(1), ScheduleDay{'W', 3}, true, 8 * H, 0},
    {"DayOffAfterNight", kWednesday, ScheduleDay{'W', 1}, r(3), true, 0, 0},
    {"SwitchOffKeepsStored", kWednesday, r(1), r(3), false, 30, 30},
    {"FirstOfMonthKeepsStored", kFirstOfApril, r(1), kNone, true, 45, 45},
    {"FirstOfMonthEvenWithPrevious", kFirstOfApril, r(1), r(3), true, 45, 45},
};

class ShiftChange : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftChange, Supplement) {
    const ShiftCase& c = GetParam();
    // Only the inputs of the shift change are set; the category and the other switches keep their
    // defaults.
    ClassInput in;
    in.lines = 10 * H; // 8:00 within the norm, 2:00 overtime
    in.norm = 8 * H;
    in.day.date = c.date;
    in.day.today = c.today;
    in.day.previous = c.previous;
    in.switches.JestDodatek50 = c.switchOn;
    // The stored supplement, which the cases expect kept or replaced depending on the switch and
    // the date.
    in.current.dod50 = c.stored;
    EXPECT_EQ(HourClassification::Classify(in).classes.dod50, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Days, ShiftChange, ::testing::ValuesIn(kShiftCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain Monday on shift 1 after shift 1, so no holiday, no Saturday and no shift-change
// supplement enter the result.
ClassInput workingDay(int lines, int norm) {
    ClassInput in;
    in.lines = lines;
    in.norm = norm;
    in.day.date = kMonday;
    in.day.today = r(1);
    in.day.previous = r(1);
    return in;
}

TEST(ClassificationReset, WithoutResetOvertimeAndEmergencyKeepTheirValues) {
    ClassInput in = workingDay(11 * H, 8 * H);
    // Without reset, Classify keeps the current overtime, emergency and night values, though 11:00
    // against 8:00 would give 2:00 at 50 %.
    in.reset = false;
    in.current.n50 = 1 * H;
    in.current.n50a = 1 * H;
    in.current.n100 = 1 * H;
    in.current.nocne1 = 3 * H; // a day shift keeps hand-entered night hours without reset
    // The category allows night work, so nocne1 dropping to 0 after reset comes from the day shift
    // itself.
    in.category.czyNocne = true;
    CardClasses k = HourClassification::Classify(in).classes;
    EXPECT_EQ(k.n50, 1 * H);
    EXPECT_EQ(k.n50a, 1 * H);
    EXPECT_EQ(k.n100, 1 * H);
    EXPECT_EQ(k.nocne1, 3 * H);
    // With reset the split is recomputed to 2:00 at 50 % and 1:00 at 100 %, the hand-entered n50a
    // is cleared and the night hours are gone.
    in.reset = true;
    k = HourClassification::Classify(in).classes;
    EXPECT_EQ(k.n50, 2 * H);
    EXPECT_EQ(k.n50a, 0);
    EXPECT_EQ(k.n100, 1 * H);
    EXPECT_EQ(k.nocne1, 0);
}

TEST(ClassificationReset, BrowsingLeavesTheStoredTotalAndTimeOff) {
    ClassInput in = workingDay(6 * H, 8 * H);
    // Browsing: Classify keeps the stored total of 7:00 and time off of 3:00 rather than the 6:00
    // of the lines.
    in.editing = false;
    in.current.pracy = 7 * H;
    in.current.odb = 3 * H;
    ClassResult r = HourClassification::Classify(in);
    EXPECT_EQ(r.classes.pracy, 7 * H);
    EXPECT_EQ(r.classes.odb, 3 * H);
    // The time-off bound still follows the lines: the 8:00 norm minus 6:00 worked leaves 2:00.
    EXPECT_EQ(r.bounds.timeOff, 2 * H);
}

TEST(ClassificationTimeOff, BoundedByTheMissingNormAndBalancing) {
    ClassInput in = workingDay(6 * H, 8 * H);
    in.current.odb = 3 * H;
    in.current.odb15 = 1 * H;
    // While editing, odb above the bound is cut to it, 3:00 to 2:00, while odb15 keeps its 1:00.
    ClassResult r = HourClassification::Classify(in);
    EXPECT_EQ(r.bounds.timeOff, 2 * H);
    EXPECT_EQ(r.classes.odb, 2 * H); // lowered to the bound
    EXPECT_EQ(r.classes.odb15, 1 * H);
    EXPECT_FALSE(HourClassification::Balances(r.classes, 8 * H)); // 6 + 2 + 1 = 9
    r.classes.odb15 = 0;
    EXPECT_TRUE(HourClassification::Balances(r.classes, 8 * H));
    // The night and delegation bounds equal the 6:00 of work.
    EXPECT_EQ(r.bounds.nocne2, 6 * H);
    EXPECT_EQ(r.bounds.deleg, 6 * H);
}

TEST(ClassificationBalance, NormZeroWantsEveryMinuteAsOvertime) {
    CardClasses c;
    c.pracy = 4 * H;
    c.n100 = 3 * H;
    // With a norm of 0, all 4:00 of work must appear as overtime: n100 of 3:00 alone falls short,
    // and n100a counts toward the total.
    EXPECT_FALSE(HourClassification::Balances(c, 0));
    c.n100a = 1 * H;
    EXPECT_TRUE(HourClassification::Balances(c, 0));
    CardClasses absent;
    absent.pracy = 7 * H;
    absent.un = 1 * H;
    // Absence fills the gap: 7:00 worked plus 1:00 of un meets an 8:00 norm, and without it 7:00
    // does not.
    EXPECT_TRUE(HourClassification::Balances(absent, 8 * H));
    absent.un = 0;
    EXPECT_FALSE(HourClassification::Balances(absent, 8 * H));
}

TEST(ClassificationEditability, ByDayCodeCategoryAndSwitch) {
    Category plain, night;
    night.czyNocne = true;
    // CardDay is brace-built from the date, three flags, today's schedule entry and the previous
    // one; all three flags are false in these days.
    CardDay working{kMonday, false, false, false, r(1), r(1)};
    CardDay dayOff{kSaturday, false, false, false, {'W', 0}, r(1)};
    CardDay sunday{kSunday, false, false, false, {'R', 1}, r(1)};
    // off holds the default switches; setki only turns on MoznaEdytowacSetki.
    ClassSwitches off, setki;
    setki.MoznaEdytowacSetki = true;

    // On a working day with the switches off, nocne2, deleg, up, un and dod50 are open; nocne1 is
    // closed for a category without night work, and n100 is closed without MoznaEdytowacSetki.
    ClassEditability e = HourClassification::Editability(working, plain, off);
    EXPECT_TRUE(e.nocne2 && e.deleg && e.up && e.un && e.dod50);
    EXPECT_FALSE(e.nocne1);
    EXPECT_FALSE(e.n100);
    EXPECT_TRUE(e.n50a);
    EXPECT_TRUE(HourClassification::Editability(working, night, setki).nocne1);
    EXPECT_TRUE(HourClassification::Editability(working, night, setki).n100);

    // On a schedule day off those five close, and n100 stays closed even with setki, while n50a
    // remains open.
    e = HourClassification::Editability(dayOff, plain, setki);
    EXPECT_FALSE(e.nocne2 || e.deleg || e.up || e.un || e.dod50);
    EXPECT_FALSE(e.n100); // not on a schedule day off
    EXPECT_TRUE(e.n50a);
    // A Sunday with an 'R' code is a red day: n100 opens, n50a closes, and the 100 % emergency and
    // time-off fields are open.
    e = HourClassification::Editability(sunday, plain, setki);
    EXPECT_TRUE(e.n100);
    EXPECT_FALSE(e.n50a); // red day
    EXPECT_TRUE(e.n100a && e.n100sa && e.odb && e.odb15);

    CardClasses c;
    c.nocne1 = c.nocne2 = c.deleg = c.up = c.un = c.dod50 = 30;
    // ClearReadOnly zeroes the fields that Editability marks read-only. On a day off with the
    // switches off, all six fields set to 30 are read-only, so c returns to the default
    // CardClasses.
    HourClassification::ClearReadOnly(HourClassification::Editability(dayOff, plain, off), c);
    EXPECT_EQ(c, CardClasses{});
}

TEST(ClassificationRedistribution, HandEnteredHundredWithSetki) {
    ClassSwitches setki;
    setki.MoznaEdytowacSetki = true;
    CardClasses c;
    c.n50 = 2 * H;
    c.n100 = 1 * H;
    ClassBounds b;
    // StartEditing returns the overtime, 2:00 + 1:00 = 3:00, and with setki lets n100 reach all of
    // it.
    int o = HourClassification::StartEditing(setki, c, b);
    EXPECT_EQ(o, 3 * H);
    EXPECT_EQ(b.n100, 3 * H);
    c.n100 = 3 * H;
    // Raising n100 to 3:00 takes the 2:00 from n50, so the total stays o; the emergency bounds
    // follow the new n50 of 0 and n100 of 3:00.
    HourClassification::HundredChanged(o, c, b);
    EXPECT_EQ(c.n50, 0);
    EXPECT_EQ(b.n50a, 0);
    EXPECT_EQ(b.n100a, 3 * H);
}

TEST(ClassificationRedistribution, EmergencyFieldsTakeFromTheirOrdinaryCounterpart) {
    CardClasses c;
    c.n50 = 2 * H;
    c.n100 = 1 * H;
    ClassBounds b;
    // Without setki each emergency bound equals its ordinary class: n50a may reach 2:00 and n100a
    // 1:00.
    int o = HourClassification::StartEditing({}, c, b);
    EXPECT_EQ(b.n50a, 2 * H);
    EXPECT_EQ(b.n100a, 1 * H);
    c.n50a = 90;
    // Emergency 1:30 at 50 % comes out of n50: 2:00 - 1:30 leaves 0:30.
    HourClassification::EmergencyFiftyChanged(o, c);
    EXPECT_EQ(c.n50, 30);
    c.n100a = 1 * H;
    HourClassification::EmergencyHundredChanged(o, c);
    EXPECT_EQ(c.n100, 0);
    // The moves kept the total: 0:30 + 1:30 + 0 + 1:00 = 3:00.
    EXPECT_EQ(c.Overtime(), o);

    CardClasses red;
    red.n100s = 5 * H;
    o = HourClassification::StartEditing({}, red, b);
    EXPECT_EQ(b.n100sa, 5 * H);
    red.n100sa = 2 * H;
    // 2:00 of red emergency hours leave n100s at 5:00 - 2:00 = 3:00.
    HourClassification::EmergencyRedHundredChanged(o, red);
    EXPECT_EQ(red.n100s, 3 * H);
    // Starting again keeps the stored emergency hours within reach.
    HourClassification::StartEditing({}, red, b);
    // The bound counts the ordinary and the stored emergency hours together, 3:00 + 2:00.
    EXPECT_EQ(b.n100sa, 5 * H);
}

} // namespace
} // namespace ewidor
