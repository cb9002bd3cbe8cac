#pragma once
// A small site for the bonus and amount tests: group 7 "Wydział siódmy" with three
// employees (and one of another group), the year 2026 with cost centres, orders,
// departments and empty bonus, header and amount tables, and a session signed in
// with the rights of bonuses and amounts, on April 2026 (package 704).
#include "ScriptedPrompter.h"
#include "Session.h"

#include "../data/Fixture.h"

#include <string>
#include <vector>

namespace overtimetest {

constexpr int kPackage = 704;

struct HeaderRow {
    int numer;
    std::string stan, nazwisko, podpis, opis, rok, mc;
    int liczba;
};

class BonusSite {
public:
    BonusSite();
    ewidor::test::Fixture fx;
    std::string year;
    ewidor::Session session;
    ewidor::ScriptedPrompter prompter;

    // Rows of PREMIE for package 704: name and bonus.
    void addBonus(long nrEw, const std::string& name, double premia, int numer = kPackage) const;
    void addHeader(const std::string& stan, const std::string& podpis = {}) const;
    void setMonthState(const std::string& stan) const; // NAG_PACZ of package 704
    // Live header records of the package, in record order.
    std::vector<HeaderRow> headers(int numer = kPackage) const;
    // PREMIA of the package's rows by NR_EW.
    double bonusOf(long nrEw) const;
};

// Session of the site as another desktop would build it (for the helper processes).
void SignIn(ewidor::Session& session, const std::string& dataRoot, const std::string& surname);

} // namespace overtimetest
