/*
 * Generates the daily cards of a demo year by writing each group's month as a CSV file and
 * importing it through CardImport. AddDemoCards seeds one generator from kSeed and the year, so
 * repeated builds of a year give the same cards. It shares that generator and a per-employee
 * overtime tally across every group and month, in group-then-month order. writeMonth loads the
 * staff, schedule, references and absences. It skips days that already have a card, days whose
 * schedule code is not worked, and days of absence, and asks MonthWriter for each remaining day's
 * lines. A refused line aborts the build.
 */
#include "DemoCards.h"

#include "CardImport.h"
#include "CardLayout.h"
#include "CardOpening.h"
#include "DemoData.h"
#include "MonthSchedule.h"
#include "PackageNumber.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace ewidor::demo {
namespace {

// A fixed seed, so the cards depend only on the seed and the year.
constexpr uint32_t kSeed = 1990;
// Overtime the demo gives one employee in a year: well under the yearly limit the month
// closing enforces, so every closed month closes.
constexpr int kYearlyOvertime = 80 * 60;

// Where a line of work may be booked: a cost centre, a department, an order number ("" none).
struct Booking {
    std::string costCentre, department, order;
};

struct Line {
    // Points into the employee's bookings vector, which writeMonth keeps alive while the lines
    // become CSV rows.
    const Booking* booking;
    int minutes;
};

// A missing field gives an empty string. A present field of another type makes std::get throw.
std::string text(const Row& row, const char* field) {
    for (const auto& [name, value] : row)
        if (name == field) return std::get<std::string>(value);
    return {};
}

bool flag(const Row& row, const std::string& field) {
    for (const auto& [name, value] : row)
        if (name == field) return std::get<bool>(value);
    return false;
}

// The employee's home cost centre first, then the others his category may work on, each
// with every order the card checks accept there (checked as the window checks a line).
std::vector<Booking> bookingsOf(const CardEntry& entry, CardTable& cards,
                                const CardEmployee& employee) {
    // The home cost centre is always the first booking, and Day relies on bookings.front() for
    // single lines and weekend shifts.
    std::vector<std::string> centres{employee.homeCostCentre};
    for (const Row& row : CostCentres()) {
        std::string code = text(row, "KOD");
        if (code != employee.homeCostCentre &&
            flag(row, "GRUPA_" + std::to_string(employee.status)))
            centres.push_back(code);
    }
    // The empty order stands for no order and gets id 0. Orders the month's references cannot
    // resolve are left out.
    std::vector<std::string> orders{""};
    for (const Row& row : Orders())
        orders.push_back(text(row, "NR_ZLEC"));
    std::vector<Booking> out;
    for (const std::string& centre : centres) {
        for (const std::string& order : orders) {
            auto id = order.empty() ? std::optional<int>(0) : entry.references().OrderId(order);
            if (!id) continue;
            xb::Record line = cards.BlankCard();
            line.set("GODZ", 1.0);
            line.set("ST_KOSZT", centre);
            line.set("ODDZIAL", employee.homeDepartment);
            line.set("ZL_ID", static_cast<double>(*id));
            // A combination is kept only when CheckLine reports nothing against a one-hour line
            // booked on it.
            if (!entry.CheckLine(line, 0, employee))
                out.push_back({centre, employee.homeDepartment, order});
        }
    }
    return out;
}

enum class DayKind { Weekday, Saturday, Holiday };

DayKind kindOf(const Session& s, const xb::Date& day) {
    if (s.holidays.IsHoliday(std::chrono::year_month_day{
            std::chrono::year{day.year}, std::chrono::month{static_cast<unsigned>(day.month)},
            std::chrono::day{static_cast<unsigned>(day.day)}}))
        return DayKind::Holiday;
    // Julian day plus one, modulo 7, counts from Sunday as 0, so 6 is Saturday. Sunday falls under
    // Weekday, so nobody works on a Sunday off.
    return (day.julianDay() + 1) % 7 == 6 ? DayKind::Saturday : DayKind::Weekday;
}

class MonthWriter {
public:
    MonthWriter(std::mt19937& random, std::map<int, int>& overtime)
        : random_(random), overtime_(overtime) {}

    // The lines of one employee's day: `norm` minutes of the schedule (0: a day off).
    std::vector<Line> Day(const CardEmployee& employee, const std::vector<Booking>& bookings,
                          int norm, DayKind kind) {
        // The tally entry starts at 0 for an employee first seen and carries over across months
        // and groups.
        int& yearly = overtime_[employee.nrEw];
        if (norm == 0) {
            // Now and then a Saturday's or a holiday's shift, all of it overtime.
            const bool works = kind == DayKind::Holiday    ? employee.category.czySwiat && chance(8)
                               : kind == DayKind::Saturday ? chance(3)
                                                           : false;
            // A weekend or holiday shift is 360 minutes and is dropped if it would take the year
            // past kYearlyOvertime.
            if (!works || yearly + 360 > kYearlyOvertime) return {};
            yearly += 360;
            return {{&bookings.front(), 360}};
        }
        std::vector<Line> lines;
        if (employee.category.czyKilka && bookings.size() > 1 && chance(4)) {
            // More lines than a main card holds: the rest goes to a supplementary card.
            const int parts = 8, piece = norm / parts;
            for (int i = 0; i < parts; ++i)
                lines.push_back({&bookings[static_cast<size_t>(i) % bookings.size()],
                                 i + 1 < parts ? piece : norm - piece * (parts - 1)});
        } else if (bookings.size() > 1 && norm >= 120 && chance(12)) {
            // A day split between two orders at a whole hour.
            const int first = norm / 60 / 2 * 60;
            const Booking& second = bookings[1 + pick(bookings.size() - 1)];
            lines = {{&bookings.front(), first}, {&second, norm - first}};
        } else {
            lines = {{&bookings.front(), norm}};
        }
        // The check allows for 120 minutes even when only 60 are then added. The extra time goes
        // on the day's last line.
        if (chance(7) && yearly + 120 <= kYearlyOvertime) {
            const int more = chance(50) ? 60 : 120;
            yearly += more;
            lines.back().minutes += more;
        }
        return lines;
    }

private:
    bool chance(uint32_t percent) { return random_() % 100 < percent; }
    size_t pick(size_t n) { return random_() % n; }

    std::mt19937& random_;
    std::map<int, int>& overtime_;
};

// The columns are employee number, ISO date, cost centre, department, order, hours and minutes, so
// 510 minutes is written as 8,30.
std::string row(int nrEw, const xb::Date& day, const Line& line) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%d,%s,%s,%s,%s,%d,%d\n", nrEw, day.iso().c_str(),
                  line.booking->costCentre.c_str(), line.booking->department.c_str(),
                  line.booking->order.c_str(), line.minutes / 60, line.minutes % 60);
    return buffer;
}

void writeMonth(SiteSession& site, int group, int month, const xb::Date& until,
                std::mt19937& random, std::map<int, int>& overtime) {
    site.Select(group, month);
    Session& s = site.session;
    const int numer = PackageNumber::Encode(group, month);
    const std::vector<CardEmployee> staff = CardStaff(s.dirs.DataRoot, group, site.data.Grupy());
    const std::optional<ScheduleLookup> schedule = LoadMonthSchedule(s, site.data, numer);
    // A group with no staff or no schedule for the month gets no cards.
    if (staff.empty() || !schedule) return;
    CardReferences references;
    references.Load(s.YearDir, month);
    CardTable cards(CardTable::PathIn(s.YearDir));
    CardEntry entry(EntryContextOf(s, numer), cards, references, s.holidays, s.extraDays,
                    *schedule);
    entry.guard().setEnabled(false); // a bulk writer on a month nobody closed yet
    const xb::Date first = entry.context().firstDay, last = entry.context().lastDay;
    DayAbsences absences;
    absences.Load(s.YearDir, first, last, std::nullopt, references);

    MonthWriter writer(random, overtime);
    std::string csv = std::string(CardImport::kHeader) + "\n";
    for (const CardEmployee& employee : staff) {
        const std::vector<Booking> bookings = bookingsOf(entry, cards, employee);
        if (bookings.empty())
            throw std::runtime_error("Demo: brak stanowiska kosztów dla " + employee.name);
        // Days already on the employee's cards are left alone.
        std::set<xb::Date> taken;
        for (const xb::Date& day : cards.DaysOfEmployee(numer, employee.nrEw))
            taken.insert(day);
        // `until` is exclusive, so cards stop the day before `today`.
        for (xb::Date day = first; day <= last && day < until;
             day = xb::Date::fromJulianDay(day.julianDay() + 1)) {
            const ScheduleEntry planned = (*schedule)(employee.nrEw, day.day);
            // Only days with a schedule entry and code R, W or S get lines.
            if (!planned.defined ||
                (planned.code != 'R' && planned.code != 'W' && planned.code != 'S'))
                continue;
            if (taken.count(day) || absences.HasVacation(employee.nrEw, day) ||
                absences.HasSickLeave(employee.nrEw, day))
                continue;
            for (const Line& line : writer.Day(employee, bookings, planned.norm, kindOf(s, day)))
                csv += row(employee.nrEw, day, line);
        }
    }
    // The process id and the package number keep the file names of concurrent builds and of
    // different months apart. The file is removed both after the import and when it throws.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("ewidor-demo-" + std::to_string(::getpid()) + "-" + std::to_string(numer) + ".csv");
    std::ofstream(file, std::ios::binary) << csv;
    ImportReport report;
    try {
        report = CardImport(entry, cards, references, staff).Run(file.string());
    } catch (...) {
        std::filesystem::remove(file);
        throw;
    }
    std::filesystem::remove(file);
    // A single refused line fails the build, reporting the first refusal.
    if (report.refused > 0)
        throw std::runtime_error("Demo: karty " + s.GroupName + ", " + s.MonthLabel +
                                 " odrzucone: " + report.refusals.front());
}

} // namespace

void AddDemoCards(SiteSession& site, std::chrono::year_month_day today) {
    const int year = site.session.SelectedYear;
    const xb::Date until{int(today.year()), static_cast<int>(unsigned(today.month())),
                         static_cast<int>(unsigned(today.day()))};
    // A past year gets all twelve months, a future year none, and the current year the months up
    // to today's.
    const int lastMonth = int(today.year()) > year   ? 12
                          : int(today.year()) < year ? 0
                                                     : until.month;
    std::seed_seq seed{kSeed, static_cast<uint32_t>(year)}; // each year its own choices
    std::mt19937 random(seed);
    std::map<int, int> overtime; // NR_EW -> minutes given in the year
    for (int group : GroupNumbers())
        for (int month = 1; month <= lastMonth; ++month)
            writeMonth(site, group, month, until, random, overtime);
}

} // namespace ewidor::demo
