#pragma once
// A site whose April 2026 (package 704 of group 7) is closed, with a vacation and a sick leave
// in its packages, and the headquarters' receiving directory beside it with empty tables.
#include "LanSending.h"

#include "../month/MonthSite.h"

#include <string>
#include <vector>

namespace sendtest {

class SendSite : public monthtest::MonthSite {
public:
    SendSite();
    std::string hqRoot, hqYear;
    ewidor::SendingTime now{{2026, 5, 4}, 10, 15, 30};

    void addVacation(int id, int nrEw, int days) const;
    void addSickLeave(int id, int nrEw, int days) const;
    // An overtime row of the register in DataRoot.
    void addOvertime(int group, int nrEw, int day, int kolejny, int minutes,
                     const std::string& status = "", long numer = 0, int takenDay = 0,
                     int kolWyb = 0) const;
    // Rows of a table as an independent reader (python3-dbfread) reads them, as JSON lines
    // of the given fields, for the package number (0 for every row).
    std::vector<std::string> read(const std::string& dir, const char* table,
                                  const std::vector<std::string>& fields,
                                  long numer = monthtest::kPackage) const;
    // STAN of the local bonus header, PODPIS after it.
    std::string bonusHeader() const;
};

// The signed-in user may send packages and bonuses, with rights valid now.
void AllowSending(ewidor::Session& session);

// Every field of a local table's layout (by the table catalogue).
std::vector<std::string> FieldsOf(const char* siteTable);

} // namespace sendtest
