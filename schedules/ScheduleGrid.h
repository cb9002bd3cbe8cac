#pragma once
// The schedule editor's model: one row per employee, one cell per day of the settlement
// month, loaded from Harmon, the daily cards and the absences of the package, and turned
// back into Harmon rows by the save rules. No widgets.
//
// The columns run from day S of the selected month to the day before day S of the next
// month (S = the settlement day, 1 for calendar months); a record's day fields are
// addressed by the day of the month.
#include "Field.h"
#include "HarmonTable.h"
#include "Prompter.h"
#include "Session.h"
#include "TDaneGrupy.h"

#include <map>
#include <string>
#include <vector>

namespace ewidor {

struct ScheduleCell {
    xb::Date date;
    bool hasCard = false, changed = false, hasVacation = false, hasSickLeave = false;
    bool dayOff = true;   // else a working day
    bool holiday = false; // Sunday or holiday
    bool notEmployed = false;
    bool selected = false;
    int norm = 0;  // minutes
    int shift = 0; // 0 none, 1 first, 2 second, 3 night

    // A day with a card, a vacation or a sick leave keeps its norm.
    bool fixed() const { return hasCard || hasVacation || hasSickLeave; }
};

struct ScheduleRow {
    int nrEw = 0;
    std::string name;
    bool singleShift = true; // neither four brigades nor continuous operation
    bool fourBrigade = false;
    bool continuous = false;
    bool nightAllowed = false;
    bool worksHolidays = false;
    double etat = 100;
    bool saved = false; // the package has a Harmon record of the employee
    std::vector<ScheduleCell> cells;

    int totalNorm() const;
    bool anyNotEmployed() const;
};

class ScheduleGrid {
public:
    // The columns' dates for a month and settlement day.
    static std::vector<xb::Date> Columns(int year, int month, int settlementDay);
    static bool IsSunday(const xb::Date& d);
    static int DaysInMonth(int year, int month);

    // Loads the session's group and month. Editing: the group's employees by name, with
    // the flags of their categories, and the vacation and sick-leave flags; read-only:
    // the package's Harmon records. Engine errors reach the caller.
    void Load(const Session& session, const TDaneGrupy& categories, bool editing,
              Prompter& prompter);

    // The Harmon row the save writes for `row` (kinds, norms and shifts of days 1..31).
    HarmonRow ToRecord(const ScheduleRow& row) const;
    // The previous month's Harmon records of the group by employee (same group, the
    // previous month's package number); empty in January.
    std::map<int, HarmonRow> PreviousMonthRecords() const;
    // The previous month's days of a record in column order.
    std::vector<std::pair<xb::Date, HarmonDay>> PreviousMonthDays(const HarmonRow& record) const;

    std::vector<ScheduleRow> rows;
    std::vector<xb::Date> columns;
    int year = 0, month = 0, settlementDay = 1, group = 0, numer = 0;
    std::string yearDir;

private:
    void markCards(const Session& session, bool archived);
    void markAbsences(const std::string& yearDir);
    void fillFromRecord(ScheduleRow& row, const HarmonRow& record) const;
    int column(const xb::Date& d) const;
};

} // namespace ewidor
