/*
 * Writes the demo site's work schedules for the previous year and, up to lastMonth, the current
 * one. Categories and groups come from the demo dictionaries. For each year selectYear resets the
 * session's holidays and extra days. For each group and month a fresh grid is loaded, filled by
 * the standard distribution with a 480-minute norm and the four-brigade generator, and its
 * continuous rows retyped. It is then saved; a failed save throws and stops the build.
 */
#include "DemoSchedules.h"

#include "DemoData.h"
#include "FourBrigade.h"
#include "ScheduleSave.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "StandardDistribution.h"
#include "TDaneGrupy.h"

#include <chrono>
#include <stdexcept>

namespace ewidor {
namespace {

// A WaitIndicator that ignores every call, for ScheduleSave::Write run with no window.
class NoWait : public WaitIndicator {
public:
    void SetText(const std::string&) override {}
    void SetMaximum(int) override {}
    void Step(int) override {}
    void Show() override {}
    void Close() override {}
};

std::chrono::year_month_day ymd(const xb::Date& d) {
    return std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
           std::chrono::day{static_cast<unsigned>(d.day)};
}

void selectYear(Session& s, const std::string& dataRoot, int year) {
    s.SelectedYear = year;
    s.YearDir = dataRoot + "Rok" + std::to_string(year) + "/";
    s.holidays.SetYear(year);
    // Cleared first so the previous year's days do not stay when the loop moves to the next year.
    // Any kind other than SR counts as a day off.
    s.extraDays.Clear();
    for (const auto& row : demo::ExtraDays(year)) {
        xb::Date day;
        std::string kind;
        for (const auto& [field, value] : row) {
            if (field == "DZIEN") day = std::get<xb::Date>(value);
            if (field == "RODZAJ") kind = std::get<std::string>(value);
        }
        (kind == "SR" ? s.extraDays.ExtraWorkDays : s.extraDays.ExtraDaysOff).push_back(ymd(day));
    }
}

// The brigades keep one rotation through the years: each employee's phase on a day
// follows from a fixed day, shifted by his number so that the brigades differ.
std::optional<int> rotationPhase(int nrEw, const xb::Date& day) {
    // base is the 0-based phase of the shared rotation on the day. For numbers from
    // demo::Employees, nrEw = 100101 + 13·i gives nrEw / 13 = 7700 + i, so the offset is (i % 4) ·
    // 4 phases and four consecutive employees get four different offsets.
    const int base = FourBrigade::PhaseOn(day, xb::Date{2000, 1, 3}) - 1;
    return (base + (nrEw / 13 % 4) * 4) % FourBrigade::kPhases + 1;
}

// The distribution leaves employees in continuous operation to the clerk, who types their
// month: the working days of the calendar, the morning shift and the afternoon one by turns
// of a week.
void typeContinuous(ScheduleRow& row, const Session& s) {
    StandardDistribution::FillSingleShift(row, 480, s);
    // Only cells with a norm that are not fixed, in every other seven-day block of julian day
    // numbers, move to shift 2.
    for (auto& cell : row.cells)
        if (cell.norm > 0 && !cell.fixed() && cell.date.julianDay() / 7 % 2 == 1) cell.shift = 2;
}

} // namespace

void FillDemoSchedules(const std::string& dataRoot, int currentYear, int lastMonth) {
    TDaneGrupy categories;
    // Only the id and four flags are read from each row; the other fields are skipped.
    for (const auto& row : demo::Categories()) {
        Category c;
        for (const auto& [field, value] : row) {
            if (field == "ID_GRUPY") c.id = static_cast<int16_t>(std::get<double>(value));
            if (field == "CZY_SWIAT") c.czySwiat = std::get<bool>(value);
            if (field == "CZY_NOCNE") c.czyNocne = std::get<bool>(value);
            if (field == "CZY_4BRYG") c.czy4Bryg = std::get<bool>(value);
            if (field == "CZY_CIAGLY") c.czyCiagly = std::get<bool>(value);
        }
        categories.add(c);
    }
    ScriptedPrompter prompter; // the demo's data raise no question
    NoWait wait;
    Session s;
    s.dirs.DataRoot = dataRoot;
    std::vector<int> groups;
    // Takes the first field of each row, which Groups() writes as NUMER.
    for (const auto& row : demo::Groups())
        groups.push_back(static_cast<int>(std::get<double>(row.front().second)));
    for (int year : {currentYear - 1, currentYear}) {
        selectYear(s, dataRoot, year);
        const int last = year == currentYear ? lastMonth : 12;
        for (int group : groups) {
            s.GroupNumber = group;
            for (int month = 1; month <= last; ++month) {
                s.SelectedMonth = month;
                ScheduleGrid grid;
                grid.Load(s, categories, true, prompter);
                // The phase callback looks the employee up by row name in this month's grid; a
                // name with no row gets no phase.
                FourBrigadeGenerator generator(FourBrigade::kDefaultVariant, prompter,
                                               [&](const std::string& name, const xb::Date& day) {
                                                   for (const auto& r : grid.rows)
                                                       if (r.name == name)
                                                           return rotationPhase(r.nrEw, day);
                                                   return std::optional<int>();
                                               });
                StandardDistribution::Fill(grid, 480, s, prompter, generator);
                // Only continuous rows outside the four-brigade rotation are retyped.
                for (auto& row : grid.rows)
                    if (row.continuous && !row.fourBrigade) typeContinuous(row, s);
                if (!ScheduleSave::Write(grid, prompter, wait))
                    throw std::runtime_error("Nie zapisano harmonogramów grupy " +
                                             std::to_string(group));
            }
        }
    }
}

} // namespace ewidor
