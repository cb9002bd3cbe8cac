#pragma once
// A small site for the overtime register tests: group 7 "Wydział siódmy" with three
// employees (and one of group 12), an empty Godziny in the data root, the year 2026,
// and a session signed in with the right EdycjaZbior on April 2026.
#include "OvertimeRules.h"
#include "ScriptedPrompter.h"
#include "Session.h"

#include "../data/Fixture.h"

#include <string>
#include <vector>

namespace overtimetest {

// One record of Godziny as the tests write and read it (durations in minutes).
struct Hours {
    long nrEw = 13;
    std::string name = "Lis Adam";
    xb::Date overtimeDay;
    int overtime = 0, balance = 0;
    xb::Date takenDay;
    int taken = 0;
    int group = 7;
    std::string status = "N";
    int kolejny = 0, kolWyb = 0;
    int numer = 0;
};

class RegisterSite {
public:
    RegisterSite();
    ewidor::test::Fixture fx;
    std::string year;
    ewidor::Session session;
    ewidor::ScriptedPrompter prompter;

    // Appends `h` to Godziny; returns its record number.
    uint32_t add(const Hours& h) const;
    // Every record of Godziny in record order, deleted-marked ("U") ones too.
    std::vector<Hours> all() const;
};

// The session another desktop of the site would have (for the helper processes).
void SignInClerk(ewidor::Session& session, const std::string& dataRoot);

} // namespace overtimetest
