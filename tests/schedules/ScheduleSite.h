#pragma once
// A small site for the schedule tests: group 7 with five employees of categories that
// cover single-shift, half-time, holiday work, four brigades and continuous operation,
// the year 2026 (and 2025) with Harmon, cards, absences and their codes, and a session
// pointed at it with the holidays and extra days of the year.
#include "HarmonTable.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TDane.h"
#include "../support/RecordingWait.h"

#include "../data/Fixture.h"

#include <string>
#include <vector>

namespace schedtest {

using RecordingWait = testsupport::RecordingWait;

// Employee numbers of the site.
enum Staff : int {
    Biurowa = 11,    // category 1: single shift, full time
    Polowa = 12,     // category 1, ETAT 50
    Swiateczny = 13, // category 2: single shift, works on holidays
    Brygadowy = 14,  // category 3: four brigades (and continuous operation)
    Ciagly = 15,     // category 4: continuous operation
    Ciagly2 = 16,    // category 4
};

class ScheduleSite {
public:
    explicit ScheduleSite(int year = 2026, int month = 3);
    // Selects the month (and year) in the session, as the main window does.
    void Select(int year, int month, char state = 'O');
    // A card of the employee's day in KARTYDZ.
    void AddCard(int nrEw, const xb::Date& day);
    // Whole-day absences of the package.
    void AddVacation(int nrEw, const std::string& kod, const xb::Date& from, const xb::Date& to);
    void AddSickLeave(int nrEw, const xb::Date& from, const xb::Date& to);
    std::string harmonPath(int year) const;

    ewidor::test::Fixture fx;
    ewidor::Session session;
    ewidor::TDane data;
    ewidor::ScriptedPrompter prompter;
    RecordingWait wait;
};

// "R R W S ..." → the day kinds of a Harmon row, for comparisons in one line.
std::string Kinds(const ewidor::HarmonRow& row, int days = 31);

} // namespace schedtest
