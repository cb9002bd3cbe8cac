/*
 * Holds the demo site's fixed dictionaries as constant tables and turns each into rows of named
 * fields, one row per record. Most functions copy a table field by field. Employees derives each
 * employee from his index alone, Combinations crosses cost centres, departments and central
 * orders, and ExtraDays works out two January days from the year. The functions share no state,
 * can be called in any order and give the same rows for the same argument.
 */
#include "DemoData.h"

#include <chrono>

namespace ewidor::demo {
namespace {

// Categories() writes the seven flags, in declaration order, as CZY_SWIAT, CZY_NOCNE, CZY_4BRYG,
// CZY_KILKA, JEDNO_SK, CZY_CIAGLY and CZY_AWARIE, kontrola as KONTROLA and ileMcy as ILE_MCY.
struct CategoryDef {
    int id;
    const char* name;
    bool swiat, nocne, bryg4, kilka, jednoSk, ciagly, awarie;
    const char* kontrola;
    int ileMcy;
    const char* dostJedn;
};

// Each category exercises a flag; DOST_JEDN lists the groups with three digits.
const CategoryDef kCategories[] = {
    {1, "Pracownicy umysłowi", false, false, false, false, false, false, false, " ", 1, "001002117"},
    {2, "Robotnicy dniówkowi", true, true, false, false, false, false, false, " ", 1, "001002"},
    {3, "Czterobrygadowi", true, true, true, false, false, true, false, "K", 3, "001002"},
    {4, "Ruch ciągły", true, true, false, false, false, true, false, "K", 1, "002"},
    {5, "Służby awaryjne", false, true, false, true, false, false, true, " ", 1, "001002"},
    {6, "Kierowcy", false, false, false, true, false, false, false, "K", 2, "001117"},
    {7, "Jedno stanowisko", false, false, false, false, true, false, false, " ", 1, "117"},
    {8, "Praktykanci", false, false, false, false, false, false, false, " ", 1, "117"},
};

// categories is the cycle Employees() walks for the group: the employee with index i takes
// categories[(i / 3) % size].
struct GroupDef {
    int number;
    const char* name;
    const char* listId;
    const char* department;
    std::vector<int> categories;
};

// Employees() deals employees to these three groups in turn by i % 3, so the table's order decides
// each employee's group; the numbers match the three-digit entries of the categories' DOST_JEDN.
const GroupDef kGroups[] = {
    {1, "Wydział Mechaniczny", "M01", "010", {2, 3, 5, 6, 1}},
    {2, "Wydział Elektryczny", "E02", "020", {4, 3, 5, 2, 1}},
    {117, "Dział Administracji", "A17", "030", {1, 7, 6, 8}},
};

// categories lists the category ids the centre accepts; firstCostCentreOf() searches it and
// CostCentres() turns it into GRUPA_n flags. czyZlec and pozaZlec decide whether Combinations()
// gives the centre an order-less row, order rows, or both.
struct CostCentreDef {
    const char* kod;
    const char* name;
    bool czyZlec, pozaZlec;
    const char* ktoraCyf;
    const char* cyfry;
    std::vector<int> categories;
    bool pocz, konc;
};

const CostCentreDef kCostCentres[] = {
    {"50100", "Obróbka skrawaniem", true, false, "1", "12", {2, 3}, true, true},
    {"50200", "Montaż maszyn", true, false, "1", "1", {2, 3, 5}, true, true},
    {"50300", "Remonty mechaniczne", true, true, "0", "", {2, 5}, true, true},
    {"52100", "Zasilanie energetyczne", true, false, "3", "15", {3, 4, 5}, true, true},
    {"52200", "Automatyka i pomiary", false, false, "0", "", {2, 4, 5}, true, true},
    {"53000", "Transport wewnętrzny", true, false, "2", "0123", {6}, true, true},
    {"54000", "Administracja", false, false, "0", "", {1, 7, 8}, true, true},
    {"54100", "Kadry i płace", false, false, "0", "", {1}, true, true},
    {"55000", "Magazyn główny", false, false, "0", "", {1, 2, 6}, true, true},
    {"56000", "Inwestycje", true, false, "1", "3", {2, 5}, false, true},
};

// owner 999 marks an order of the central file, the only ones CentralOrderFile() and
// Combinations() take; the other owners carry a group number from kGroups.
struct OrderDef {
    int id;
    const char* number;
    const char* name;
    int owner;
    bool pocz, konc;
};

const OrderDef kOrders[] = {
    {1, "100101", "Remont kapitalny walcarki", 999, true, true},
    {2, "110205", "Modernizacja linii montażowej", 999, true, true},
    {3, "120017", "Przegląd suwnic", 999, true, false},
    {4, "101023", "Konserwacja sieci 6 kV", 999, true, true},
    {5, "205150", "Wymiana rozdzielni R-2", 999, false, true},
    {6, "215530", "Oświetlenie hali nr 3", 999, true, true},
    {7, "301015", "Budowa magazynu wyrobów", 999, true, true},
    {8, "310022", "Dostawy dla odbiorców zewnętrznych", 999, true, true},
    {9, "100900", "Naprawy bieżące wydziału", 1, true, true},
    {10, "200900", "Pomiary ochronne", 2, true, true},
    {11, "010900", "Przewozy osobowe", 117, true, true},
};

struct DepartmentDef {
    const char* number;
    const char* name;
};

const DepartmentDef kDepartments[] = {
    {"010", "Oddział Mechaniczny"},
    {"020", "Oddział Elektryczny"},
    {"030", "Oddział Administracyjny"},
    {"040", "Oddział Transportu"},
};

// Each of the four name lists holds exactly thirty entries, the modulus Employees() indexes them
// with.
const char* const kMaleSurnames[] = {"Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk",
                                     "Kamiński", "Lewandowski", "Zieliński", "Szymański", "Woźniak",
                                     "Dąbrowski", "Kozłowski", "Jankowski", "Mazur", "Kwiatkowski",
                                     "Krawczyk", "Piotrowski", "Grabowski", "Nowakowski", "Pawłowski",
                                     "Michalski", "Król", "Wieczorek", "Jabłoński", "Wróbel",
                                     "Nowicki", "Majewski", "Olszewski", "Stępień", "Malinowski"};
const char* const kMaleNames[] = {"Jan", "Andrzej", "Piotr", "Krzysztof", "Stanisław", "Tomasz",
                                  "Paweł", "Józef", "Marcin", "Marek", "Michał", "Grzegorz",
                                  "Jerzy", "Tadeusz", "Adam", "Łukasz", "Zbigniew", "Ryszard",
                                  "Dariusz", "Henryk", "Mariusz", "Kazimierz", "Wojciech",
                                  "Robert", "Mateusz", "Marian", "Rafał", "Jacek", "Janusz", "Mirosław"};
const char* const kFemaleSurnames[] = {"Nowak", "Kowalska", "Wiśniewska", "Wójcik", "Kowalczyk",
                                       "Kamińska", "Lewandowska", "Zielińska", "Szymańska", "Woźniak",
                                       "Dąbrowska", "Kozłowska", "Jankowska", "Mazur", "Kwiatkowska",
                                       "Krawczyk", "Piotrowska", "Grabowska", "Nowakowska", "Pawłowska",
                                       "Michalska", "Król", "Wieczorek", "Jabłońska", "Wróbel",
                                       "Nowicka", "Majewska", "Olszewska", "Stępień", "Malinowska"};
const char* const kFemaleNames[] = {"Anna", "Maria", "Katarzyna", "Małgorzata", "Agnieszka",
                                    "Barbara", "Ewa", "Krystyna", "Elżbieta", "Magdalena",
                                    "Joanna", "Zofia", "Monika", "Teresa", "Danuta", "Natalia",
                                    "Aleksandra", "Karolina", "Marta", "Beata", "Dorota", "Halina",
                                    "Jadwiga", "Janina", "Grażyna", "Iwona", "Jolanta", "Paulina",
                                    "Justyna", "Bożena"};

// Returns the first centre in table order that accepts the category and has pocz set, e.g. 50100
// for category 3 and 52100 for category 4. With the tables as they stand each category 1..8 finds
// one; the first centre is only a fallback for a category no such centre accepts.
const char* firstCostCentreOf(int category) {
    for (const auto& c : kCostCentres)
        for (int allowed : c.categories)
            if (allowed == category && c.pocz) return c.kod;
    return kCostCentres[0].kod;
}

} // namespace

std::vector<Row> Categories() {
    std::vector<Row> rows;
    for (const auto& c : kCategories)
        rows.push_back({{"ID_GRUPY", double(c.id)}, {"NAZ_GRUPY", std::string(c.name)},
                        {"CZY_SWIAT", c.swiat}, {"CZY_NOCNE", c.nocne}, {"CZY_4BRYG", c.bryg4},
                        {"CZY_KILKA", c.kilka}, {"JEDNO_SK", c.jednoSk}, {"CZY_CIAGLY", c.ciagly},
                        {"CZY_AWARIE", c.awarie}, {"KONTROLA", std::string(c.kontrola)},
                        {"ILE_MCY", double(c.ileMcy)}, {"DOST_JEDN", std::string(c.dostJedn)}});
    return rows;
}

std::vector<Row> Groups() {
    std::vector<Row> rows;
    for (const auto& g : kGroups)
        rows.push_back({{"NUMER", double(g.number)}, {"NAZWA", std::string(g.name)},
                        {"ID_LISTY", std::string(g.listId)}, {"ODDZIAL", std::string(g.department)}});
    return rows;
}

// Employee i depends on i alone, so a count of n yields the first n of one fixed sequence.
// Example, i = 4: group 2, category {4, 3, 5, 2, 1}[4 / 3 % 5] = 3, female because i is odd,
// surname index 28, first-name index 44 % 30 = 14, full time, NR_EW 100153.
std::vector<Row> Employees(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const GroupDef& g = kGroups[i % 3];
        int category = g.categories[static_cast<size_t>(i / 3) % g.categories.size()];
        bool female = i % 2 == 1;
        // 7 is coprime to 30, so any thirty consecutive employees get thirty different surname
        // indexes.
        int k = (i * 7) % 30;
        std::string surname = female ? kFemaleSurnames[k] : kMaleSurnames[k];
        // The second thirty share the first thirty's surnames: other first names keep
        // every employee's name his own.
        const int first = (i * 11 + i / 30 * 13) % 30;
        std::string name = female ? kFemaleNames[first] : kMaleNames[first];
        // The test for 50 comes first: i = 6 gives 50, i = 10 gives 75, and i = 76, which passes
        // both tests, gives 50.
        double etat = i % 7 == 6 ? 50 : (i % 11 == 10 ? 75 : 100);
        // 26 days less i % 10, at 8 hours each, so from 136 to 208 hours.
        int vacationHours = (26 - i % 10) * 8;
        // NR_EW steps by 13 from 100101. JEDN is 999 instead of the group for i = 19, 39, … and
        // M_URLOP is 30 when i % 4 == 3.
        rows.push_back({{"NR_EW", double(100101 + i * 13)}, {"NAZWISKO", surname}, {"IMIE", name},
                        {"JEDN", double(i % 20 == 19 ? 999 : g.number)}, {"STATUS", double(category)},
                        {"ETAT", etat}, {"ST_KOSZ", std::string(firstCostCentreOf(category))},
                        {"ODDZIAL", std::string(g.department)}, {"ZLECENIE", std::string()},
                        {"ZL_ID", 0.0}, {"G_URLOP", double(vacationHours)},
                        {"M_URLOP", double(i % 4 == 3 ? 30 : 0)}});
    }
    return rows;
}

std::vector<Row> CostCentres() {
    std::vector<Row> rows;
    for (const auto& c : kCostCentres) {
        Row r{{"KOD", std::string(c.kod)},           {"NAZWA", std::string(c.name)},
              {"CZY_ZLEC", c.czyZlec},               {"POZA_ZLEC", c.pozaZlec},
              {"KTORA_CYF", std::string(c.ktoraCyf)}, {"CYFRY", std::string(c.cyfry)},
              {"POCZ_ROKU", c.pocz},                 {"KONC_ROKU", c.konc}};
        // Rows get one GRUPA_n per accepted category after the eight fixed fields, so their
        // lengths differ and an unaccepted category has no field rather than false.
        for (int n : c.categories) r.push_back({"GRUPA_" + std::to_string(n), true});
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<Row> Orders() {
    std::vector<Row> rows;
    for (const auto& o : kOrders)
        rows.push_back({{"ID_ZL", double(o.id)}, {"NR_ZLEC", std::string(o.number)},
                        {"NAZWA_ZL", std::string(o.name)}, {"JEDNOSTKA", double(o.owner)},
                        {"POCZ_ROKU", o.pocz}, {"KONC_ROKU", o.konc}});
    return rows;
}

std::vector<Row> CentralOrderFile() {
    std::vector<Row> rows;
    // Only the owner-999 orders, ids 1 to 8, go out, and without ID_ZL.
    for (const auto& o : kOrders)
        if (o.owner == 999)
            rows.push_back({{"NR_ZLEC", std::string(o.number)}, {"NAZWA_ZL", std::string(o.name)},
                            {"JEDNOSTKA", 999.0}, {"POCZ_ROKU", o.pocz}, {"KONC_ROKU", o.konc}});
    return rows;
}

std::vector<Row> Departments() {
    std::vector<Row> rows;
    for (const auto& d : kDepartments)
        rows.push_back({{"NR_ODDZ", std::string(d.number)}, {"NAZWA_ODDZ", std::string(d.name)},
                        {"POCZ_ROKU", true}, {"KONC_ROKU", true}});
    return rows;
}

std::vector<Row> AbsenceCodes() {
    struct Code {
        const char *kod, *meaning, *zus, *field;
        bool active;
    };
    const Code codes[] = {
        {"UW", "Urlop wypoczynkowy", "100", "GUWYP_U", true},
        {"UO", "Urlop okolicznościowy", "101", "GUOKOL_U", true},
        {"OP", "Opieka nad dzieckiem", "102", "GOPIEKI_U", true},
        {"UB", "Urlop bezpłatny", "111", "GUB_U", true},
        {"UZ", "Urlop zdrowotny", "121", "GROBZCH_U", true},
        {"NN", "Nieobecność nieusprawiedliw.", "151", "GNN_U", true},
        {"UM", "Urlop macierzyński", "311", "EWIDENCJA", true},
        {"UX", "Urlop wychowawczy", "312", "EWIDENCJA", false},
        {"10", "Odbiór nadgodzin 1:1", "900", "EWIDENCJA", true},
        {"0G", "Odbiór nadgodzin 1,5:1", "901", "EWIDENCJA", true},
        {"1", "Choroba", "331", "GROBCHOR", true},
        {"2", "Opieka nad członkiem rodziny", "332", "GROBCHOR", true},
        {"3", "Wypadek przy pracy", "333", "GROBCHOR", true},
        {"4", "Choroba w okresie ciąży", "334", "GROBCHOR", true},
        {"5", "Kwarantanna", "335", "GROBCHOR", false},
    };
    std::vector<Row> rows;
    for (const auto& c : codes)
        rows.push_back({{"KOD", std::string(c.kod)}, {"ZNACZENIE", std::string(c.meaning)},
                        {"ZUS", std::string(c.zus)}, {"NAZ_POLA", std::string(c.field)},
                        {"AKTYWNY", c.active}, {"EDYTOWALNY", false}});
    return rows;
}

std::vector<Row> SickLeaveKinds() {
    const std::pair<const char*, const char*> kinds[] = {
        {"A", "Niezdolność powyżej 90 dni"}, {"B", "Choroba w okresie ciąży"},
        {"C", "Nadużycie alkoholu"},         {"D", "Gruźlica"},
        {"E", "Choroba zakaźna"},
    };
    std::vector<Row> rows;
    for (const auto& [kod, meaning] : kinds)
        rows.push_back({{"KOD", std::string(kod)}, {"ZNACZENIE", std::string(meaning)}});
    return rows;
}

std::vector<Row> Combinations() {
    std::vector<Row> rows;
    auto add = [&](const char* kod, const char* dept, const char* order, bool pocz, bool konc) {
        rows.push_back({{"ST_KOSZT", std::string(kod)}, {"ODDZIAL", std::string(dept)},
                        {"ZLECENIE", std::string(order)}, {"POCZ_ROKU", pocz}, {"KONC_ROKU", konc}});
    };
    for (const auto& c : kCostCentres)
        for (const auto& d : kDepartments) {
            // An order-less row comes when the centre takes no orders or also takes work outside
            // them, and order rows only when it takes orders. For each department 50300 gives 1 +
            // 8 rows, 50100 gives 8 and 52200 gives 1; the ten centres give 53 rows per
            // department, 212 in all.
            if (!c.czyZlec || c.pozaZlec) add(c.kod, d.number, "", c.pocz, c.konc);
            if (!c.czyZlec) continue;
            // A combination is open at the year's start or end only where both the centre and the
            // order are, so 56000 gives POCZ_ROKU false with every order.
            for (const auto& o : kOrders)
                if (o.owner == 999) add(c.kod, d.number, o.number, c.pocz && o.pocz, c.konc && o.konc);
        }
    return rows;
}

std::vector<Row> ExtraDays(int year) {
    using namespace std::chrono;
    // An extra day off on 2 January (unless it falls on a weekend) and a working
    // Saturday on the second Saturday of January that makes up for it.
    std::vector<Row> rows;
    year_month_day second{std::chrono::year{year} / January / 2d};
    weekday wd{sys_days{second}};
    auto toDate = [](year_month_day d) {
        return xb::Date{int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))};
    };
    if (wd != Saturday && wd != Sunday) rows.push_back({{"DZIEN", toDate(second)}, {"RODZAJ", std::string("DW")}});
    // Saturday[2] is the second Saturday whatever weekday the year starts on. If 1 January is a
    // Monday, 2 January is a day off and 13 January the working Saturday. The Saturday row is
    // added even when 2 January is a weekend day and no day-off row came before it.
    year_month_day saturday{std::chrono::year{year} / January / Saturday[2]};
    rows.push_back({{"DZIEN", toDate(saturday)}, {"RODZAJ", std::string("SR")}});
    return rows;
}

std::vector<Row> Counters() {
    int next = 1;
    // next starts at 1 and ends one past the largest order id, 12 with the table as it stands.
    for (const auto& o : kOrders) next = std::max(next, o.id + 1);
    return {{{"ZLECENIA", double(next)}, {"URLOPY", 1.0}, {"ZWOLNIENIA", 1.0}}};
}

} // namespace ewidor::demo
