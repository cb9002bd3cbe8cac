// The entitlement arithmetic and the size of a vacation, case by case.
#include "EntitlementRules.h"

#include <gtest/gtest.h>

namespace {

using namespace ewidor;

// The yearly entitlement is ceil(etat / 100 × 26) days of 480 minutes. For example 12.5 % gives
// 3.25, rounded up to 4; 33.33 % gives 8.67, rounded up to 9; 1 % gives 0.26, rounded up to 1; 75
// % gives 19.5, rounded up to 20.
TEST(EntitlementRules, YearlyEntitlementIsCeilOfEtatTimes26Days) {
    struct Case {
        double etat;
        int days;
    };
    for (const Case& c : {Case{100, 26}, Case{50, 13}, Case{12.5, 4}, Case{75, 20}, Case{33.33, 9},
                          Case{1, 1}, Case{0, 0}, Case{80, 21}, Case{87.5, 23}}) {
        SCOPED_TRACE(c.etat);
        EXPECT_EQ(Entitlement::YearlyMinutes(c.etat), c.days * 480);
    }
}

// Minutes split into whole hours and the remainder: 6240 → 104 h 0 min and 125 → 2 h 5 min. Any
// negative balance is stored as 0 h 0 min.
TEST(EntitlementRules, StoredPairIsHoursAndMinutesNeverNegative) {
    struct Case {
        int minutes;
        EntitlementPair pair;
    };
    for (const Case& c : {Case{6240, {104, 0}}, Case{125, {2, 5}}, Case{59, {0, 59}},
                          Case{0, {0, 0}}, Case{-30, {0, 0}}, Case{-480, {0, 0}}}) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(Entitlement::Stored(c.minutes), c.pair);
    }
}

// Only kinds "01" and "0C" touch the remaining entitlement. AfterSave returns std::nullopt when
// the save leaves the entitlement unchanged.
TEST(EntitlementRules, SaveChangesTheEntitlementOnlyForTheCountingKinds) {
    struct Case {
        const char* what;
        int remaining;
        const char* oldKind;
        int oldTime;
        const char* newKind;
        int newTime;
        std::optional<int> after;
    };
    const Case cases[] = {
        {"new 01 takes its time", 4800, "", 0, "01", 960, 3840},
        {"new 0C takes its time", 4800, "", 0, "0C", 480, 4320},
        {"new other kind leaves it", 4800, "", 0, "UO", 960, std::nullopt},
        {"01 to 0C with the same time keeps it", 4800, "01", 960, "0C", 960, std::nullopt},
        {"01 to 0C with more time takes the difference", 4800, "01", 960, "0C", 1440, 4320},
        {"01 made shorter gives back", 3840, "01", 1440, "01", 480, 4800},
        {"01 to another kind gives the time back", 3840, "01", 960, "UB", 960, 4800},
        {"another kind to 01 takes the whole time", 4800, "UB", 960, "01", 960, 3840},
        {"other to other leaves it", 4800, "UO", 480, "UB", 960, std::nullopt},
        {"beyond the entitlement goes below zero before storing", 0, "", 0, "01", 480, -480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Entitlement::AfterSave(c.remaining, c.oldKind, c.oldTime, c.newKind, c.newTime),
                  c.after);
    }
    // AfterSave may go to -480, and only Stored clamps that to 0 h 0 min.
    EXPECT_EQ(Entitlement::Stored(*Entitlement::AfterSave(0, "", 0, "01", 480)),
              (EntitlementPair{0, 0}));
}

// Deleting a counting kind adds its time back (100 + 480 = 580); any other kind leaves the value
// as it was.
TEST(EntitlementRules, DeleteGivesBackOnlyCountingKinds) {
    EXPECT_EQ(Entitlement::AfterDelete(100, "01", 480), 580);
    EXPECT_EQ(Entitlement::AfterDelete(100, "0C", 480), 580);
    EXPECT_EQ(Entitlement::AfterDelete(100, "UB", 480), 100);
}

// Minutes are divided by 480 and rounded to one decimal with a comma, and a ",0" is dropped. For
// example 600 gives 1.25, shown as "1,3"; 100 gives 0.208, shown as "0,2"; 9599 gives 19.998,
// shown as "20".
TEST(EntitlementRules, DaysTextHasOneDecimalWithAComma) {
    struct Case {
        int minutes;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{480, "1"}, Case{720, "1,5"}, Case{12480, "26"},
                          Case{600, "1,3"}, Case{100, "0,2"}, Case{9599, "20"}}) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(Entitlement::DaysText(c.minutes), c.text);
    }
}

TEST(EntitlementRules, SizeCountsWorkingDaysOrCalendarDays) {
    // Friday to Monday over a weekend: Friday and Monday are working days of 8 and 7 hours.
    const std::vector<VacationDay> weekend = {{'R', 480}, {'W', 0}, {'S', 0}, {'R', 420}};
    // WorkingDays counts only the two 'R' days, while Unpaid counts all four calendar days. Both
    // sum the same minutes, 480 + 420 = 900.
    EXPECT_EQ(SizeOfVacation(weekend, VacationTreatment::WorkingDays), (VacationSize{2, 900}));
    EXPECT_EQ(SizeOfVacation(weekend, VacationTreatment::Unpaid), (VacationSize{4, 900}));
    const std::vector<VacationDay> working = {{'R', 480}, {'R', 480}};
    // RecordOnly counts the working days too: two 'R' days of 480 give 2 days and 960 minutes.
    EXPECT_EQ(SizeOfVacation(working, VacationTreatment::RecordOnly), (VacationSize{2, 960}));
}

} // namespace
