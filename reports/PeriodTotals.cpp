/*
 * Groups load lines by employee number or by cost centre and adds up each group's minutes, then
 * builds a review table whose rows carry each group's key cells plus hours and minutes. Each
 * grouping function fills a map, so every key yields exactly one group. It then hands the groups
 * to tableOf, which sorts them in Polish order by their sort key, appends the two time columns and
 * builds the totals row from the sum of all groups' minutes.
 */
#include "PeriodTotals.h"

#include "PolishCollation.h"

#include <map>

namespace ewidor {
namespace {

struct Group {
    std::vector<ReviewCell> key;
    std::string sortKey;
    long long minutes = 0;
};

// Splits the minutes into whole hours and leftover minutes as two trailing cells; 125 minutes
// gives 2 and 5.
std::vector<ReviewCell> withTime(std::vector<ReviewCell> cells, long long minutes) {
    cells.emplace_back(minutes / 60);
    cells.emplace_back(minutes % 60);
    return cells;
}

ReviewTable tableOf(std::vector<Group> groups, std::vector<std::string> keyColumns,
                    const std::string& title) {
    SortPolish(groups, [](const Group& g) { return std::string_view(g.sortKey); });
    ReviewTable table;
    table.title = title;
    table.columns = std::move(keyColumns);
    table.columns.push_back("Godz.");
    table.columns.push_back("Min.");
    long long total = 0;
    for (const auto& g : groups) {
        table.rows.push_back(withTime(g.key, g.minutes));
        total += g.minutes;
    }
    std::vector<ReviewCell> totals{std::string("Razem")};
    // The totals row gets "Razem" in the first key column and blanks in the rest, one cell per key
    // column. With the employee table's two key columns that is "Razem" and one blank, then the
    // two time cells.
    totals.resize(table.columns.size() - 2, std::string());
    table.totals = withTime(totals, total);
    return table;
}

} // namespace

ReviewTable PeriodTotals::ByEmployee(const std::vector<LoadLine>& loads, const std::string& title) {
    std::map<int, Group> byNumber;
    for (const auto& l : loads) {
        Group& g = byNumber[l.nrEw];
        // A new map entry has an empty key, so only the first line for a number sets the key and
        // sort key. Later lines with the same number only add minutes and keep that first name.
        if (g.key.empty()) g = {{static_cast<long long>(l.nrEw), l.name}, l.name, 0};
        g.minutes += l.minutes;
    }
    std::vector<Group> groups;
    for (auto& [nr, g] : byNumber)
        groups.push_back(g);
    return tableOf(std::move(groups), {"Nr ewid.", "Pracownik"}, title);
}

ReviewTable PeriodTotals::ByCostCentre(const std::vector<LoadLine>& loads,
                                       const std::string& title) {
    std::map<std::string, Group> byCentre;
    for (const auto& l : loads) {
        Group& g = byCentre[l.costCentre];
        if (g.key.empty()) g = {{l.costCentre}, l.costCentre, 0};
        g.minutes += l.minutes;
    }
    std::vector<Group> groups;
    for (auto& [centre, g] : byCentre)
        groups.push_back(g);
    return tableOf(std::move(groups), {"Stan. kosztów"}, title);
}

} // namespace ewidor
