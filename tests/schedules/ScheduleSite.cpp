/*
 * Builds the fixture that the schedule tests share, on a temporary data root. It has an employee
 * table with six employees of unit 7 and one of unit 8, four categories, and for 2025 and 2026
 * empty Harmon, card, vacation and sick-leave tables plus an absence-code table. The session is
 * logged in as one user of group 7 with editing rights and holds one extra day off and one extra
 * working day. Select sets the session's year and month fields and can be called again by tests.
 * AddCard, AddVacation and AddSickLeave append records to the year's tables under group 7's
 * package number for the month of the given start date.
 */
#include "ScheduleSite.h"

#include "CardTable.h"
#include "HarmonTable.h"
#include "PackageNumber.h"
#include "SessionControl.h"
#include "Table.h"

#include <chrono>

namespace schedtest {

using ewidor::test::Row;
using xb::Value;

namespace {
// t and n wrap text and numbers as xb::Value, so that rows can be written as field–value lists.
Value t(const std::string& s) {
    return s;
}
Value n(double d) {
    return d;
}

// JEDN is fixed at 7, matching the session's group number, so these employees belong to the edited
// group.
Row employee(int nr, const char* surname, const char* name, int category, double etat) {
    return {{"NR_EW", n(nr)}, {"NAZWISKO", t(surname)}, {"IMIE", t(name)},
            {"JEDN", n(7)},   {"STATUS", n(category)},  {"ETAT", n(etat)}};
}

// czyNocne is set whenever the category has four brigades or continuous operation.
ewidor::Category category(int id, const char* name, bool swiat, bool bryg4, bool ciagly) {
    ewidor::Category c;
    c.id = static_cast<int16_t>(id);
    c.name = name;
    c.czySwiat = swiat;
    c.czyNocne = bryg4 || ciagly;
    c.czy4Bryg = bryg4;
    c.czyCiagly = ciagly;
    return c;
}

void append(const std::string& path, const Row& row) {
    // Every numeric field of the blank record is first set to 0, so a field the row does not name
    // reads as zero. The row's values then override those defaults.
    auto table = xb::Table::open(path);
    xb::Record r = table->blankRecord();
    for (int i = 0; i < r.schema().fieldCount(); ++i)
        if (r.schema().field(i).type == xb::FieldType::Numeric) r.set(i, 0.0);
    for (const auto& [field, value] : row)
        r.set(field, value);
    table->append(r);
}

std::chrono::year_month_day ymd(int y, int m, int d) {
    return std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} /
           std::chrono::day{static_cast<unsigned>(d)};
}
} // namespace

ScheduleSite::ScheduleSite(int year, int month) {
    // This same root later becomes session.dirs.DataRoot, so the editor reads the fixture's
    // tables.
    const std::string root = fx.root();
    // Surnames out of number order, so that name order shows.
    fx.table("KOS", root,
             {employee(Ciagly, "Zając", "Piotr", 4, 100),
              employee(Biurowa, "Adamska", "Ewa", 1, 100),
              employee(Polowa, "Bąk", "Anna", 1, 50),
              employee(Swiateczny, "Cichy", "Jan", 2, 100),
              employee(Brygadowy, "Dudek", "Adam", 3, 100),
              employee(Ciagly2, "Żak", "Olga", 4, 100),
              {{"NR_EW", n(99)},
               {"NAZWISKO", t("Obcy")},
               {"IMIE", t("Ktoś")},
               {"JEDN", n(8)},
               {"STATUS", n(1)}}});
    // Category ids 1 to 4 match the STATUS values given to the employees above.
    data.Grupy().add(category(1, "Umysłowi", false, false, false));
    data.Grupy().add(category(2, "Świąteczni", true, false, false));
    data.Grupy().add(category(3, "Czterobrygadowi", true, true, true));
    data.Grupy().add(category(4, "Ruch ciągły", true, false, true));
    // Both years get their tables, so that tests can cross the year boundary from November 2025 to
    // February 2026.
    for (int y : {2025, 2026}) {
        const std::string dir = fx.yearDir(y);
        for (const char* name : {"HARMON", "KARTYDZ", "URLOPY", "ZWOLN"})
            fx.table(name, dir);
        // Code UW maps to field GUWYP_U and UE to EWIDENCJA. In the day-panel test a UE vacation
        // leaves the day editable and a UW one does not.
        fx.table("KodyUZ", dir,
                 {{{"KOD", t("UW")}, {"NAZ_POLA", t("GUWYP_U")}},
                  {{"KOD", t("UE")}, {"NAZ_POLA", t("EWIDENCJA")}}});
    }
    ewidor::UserRecord user;
    user.FirstName = "Ewa";
    user.Surname = "Kadrowa";
    user.Groups = "/007";
    user.rights.EdycjaZbior = true;
    // One user at index 0 holds the editing right EdycjaZbior. Tests switch rights off through
    // Users[0].
    session.Users = {user};
    session.CurrentUser = 0;
    session.RightsValid = true;
    session.GroupCount = 1;
    session.GroupNumber = 7;
    session.GroupName = "Wydział siódmy";
    session.dirs.DataRoot = root;
    // An extra day off on Friday 6 March and a working Saturday on 14 March 2026.
    session.extraDays.ExtraDaysOff = {ymd(2026, 3, 6)};
    session.extraDays.ExtraWorkDays = {ymd(2026, 3, 14)};
    // Select runs last, after the data root and extra days are in place.
    Select(year, month);
}

// MonthStates is reset first, so that only the selected month carries a state. The default 'O' is
// the open month. Tests pass 'Z' for a closed one.
void ScheduleSite::Select(int year, int month, char state) {
    session.SelectedYear = year;
    session.YearText = std::to_string(year);
    session.YearDir = fx.yearDir(year);
    session.holidays.SetYear(year);
    session.SelectedMonth = month;
    // kMonths is indexed by month - 1, so month must lie between 1 and 12.
    session.MonthLabel =
        std::string(ewidor::SessionControl::kMonths[month - 1]) + " " + session.YearText;
    session.MonthStates = ewidor::MonthStates();
    session.MonthStates.set(month, state);
}

std::string ScheduleSite::harmonPath(int year) const {
    // The optional from PathIn is dereferenced without a check. It is called only for 2026, whose
    // Harmon table the constructor creates.
    return *ewidor::HarmonTable::PathIn(fx.yearDir(year));
}

void ScheduleSite::AddCard(int nrEw, const xb::Date& day) {
    // The card goes into the card table of the day's own year, under group 7's package for that
    // month.
    append(ewidor::CardTable::PathIn(fx.yearDir(day.year)),
           {{"NUMER", n(ewidor::PackageNumber::Encode(7, day.month))},
            {"NR_EW", n(nrEw)},
            {"Z_DNIA", day},
            {"NAZWISKO", t("karta")}});
}

void ScheduleSite::AddVacation(int nrEw, const std::string& kod, const xb::Date& from,
                               const xb::Date& to) {
    // Vacation records carry the absence code passed in, so the KodyUZ mapping decides how the day
    // is treated.
    append(fx.yearDir(from.year) + "Urlopy.dbf",
           {{"NUMER", n(ewidor::PackageNumber::Encode(7, from.month))},
            {"NR_EW", n(nrEw)},
            {"KOD", t(kod)},
            {"OD_DNIA", from},
            {"DO_DNIA", to}});
}

void ScheduleSite::AddSickLeave(int nrEw, const xb::Date& from, const xb::Date& to) {
    // Sick leave is written with KOD "1" and uses the fields DATA_OD and DATA_DO, not OD_DNIA and
    // DO_DNIA.
    append(fx.yearDir(from.year) + "Zwoln.dbf",
           {{"NUMER", n(ewidor::PackageNumber::Encode(7, from.month))},
            {"NR_EW", n(nrEw)},
            {"KOD", t("1")},
            {"DATA_OD", from},
            {"DATA_DO", to}});
}

// Concatenates each day's kind for days 1..days. Tests of shorter months pass the month length so
// that the trailing '*' days are left out.
std::string Kinds(const ewidor::HarmonRow& row, int days) {
    std::string s;
    for (int d = 1; d <= days; ++d)
        s += row.day(d).kind;
    return s;
}

} // namespace schedtest
