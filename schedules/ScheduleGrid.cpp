/*
 * Builds the editor's grid for one group and settlement month and turns rows back into Harmon
 * records. Load sets the period fields and derives the columns from the settlement day. It then
 * builds one blank row per employee and overlays the saved Harmon days. Last it marks the days
 * with daily cards and, when editing, the vacations and sick leaves. ToRecord and the
 * previous-month helpers read the period fields that Load set.
 */
#include "ScheduleGrid.h"

#include "AbsencePackages.h"
#include "CardTable.h"
#include "Error.h"
#include "FindCategory.h"
#include "GroupStaff.h"
#include "PackageNumber.h"

#include <algorithm>
#include <chrono>

namespace ewidor {
namespace {

// No validity check is made; an impossible day gives an invalid year_month_day.
std::chrono::year_month_day ymd(const xb::Date& d) {
    return std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
           std::chrono::day{static_cast<unsigned>(d.day)};
}

xb::Date fromDays(std::chrono::sys_days days) {
    std::chrono::year_month_day v{days};
    return {static_cast<int>(v.year()), static_cast<int>(static_cast<unsigned>(v.month())),
            static_cast<int>(static_cast<unsigned>(v.day()))};
}

} // namespace

int ScheduleRow::totalNorm() const {
    int sum = 0;
    for (const auto& c : cells)
        sum += c.norm;
    return sum;
}

bool ScheduleRow::anyNotEmployed() const {
    return std::any_of(cells.begin(), cells.end(),
                       [](const ScheduleCell& c) { return c.notEmployed; });
}

// year/month/last yields the month's last day, e.g. February 2024 gives 29.
int ScheduleGrid::DaysInMonth(int year, int month) {
    auto last = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool ScheduleGrid::IsSunday(const xb::Date& d) {
    return std::chrono::weekday{std::chrono::sys_days{ymd(d)}} == std::chrono::Sunday;
}

// The columns are a half-open range from day S of the month to day S of the next month. For
// example, December 2023 with S=10 gives 10 Dec to 9 Jan, 31 columns. December rolls over to
// January of the next year.
std::vector<xb::Date> ScheduleGrid::Columns(int year, int month, int settlementDay) {
    std::chrono::sys_days first{ymd({year, month, settlementDay})};
    int nextYear = month == 12 ? year + 1 : year, nextMonth = month == 12 ? 1 : month + 1;
    std::chrono::sys_days end{ymd({nextYear, nextMonth, settlementDay})};
    std::vector<xb::Date> days;
    for (auto d = first; d < end; d += std::chrono::days{1})
        days.push_back(fromDays(d));
    return days;
}

int ScheduleGrid::column(const xb::Date& d) const {
    // lower_bound relies on the columns being in ascending date order, as Columns builds them; a
    // date outside the period gives -1.
    auto it = std::lower_bound(columns.begin(), columns.end(), d);
    return it != columns.end() && *it == d ? static_cast<int>(it - columns.begin()) : -1;
}

void ScheduleGrid::Load(const Session& session, const TDaneGrupy& categories, bool editing,
                        Prompter& prompter) {
    year = session.SelectedYear;
    month = session.SelectedMonth;
    settlementDay = session.params.DzienRozliczenia;
    group = session.GroupNumber;
    yearDir = session.YearDir;
    // numer is the group's month package; it keys the Harmon records, the cards and the absence
    // documents.
    numer = PackageNumber::Encode(group, month);
    columns = Columns(year, month, settlementDay);
    rows.clear();

    std::vector<HarmonRow> records;
    // Without a Harmon table in the year directory, records stay empty and every row keeps blank
    // cells.
    if (auto path = HarmonTable::PathIn(yearDir)) records = HarmonTable(*path).Package(numer);
    std::vector<StaffMember> staff = GroupStaff::Read(session.dirs.DataRoot, group);
    auto blankRow = [&](int nrEw, const std::string& name) {
        ScheduleRow row;
        row.nrEw = nrEw;
        row.name = name;
        for (const auto& d : columns) {
            ScheduleCell cell;
            cell.date = d;
            // Sundays and calendar holidays both set holiday.
            cell.holiday = IsSunday(d) || session.holidays.IsHoliday(ymd(d));
            row.cells.push_back(cell);
        }
        return row;
    };
    auto setCategory = [&](ScheduleRow& row, const StaffMember& m) {
        row.etat = m.etat;
        // With no categories loaded, the row keeps its defaults and so stays single-shift.
        if (categories.size() == 0) return;
        const Category& c = categories.at(FindCategory(categories, m.category, prompter));
        row.fourBrigade = c.czy4Bryg;
        row.continuous = c.czyCiagly;
        row.singleShift = !c.czy4Bryg && !c.czyCiagly;
        row.nightAllowed = c.czyNocne;
        row.worksHolidays = c.czySwiat;
    };
    // When editing, every staff member gets a row, even without a saved record. Read-only mode
    // lists only employees who have a record, and a record with no matching staff member keeps the
    // default flags.
    if (editing) {
        for (const auto& m : staff) {
            rows.push_back(blankRow(m.nrEw, m.name));
            setCategory(rows.back(), m);
        }
    } else {
        for (const auto& r : records) {
            rows.push_back(blankRow(r.nrEw, r.name));
            for (const auto& m : staff)
                if (m.nrEw == r.nrEw) setCategory(rows.back(), m);
        }
    }
    // Records are matched by nrEw; when several records share one, each overlays the row in turn
    // and the last one wins.
    for (const auto& record : records)
        for (auto& row : rows)
            if (row.nrEw == record.nrEw) fillFromRecord(row, record);
    // An archived month reads its cards from the archive table path.
    markCards(session, session.MonthStates.at(month) == MonthStates::kArchived);
    if (editing) markAbsences(yearDir);
}

void ScheduleGrid::fillFromRecord(ScheduleRow& row, const HarmonRow& record) const {
    row.saved = true;
    for (auto& cell : row.cells) {
        const HarmonDay& d = record.day(cell.date.day);
        // Only kinds 'R' and 'r' count as working; every other kind, including missing, is a day
        // off.
        cell.dayOff = d.kind != 'R' && d.kind != 'r';
        cell.notEmployed = DayKind::NotEmployed(d.kind);
        // Shift characters '1'..'3' map to 1..3, and anything else becomes 0.
        cell.shift = d.shift >= '1' && d.shift <= '3' ? d.shift - '0' : 0;
        cell.norm = d.minutes;
    }
}

void ScheduleGrid::markCards(const Session& session, bool archived) {
    std::vector<Card> cards;
    try {
        cards = CardTable(CardTable::PathIn(session.YearDir, archived))
                    .MainCardsOfPackage(numer, PackageOrder::ByDayThenName);
    } catch (const xb::Error& e) {
        // A missing card table means no cards; any other engine error reaches the caller.
        if (e.code() != xb::ErrorCode::NotFound) throw;
    }
    for (const auto& card : cards) {
        // NR_EW is numeric, so 0.5 is added before truncation, e.g. 41.9999 becomes 42.
        int nrEw = static_cast<int>(card.record.number("NR_EW") + 0.5);
        int col = column(card.record.date("Z_DNIA"));
        if (col < 0) continue;
        for (auto& row : rows)
            if (row.nrEw == nrEw) row.cells[static_cast<size_t>(col)].hasCard = true;
    }
}

void ScheduleGrid::markAbsences(const std::string& dir) {
    auto recordOnly = AbsencePackages::RecordOnlyVacationCodes(dir);
    auto mark = [&](AbsenceKind kind) {
        for (const auto& doc : AbsencePackages::Documents(dir, kind, numer)) {
            // Vacation documents whose code is a record-only vacation code are skipped, so those
            // days are not marked.
            if (kind == AbsenceKind::Vacation &&
                std::find(recordOnly.begin(), recordOnly.end(), doc.kod) != recordOnly.end())
                continue;
            for (auto& row : rows) {
                if (row.nrEw != doc.nrEw) continue;
                for (auto& cell : row.cells)
                    if (cell.date >= doc.from && cell.date <= doc.to)
                        (kind == AbsenceKind::Vacation ? cell.hasVacation : cell.hasSickLeave) =
                            true;
            }
        }
    };
    mark(AbsenceKind::Vacation);
    mark(AbsenceKind::SickLeave);
}

HarmonRow ScheduleGrid::ToRecord(const ScheduleRow& row) const {
    HarmonRow out;
    out.numer = numer;
    out.nrEw = row.nrEw;
    out.name = row.name;
    // Days 1..31 start as Missing with norm 0 and shift '0', so days outside the period stay
    // Missing.
    for (int n = 1; n <= 31; ++n)
        out.day(n) = {DayKind::Missing, 0, '0'};
    for (const auto& cell : row.cells) {
        char kind;
        // Not-employed days get lower-case kinds: 's' on a holiday the employee does not work,
        // otherwise 'w' or 'r' by dayOff.
        if (cell.notEmployed) {
            if (cell.holiday && !row.worksHolidays)
                kind = 's';
            else
                kind = cell.dayOff ? 'w' : 'r';
        } else if (cell.holiday) {
            // For an employee who neither works holidays nor is four-brigade, a holiday is saved
            // as Holiday whatever its norm. Otherwise it is DayOff only when it has no norm and is
            // marked off.
            if (!row.worksHolidays && !row.fourBrigade)
                kind = DayKind::Holiday;
            else
                kind = cell.norm == 0 && cell.dayOff ? DayKind::DayOff : DayKind::Working;
        } else {
            kind = cell.dayOff ? DayKind::DayOff : DayKind::Working;
        }
        // The shift is stored as a digit character, e.g. 3 becomes '3'.
        out.day(cell.date.day) = {kind, cell.norm, static_cast<char>('0' + cell.shift)};
    }
    return out;
}

std::map<int, HarmonRow> ScheduleGrid::PreviousMonthRecords() const {
    std::map<int, HarmonRow> found;
    // Month 1 gives an empty map.
    if (month <= 1) return found;
    auto path = HarmonTable::PathIn(yearDir);
    if (!path) return found;
    // The previous month's package of the same group: its number, not NUMER mod 100.
    for (auto& r : HarmonTable(*path).Package(PackageNumber::Encode(group, month - 1)))
        found.emplace(r.nrEw, r);
    return found;
}

std::vector<std::pair<xb::Date, HarmonDay>>
ScheduleGrid::PreviousMonthDays(const HarmonRow& record) const {
    std::vector<std::pair<xb::Date, HarmonDay>> days;
    // Callers use this only when month > 1. Each column date is read from the record by its day of
    // the month.
    for (const auto& d : Columns(year, month - 1, settlementDay))
        days.emplace_back(d, record.day(d.day));
    return days;
}

} // namespace ewidor
