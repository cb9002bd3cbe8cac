#include "AbsenceSite.h"

#include "Dataset.h"
#include "Paths.h"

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
    return static_cast<int>(v + 0.5);
}

} // namespace

void SignIn(ewidor::Session& s, const std::string& root, const std::string& surname) {
    s.dirs.DataRoot = root;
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
    const bool vacation = std::string(file) == "Urlopy.dbf";
    auto held = open(year, file);
    auto& d = *held;
    d.append();
    d.set("NUMER", n(numer));
    d.set("NR_EW", n(nrEw));
    d.set(vacation ? "OD_DNIA" : "DATA_OD", xb::Date{2026, 4, from});
    d.set(vacation ? "DO_DNIA" : "DATA_DO", xb::Date{2026, 4, to});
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
    return {-1, -1};
}

int AbsenceSite::entitlement(int nrEw) const {
    auto [hours, minutes] = entitlementPair(nrEw);
    return 60 * hours + minutes;
}

void AbsenceSite::setEmployee(int nrEw, double etat, int hours, int minutes) const {
    auto held = open(root, "KOS.DBF");
    auto& d = *held;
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

} // namespace absencetest
