/*
 * Builds the month review grid. Open collects the cards that the card table's MainCardsOfPackage
 * returns for the group's package of the selected month, groups them by employee number, and names
 * each row from the staff table or else from the card. It then sorts the rows in Polish order and
 * fills a day-major array of cells through CellOf. Bars turns one cell into coloured bars, scaled
 * either to the day's norm (from Norm, falling back to 480 minutes) or to the day's total work.
 * Table flattens the grid into an export table with per-day and per-month totals, and HoursText
 * and WeekdayName format its values and the no-card warning.
 */
#include "MonthReview.h"

#include "Access.h"
#include "CardLayout.h"
#include "CardTable.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "PolishCollation.h"
#include "Table.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

namespace ewidor {
namespace {

// Adds what CardLayout::Pair yields for each stem, so one call sums several classes of a card into
// one figure; an empty list gives 0.
int pairs(const xb::Record& card, std::initializer_list<const char*> stems) {
    int sum = 0;
    for (const char* stem : stems)
        sum += CardLayout::Pair(card, stem);
    return sum;
}

// NR_EW -> "surname first name" from the staff table of the data root.
std::map<int, std::string> staffNames(const std::string& dataRoot) {
    std::map<int, std::string> names;
    // With no staff table in the data root the map stays empty, and every row of the grid then
    // falls back to the name written on its cards.
    auto path = findNoCase(dataRoot, "KOS.DBF");
    if (!path) return names;
    xb::OpenOptions options;
    options.readOnly = true;
    auto kos = xb::Table::open(*path, options);
    const auto& schema = kos->schemaPtr();
    kos->scan([&](uint32_t, const char* bytes) {
        // A record whose first byte is '*' is the xBase mark of a deleted record and is skipped.
        if (bytes[0] == '*') return true;
        xb::Record r(schema, std::string(bytes, static_cast<size_t>(schema->recordLength())));
        // The key is the record's NR_EW and the value is surname, a space and first name; if a
        // number repeats, the later record's name overwrites the earlier one.
        names[static_cast<int>(r.number("NR_EW"))] = r.text("NAZWISKO") + " " + r.text("IMIE");
        return true;
    });
    return names;
}

// Gives one date per day, from settlementDay of the month up to the day before the same day of the
// next month. Month 3 with settlementDay 1 gives days 1 to 31 of month 3; with settlementDay 10 it
// gives day 10 of month 3 through day 9 of month 4.
std::vector<xb::Date> dayColumns(int year, int month, int settlementDay) {
    using namespace std::chrono;
    year_month_day first{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                         std::chrono::day{static_cast<unsigned>(settlementDay)}};
    sys_days start{first};
    // The end is exclusive. Adding months{1} to a year_month_day also rolls the year, so month 12
    // runs into January of the next year.
    sys_days end{first + months{1}};
    std::vector<xb::Date> days;
    for (sys_days d = start; d < end; d += std::chrono::days{1}) {
        year_month_day ymd{d};
        days.push_back({static_cast<int>(ymd.year()),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day()))});
    }
    return days;
}

// Returns value as a share of height, measured against base, rounded and capped at height. Value
// 120, height 40, base 480 gives 10 pixels; value 600 on the same base would give 50, which the
// cap cuts to 40.
int scaled(int value, int height, int base) {
    if (base <= 0) return height; // overtime without total work: the whole cell
    return std::min(height, static_cast<int>(std::lround(double(value) * height / base)));
}

} // namespace

GridCell MonthReview::CellOf(const xb::Record& card) {
    GridCell c;
    // Set even when every sum is 0, so a card with no hours still counts as present. Default cells
    // keep false, and Table and the grid leave such days blank.
    c.hasCard = true;
    // Counts the emergency stems as well, so emergencyOvertime is a part of allOvertime and its
    // green bar is never taller than the red one.
    c.allOvertime = pairs(card, {"N50_N", "N50A_N", "N100_N", "N100A_N", "N100S_N", "N100SA_N"});
    c.emergencyOvertime = pairs(card, {"N50A_N", "N100A_N", "N100SA_N"});
    c.totalWork = pairs(card, {"PRACY_R"});
    c.vacations = pairs(card, {"UWYP_U", "OPIEKI_U", "UOKOL_U", "UB_U", "ROBZCH_U"});
    c.sick = pairs(card, {"ROBCHOR"});
    c.night = pairs(card, {"NOCNE1_I"});
    c.absences = pairs(card, {"UP_U", "UN_U", "NN_U"});
    c.supplement50 = pairs(card, {"DOD50_I"});
    return c;
}

// Bars are pushed in drawing order, and each appears only when its value is positive. Night,
// supplement and vacation bars hang from the top of the cell; the others stand on its bottom.
// Night 240 on a norm of 480 in a 40-pixel cell gives a 20-pixel silver bar.
std::vector<Bar> MonthReview::Bars(const GridCell& c, int norm, int height) {
    // A norm of 0 or below means the schedule gave nothing, and 480 minutes is used instead.
    const int n = norm > 0 ? norm : kDefaultNorm;
    std::vector<Bar> bars;
    if (c.night > 0) bars.push_back({BarColour::Silver, true, scaled(c.night, height, n)});
    if (c.allOvertime > 0) {
        // Overtime and the 50 % supplement are scaled to the day's total work, not to the norm.
        // With no total work, scaled gives them the full height.
        bars.push_back({BarColour::Red, false, scaled(c.allOvertime, height, c.totalWork)});
        if (c.emergencyOvertime > 0)
            bars.push_back(
                {BarColour::Green, false, scaled(c.emergencyOvertime, height, c.totalWork)});
    }
    if (c.supplement50 > 0)
        bars.push_back({BarColour::DarkRed, true, scaled(c.supplement50, height, c.totalWork)});
    if (c.sick > 0) bars.push_back({BarColour::Blue, false, scaled(c.sick, height, n)});
    if (c.vacations > 0) bars.push_back({BarColour::Lime, true, scaled(c.vacations, height, n)});
    if (c.absences > 0) bars.push_back({BarColour::Fuchsia, false, scaled(c.absences, height, n)});
    return bars;
}

int MonthReview::Norm(const FHarmMca& schedule, int nrEw, const xb::Date& day, int month) {
    // A day of the next month, which appears when settlementDay is past 1, and a missing schedule
    // both give 0, which Bars replaces with the default norm.
    if (day.month != month || !schedule.Present()) return 0;
    const HarmEntry* entry = schedule.Find(nrEw);
    // An employee without an entry in the schedule also gets 0. Otherwise the result is the
    // minutes of the entry's day with the same day number.
    return entry ? entry->day(day.day).minutes : 0;
}

std::string MonthReview::HoursText(int minutes) {
    char text[16];
    // Whole hours, then the remaining minutes padded to two digits: 125 gives "2:05".
    std::snprintf(text, sizeof text, "%d:%02d", minutes / 60, minutes % 60);
    return text;
}

// Columns are the number, the name, one per day column, then hours and minutes of the month. The
// last row sums every column.
ReviewTable MonthReview::Table(const MonthGrid& grid) {
    ReviewTable table;
    table.title = grid.caption;
    table.columns = {"Nr ewid.", "Pracownik"};
    for (const auto& day : grid.days)
        table.columns.push_back(std::to_string(day.day));
    table.columns.insert(table.columns.end(), {"Godz.", "Min."});
    std::vector<long long> dayTotals(grid.days.size(), 0);
    // Records whether any row had a card on that day, so the totals row leaves such a day blank
    // instead of printing "0:00".
    std::vector<bool> dayHasCard(grid.days.size(), false);
    long long all = 0;
    for (size_t row = 0; row < grid.rows.size(); ++row) {
        std::vector<ReviewCell> cells{static_cast<long long>(grid.rows[row].nrEw),
                                      grid.rows[row].name};
        long long month = 0;
        for (size_t col = 0; col < grid.days.size(); ++col) {
            // Cells are day-major, so the column index comes first.
            const GridCell& c = grid.cells[col][row];
            // A cell with no card shows an empty string, while a card with no work shows "0:00".
            cells.emplace_back(c.hasCard ? HoursText(c.totalWork) : std::string());
            dayTotals[col] += c.totalWork;
            dayHasCard[col] = dayHasCard[col] || c.hasCard;
            month += c.totalWork;
        }
        // The month total is split into whole hours and leftover minutes: 605 minutes gives 10 and
        // 5.
        cells.insert(cells.end(), {month / 60, month % 60});
        all += month;
        table.rows.push_back(std::move(cells));
    }
    std::vector<ReviewCell> totals{std::string("Razem"), std::string()};
    for (size_t col = 0; col < dayTotals.size(); ++col)
        totals.emplace_back(dayHasCard[col] ? HoursText(static_cast<int>(dayTotals[col]))
                                            : std::string());
    totals.insert(totals.end(), {all / 60, all % 60});
    table.totals = std::move(totals);
    return table;
}

std::string MonthReview::WeekdayName(const xb::Date& day) {
    static const char* const names[7] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa",
                                         "Czwartek",  "Piątek",       "Sobota"};
    std::chrono::year_month_day ymd{std::chrono::year{day.year},
                                    std::chrono::month{static_cast<unsigned>(day.month)},
                                    std::chrono::day{static_cast<unsigned>(day.day)}};
    // c_encoding counts from Sunday as 0, which is why the table of names starts with "Niedziela".
    return names[std::chrono::weekday{std::chrono::sys_days{ymd}}.c_encoding()];
}

std::string MonthReview::NoCardWarning(const std::string& name, const xb::Date& day,
                                       const std::string& monthLabel) {
    // The embedded newline breaks the warning into two lines before the day.
    return name + " nie ma zapisanej karty pracy \nna " + std::to_string(day.day) + " " +
           monthLabel + " r. (" + WeekdayName(day) + ") !";
}

std::optional<MonthGrid> MonthReview::Open(const Session& session, Prompter& prompter,
                                           WaitIndicator* wait, int settlementDay) {
    // Without a signed-in user no grid is built.
    if (!Access::SignedIn(session, prompter)) return std::nullopt;
    // The archive state of the selected month chooses which card table file is read. at() throws
    // std::out_of_range if the month is not a key of MonthStates.
    const bool archived = session.MonthStates.at(session.SelectedMonth) == MonthStates::kArchived;
    CardTable cards(CardTable::PathIn(session.YearDir, archived));
    // The package number combines the group number and the selected month, and selects the cards
    // to read.
    const int numer = PackageNumber::Encode(session.GroupNumber, session.SelectedMonth);
    std::map<int, std::vector<Card>> byEmployee;
    for (auto& card : cards.MainCardsOfPackage(numer, PackageOrder::ByNameThenDay))
        byEmployee[static_cast<int>(card.record.number("NR_EW"))].push_back(std::move(card));
    if (byEmployee.empty()) {
        // The wait indicator is closed before the message is shown.
        if (wait) wait->Close();
        prompter.ShowMessage("Uwaga:  " + session.GroupName,
                             "Za " + session.MonthLabel +
                                 " r. nie ma zapisanej żadnej karty pracy !");
        return std::nullopt;
    }
    if (wait) {
        // One step for reading the cards, taken now, and one for each employee row filled below.
        wait->SetMaximum(static_cast<int>(byEmployee.size()) + 1);
        wait->Step();
    }
    MonthGrid grid;
    grid.caption = session.GroupName + " - zapisane karty pracy za " + session.MonthLabel + " r.";
    grid.days = dayColumns(session.SelectedYear, session.SelectedMonth, settlementDay);
    // An employee missing from the staff table keeps the name on the cards: a card is never hidden.
    auto names = staffNames(session.dirs.DataRoot);
    for (const auto& [nrEw, list] : byEmployee) {
        auto known = names.find(nrEw);
        grid.rows.push_back(
            {nrEw, known != names.end() ? known->second : list.front().record.text("NAZWISKO")});
    }
    SortPolish(grid.rows, [](const GridRow& r) { return std::string_view(r.name); });
    // Every cell starts with hasCard false, so days without a card stay empty.
    grid.cells.assign(grid.days.size(), std::vector<GridCell>(grid.rows.size()));
    for (size_t row = 0; row < grid.rows.size(); ++row) {
        for (const auto& card : byEmployee[grid.rows[row].nrEw]) {
            xb::Date day = card.record.date("Z_DNIA");
            for (size_t col = 0; col < grid.days.size(); ++col)
                if (grid.days[col] == day) grid.cells[col][row] = CellOf(card.record);
        }
        if (wait) wait->Step();
    }
    return grid;
}

} // namespace ewidor
