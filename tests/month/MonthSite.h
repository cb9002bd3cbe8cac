#pragma once
// A small site for the month tests: group 7 "Wydział siódmy" with three employees (and one of
// another group), April 2026 (package 704, 21 working days: Easter Monday is a holiday), the
// vacation and sick-leave packages closed and empty, schedules of 8 hours on every working day
// and a main card of 8 hours on each, booked to one cost centre. Tests change what they need.
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TDaneGrupy.h"

#include "../data/Fixture.h"

#include <string>
#include <vector>

namespace monthtest {

constexpr int kPackage = 704;
constexpr int kMonth = 4;
constexpr int kWorkingDays = 21;

struct Line {
    std::string costCentre;
    int orderId = 0;
    std::string department;
    int minutes = 0;
};

struct Employee {
    int nrEw;
    std::string surname, firstName;
    int category = 1;
};

// The site's employees of group 7 by number: 11 Śliwa Ewa, 12 Łukasik Jan, 13 Lis Adam.
const std::vector<Employee>& Staff();
// Working days of April 2026.
std::vector<int> WorkingDays();

class MonthSite {
public:
    explicit MonthSite(bool filled = true);
    ewidor::test::Fixture fx;
    std::string root, year;
    ewidor::Session session;
    ewidor::ScriptedPrompter prompter;
    ewidor::TDaneGrupy categories;

    void addEmployee(const Employee& e, int group = 7) const;
    // A card of `day` of April (KTORA 0 main, else supplementary) with these lines; the
    // card's total work is the lines' sum unless `work` is given.
    void addCard(int nrEw, int day, const std::vector<Line>& lines, int ktora = 0, int work = -1,
                 const std::vector<std::pair<std::string, int>>& classes = {},
                 int numer = kPackage) const;
    // Main cards of 8 hours on every working day for every employee of Staff().
    void addMonthOfCards() const;
    // `lastDay` minutes on the last working day (30 April) when given.
    void addSchedule(int nrEw, const std::string& name, int minutesPerWorkingDay,
                     int lastDay = -1) const;
    void setAbsenceHeader(const char* table, const std::string& stan, int liczba) const;
    void setHeader(int numer, const std::string& stan, int liczbaDok = 0) const;
    void addAmount(int nrEw, const std::string& name, double amount, const std::string& centre,
                   int orderId = 0) const;
    void addBonus(int nrEw, double premia) const;
    void addMonthlyCard(int numer, int nrEw, const std::string& name,
                        const std::vector<std::pair<std::string, int>>& classes) const;

    // Rows of a table with NUMER = numer, as "FIELD=value" strings of the chosen fields.
    std::vector<std::vector<std::string>> rows(const char* table, int numer,
                                               const std::vector<std::string>& fields) const;
    int count(const char* table, int numer) const;
    // (NR_EW, day, KTORA) of the package's cards in a card table, sorted.
    std::vector<std::string> cardKeys(const char* table, int numer = kPackage) const;
};

// MonthSite::addCard in the year directory `year` (the helper processes).
void AddCard(const std::string& year, int nrEw, int day, const std::vector<Line>& lines,
             int ktora = 0, int work = -1,
             const std::vector<std::pair<std::string, int>>& classes = {}, int numer = kPackage);

// The session of the site as another desktop would build it (the helper processes).
void SignIn(ewidor::Session& session, const std::string& dataRoot, const std::string& surname);

} // namespace monthtest
