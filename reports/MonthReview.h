#pragma once
// The month review grid's data: one row per employee with main cards in the selected
// month's package, one column per day, each cell the day's hour classes in minutes, and
// the bars a cell is drawn with. Read once when the grid opens; opening a cell re-reads
// its card, since another desktop may have deleted or archived it since.
#include "FHarmMca.h"
#include "Field.h"
#include "Prompter.h"
#include "ReviewTable.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <optional>
#include <string>
#include <vector>

namespace xb {
class Record;
}

namespace ewidor {

// A day of one employee; every duration in minutes, from the main card only.
struct GridCell {
    bool hasCard = false;
    int allOvertime = 0;
    int emergencyOvertime = 0;
    int totalWork = 0;
    int vacations = 0;
    int sick = 0;
    int night = 0;
    int absences = 0;
    int supplement50 = 0;
    bool operator==(const GridCell&) const = default;
};

struct GridRow {
    int nrEw = 0;
    std::string name; // surname and first name from the staff table
};

struct MonthGrid {
    std::string caption;
    std::vector<xb::Date> days;               // one per day column
    std::vector<GridRow> rows;                // in Polish order of names
    std::vector<std::vector<GridCell>> cells; // day-major: cells[day column][row]
};

enum class BarColour { Silver, Red, Green, DarkRed, Blue, Lime, Fuchsia };

struct Bar {
    BarColour colour;
    bool fromTop;
    int height; // pixels
    bool operator==(const Bar&) const = default;
};

class MonthReview {
public:
    static constexpr int kDefaultNorm = 480;

    // Needs a signed-in user. No main card in the package: the message titled with the
    // group's name and no grid.
    static std::optional<MonthGrid> Open(const Session& session, Prompter& prompter,
                                         WaitIndicator* wait, int settlementDay = 1);
    static GridCell CellOf(const xb::Record& mainCard);
    // The bars of a day cell in drawing order; `norm` is the employee's norm of the day
    // from the month schedule (0 or none: 480 minutes), `height` the cell's in pixels.
    static std::vector<Bar> Bars(const GridCell& cell, int norm, int height);
    // The norm a day cell's bars are scaled to: the employee's norm of the day from the
    // month schedule of `month`; 0 (the default applies) without schedules, without an
    // entry, or for a day of another month (a settlement day past the 1st).
    static int Norm(const FHarmMca& schedule, int nrEw, const xb::Date& day, int month);
    // The grid as a table for export: number, name, each day's total work as "h:mm",
    // the employee's month as hours and minutes; the totals row sums every column (a day
    // without any card stays empty, as in the grid).
    static ReviewTable Table(const MonthGrid& grid);
    static std::string HoursText(int minutes);
    // The warning for a cell without a card.
    static std::string NoCardWarning(const std::string& name, const xb::Date& day,
                                     const std::string& monthLabel);
    // "Niedziela" .. "Sobota".
    static std::string WeekdayName(const xb::Date& day);
};

} // namespace ewidor
