#pragma once
// A small site for the absence tests: group 7 "Wydział siódmy" in 2026 with three
// employees (and one of another group), the absence tables, the year's absence kinds
// and a session signed in with the right of vacations, on April 2026 (package 704).
#include "ScriptedPrompter.h"
#include "Session.h"

#include "../data/Fixture.h"

#include "Record.h"

#include <optional>
#include <string>
#include <vector>

namespace absencetest {

constexpr int kPackage = 704;

struct HeaderRow {
    std::string stan, nazwisko, opis, rok, mc;
    int liczba = 0;
    xb::Date modyf;
};

class AbsenceSite {
public:
    AbsenceSite();
    ewidor::test::Fixture fx;
    std::string root, year;
    ewidor::Session session;
    ewidor::ScriptedPrompter prompter;

    // One vacation ("Urlopy.dbf") or sick leave ("Zwoln.dbf") of the package: days of April.
    void addDocument(const char* file, int nrEw, int from, int to, int numer = kPackage) const;
    void addHeader(const char* file, const std::string& stan, int documents,
                   const std::string& nazwisko = "Kadrowa Krystyna") const;
    void setMonthState(const std::string& stan) const; // NAG_PACZ of package 704
    // Live header records of the package in "Nag_UR.dbf" or "Nag_ZW.dbf", in record order.
    std::vector<HeaderRow> headers(const char* file) const;
    // The remaining entitlement (60 * G_URLOP + M_URLOP) and the stored pair of an employee.
    int entitlement(int nrEw) const;
    std::pair<int, int> entitlementPair(int nrEw) const;
    void setEmployee(int nrEw, double etat, int hours, int minutes) const;

    // The year's tables the registers read: kinds, sick-leave information, counter, cards,
    // cost centres, and the April schedules (Śliwa 8 h on weekdays, Łukasik 7 h from the
    // 15th, Lis none), loaded into the session. Easter Monday, 6 April, is a holiday.
    void addRegisterTables();
    int cards() const; // live KARTYDZ records
    int documents(const char* file) const;
    // The main card of an employee's April day, if any.
    std::optional<xb::Record> card(int nrEw, int day) const;
    void addWorkCard(int nrEw, int day, int minutes) const;
};

// Session of the site as another desktop would build it (for the helper processes).
void SignIn(ewidor::Session& session, const std::string& dataRoot, const std::string& surname);

} // namespace absencetest
