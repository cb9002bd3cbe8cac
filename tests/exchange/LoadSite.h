#pragma once
// A site for loading the headquarters' files: the data root with one old category, the year
// 2026 with old reference tables and a catalogue of central and local orders (counter 6), and
// the IMPORT and headquarters' export directories beside the data root, empty.
#include "ReferenceLoad.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TDane.h"

#include "../data/Fixture.h"
#include "RecordingWait.h"

#include <map>
#include <string>
#include <vector>

namespace loadtest {

using ewidor::test::Row;

constexpr int kYear = 2026;

class LoadSite {
public:
    LoadSite();
    ewidor::test::Fixture fx;
    std::string root, year, importDir, hqFiles;
    ewidor::Session session;
    ewidor::TDane data;
    ewidor::ScriptedPrompter prompter;
    testsupport::RecordingWait wait;

    // The reference file `stem` of `forYear` in `dir` with these rows; returns its path.
    std::string reference(const std::string& dir, const char* stem, const std::vector<Row>& rows,
                          int forYear = kYear) const;
    // A whole year's set of reference files in `dir`, the central orders of CentralOrders().
    void fullSet(const std::string& dir) const;
    // Runs the load as the signed-in user.
    bool load();
    // The site's reference tables as python3-dbfread reads them: table -> rows (every field).
    std::map<std::string, std::vector<std::string>> tables() const;
    // One table's rows as python3-dbfread reads them, JSON lists of `fields` (all when empty).
    std::vector<std::string> read(const std::string& path,
                                  const std::vector<std::string>& fields = {}) const;
    // The last message as "title|text".
    std::string last() const;
};

// The session of the site as a desktop signed in with the right Centrala builds it.
void SignIn(ewidor::Session& session, const std::string& dataRoot);

// The central orders of the headquarters' file: a changed name and end-of-year validity of
// central order 100101, local order 200202's number, a new order, order 100101 valid from the
// second half only, and one without a number.
std::vector<Row> CentralOrders();

} // namespace loadtest
