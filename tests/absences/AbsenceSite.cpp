/*
 * Builds a test site for absence handling: a data root with an employee table and a 2026 year
 * directory with empty document and header tables, plus a session signed in for April 2026 and
 * group 7. Helpers add vacation or leave documents, package headers, month states and work cards,
 * and read back headers, entitlements, counts and cards. Every helper reopens its table by name,
 * ignoring case, so each call sees what earlier calls posted. addRegisterTables adds the code
 * lists, counters and schedules, then loads the session's schedule and holiday data.
 */
#include "AbsenceSite.h"

#include "Dataset.h"
#include "Paths.h"

#include <cctype>
#include <memory>

namespace absencetest {

using ewidor::test::Row;
using xb::Value;

namespace {

Value t(const std::string& s) {
    return s;
}
Value n(double d) {
    return d;
}

Row employee(int nr, const char* surname, const char* name, int group, double etat, int hours) {
    return {{"NR_EW", n(nr)},        {"NAZWISKO", t(surname)}, {"IMIE", t(name)},
            {"JEDN", n(group)},      {"STATUS", n(1)},         {"ETAT", n(etat)},
            {"ST_KOSZ", t("50100")}, {"ODDZIAL", t("010")},    {"ZL_ID", n(1)},
            {"G_URLOP", n(hours)},   {"M_URLOP", n(0)}};
}

std::unique_ptr<xb::Dataset> open(const std::string& dir, const char* file) {
    auto d = std::make_unique<xb::Dataset>(ewidor::pathNoCase(dir, file));
    d->open();
    return d;
}

int whole(double v) {
    // Rounds non-negative numbers half up: 12.5 gives 13 and 7.49 gives 7; number fields are
    // doubles, so integers are compared after rounding.
    return static_cast<int>(v + 0.5);
}

} // namespace

void SignIn(ewidor::Session& s, const std::string& root, const std::string& surname) {
    s.dirs.DataRoot = root;
    // The session is placed in April 2026 of group 7, with one user holding only MozeUrlopy as the
    // current user.
    s.Years = {2025, 2026};
    s.LastYear = s.SelectedYear = 2026;
    s.YearText = "2026";
    s.YearDir = root + "Rok2026/";
    s.SelectedMonth = 4;
    s.MonthLabel = "Kwiecień 2026";
    s.GroupNumber = 7;
    s.GroupName = "Wydział siódmy";
    s.GroupCount = 1;
    s.StaffCheckOk = true;
    s.State = ewidor::InstallState::Configured;
    ewidor::UserRecord user;
    user.Sign = "KL";
    user.FirstName = "Krystyna";
    user.Surname = surname;
    user.rights.MozeUrlopy = true;
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = true;
}

AbsenceSite::AbsenceSite() : root(fx.root()), year(fx.yearDir(2026)) {
    fx.table("KOS", root,
             {employee(11, "Śliwa", "Ewa", 7, 100, 80), employee(12, "Łukasik", "Jan", 7, 50, 0),
              employee(13, "Lis", "Adam", 7, 12.5, 16), employee(21, "Obcy", "Piotr", 12, 100, 0)});
    for (const char* name : {"URLOPY", "ZWOLN", "Nag_UR", "Nag_ZW", "NAG_PACZ"})
        fx.table(name, year);
    SignIn(session, root, "Kadrowa");
}

void AbsenceSite::addDocument(const char* file, int nrEw, int from, int to, int numer) const {
    // The comparison is exact and case-sensitive, so only "Urlopy.dbf" uses the OD_DNIA and
    // DO_DNIA fields; any other name uses DATA_OD and DATA_DO.
    const bool vacation = std::string(file) == "Urlopy.dbf";
    auto held = open(year, file);
    auto& d = *held;
    d.append();
    d.set("NUMER", n(numer));
    d.set("NR_EW", n(nrEw));
    d.set(vacation ? "OD_DNIA" : "DATA_OD", xb::Date{2026, 4, from});
    d.set(vacation ? "DO_DNIA" : "DATA_DO", xb::Date{2026, 4, to});
    // Days are counted inclusively: from 3 to 7 gives 5.
    d.set("DNI", n(to - from + 1));
    d.post();
}

void AbsenceSite::addHeader(const char* file, const std::string& stan, int documents,
                            const std::string& nazwisko) const {
    auto held = open(year, file);
    auto& d = *held;
    d.append();
    d.set("NUMER", n(kPackage));
    d.set("STAN", t(stan));
    d.set("LICZBA_DOK", n(documents));
    d.set("NAZWISKO", t(nazwisko));
    d.set("DATA_MODYF", xb::Date{2026, 5, 2});
    d.post();
}

void AbsenceSite::setMonthState(const std::string& stan) const {
    auto held = open(year, "NAG_PACZ.DBF");
    auto& d = *held;
    d.append();
    d.set("NUMER", n(kPackage));
    d.set("STAN", t(stan));
    d.post();
}

std::vector<HeaderRow> AbsenceSite::headers(const char* file) const {
    auto held = open(year, file);
    auto& d = *held;
    std::vector<HeaderRow> rows;
    // Only rows of package kPackage are returned, in table order.
    for (bool more = d.first(); more; more = d.next())
        if (whole(d.number("NUMER")) == kPackage)
            rows.push_back({d.text("STAN"), d.text("NAZWISKO"), d.text("OPIS"), d.text("ROK_BIEZ"),
                            d.text("MC_BIEZ"), whole(d.number("LICZBA_DOK")),
                            d.current().date("DATA_MODYF")});
    return rows;
}

std::pair<int, int> AbsenceSite::entitlementPair(int nrEw) const {
    auto held = open(root, "KOS.DBF");
    auto& d = *held;
    for (bool more = d.first(); more; more = d.next())
        if (whole(d.number("NR_EW")) == nrEw)
            return {whole(d.number("G_URLOP")), whole(d.number("M_URLOP"))};
    // {-1, -1} marks an employee missing from KOS.
    return {-1, -1};
}

int AbsenceSite::entitlement(int nrEw) const {
    auto [hours, minutes] = entitlementPair(nrEw);
    // Entitlement in minutes: 80 hours and 0 minutes give 4800, while a missing employee gives
    // -61.
    return 60 * hours + minutes;
}

void AbsenceSite::setEmployee(int nrEw, double etat, int hours, int minutes) const {
    auto held = open(root, "KOS.DBF");
    auto& d = *held;
    // Only the first row with the number is changed; an unknown number changes nothing.
    for (bool more = d.first(); more; more = d.next())
        if (whole(d.number("NR_EW")) == nrEw) {
            d.edit();
            d.set("ETAT", n(etat));
            d.set("G_URLOP", n(hours));
            d.set("M_URLOP", n(minutes));
            d.post();
            return;
        }
}

namespace {

// April 2026 begins on a Wednesday; Easter Monday is the 6th.
char aprilKind(int day) {
    if (day > 30) return '*';
    // Day 1 gives (1 + 1) % 7 = 2, a Wednesday; day 4 is a Saturday ('W'), day 5 a Sunday ('S'),
    // and day 31 does not exist in April ('*').
    const int weekday = (day + 1) % 7; // 0 Monday .. 6 Sunday
    if (day == 6 || weekday == 6) return 'S';
    return weekday == 5 ? 'W' : 'R';
}

std::string two(int d) {
    return (d < 10 ? "0" : "") + std::to_string(d);
}

Row schedule(int nrEw, const char* name, int norm, int employedFrom) {
    Row r = {{"NUMER", n(kPackage)}, {"NR_EW", n(nrEw)}, {"NAZWISKO", t(name)}};
    for (int d = 1; d <= 31; ++d) {
        char kind = aprilKind(d);
        // Days before the employment start are lower-cased, so they never equal 'R' and carry no
        // working minutes or Z_ mark.
        if (d < employedFrom) kind = static_cast<char>(std::tolower(kind));
        r.push_back({"D_" + two(d), t(std::string(1, kind))});
        const int minutes = kind == 'R' ? norm : 0;
        // The norm is split into hours and minutes: 420 gives 7 and 0, 450 would give 7 and 30.
        r.push_back({"GD_" + two(d), n(minutes / 60)});
        r.push_back({"MN_" + two(d), n(minutes % 60)});
        r.push_back({"Z_" + two(d), t(kind == 'R' ? "1" : "")});
    }
    return r;
}

Row kind(const char* kod, const char* meaning, const char* zus, const char* field,
         bool active = true) {
    return {{"KOD", t(kod)},        {"ZNACZENIE", t(meaning)}, {"ZUS", t(zus)},
            {"NAZ_POLA", t(field)}, {"AKTYWNY", active},       {"EDYTOWALNY", false}};
}

} // namespace

void AbsenceSite::addRegisterTables() {
    fx.table("KodyUZ", year,
             {kind("01", "Urlop wypoczynkowy", "100", "GUWYP_U"),
              kind("0C", "Urlop na żądanie", "101", "GUWYP_U"),
              kind("UO", "Urlop okolicznościowy", "090", "GUOKOL_U"),
              kind("UB", "Urlop bezpłatny", "111", "GUB_U"),
              kind("UM", "Urlop macierzyński", "311", "EWIDENCJA"),
              kind("UX", "Urlop wychowawczy", "312", "EWIDENCJA", false),
              kind("10", "Odbiór nadgodzin 1:1", "900", "EWIDENCJA"),
              kind("1", "Choroba", "331", "GROBCHOR"), kind("2", "Opieka", "332", "GROBCHOR")});
    fx.table("RodZW", year,
             {{{"KOD", t("A")}, {"ZNACZENIE", t("Niezdolność powyżej 90 dni")}},
              {{"KOD", t("B")}, {"ZNACZENIE", t("Choroba w okresie ciąży")}}});
    fx.table("Licznik", year, {{{"URLOPY", n(40)}, {"ZWOLNIENIA", n(70)}}});
    fx.table("KARTYDZ", year);
    fx.table("STAKOSZ", year,
             {{{"KOD", t("50100")}, {"NAZWA", t("Obróbka")}, {"CZY_ZLEC", false}}});
    fx.table("KATZLEC", year);
    // Schedules exist only for employees 11 and 12, with 12 employed from the 15th; employee 13
    // has none.
    fx.table("HARMON", year,
             {schedule(11, "Śliwa Ewa", 480, 1), schedule(12, "Łukasik Jan", 420, 15)});
    // The schedule and holiday data are loaded only after every table above has been written.
    session.HarmMca.Load({root, year, 7, 4, 'O'});
    session.holidays.SetYear(2026);
}

int AbsenceSite::cards() const {
    auto held = open(year, "KARTYDZ.DBF");
    return static_cast<int>(held->count());
}

int AbsenceSite::documents(const char* file) const {
    auto held = open(year, file);
    return static_cast<int>(held->count());
}

std::optional<xb::Record> AbsenceSite::card(int nrEw, int day) const {
    auto held = open(year, "KARTYDZ.DBF");
    for (bool more = held->first(); more; more = held->next())
        if (whole(held->number("NR_EW")) == nrEw && whole(held->number("KTORA")) == 0 &&
            held->current().date("Z_DNIA") == xb::Date{2026, 4, day})
            return held->current();
    return std::nullopt;
}

void AbsenceSite::addWorkCard(int nrEw, int day, int minutes) const {
    auto held = open(year, "KARTYDZ.DBF");
    held->append();
    held->set("NUMER", n(kPackage));
    held->set("NR_EW", n(nrEw));
    held->set("Z_DNIA", xb::Date{2026, 4, day});
    held->set("KTORA", n(0));
    // Minutes are stored as hours and minutes in both GODZ/MIN and GPRACY_R/MPRACY_R: 450 gives 7
    // and 30 in each pair.
    held->set("GODZ", n(minutes / 60));
    held->set("MIN", n(minutes % 60));
    held->set("GPRACY_R", n(minutes / 60));
    held->set("MPRACY_R", n(minutes % 60));
    held->post();
}

} // namespace absencetest
