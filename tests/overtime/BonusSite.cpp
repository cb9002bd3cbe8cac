/*
 * Builds the site for the bonus and amount tests through the Fixture: the KOS employee table in
 * the data root, the 2026 tables of cost centres, orders and departments with their start and end
 * of year flags, and empty PREMIE, Nag_prem, NAG_PACZ and Kwoty, and then signs the session in.
 * The helpers each open their own Dataset on one year table, found by pathNoCase, and either
 * append one posted record or scan every record. Nothing is kept between calls, so each reading
 * shows whatever the code under test has written to the files by then.
 */
#include "BonusSite.h"

#include "Dataset.h"
#include "Paths.h"

namespace overtimetest {

using ewidor::test::Row;
using xb::Value;

namespace {
// t and n wrap text and numbers as xb::Value; every number is passed as a double.
Value t(const std::string& s) {
    return s;
}
Value n(double d) {
    return d;
}

// STATUS is always 1; ST_KOSZ, ZLECENIE, ZL_ID and ODDZIAL are the home booking that
// Amounts::ChooseEmployee copies, e.g. Łukasik gives 50200, 200202, 2 and 020.
Row employee(int nr, const char* surname, const char* name, int group, const char* centre,
             const char* dept, const char* order, int orderId) {
    return {{"NR_EW", n(nr)},     {"NAZWISKO", t(surname)}, {"IMIE", t(name)},
            {"JEDN", n(group)},   {"STATUS", n(1)},         {"ST_KOSZ", t(centre)},
            {"ODDZIAL", t(dept)}, {"ZLECENIE", t(order)},   {"ZL_ID", n(orderId)}};
}

// JEDNOSTKA is the owning group; POCZ_ROKU and KONC_ROKU are stored as logical fields straight
// from the bools.
Row order(int id, const char* number, const char* name, int owner, bool early, bool late) {
    return {{"ID_ZL", n(id)},        {"NR_ZLEC", t(number)}, {"NAZWA_ZL", t(name)},
            {"JEDNOSTKA", n(owner)}, {"POCZ_ROKU", early},   {"KONC_ROKU", late}};
}
} // namespace

// Fills the session the way a signed-in clerk's session would be filled: only the year 2026, April
// selected, group 7 as the only group, and a single user KL with the bonus and amount rights;
// CurrentUser 0 indexes that one user. YearDir is root + "Rok2026/", so root must end in a
// separator.
void SignIn(ewidor::Session& s, const std::string& root, const std::string& surname) {
    s.dirs.DataRoot = root;
    s.Years = {2026};
    s.LastYear = s.SelectedYear = 2026;
    s.YearText = "2026";
    s.YearDir = root + "Rok2026/";
    s.SelectedMonth = 4;
    s.MonthLabel = "Kwiecień 2026";
    s.GroupNumber = 7;
    s.GroupName = "Wydział siódmy";
    s.GroupCount = 1;
    s.State = ewidor::InstallState::Configured;
    s.settings.Premia = true;
    s.settings.EdycjaKwot = true;
    s.settings.KwiecienKoncemRoku = true;
    ewidor::UserRecord user;
    user.Sign = "KL";
    user.FirstName = "Krystyna";
    user.Surname = surname;
    user.rights.MozePremie = user.rights.EdycjaKwotBox = true;
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = true;
}

// year is initialised from fx in the initialiser list; this relies on fx being declared before
// year in the class, so fx is already built.
BonusSite::BonusSite() : year(fx.yearDir(2026)) {
    const std::string root = fx.root();
    // Surnames out of Polish order in the file: Łukasik comes after Lis, Śliwa after Sowa.
    fx.table("KOS", root,
             {employee(11, "Śliwa", "Ewa", 7, "50100", "010", "100101", 1),
              employee(12, "Łukasik", "Jan", 7, "50200", "020", "200202", 2),
              employee(13, "Lis", "Adam", 7, "50100", "010", "100101", 1),
              employee(21, "Obcy", "Piotr", 12, "50100", "010", "100101", 1)});
    // Both cost centres are valid at the start and at the end of the year.
    fx.table(
        "STAKOSZ", year,
        {{{"KOD", t("50100")}, {"NAZWA", t("Obróbka")}, {"POCZ_ROKU", true}, {"KONC_ROKU", true}},
         {{"KOD", t("50200")}, {"NAZWA", t("Montaż")}, {"POCZ_ROKU", true}, {"KONC_ROKU", true}}});
    // Orders 1 and 4 are flagged for both halves of the year, order 2 only for the start and order
    // 3 only for the end; order 4 belongs to group 12. The amounts tests expect the orders offered
    // each month to follow these flags.
    fx.table("KATZLEC", year,
             {order(1, "100101", "Remont walcarki", 999, true, true),
              order(2, "200202", "Własne", 7, true, false),
              order(3, "300303", "Od maja", 7, false, true),
              order(4, "400404", "Cudze", 12, true, true)});
    // Department 020 lacks the end-of-year flag; the amounts tests expect only 010 in May.
    fx.table("Oddzialy", year,
             {{{"NR_ODDZ", t("010")},
               {"NAZWA_ODDZ", t("Mechaniczny")},
               {"POCZ_ROKU", true},
               {"KONC_ROKU", true}},
              {{"NR_ODDZ", t("020")},
               {"NAZWA_ODDZ", t("Elektryczny")},
               {"POCZ_ROKU", true},
               {"KONC_ROKU", false}}});
    // Passed without rows, so the four tables start empty.
    for (const char* name : {"PREMIE", "Nag_prem", "NAG_PACZ", "Kwoty"})
        fx.table(name, year);
    SignIn(session, root, "Kadrowa");
}

// Appends one record; numer defaults to package 704, and a different number puts the bonus into
// another package, which bonusOf and headers then skip.
void BonusSite::addBonus(long nrEw, const std::string& name, double premia, int numer) const {
    xb::Dataset d(ewidor::pathNoCase(year, "PREMIE.DBF"));
    d.open();
    d.append();
    d.set("NUMER", n(numer));
    d.set("NR_EW", n(static_cast<double>(nrEw)));
    d.set("OPIS_OBIEK", t(name));
    d.set("PREMIA", n(premia));
    d.post();
}

void BonusSite::addHeader(const std::string& stan, const std::string& podpis) const {
    xb::Dataset d(ewidor::pathNoCase(year, "Nag_prem.dbf"));
    d.open();
    d.append();
    d.set("NUMER", n(kPackage));
    d.set("STAN", t(stan));
    d.set("PODPIS", t(podpis));
    d.post();
}

// Appends a new NAG_PACZ record rather than changing one; a test writes "Z" this way after Amounts
// has opened, as another desktop would when closing the month.
void BonusSite::setMonthState(const std::string& stan) const {
    xb::Dataset d(ewidor::pathNoCase(year, "NAG_PACZ.DBF"));
    d.open();
    d.append();
    d.set("NUMER", n(kPackage));
    d.set("STAN", t(stan));
    d.post();
}

// Keeps only the records whose NUMER equals numer, in file order; numeric fields are truncated to
// int.
std::vector<HeaderRow> BonusSite::headers(int numer) const {
    xb::Dataset d(ewidor::pathNoCase(year, "Nag_prem.dbf"));
    d.open();
    std::vector<HeaderRow> rows;
    for (bool more = d.first(); more; more = d.next())
        if (static_cast<int>(d.number("NUMER")) == numer)
            rows.push_back({numer, d.text("STAN"), d.text("NAZWISKO"), d.text("PODPIS"),
                            d.text("OPIS"), d.text("ROK_BIEZ"), d.text("MC_BIEZ"),
                            static_cast<int>(d.number("LICZBA_DOK"))});
    return rows;
}

// Returns PREMIA of the first package-704 record for nrEw; -1 means there is none, which keeps a
// missing row apart from a bonus of 0.
double BonusSite::bonusOf(long nrEw) const {
    xb::Dataset d(ewidor::pathNoCase(year, "PREMIE.DBF"));
    d.open();
    for (bool more = d.first(); more; more = d.next())
        if (static_cast<long>(d.number("NR_EW")) == nrEw &&
            static_cast<int>(d.number("NUMER")) == kPackage)
            return d.number("PREMIA");
    return -1;
}

} // namespace overtimetest
