#pragma once
// The period sums: every card (main and supplementary) of the selected group between two
// days of the selected year, copied into a working table "SumGGGCC.dbf" of the year
// directory, and their split lines, one row per line with time, into "ObcGGGCC.dbf"
// (NR_EW, NAZWISKO, Z_DNIA, SK, ZLID, ODZ, GOD in minutes). The loads window and the
// load printouts read these two tables; the caller deletes them when it is done.
//
// A package's cards are read from ARCHIWDZ when its month is archived and from KARTYDZ
// otherwise, so a month is never counted from both. Nothing here writes a card.
#include "Field.h"
#include "MonthStates.h"
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include "Record.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ewidor {

// What the main window keeps after a successful computation (file names in YearDir).
struct PeriodResult {
    std::string PeriodSumTable;
    std::string PeriodLoadTable;
    xb::Date PeriodFrom;
    xb::Date PeriodTo;
    std::string PeriodTitle;
};

// Which departments the loads offer: those marked for the start of the year, for its
// end, or all when the period spans both halves.
enum class DepartmentFilter { YearStart, YearEnd, None };

// One row of the load table.
struct LoadLine {
    int nrEw = 0;
    std::string name;
    xb::Date day;
    std::string costCentre;
    int order = 0;
    std::string department;
    int minutes = 0;
};

class PeriodSums {
public:
    static constexpr const char* kNoCardsTitle = "Uwaga !";
    static constexpr const char* kNoCardsText = "Za ten okres nie ma żadnej dziennej karty pracy !";

    // Needs a signed-in user and a selected group; `from` <= `to`, both in SelectedYear.
    // Nothing found: the message above, nothing left in YearDir, no result.
    static std::optional<PeriodResult> Compute(const Session& session, Prompter& prompter,
                                               WaitIndicator* wait, xb::Date from, xb::Date to);

    // Creates the working table `path` with the layout of KARTYDZ and appends every card
    // (main and supplementary) of the group and period: archived months from ARCHIWDZ, the
    // others from KARTYDZ. The wait box advances 5 points, then `copyPoints` split between
    // the two sources by their months. Returns the rows written, in the table's layout.
    static std::vector<xb::Record> CopyPeriod(const Session& session, WaitIndicator* wait,
                                              const std::string& path, xb::Date from, xb::Date to,
                                              int copyPoints);
    // The period a window offers first: the first day of today's month in `year`, to today
    // when today lies in `year`, else to 31 December.
    static std::pair<xb::Date, xb::Date> DefaultPeriod(int year, const xb::Date& today);

    // Whether a card's package number belongs to `group` (the decoded group of NUMER).
    static bool InGroup(int numer, int group);
    // "za okres od dnia 1 marca 2026 r. do dnia 30 czerwca 2026 r."
    static std::string Title(const xb::Date& from, const xb::Date& to);
    static DepartmentFilter Departments(const xb::Date& from, const xb::Date& to);
    // The lowest free counter 01..99 for `prefix` + group as three digits in `dir`.
    static std::string FreeName(const std::string& dir, const std::string& prefix, int group);
    static std::vector<LoadLine> ReadLoads(const std::string& loadPath);
    // Removes both working tables of a result (the callers' clean-up).
    static void Remove(const std::string& yearDir, const PeriodResult& result);
};

} // namespace ewidor
