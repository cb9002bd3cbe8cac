#pragma once
// A small site for the catalogue tests: categories, groups 7 and 12 with staff, the
// year 2026 with cost centres, departments, orders (central, local, of another group,
// used on cards, in the archive and as a home order), MAPA, counters and cards, and a
// session signed in with the right to edit catalogues, group 7 and April selected.
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TDane.h"
#include "../support/RecordingWait.h"

#include "../data/Fixture.h"

#include <string>
#include <vector>

namespace cataloguetest {

using RecordingWait = testsupport::RecordingWait;

// Order identifiers of the site.
enum SiteOrder {
    kCentral = 1,     // 001023, central, whole year
    kOnCard = 2,      // 002015, group 7, on a daily card
    kEarly = 3,       // 003100, group 7, January to April only
    kOtherGroup = 4,  // 004500, group 12
    kCentralLate = 5, // 001500, central, May to December only
    kArchived = 6,    // 002300, group 7, only on an archived card
    kHome = 7,        // 003300, group 7, home order of KOWALSKI
    kFree = 8,        // 003400, group 7, home order of a dismissed employee only
};
inline constexpr int kCounter = 20; // ZLECENIA of the site

class CatalogueSite {
public:
    explicit CatalogueSite(bool withMapa = true);
    // Messages shown so far, as "title|text".
    std::vector<std::string> shown() const;
    std::vector<std::string> orderNumbers() const; // of the whole KATZLEC, in table order
    int counter() const;                           // ZLECENIA now

    ewidor::test::Fixture fx;
    std::string root, year;
    ewidor::Session session;
    ewidor::TDane data;
    ewidor::ScriptedPrompter prompter;
    RecordingWait wait;
};

// Points a session at the site in `root` and `year` and signs in a clerk holding the
// right to edit catalogues, with group 7 and April 2026 selected.
void SignInClerk(ewidor::Session& session, const std::string& root, const std::string& year);

// Reads a table of the site into rows of field texts.
std::vector<std::vector<std::string>> readTable(const std::string& path,
                                                const std::vector<std::string>& fields);

} // namespace cataloguetest
