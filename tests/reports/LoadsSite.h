#pragma once
// The loads' period worked out by hand: group 17 from 15 January to 31 March 2026, January
// archived (its cards in ARCHIWDZ), February closed, March and April open.
//
//  Żak 14.01 (archive)  ST001/1 8:00                       before the period, not counted
//  Żak 20.01 (archive)  ST001/1 4:00 + ST001/1 4:00        two identical lines: both count
//  Żak 01.02 Sunday     ST002/- 8:00, holiday 8:00, night 3:00
//  Łoś 08.02 Sunday     ST001/1 2:00, holiday 2:00, night 1:30
//  Lis 10.02            no lines, 1:30 taken off at 1.5:1
//  Łoś 02.03            ST001/1 8:00 + ST002/- 1:30, overtime 50 % 1:30
//  Łoś 03.03            six lines ST001/1 of 1:00, work 8:05; supplementary ST002/- 2:05
//  Lis 02.03            ST002/- 7:45
//  Lis 04.03            sick leave 8:00
//  Lis 01.04            ST001/1 8:00                        after the period, not counted
//
// Loads: ST001/O01/1 = 8:00 (Żak) + 2:00 + 8:00 + 6:00 (Łoś) = 24:00;
//        ST002/O01/0 = 8:00 (Żak) + 1:30 + 2:05 (Łoś) + 7:45 (Lis) = 19:20.
#include "PeriodSums.h"
#include "ReviewSite.h"
#include "ScriptedPrompter.h"

namespace reviewtest {

class LoadsSite : public ReviewSite {
public:
    LoadsSite() {
        session.MonthStates.set(1, MonthStates::kArchived);
        session.MonthStates.set(2, MonthStates::kClosed);
        const bool archive = true;
        save(card(103, "Żak Ewa", {2026, 1, 14}, {{480, "ST001", 1}}, {{"PRACY_R", 480}}, archive),
             false, archive);
        save(card(103, "Żak Ewa", {2026, 1, 20}, {{240, "ST001", 1}, {240, "ST001", 1}},
                  {{"PRACY_R", 480}}, archive),
             false, archive);
        save(card(103, "Żak Ewa", {2026, 2, 1}, {{480, "ST002"}},
                  {{"PRACY_R", 480}, {"SWIETA_I", 480}, {"NOCNE1_I", 180}}));
        save(card(101, "Łoś Adam", {2026, 2, 8}, {{120, "ST001", 1}},
                  {{"PRACY_R", 120}, {"SWIETA_I", 120}, {"NOCNE1_I", 90}}));
        save(card(102, "Lis Ewa", {2026, 2, 10}, {}, {{"ODB15_U", 90}}));
        save(card(101, "Łoś Adam", {2026, 3, 2}, {{480, "ST001", 1}, {90, "ST002"}},
                  {{"PRACY_R", 570}, {"N50_N", 90}}));
        save(card(101, "Łoś Adam", {2026, 3, 3}, std::vector<Line>(6, Line{60, "ST001", 1}),
                  {{"PRACY_R", 485}}));
        save(card(101, "Łoś Adam", {2026, 3, 3}, {{125, "ST002"}}), true);
        save(card(102, "Lis Ewa", {2026, 3, 2}, {{465, "ST002"}}, {{"PRACY_R", 465}}));
        save(card(102, "Lis Ewa", {2026, 3, 4}, {}, {{"ROBCHOR", 480}}));
        save(card(102, "Lis Ewa", {2026, 4, 1}, {{480, "ST001", 1}}, {{"PRACY_R", 480}}));
    }

    // The sums window's computation over the period.
    PeriodResult Period() {
        ewidor::ScriptedPrompter prompter;
        auto result = PeriodSums::Compute(session, prompter, nullptr, kFrom, kTo);
        if (!result) throw std::runtime_error("the loads fixture has no cards");
        return *result;
    }

    static constexpr xb::Date kFrom{2026, 1, 15}, kTo{2026, 3, 31};
};

} // namespace reviewtest
