// The schedule table, the month schedule FHarmMca and the four-brigade arithmetic.
#include "FHarmMca.h"
#include "FourBrigade.h"
#include "HarmonTable.h"
#include "PackageNumber.h"
#include "ScheduleSite.h"

#include "EngineErrors.h"

#include <gtest/gtest.h>

namespace {

using namespace ewidor;
using schedtest::ScheduleSite;

// Only 'R' and 'r' days get the given minutes, and only 'R' keeps the shift. Every other kind is
// stored with 0 minutes and shift '0'.
HarmonRow row(int nrEw, const std::string& kinds, int minutes = 480, char shift = '1') {
    HarmonRow r;
    r.nrEw = nrEw;
    r.name = "P" + std::to_string(nrEw);
    for (int d = 1; d <= static_cast<int>(kinds.size()); ++d) {
        char k = kinds[static_cast<size_t>(d - 1)];
        r.day(d) = {k, k == 'R' || k == 'r' ? minutes : 0, k == 'R' ? shift : '0'};
    }
    return r;
}

// March 2026 from Sunday the 1st shifted by one day: 23 'R' days, which the tests use as 23 * 480.
const std::string kMarch = "RRRRRWSRRRRRWSRRRRRWSRRRRRWSRRR";

TEST(HarmonTableTest, SaveWritesEachEmployeeOnceAndRewritesInPlace) {
    ScheduleSite site;
    HarmonTable table(site.harmonPath(2026));
    const int numer = PackageNumber::Encode(7, 3);
    // The first save writes employees 11 and 12.
    table.Save(numer, {row(11, kMarch), row(12, kMarch, 240)});
    // The second save rewrites 12 in its existing record and appends 13. Employee 11 keeps the
    // earlier values.
    table.Save(numer, {row(12, kMarch, 300, '2'), row(13, kMarch)});
    auto rows = table.Package(numer);
    ASSERT_EQ(rows.size(), 3u);
    // Rows come back in record order: 11 and 12 from the first save, then 13.
    EXPECT_EQ(rows[0].nrEw, 11);
    EXPECT_EQ(rows[1].nrEw, 12);
    EXPECT_EQ(rows[1].day(1), (HarmonDay{'R', 300, '2'}));
    EXPECT_EQ(rows[1].day(6), (HarmonDay{'W', 0, '0'}));
    // Employee 13 took the default 480 minutes on each of the 23 'R' days.
    EXPECT_EQ(rows[2].totalMinutes(), 23 * 480);
    // A package number for another month finds none of these rows.
    EXPECT_TRUE(table.Package(PackageNumber::Encode(7, 4)).empty());
    // The day number is padded to two digits after the prefix.
    EXPECT_EQ(HarmonTable::DayField("GD_", 7), "GD_07");
}

TEST(HarmonTableTest, SaveRefusedWithNothingWrittenWhileAnotherHolds) {
    ScheduleSite site;
    const int numer = PackageNumber::Encode(7, 3);
    // Two table objects on one file play two desktops.
    HarmonTable mine(site.harmonPath(2026)), other(site.harmonPath(2026));
    mine.Save(numer, {row(11, kMarch), row(12, kMarch)});
    auto before = mine.Package(numer);

    // Another desktop in the middle of saving the same package.
    ASSERT_TRUE(other.TryLockPackage(numer));
    EXPECT_EQ(testsupport::errorOf([&] {
                  mine.Save(numer, {row(11, kMarch, 60), row(14, kMarch)});
              }),
              xb::ErrorCode::RecordLocked);
    other.UnlockPackage(numer);

    // Another desktop holding one employee's record.
    xb::Dataset holder(site.harmonPath(2026));
    holder.open();
    holder.go(before[1].recno);
    holder.edit();
    EXPECT_EQ(testsupport::errorOf([&] {
                  // This save would touch 11, 12 and a new 14. The refusal on 12 must leave 11
                  // unwritten and 14 not appended.
                  mine.Save(numer, {row(11, kMarch, 60), row(12, kMarch, 60), row(14, kMarch)});
              }),
              xb::ErrorCode::RecordLocked);
    // Cancelling the edit releases the record lock.
    holder.cancel();
    auto after = mine.Package(numer);
    // Still the two original rows: 14 was never appended.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].days, before[0].days); // the first employee was not written either
    // Released locks: the next save goes through.
    mine.Save(numer, {row(11, kMarch, 60)});
    EXPECT_EQ(mine.Find(numer, 11)->day(1).minutes, 60);
}

TEST(FHarmMcaTest, OpenMonthHasTheGroupInNameOrderClosedMonthTheRecords) {
    ScheduleSite site;
    const int numer = PackageNumber::Encode(7, 3);
    // Employee 77 is not in the employee table.
    HarmonRow gone = row(77, kMarch); // no longer in the group
    // Shift '3' is what makes the days of this row night days.
    HarmonRow night = row(14, kMarch, 480, '3');
    night.day(2) = {'S', 0, '0'};
    HarmonTable(site.harmonPath(2026)).Save(numer, {gone, night, row(12, kMarch, 240)});

    FHarmMca open;
    // The arguments are data root, year directory, group 7, month 3 and state 'O' (open).
    open.Load({site.fx.root(), site.fx.yearDir(2026), 7, 3, 'O'});
    EXPECT_EQ(open.PackageNumber(), numer);
    std::vector<int> order;
    for (const auto& e : open.Entries())
        order.push_back(e.nrEw);
    // An open month lists the whole group from the employee table by surname, including employees
    // with no saved row.
    EXPECT_EQ(order,
              (std::vector<int>{11, 12, 13, 14, 15, 16})); // Adamska, Bąk, Cichy, Dudek, Zając, Żak
    // 77 has a saved row but is left out, because the open month's list comes from the employee
    // table.
    EXPECT_EQ(open.Find(77), nullptr);
    // Employee 11 has no saved row, so his days are undefined.
    EXPECT_FALSE(open.Find(11)->day(1).defined);
    const HarmEntry& dudek = *open.Find(14);
    EXPECT_TRUE(dudek.day(1).night && dudek.day(1).working && dudek.day(1).employed);
    EXPECT_EQ(dudek.day(1).shift, 3);
    EXPECT_TRUE(dudek.day(2).employed);
    EXPECT_FALSE(dudek.day(2).working || dudek.day(2).dayOff);
    // 23 'R' days minus day 2, which became 'S', give 22 days of 480.
    EXPECT_EQ(dudek.monthNorm(), 22 * 480); // the "S" day carries no norm
    EXPECT_EQ(open.Find(12)->monthNorm(), 23 * 240);
    // Present is true because the package has saved records.
    EXPECT_TRUE(open.Present());

    FHarmMca closed;
    // A closed month ('Z') lists the package's records, so 77 appears and the list has three
    // entries.
    closed.Load({site.fx.root(), site.fx.yearDir(2026), 7, 3, 'Z'});
    ASSERT_EQ(closed.Entries().size(), 3u);
    EXPECT_NE(closed.Find(77), nullptr);

    FHarmMca empty;
    // April has no saved package: the group's six employees are listed and Present is false.
    empty.Load({site.fx.root(), site.fx.yearDir(2026), 7, 4, 'O'});
    EXPECT_EQ(empty.Entries().size(), 6u);
    EXPECT_FALSE(empty.Present());
}

TEST(FHarmMcaTest, YearWithoutScheduleTableHasNoSchedules) {
    ScheduleSite site;
    FHarmMca m;
    // No Harmon table was created for 2024, yet the group is still listed.
    m.Load({site.fx.root(), site.fx.yearDir(2024), 7, 3, 'O'});
    EXPECT_EQ(m.Entries().size(), 6u);
    EXPECT_FALSE(m.Present());
}

// Rotation strings: '1' '2' '3' shifts, '-' days off, from phase 1.
TEST(FourBrigadeTest, VariantsAsTheRotationTable) {
    // Each rotation string has 16 characters, one per phase starting at phase 1.
    struct Case {
        int variant;
        std::string rotation;
    } cases[] = {{4, "1111-2222-3333--"}, {3, "-111-2222-3333--"}, {2, "112233--112233--"}};
    for (const auto& c : cases) {
        std::string got;
        for (int p = 1; p <= 16; ++p) {
            RotationPhase ph = FourBrigade::Phase(c.variant, p);
            got += ph.work ? static_cast<char>('0' + ph.shift) : '-';
        }
        EXPECT_EQ(got, c.rotation) << c.variant;
    }
    // The phase after 16 wraps to 1.
    EXPECT_EQ(FourBrigade::Next(16), 1);
}

// In each case shift and ordinal are 0-based. For example {4, 1, 1, false} is the second day of
// the second-shift block of "1111-2222-3333--", which is phase 7. {4, 2, 1, true} is the second
// day off after nights, phase 16.
TEST(FourBrigadeTest, PhaseFromTheDialogsAnswer) {
    struct Case {
        int variant, shift, ordinal;
        bool free;
        int phase;
    } cases[] = {
        {4, 1, 1, false, 7}, // "drugi" day on "drugiej" shift, working
        {4, 0, 0, false, 1}, {4, 0, 0, true, 5},  {4, 2, 3, false, 14}, {4, 2, 1, true, 16},
        {3, 0, 0, false, 2}, {3, 0, 0, true, 5},  {3, 1, 3, false, 9},  {3, 2, 0, true, 15},
        {3, 2, 2, true, 1}, // the third day off after nights is the rotation's first day
        {2, 0, 1, false, 2}, {2, 2, 0, false, 5}, {2, 2, 1, true, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FourBrigade::PhaseFromAnswer(c.variant, c.shift, c.ordinal, c.free), c.phase)
            << c.variant << " " << c.shift << " " << c.ordinal << " " << c.free;
        RotationPhase ph = FourBrigade::Phase(c.variant, c.phase);
        // Each computed phase must be a working phase exactly when the answer was not "free".
        EXPECT_EQ(ph.work, !c.free);
    }
}

// Counts follow the rotation strings. In variant 4 a first-shift block has 4 days, after nights
// come 2 days off (phases 15 and 16) and after the first shift only 1. In variant 3, nights are
// followed by phases 15, 16 and 1, which gives 3.
TEST(FourBrigadeTest, OrdinalsOfferedPerChoice) {
    struct Case {
        int variant, shift;
        bool free;
        int count;
    } cases[] = {{4, 0, false, 4}, {4, 2, false, 4}, {4, 2, true, 2},  {4, 0, true, 1},
                 {4, 1, true, 1},  {3, 0, false, 3}, {3, 1, false, 4}, {3, 2, false, 4},
                 {3, 2, true, 3},  {3, 1, true, 1},  {2, 0, false, 2}, {2, 2, true, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FourBrigade::OrdinalCount(c.variant, c.shift, c.free), c.count)
            << c.variant << c.shift << c.free;
    EXPECT_FALSE(FourBrigade::ShiftChoiceFree(2, true));
    EXPECT_TRUE(FourBrigade::ShiftChoiceFree(4, true));
}

// A '-' becomes a day off ('W', shift '0'). A digit becomes a working day ('R') with that digit as
// the shift. Days are numbered from 1 in the given month.
std::vector<PastDay> past(const std::string& rotation, int year, int month) {
    std::vector<PastDay> days;
    for (size_t i = 0; i < rotation.size(); ++i) {
        char c = rotation[i];
        days.push_back({xb::Date{year, month, static_cast<int>(i) + 1}, c == '-' ? 'W' : 'R',
                        c == '-' ? '0' : c});
    }
    return days;
}

TEST(FourBrigadeTest, AnchorAtTheEndOfThePreviousMonth) {
    // Variant 4, November 2026 from phase 7: the last first shift after nights is the 23rd.
    auto nov = past("222-3333--1111-2222-3333--1111-", 2026, 11);
    // The string has 31 characters. Dropping the last leaves November's 30 days, ending with
    // "1111" on days 27 to 30.
    nov.pop_back(); // 30 days
    auto anchor = FourBrigade::Anchor(4, nov);
    ASSERT_TRUE(anchor);
    // Days 21–24 are nights and 25–26 days off, so the first shift starting on the 27th is the
    // anchor, which is phase 1.
    EXPECT_EQ(*anchor, (xb::Date{2026, 11, 27}));
    // From the anchor, 27→1, 28→2, 29→3, 30→4, so 1 December is phase 5.
    EXPECT_EQ(FourBrigade::PhaseOn(xb::Date{2026, 12, 1}, *anchor), 5);
    // The day before the anchor wraps back to phase 16.
    EXPECT_EQ(FourBrigade::PhaseOn(xb::Date{2026, 11, 26}, *anchor), 16);
    // Nights, nights, off, off at the end and no first shift after nights within the month.
    EXPECT_FALSE(FourBrigade::Anchor(4, past("1111-2222-3333--", 2026, 11)));
    // Variant 3 starts one day earlier: on the last of the three days off.
    auto v3 = FourBrigade::Anchor(3, past("3333---111-2222", 2026, 10));
    ASSERT_TRUE(v3);
    EXPECT_EQ(*v3, (xb::Date{2026, 10, 7}));
    // Only two days off follow the nights here, so variant 3 finds no anchor.
    EXPECT_FALSE(FourBrigade::Anchor(3, past("3333--111-2222", 2026, 10)));
}

} // namespace
