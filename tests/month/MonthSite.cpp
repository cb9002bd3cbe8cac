/*
 * Builds and reads back the April 2026 site the month tests work on. The constructor makes the
 * root KOS table and the year's tables through the fixture, adds the employees, two orders and one
 * category, and signs the session in; when `filled`, it also closes both absence packages, gives
 * each staff member a schedule and adds a main card for every working day. Every helper opens its
 * table anew, writes one record and lets it close on scope exit, so tests may call them in any
 * order after construction and then inspect results with rows, count and cardKeys. Numbers come
 * back as doubles, hence std::lround wherever NUMER or NR_EW is compared.
 */
#include "MonthSite.h"

#include "Dataset.h"
#include "HarmonTable.h"
#include "Paths.h"
#include "Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace monthtest {

using ewidor::test::Row;
using xb::Value;

namespace {

Value t(const std::string& s) {
    return s;
}
Value n(double d) {
    return d;
}

// pathNoCase lets callers pass "Harmon.dbf" or "KOS.DBF" whatever case the file has on disk; the
// dataset is already open on return.
std::unique_ptr<xb::Dataset> open(const std::string& dir, const char* file) {
    auto d = std::make_unique<xb::Dataset>(ewidor::pathNoCase(dir, file));
    d->open();
    return d;
}

// Whole numbers without decimals, others with two ("12.50").
std::string numberText(double x) {
    char buffer[32];
    if (x == std::floor(x))
        std::snprintf(buffer, sizeof buffer, "%.0f", x);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", x);
    return buffer;
}

// Recomputes the whole list on each call and searches it linearly.
bool working(int day) {
    auto days = WorkingDays();
    return std::find(days.begin(), days.end(), day) != days.end();
}

} // namespace

const std::vector<Employee>& Staff() {
    // A function-local static built on the first call, so the returned reference stays valid for
    // the whole test run.
    static const std::vector<Employee> staff = {
        {11, "Śliwa", "Ewa"}, {12, "Łukasik", "Jan"}, {13, "Lis", "Adam"}};
    return staff;
}

std::vector<int> WorkingDays() {
    std::vector<int> days;
    for (int d = 1; d <= 30; ++d) {
        // Julian day plus one modulo 7 gives 0 for Sunday and 6 for Saturday; with weekends and 6
        // April removed, April 2026 keeps the 21 days of kWorkingDays.
        long weekday = (xb::Date{2026, 4, d}.julianDay() + 1) % 7; // 0 = Sunday
        if (weekday != 0 && weekday != 6 && d != 6) days.push_back(d);
    }
    return days;
}

// Fills every session field the month tests read without a real sign-in: the single year 2026 with
// April selected, group 7, and one user "KL" holding EdycjaZbior, whom CurrentUser 0 indexes.
void SignIn(ewidor::Session& s, const std::string& root, const std::string& surname) {
    s.dirs.DataRoot = root;
    s.Years = {2026};
    s.LastYear = s.SelectedYear = 2026;
    s.YearText = "2026";
    s.YearDir = root + "Rok2026/";
    s.SelectedMonth = kMonth;
    s.MonthLabel = "Kwiecień 2026";
    s.GroupNumber = 7;
    s.GroupName = "Wydział siódmy";
    s.GroupListId = "S07";
    s.GroupCount = 1;
    s.State = ewidor::InstallState::Configured;
    s.holidays.SetYear(2026);
    ewidor::UserRecord user;
    user.Sign = "KL";
    user.FirstName = "Krystyna";
    user.Surname = surname;
    user.rights.EdycjaZbior = true;
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = true;
}

// root and year are taken from fx in the initialiser list, which relies on fx being declared
// before them in the class.
MonthSite::MonthSite(bool filled) : root(fx.root()), year(fx.yearDir(2026)) {
    fx.table("KOS", root);
    for (const Employee& e : Staff())
        addEmployee(e);
    // Employee 21 belongs to group 12 and is not in Staff(), so group-7 processing must skip him.
    addEmployee({21, "Obcy", "Piotr"}, 12);
    fx.table("KATZLEC", year,
             {{{"ID_ZL", n(1)}, {"NR_ZLEC", t("100101")}, {"NAZWA_ZL", t("Remont walcarki")}},
              {{"ID_ZL", n(2)}, {"NR_ZLEC", t("200202")}, {"NAZWA_ZL", t("Własne")}}});
    for (const char* name : {"KARTYDZ", "ARCHIWDZ", "NAG_PACZ", "PACZKI", "URLOPY", "Nag_UR",
                             "ZWOLN", "Nag_ZW", "HARMON", "PREMIE", "Nag_prem", "Kwoty"})
        fx.table(name, year);
    // Id 1 matches Employee's default category, so every employee the constructor adds gets STATUS
    // 1 and this category.
    ewidor::Category office;
    office.id = 1;
    office.name = "Pracownicy umysłowi";
    office.kontrola = ' ';
    office.ileMcy = 1;
    categories.add(office);
    SignIn(session, root, "Kadrowa");
    // Set before the early return, so an unfilled site also has April in state 'O'.
    session.MonthStates.set(kMonth, 'O');
    // An unfilled site stops here, with the tables present but no headers, schedules or cards.
    if (!filled) return;
    setAbsenceHeader("Nag_UR.dbf", "Z", 0);
    setAbsenceHeader("Nag_ZW.dbf", "Z", 0);
    for (const Employee& e : Staff())
        addSchedule(e.nrEw, e.surname + " " + e.firstName, 480);
    addMonthOfCards();
}

void MonthSite::addEmployee(const Employee& e, int group) const {
    auto opened = open(root, "KOS.DBF");
    auto& d = *opened;
    d.append();
    d.set("NR_EW", n(e.nrEw));
    d.set("NAZWISKO", t(e.surname));
    d.set("IMIE", t(e.firstName));
    d.set("JEDN", n(group));
    d.set("STATUS", n(e.category));
    d.set("ETAT", n(100));
    d.post();
}

void MonthSite::addCard(int nrEw, int day, const std::vector<Line>& lines, int ktora, int work,
                        const std::vector<std::pair<std::string, int>>& classes, int numer) const {
    AddCard(year, nrEw, day, lines, ktora, work, classes, numer);
}

// Works on a raw Table record: every numeric field is set to 0 first, so fields the card does not
// use read back as 0 rather than blank.
void AddCard(const std::string& year, int nrEw, int day, const std::vector<Line>& lines, int ktora,
             int work, const std::vector<std::pair<std::string, int>>& classes, int numer) {
    auto table = xb::Table::open(ewidor::pathNoCase(year, "KARTYDZ.DBF"));
    xb::Record r = table->blankRecord();
    const xb::Schema& schema = r.schema();
    for (int i = 0; i < schema.fieldCount(); ++i)
        if (schema.field(i).type == xb::FieldType::Numeric) r.set(i, 0.0);
    r.set("NUMER", n(numer));
    r.set("NR_EW", n(nrEw));
    r.set("Z_DNIA", xb::Date{2026, 4, day});
    r.set("KTORA", n(ktora));
    std::string name;
    for (const Employee& e : Staff())
        if (e.nrEw == nrEw) name = e.surname + " " + e.firstName;
    // A number outside Staff(), such as 21, gets the name "Obcy Piotr".
    r.set("NAZWISKO", t(name.empty() ? "Obcy Piotr" : name));
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string digit = i == 0 ? "" : std::to_string(i);
        r.set("GODZ" + digit, n(lines[i].minutes / 60));
        r.set("MIN" + digit, n(lines[i].minutes % 60));
        r.set("ST_KOSZT" + digit, t(lines[i].costCentre));
        r.set("ZL_ID" + digit, n(lines[i].orderId));
        r.set("ODDZIAL" + digit, t(lines[i].department));
        total += lines[i].minutes;
    }
    // Only the main card carries the day's work time; with work -1 it is the lines' sum, e.g. 300
    // + 180 gives GPRACY_R 8, MPRACY_R 0.
    if (ktora == 0) {
        int w = work < 0 ? total : work;
        r.set("GPRACY_R", n(w / 60));
        r.set("MPRACY_R", n(w % 60));
    }
    // A stem X with 90 minutes writes GX 1 and MX 30.
    for (const auto& [stem, minutes] : classes) {
        r.set("G" + stem, n(minutes / 60));
        r.set("M" + stem, n(minutes % 60));
    }
    table->append(r);
}

void MonthSite::addMonthOfCards() const {
    for (const Employee& e : Staff())
        for (int day : WorkingDays())
            addCard(e.nrEw, day, {{"50100", 1, "010", 480}});
}

void MonthSite::addSchedule(int nrEw, const std::string& name, int perDay, int lastDay) const {
    auto opened = open(year, "Harmon.dbf");
    auto& d = *opened;
    d.append();
    d.set("NUMER", n(kPackage));
    d.set("NR_EW", n(nrEw));
    d.set("NAZWISKO", t(name));
    // Slots run to 31: day 31 is "*", working days "R" with hours and Z_ "1", other days "W" with
    // zeros; lastDay replaces only day 30.
    for (int day = 1; day <= 31; ++day) {
        const bool w = day <= 30 && working(day);
        const int minutes = day == 30 && lastDay >= 0 ? lastDay : perDay;
        d.set(ewidor::HarmonTable::DayField("D_", day), t(day > 30 ? "*" : w ? "R" : "W"));
        d.set(ewidor::HarmonTable::DayField("GD_", day), n(w ? minutes / 60 : 0));
        d.set(ewidor::HarmonTable::DayField("MN_", day), n(w ? minutes % 60 : 0));
        d.set(ewidor::HarmonTable::DayField("Z_", day), t(w ? "1" : ""));
    }
    d.post();
}

void MonthSite::setAbsenceHeader(const char* table, const std::string& stan, int liczba) const {
    auto opened = open(year, table);
    auto& d = *opened;
    bool found = false;
    // Stops at the first record of the package, leaving the dataset on it, so an existing header
    // is edited and a missing one appended.
    for (bool more = d.first(); more && !found; more = d.next())
        found = std::lround(d.number("NUMER")) == kPackage;
    if (found)
        d.edit();
    else
        d.append();
    d.set("NUMER", n(kPackage));
    d.set("STAN", t(stan));
    d.set("LICZBA_DOK", n(liczba));
    d.post();
}

void MonthSite::setHeader(int numer, const std::string& stan, int liczbaDok) const {
    auto opened = open(year, "NAG_PACZ.DBF");
    auto& d = *opened;
    // Always appends, so two calls with one numer leave two headers.
    d.append();
    d.set("NUMER", n(numer));
    d.set("STAN", t(stan));
    d.set("LICZBA_DOK", n(liczbaDok));
    d.set("SPRAWDZONA", false);
    d.post();
}

void MonthSite::addAmount(int nrEw, const std::string& name, double amount,
                          const std::string& centre, int orderId) const {
    auto opened = open(year, "Kwoty.dbf");
    auto& d = *opened;
    d.append();
    d.set("NUMER", n(kPackage));
    d.set("NR_EW", n(nrEw));
    d.set("NAZWISKO", t(name));
    d.set("KWOTA", n(amount));
    d.set("POLE", t("KWOTA"));
    d.set("ST_KOSZTOW", t(centre));
    d.set("ZL_ID", n(orderId));
    // Any nonzero orderId gets the number "100101", which is order 1 in KATZLEC.
    d.set("ZLECENIE", t(orderId ? "100101" : ""));
    d.set("ODDZIAL", t("010"));
    d.post();
}

void MonthSite::addBonus(int nrEw, double premia) const {
    auto opened = open(year, "PREMIE.DBF");
    auto& d = *opened;
    d.append();
    d.set("NUMER", n(kPackage));
    d.set("NR_EW", n(nrEw));
    d.set("PREMIA", n(premia));
    d.post();
}

void MonthSite::addMonthlyCard(int numer, int nrEw, const std::string& name,
                               const std::vector<std::pair<std::string, int>>& classes) const {
    auto table = xb::Table::open(ewidor::pathNoCase(year, "PACZKI.DBF"));
    xb::Record r = table->blankRecord();
    const xb::Schema& schema = r.schema();
    // Unlike AddCard, every field that is not character is set to 0.0 first.
    for (int i = 0; i < schema.fieldCount(); ++i)
        if (schema.field(i).type != xb::FieldType::Character) r.set(i, 0.0);
    r.set("NUMER", n(numer));
    r.set("NR_EW", n(nrEw));
    r.set("NAZWISKO", t(name));
    for (const auto& [stem, minutes] : classes) {
        r.set("G" + stem, n(minutes / 60));
        r.set("M" + stem, n(minutes % 60));
    }
    table->append(r);
}

std::vector<std::vector<std::string>>
MonthSite::rows(const char* table, int numer, const std::vector<std::string>& fields) const {
    std::vector<std::vector<std::string>> out;
    auto opened = open(year, table);
    auto& d = *opened;
    // Keeps the file's record order; each chosen field is formatted by the type the value holds:
    // text as is, numbers via numberText, dates via dtos, logicals as T or F, anything else empty
    // after "=".
    for (bool more = d.first(); more; more = d.next()) {
        if (std::lround(d.number("NUMER")) != numer) continue;
        std::vector<std::string> row;
        for (const auto& f : fields) {
            const xb::Value v = d.value(f);
            if (auto* s = std::get_if<std::string>(&v))
                row.push_back(f + "=" + *s);
            else if (auto* x = std::get_if<double>(&v))
                row.push_back(f + "=" + numberText(*x));
            else if (auto* date = std::get_if<xb::Date>(&v))
                row.push_back(f + "=" + date->dtos());
            else if (auto* b = std::get_if<bool>(&v))
                row.push_back(f + "=" + (*b ? "T" : "F"));
            else
                row.push_back(f + "=");
        }
        out.push_back(row);
    }
    return out;
}

int MonthSite::count(const char* table, int numer) const {
    // Counts the matching records by asking rows for NUMER alone.
    return static_cast<int>(rows(table, numer, {"NUMER"}).size());
}

std::vector<std::string> MonthSite::cardKeys(const char* table, int numer) const {
    std::vector<std::string> keys;
    auto opened = open(year, table);
    auto& d = *opened;
    // Each key is NR_EW, the dtos of Z_DNIA and KTORA joined by "/"; the string sort makes the
    // result independent of record order.
    for (bool more = d.first(); more; more = d.next())
        if (std::lround(d.number("NUMER")) == numer)
            keys.push_back(std::to_string(std::lround(d.number("NR_EW"))) + "/" +
                           d.current().date("Z_DNIA").dtos() + "/" +
                           std::to_string(std::lround(d.number("KTORA"))));
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace monthtest
