#pragma once
// The system renovation (window TReindeks): for the root employee table and the
// tables of one year it removes stale working tables, packs every table and rebuilds
// its index tags (maintenance), or throws the index files away and builds them anew
// from the index catalogue (rescue); then it checks the counters and the data.
//
// The whole run holds the renovation flag "FLAGA.!!!" of the data root, so other
// desktops are refused at their next group, year or month choice and at every
// command on the data; a run killed midway leaves a flag nobody holds, which the next
// test removes. Every table is opened exclusively; one held by another desktop raises
// the table-busy question.
//
// Repairs beyond the pack are made and reported on the table's row: records a killed
// append wrote past the header's count are taken back, and a table whose index file
// cannot be opened at all gets its tags built anew in the maintenance form too.
#include "CounterCheck.h"
#include "DataCheck.h"
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xb {
class Table;
}

namespace ewidor {

enum class RenovationForm { Maintenance, Rescue };
enum class RowState { Waiting, Working, Done, Failed };

struct RenovationRow {
    std::string name;        // system name: KOS, KATZLEC, ...
    std::string fileName;    // "KOS.DBF", "Urlopy.dbf"
    std::string directory;   // DataRoot for KOS, the year directory for the others
    std::string description; // as the window shows it
    RowState state = RowState::Waiting;
    std::string note;  // what the run found and repaired, empty when nothing
    long records = -1; // after the pack; noted for KARTYDZ and ARCHIWDZ
};

struct RenovationOutcome {
    bool ran = false; // false: refused before anything was touched
    bool allDone = false;
    CounterResult counters = CounterResult::NotChecked;
    DataResult data = DataResult::NotChecked;
    std::string status;
    std::vector<std::string> removedWorkTables;
};

class Renovation {
public:
    // The renovation is for the time nobody is signed in on this desktop (the menu
    // offers it only then); anything else is refused with a message.
    static bool MayRun(const Session& session, Prompter& prompter);
    // The years offered: the session's years, rising; preselected the session's year
    // when listed, else the last one.
    static std::vector<int> Years(const Session& session);
    static int PreselectedYear(const Session& session);

    Renovation(std::string dataRoot, int year, Prompter& prompter, WaitIndicator& wait);
    ~Renovation();

    // Chooses the year; the rows follow (MAPA only when the year has it).
    void SetYear(int year);
    int Year() const { return year_; }
    const std::vector<RenovationRow>& Rows() const { return rows_; }
    // Called after each change of a row, with its position.
    void OnRowChanged(std::function<void(size_t)> callback) { rowChanged_ = std::move(callback); }
    // Working tables older than the start of this day go (today's midnight by default).
    void SetStartOfToday(std::time_t start) { startOfToday_ = start; }

    RenovationOutcome Run(RenovationForm form);

    static std::string YearDir(const std::string& dataRoot, int year);

private:
    RowState regenerate(RenovationRow& row, RenovationForm form);
    RowState pack(RenovationRow& row);
    RowState rebuild(RenovationRow& row);
    void finish(xb::Table& table, RenovationRow& row, const std::function<void()>& buildTags);
    void setState(size_t index, RowState state);
    void addNote(RenovationRow& row, const std::string& note);

    std::string dataRoot_;
    int year_ = 0;
    Prompter& prompter_;
    WaitIndicator& wait_;
    std::vector<RenovationRow> rows_;
    std::function<void(size_t)> rowChanged_;
    std::time_t startOfToday_ = 0;
};

} // namespace ewidor
