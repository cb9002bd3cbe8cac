/*
 * Builds the catalogue test site on disk and answers questions about it. The constructor writes
 * the root tables (groups, units, staff) through the Fixture, using small row builders. It also
 * writes the 2026 tables (cost centres, departments, orders, counter, cards, optionally MAPA). It
 * then signs a clerk into the session and only then opens TDane on the root and points it at the
 * year. The readers reopen the tables from disk on every call and return trimmed field text of
 * live records, so tests see what the code under test has written.
 */
#include "CatalogueSite.h"

#include "Paths.h"
#include "Table.h"

namespace cataloguetest {

using ewidor::test::Row;
using xb::Value;

namespace {
// Wrap text and numbers as xb::Value; every number is held as a double.
Value t(const char* s) {
    return std::string(s);
}
Value n(double d) {
    return d;
}

// POCZ_ROKU and KONC_ROKU default to true; the header's kEarly, valid January to April only, is
// built with late set to false.
Row order(int id, const char* number, const char* name, int unit, bool early = true,
          bool late = true) {
    return {{"ID_ZL", n(id)},       {"NR_ZLEC", t(number)}, {"NAZWA_ZL", t(name)},
            {"JEDNOSTKA", n(unit)}, {"POCZ_ROKU", early},   {"KONC_ROKU", late}};
}

// Every employee gets G_URLOP 104 and M_URLOP 0; 104 hours are 6240 minutes, which the employee
// list shows as 13 days.
Row employee(int nr, const char* surname, const char* name, int group, int status,
             const char* centre, const char* dept, const char* order, int orderId,
             double etat = 100) {
    return {{"NR_EW", n(nr)},     {"NAZWISKO", t(surname)}, {"IMIE", t(name)},
            {"JEDN", n(group)},   {"STATUS", n(status)},    {"ST_KOSZ", t(centre)},
            {"ODDZIAL", t(dept)}, {"ZLECENIE", t(order)},   {"ZL_ID", n(orderId)},
            {"ETAT", n(etat)},    {"G_URLOP", n(104)},      {"M_URLOP", n(0)}};
}

Row centre(const char* kod, const char* name, bool orders, bool outside, const char* digitAt,
           const char* digits, bool early = true, bool late = true) {
    return {{"KOD", t(kod)},        {"NAZWA", t(name)},        {"CZY_ZLEC", orders},
            {"POZA_ZLEC", outside}, {"KTORA_CYF", t(digitAt)}, {"CYFRY", t(digits)},
            {"GRUPA_1", true},      {"GRUPA_2", true},         {"POCZ_ROKU", early},
            {"KONC_ROKU", late}};
}

// Splits a "YYYY-MM-DD" date with atoi at offsets 0, 5 and 8, each call stopping at the next dash:
// "2026-03-05" gives 2026, 3, 5. The card always belongs to NUMER 704 and employee 101, and
// `field` names the column that holds the order id.
Row card(const char* date, const char* name, const char* field, int id) {
    xb::Date d{std::atoi(date), std::atoi(date + 5), std::atoi(date + 8)};
    return {
        {"NUMER", n(704)}, {"NR_EW", n(101)}, {"Z_DNIA", d}, {"NAZWISKO", t(name)}, {field, n(id)}};
}

// One permitted triple of cost centre, department and order for the whole year; an empty order
// stands for work outside an order.
Row mapa(const char* centre, const char* dept, const char* order) {
    return {{"ST_KOSZT", t(centre)},
            {"ODDZIAL", t(dept)},
            {"ZLECENIE", t(order)},
            {"POCZ_ROKU", true},
            {"KONC_ROKU", true}};
}
} // namespace

// fx is declared before root and year, so it is built first and both initializers can ask it for
// the directories.
CatalogueSite::CatalogueSite(bool withMapa) : root(fx.root()), year(fx.yearDir(2026)) {
    // DOST_JEDN lists groups as three-digit codes: "007012" offers the category to groups 7 and
    // 12, "007" to group 7 only and "012" to group 12 only. Group 7 therefore sees two categories.
    fx.table("GRUPY", root,
             {{{"ID_GRUPY", n(1)}, {"NAZ_GRUPY", t("Robotnicy")}, {"DOST_JEDN", t("007012")}},
              {{"ID_GRUPY", n(2)}, {"NAZ_GRUPY", t("Administracja")}, {"DOST_JEDN", t("007")}},
              {{"ID_GRUPY", n(3)}, {"NAZ_GRUPY", t("Dyrekcja")}, {"DOST_JEDN", t("012")}}});
    fx.table(
        "Jedn", root,
        {{{"NUMER", n(7)},
          {"NAZWA", t("Wydział siódmy")},
          {"ID_LISTY", t("L07")},
          {"ODDZIAL", t("01")}},
         {{"NUMER", n(12)}, {"NAZWA", t("Biuro")}, {"ID_LISTY", t("L12")}, {"ODDZIAL", t("03")}}});
    // Group 7 has seven staff; 201 sits in group 12 and 301 in group 999, and only 101 and 301
    // carry a home order with its id.
    fx.table("KOS", root,
             {employee(101, "Kowalski", "Jan", 7, 1, "100", "01", "003300", kHome),
              employee(102, "Łukasik", "Anna", 7, 2, "200", "01", "", 0, 50),
              employee(103, "Lis", "Piotr", 7, 1, "100", "01", "", 0),
              employee(104, "Żak", "Olga", 7, 1, "100", "01", "", 0),
              employee(105, "Zając", "Ewa", 7, 1, "100", "01", "", 0),
              employee(106, "Sowa", "Adam", 7, 1, "100", "01", "", 0),
              employee(107, "Śliwa", "Iga", 7, 1, "100", "01", "", 0),
              employee(201, "Nowak", "Maria", 12, 3, "300", "03", "", 0, 75),
              employee(301, "Wilk", "Karol", 999, 1, "100", "01", "003400", kFree)});
    // Centre 300 has no orders, and 200 and 400 allow no work outside an order; KTORA_CYF and
    // CYFRY of 200 come back in the home order request.
    fx.table("STAKOSZ", year,
             {centre("100", "Produkcja", true, true, "0", ""),
              centre("200", "Montaż", true, false, "4", "15"),
              centre("300", "Biuro", false, true, "0", ""),
              centre("400", "Narzędziownia", true, false, "3", "1")});
    fx.table("Oddzialy", year,
             {{{"NR_ODDZ", t("01")},
               {"NAZWA_ODDZ", t("Pierwszy")},
               {"POCZ_ROKU", true},
               {"KONC_ROKU", true}},
              {{"NR_ODDZ", t("03")},
               {"NAZWA_ODDZ", t("Trzeci")},
               {"POCZ_ROKU", true},
               {"KONC_ROKU", true}}});
    // Unit 999 marks the central orders; the numbers are the ones the header lists beside each
    // SiteOrder.
    fx.table(
        "KATZLEC", year,
        {order(kCentral, "001023", "Remont hali", 999), order(kOnCard, "002015", "Malowanie", 7),
         order(kEarly, "003100", "Transport", 7, true, false),
         order(kOtherGroup, "004500", "Obce", 12),
         order(kCentralLate, "001500", "Centralne późne", 999, false, true),
         order(kArchived, "002300", "Używane w archiwum", 7),
         order(kHome, "003300", "Macierzyste", 7), order(kFree, "003400", "Tylko zwolniony", 7)});
    // ZLECENIA starts at kCounter, 20, above every order id of the site.
    fx.table("Licznik", year,
             {{{"ZLECENIA", n(kCounter)}, {"URLOPY", n(1)}, {"ZWOLNIENIA", n(1)}}});
    // These cards are the only uses of kOnCard and kArchived: the daily card names its order in
    // ZL_ID3, the archived one in ZL_ID.
    fx.table("KARTYDZ", year, {card("2026-03-05", "Kowalski Jan", "ZL_ID3", kOnCard)});
    fx.table("ARCHIWDZ", year, {card("2026-01-12", "Kowalski Jan", "ZL_ID", kArchived)});
    // MAPA permits Kowalski's 003300 only on 100/01, and department 03 only with centre 100 and
    // order 001023.
    if (withMapa)
        fx.table("MAPA", year,
                 {mapa("100", "01", "003300"), mapa("100", "01", ""), mapa("200", "01", ""),
                  mapa("100", "03", "001023")});

    // MapaPresent is set after the sign-in, which does not touch it; the session's directories are
    // filled before TDane opens the tables.
    SignInClerk(session, root, year);
    session.MapaPresent = withMapa;
    data.OpenRootTables(root);
    data.PointToYear(year);
}

// Fills the session field by field: one user with EdycjaZbior and the group list "/007/012",
// matching GroupCount 2, and group 7 as the current group. 2026 is both the last and the selected
// year, with April chosen.
void SignInClerk(ewidor::Session& session, const std::string& root, const std::string& year) {
    ewidor::UserRecord user;
    user.FirstName = "Krystyna";
    user.Surname = "Kadrowa";
    user.Sign = "KL";
    user.Groups = "/007/012";
    user.rights.EdycjaZbior = true;
    session.Users = {user};
    session.CurrentUser = 0;
    session.RightsValid = true;
    session.GroupCount = 2;
    session.GroupNumber = 7;
    session.GroupName = "Wydział siódmy";
    session.GroupDepartment = "01";
    session.dirs.DataRoot = root;
    session.Years = {2026};
    session.LastYear = 2026;
    session.SelectedYear = 2026;
    session.YearText = "2026";
    session.YearDir = year;
    session.SelectedMonth = 4;
    session.MonthLabel = "Kwiecień 2026";
    session.settings.KwiecienKoncemRoku = true;
    session.settings.JestMacierzysteZlecenie = true;
    session.settings.KontrolowacUrlopy = true;
    session.State = ewidor::InstallState::Configured;
}

// Joins each shown message's title and text with "|", so a whole dialogue compares as one string
// per message.
std::vector<std::string> CatalogueSite::shown() const {
    std::vector<std::string> out;
    for (const auto& e : prompter.entries())
        out.push_back(e.title + "|" + e.text);
    return out;
}

// Every field is read as text and trimmed, numbers and logicals included, e.g. ETAT as "12.50" and
// a true flag as "T". Deleted records are skipped, so a row's position counts only live records.
std::vector<std::vector<std::string>> readTable(const std::string& path,
                                                const std::vector<std::string>& fields) {
    auto table = xb::Table::open(path);
    std::vector<std::vector<std::string>> rows;
    for (uint32_t r = 1; r <= table->recordCount(); ++r) {
        xb::Record record = table->read(r);
        if (record.deleted()) continue;
        std::vector<std::string> row;
        for (const auto& f : fields)
            row.push_back(ewidor::trim(record.text(f)));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> CatalogueSite::orderNumbers() const {
    std::vector<std::string> out;
    for (const auto& row : readTable(ewidor::pathNoCase(year, "KATZLEC.DBF"), {"NR_ZLEC"}))
        out.push_back(row[0]);
    return out;
}

// Reads ZLECENIA of the first live row; 0 when no live row is left, and std::stoi throws if the
// text is not a number.
int CatalogueSite::counter() const {
    auto rows = readTable(ewidor::pathNoCase(year, "Licznik.dbf"), {"ZLECENIA"});
    return rows.empty() ? 0 : std::stoi(rows[0][0]);
}

} // namespace cataloguetest
