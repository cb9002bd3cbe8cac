/*
 * Fills a month's schedule with the standard distribution. Fill first warns about every employee
 * whose last previous-month day was not employed. It then fills single-shift rows from the
 * calendar and hands four-brigade rows to the generator. Rows that are neither are left as they
 * are.
 */
#include "StandardDistribution.h"

#include <chrono>
#include <cmath>

namespace ewidor {
namespace {

std::chrono::year_month_day ymd(const xb::Date& d) {
    return std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
           std::chrono::day{static_cast<unsigned>(d.day)};
}

bool isSaturday(const xb::Date& d) {
    return std::chrono::weekday{std::chrono::sys_days{ymd(d)}} == std::chrono::Saturday;
}

void warnNotEmployedAtEnd(const ScheduleGrid& grid, Prompter& prompter) {
    if (grid.month <= 1) return;
    auto previous = grid.PreviousMonthRecords();
    for (const auto& row : grid.rows) {
        auto it = previous.find(row.nrEw);
        if (it == previous.end()) continue;
        auto days = grid.PreviousMonthDays(it->second);
        if (days.empty() || !DayKind::NotEmployed(days.back().second.kind)) continue;
        prompter.ShowMessage(
            "Uwaga !",
            row.name +
                " nie był zatrudniony w końcu poprzedniego miesiąca !\n\n"
                "Jeżeli faktycznie został on zwolniony - należy go usunąć z katalogu pracowników\n"
                "                             PRZED zapisaniem harmonogramów !");
    }
}

} // namespace

int StandardDistribution::ScaledNorm(int normMinutes, double etat) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(normMinutes * etat / 100.0));
}

void StandardDistribution::FillSingleShift(ScheduleRow& row, int normMinutes,
                                           const Session& session) {
    const int norm = ScaledNorm(normMinutes, row.etat);
    for (auto& cell : row.cells) {
        // Fixed cells keep every field and are not marked changed.
        if (cell.fixed()) continue;
        cell.changed = true;
        cell.shift = 1;
        auto day = ymd(cell.date);
        bool working;
        if (cell.holiday) {
            // Holidays get no shift and norm 0, while their dayOff flag is left as it was.
            cell.shift = 0;
            cell.norm = 0;
            continue;
        } else if (isSaturday(cell.date)) {
            // Saturdays are working only when listed as extra work days. Other non-holiday days
            // are working unless listed as extra days off. Sundays are already holidays from Load.
            working = session.extraDays.IsExtraWorkDay(day);
        } else {
            working = !session.extraDays.IsExtraDayOff(day);
        }
        cell.dayOff = !working;
        cell.norm = working ? norm : 0;
        if (!working) cell.shift = 0;
    }
}

void StandardDistribution::Fill(ScheduleGrid& grid, int normMinutes, const Session& session,
                                Prompter& prompter, FourBrigadeGenerator& generator) {
    warnNotEmployedAtEnd(grid, prompter);
    // Rows are walked by index because Generate takes the grid and a row index.
    for (size_t i = 0; i < grid.rows.size(); ++i) {
        ScheduleRow& row = grid.rows[i];
        if (row.singleShift)
            FillSingleShift(row, normMinutes, session);
        else if (row.fourBrigade)
            generator.Generate(grid, i);
    }
}

} // namespace ewidor
