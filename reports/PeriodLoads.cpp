/*
 * Serves the period sums window from tables prepared for a period. These are the load table of
 * time per cost centre, department and order, the period sum table of card hours, and a statistics
 * table derived from the sum table on first use. Open reads the grouped loads once, and Loads,
 * Lists and the charts filter that copy in memory. Employees, Days, the class queries, Balance and
 * the statistics run SQL through xb::Query on the year directory. Classes and the statistics table
 * are built lazily in const methods behind flags, and Close deletes all three files.
 */
#include "PeriodLoads.h"

#include "Access.h"
#include "DayTexts.h"
#include "PolishCollation.h"
#include "SessionControl.h"
#include "sql/Query.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>

namespace ewidor {
namespace {

std::string inDir(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

std::string quoted(const std::string& table) {
    // The table name goes in double quotes after FROM.
    return "FROM \"" + table + "\"";
}

long long number(const xb::Query& q, const char* column) {
    return static_cast<long long>(q.number(column));
}

HoursMinutes pair(const xb::Query& q) {
    // Reads the Godziny and Minuty columns that hoursMinutes produces.
    return {number(q, "Godziny"), number(q, "Minuty")};
}

// A signed total as hours and minutes of one sign, so that 60 * hours + minutes gives the
// total back also below zero (-90 is -1 h -30 min, -30 is 0 h -30 min).
HoursMinutes split(long long total) {
    return {total / 60, total % 60};
}

// The sum and its split of `minutes` (an expression in minutes), as the lists show it.
std::string hoursMinutes(const std::string& minutes) {
    // TRUNCATE drops the fraction of the hours, and MOD over the integer sum keeps the remainder:
    // a sum of 135 gives 2 and 15.
    return "TRUNCATE(SUM(" + minutes + ")/60,0) AS Godziny, MOD(CONVERT(SUM(" + minutes +
           "),SQL_INTEGER),60) AS Minuty";
}

// X(field): 60 x the hours field + its minutes field, for a class stem ("N50_N").
std::string x(const std::string& stem) {
    // "N50_N" becomes "(60*GN50_N+MN50_N)", so each stem is summed as a whole number of minutes.
    return "(60*G" + stem + "+M" + stem + ")";
}

void run(xb::Query& q, const std::function<void()>& row) {
    q.open();
    // Calls row once per result row while first and next report a row and eof is false, then
    // closes the query.
    for (bool more = q.first(); more && !q.eof(); more = q.next())
        row();
    q.close();
}

struct ClassDef {
    // The fields are the button name, the label, the label in emergency mode, the hours and
    // minutes field expressions, the title, and the title in emergency mode. A null emergency
    // field keeps the normal text.
    const char *button, *label, *emergencyLabel, *hours, *minutes, *title, *emergencyTitle;
};

// The 22 classes of "&Suma godzin"; the 50 % and 100 % ones read otherwise in the
// emergency-overtime mode, where the emergency overtime has rows of its own.
const ClassDef kClasses[] = {
    {"PcPRA", "Pracy : ", nullptr, "GPRACY_R", "MPRACY_R", "Godzin pracy", nullptr},
    {"Pc50", "Nadliczbowych 50% : ", "Nadl. nieawaryjn. 50% : ", "GN50_N", "MN50_N",
     "Godzin nadliczbowych 50%", "Godzin nadliczb. 50% nieawaryjnych"},
    {"Pc100", "Nadliczbowych 100% : ", "Nadl. nieawaryjn. 100% : ", "GN100_N +GN100S_N",
     "MN100_N +MN100S_N", "Godzin nadliczbowych 100%", "Godzin nadliczb. 100% nieawaryjnych"},
    {"PcNOC", "Z dod. za pracę w nocy : ", nullptr, "GNOCNE1_I", "MNOCNE1_I", "Godzin nocnych",
     nullptr},
    {"PcSwi", "Z dod. świątecznym : ", nullptr, "GSWIETA_I", "MSWIETA_I",
     "Godzin z dodatkiem świątecznym", nullptr},
    {"PcSob", "Z dod. za soboty : ", nullptr, "GSOBOTY_I", "MSOBOTY_I",
     "Godzin z dod. za pracę w soboty", nullptr},
    {"pcNN", "Nieobecn. nieuspraw. : ", nullptr, "GNN_U", "MNN_U",
     "Godzin nieobecności nieusprawiedl.", nullptr},
    {"PcWyp", "Url. wypoczynkowego : ", nullptr, "GUWYP_U", "MUWYP_U",
     "Godzin urlopu wypoczynkowego", nullptr},
    {"PcOkol", "Url. okolicznościowego : ", nullptr, "GUOKOL_U", "MUOKOL_U",
     "Godzin urlopu okolicznościowego", nullptr},
    {"PcBezp", "Urlopu bezpłatnego : ", nullptr, "GUB_U", "MUB_U", "Godzin urlopu bezpłatnego",
     nullptr},
    {"PcZdrow", "Urlopu zdrowotnego : ", nullptr, "GROBZCH_U", "MROBZCH_U",
     "Godzin urlopu zdrowotnego", nullptr},
    {"PcChor", "Zwolnienia lekarskiego : ", nullptr, "GROBCHOR", "MROBCHOR", "Godzin chorobowego",
     nullptr},
    {"PcOpiek", "Opieki nad dzieckiem : ", nullptr, "GOPIEKI_U", "MOPIEKI_U", "Godzin opieki",
     nullptr},
    {"PcKur", "Kursów, szkoleń : ", nullptr, "GNOCNE2_I", "MNOCNE2_I", "Godzin kursów, ćwiczeń",
     nullptr},
    {"PcDel", "Delegacji : ", nullptr, "GDELEG_U", "MDELEG_U", "Godzin delegacji", nullptr},
    {"pcNUP", "Nieobecn. uspr. płatnej : ", nullptr, "GUP_U", "MUP_U",
     "Godzin nieobecności usprawiedl. płatnych", nullptr},
    {"PcNUN", "Nieob. uspr. bezpłatn. : ", nullptr, "GUN_U", "MUN_U",
     "Godzin nieobecności usprawiedl. bezpłatnych", nullptr},
    {"PcDod50D", "Z dodatkiem 50% : ", nullptr, "GDOD50_I", "MDOD50_I",
     "Godzin z dod. 50% za dobę pracown.", nullptr},
    {"Pc50A", "Nadliczb. awaryj. 50% : ", nullptr, "GN50A_N", "MN50A_N",
     "Godzin nadliczbowych 50% awaryjnych", nullptr},
    {"Pc100A", "Nadliczb. awaryj. 100% : ", nullptr, "GN100A_N+GN100SA_N", "MN100A_N+MN100SA_N",
     "Godzin nadliczbowych 100% awaryjnych", nullptr},
    {"PcOdb", "Odbiór godzin 1:1 : ", nullptr, "GODB_U", "MODB_U", "Wybranie godzin 1:1", nullptr},
    {"PcOdb15", "Odbiór godzin 1:1,5 : ", nullptr, "GODB15_U", "MODB15_U", "Wybranie godzin 1:1,5",
     nullptr},
};

// 60 x (hours field(s)) + minutes field(s) of a class, as spliced into its lists.
std::string classMinutes(const HourClass& c) {
    // The brackets make the 60 apply to every hours field: "GN100_N +GN100S_N" becomes
    // "60*(GN100_N +GN100S_N)+MN100_N +MN100S_N".
    return "60*(" + c.hours + ")+" + c.minutes;
}

std::string classHasTime(const HourClass& c) {
    // A row counts for the class when its hours and minutes together are positive.
    return "((" + c.hours + "+" + c.minutes + ")>0)";
}

struct StatDef {
    const char *field, *groupTitle, *employeeTitle;
};

// The statistics columns in the order of their titles.
const StatDef kStats[] = {
    {"NORMALNE", "Normalne", "Normalne"},
    {"NADLICZ_50", "Nadliczb. 50%", "Nadliczb. 50%"},
    {"NADL_50AW", "Nadl. 50% Awar.", "Nadl. 50% Awar."},
    {"NADLICZ100", "Nadliczb. 100%", "Nadliczb. 100%"},
    {"NADL_100AW", "Nadl. 100% Awar.", "Nadl. 100% Awar."},
    {"SWIATECZNE", "Świąteczne", "Świąteczne"},
    {"SOBOTNIE", "Sobotnie", "Sobotnie"},
    {"NOC_SWIETA", "Nocne w święta", "Nocne w święta"},
    {"NOCNE", "Nocne rob.", "Nocne w dni rob."},
    {"CHOROBOWE", "Chorobowe", "Chorobowe"},
    {"OPIEKA", "Opieka", "Opieka"},
    {"URLOP", "Urlop", "Urlop"},
    {"OKOLICZNOS", "Url.okolicznościowy", "Url. okolicznościowy"},
    {"BEZPLATNY", "Url. bezpłatny", "Url. bezpłatny"},
    {"ZDROWOTNY", "Url. zdrowotny", "Url. zdrowotny"},
    {"DELEGACJE", "Delegacje", "Delegacje"},
    {"KURSY", "Kursy", "Kursy"},
    {"NN", "Nieobecn. Nieuspraw.", "Nieobecn. nieuspraw."},
    {"GUP_U", "Nb. Uspr. Płatna", "Nb. uspr. płatna"},
    {"GUN_U", "Nb. Uspr. Bezpłatna", "Nb. uspr. bezpłatna"},
    {"ODBIOR", "Odb. godzin 1:1", "Odb. godzin 1:1"},
    {"ODBIOR15", "Odb. godzin 1:1.5", "Odb. godzin 1:1.5"},
};

// The columns both kinds of row share.
std::string commonStatColumns() {
    // Each alias becomes a column of the statistics table. The N100 and N100S stems are added into
    // Nadlicz100, and the three emergency 100 % stems into Nadl_100Aw.
    return x("N50_N") + " AS Nadlicz_50, " + x("N50A_N") + " AS Nadl_50Aw, " + x("N100_N") + "+" +
           x("N100S_N") + " AS Nadlicz100, " + x("N100A_N") + "+" + x("N100SA_N") +
           " AS Nadl_100Aw, " + x("NOCNE2_I") + " AS Kursy, " + x("ROBCHOR") + " AS Chorobowe, " +
           x("UWYP_U") + " AS Urlop, " + x("SOBOTY_I") + " AS Sobotnie, " + x("UOKOL_U") +
           " AS Okolicznos, " + x("DELEG_U") + " AS Delegacje, " + x("UB_U") + " AS Bezplatny, " +
           x("OPIEKI_U") + " AS Opieka, " + x("ODB_U") + " AS Odbior, " + x("ODB15_U") +
           " AS Odbior15, " + x("NN_U") + " AS NN, " + x("ROBZCH_U") + " AS Zdrowotny, " +
           x("UN_U") + " AS GUN_U, " + x("UP_U") + " AS GUP_U";
}

// D: the time of a card that is neither normal nor holiday, Saturday or night work.
std::string notNormal() {
    // Builds a chain of subtractions, one "-(60*G..+M..)" per stem, appended to each Normalne
    // expression.
    std::string d;
    for (const char* stem : {"N50_N", "N100_N", "N100S_N", "N50A_N", "N100A_N", "N100SA_N",
                             "NOCNE2_I", "DELEG_U", "UN_U", "UP_U"})
        d += "-" + x(stem);
    return d;
}

// Matches a card with night hours on which holiday or Saturday time is also recorded.
const char* kNightOnDayOff =
    "((GNOCNE1_I+MNOCNE1_I)>0) AND ((GSWIETA_I+GSOBOTY_I+MSWIETA_I+MSOBOTY_I)>0)";

// Two kinds of card: night work on a holiday or Saturday, where the night hours are counted
// once as night-on-a-day-off; and all others. The normal time of the first kind leaves out
// the holiday and Saturday time beyond the night hours, taken over the whole duration in
// minutes (hours and minutes apart would subtract 1:30 for 2:00 of holiday less 1:30 of night).
std::string statSql(const std::string& from) {
    // UNION ALL keeps every card once, in one branch or the other. With PRACY_R 600, SWIETA_I 120,
    // SOBOTY_I 0 and NOCNE1_I 90, the first branch gives Normalne 600-30-90 = 480 before the
    // notNormal subtractions and Swiateczne 30. The same figures in the second branch would give
    // Normalne 600-120-0-90 = 390.
    return "SELECT NAZWISKO AS nazwisko, " + x("NOCNE1_I") + " AS Noc_Swieta, 0 AS Nocne, ABS(" +
           x("SWIETA_I") + "-" + x("NOCNE1_I") + ") AS Swiateczne, " + x("PRACY_R") + "-ABS(" +
           x("SWIETA_I") + "+" + x("SOBOTY_I") + "-" + x("NOCNE1_I") + ")-" + x("NOCNE1_I") +
           notNormal() + " AS Normalne, " + commonStatColumns() + " " + from + " WHERE " +
           kNightOnDayOff + " UNION ALL SELECT NAZWISKO AS nazwisko, 0 AS Noc_Swieta, " +
           x("NOCNE1_I") + " AS Nocne, " + x("SWIETA_I") + " AS Swiateczne, " + x("PRACY_R") + "-" +
           x("SWIETA_I") + "-" + x("SOBOTY_I") + "-" + x("NOCNE1_I") + notNormal() +
           " AS Normalne, " + commonStatColumns() + " " + from + " WHERE NOT (" + kNightOnDayOff +
           ")";
}

std::string statSums() {
    std::string s;
    for (const StatDef& d : kStats)
        s += std::string(s.empty() ? "" : ", ") + "SUM(" + d.field + ") AS " + d.field;
    return s;
}

std::vector<StatValue> statValues(const xb::Query& q, bool perEmployee) {
    std::vector<StatValue> values;
    for (const StatDef& d : kStats)
        values.push_back({d.field, perEmployee ? d.employeeTitle : d.groupTitle,
                          static_cast<long long>(q.number(d.field))});
    return values;
}

// The load query's condition for a filter, with its parameters.
std::string filterWhere(const LoadFilter& f, xb::Query& q) {
    std::string where;
    auto add = [&](const std::string& condition) {
        where += (where.empty() ? " WHERE " : " AND ") + condition;
    };
    if (f.costCentre) add("(SK=:SK)"), q.setParam("SK", *f.costCentre);
    if (f.department) add("(ODZ=:ODZ)"), q.setParam("ODZ", *f.department);
    if (f.order) add("(ZLID=:ZLID)"), q.setParam("ZLID", static_cast<double>(*f.order));
    return where;
}

// Merges items with equal labels by adding their minutes, and keeps the order in which each label
// first appears.
std::vector<ChartPoint> summed(const std::vector<std::pair<std::string, long long>>& items) {
    std::vector<ChartPoint> points;
    for (const auto& [label, minutes] : items) {
        auto it = std::find_if(points.begin(), points.end(),
                               [&](const ChartPoint& p) { return p.label == label; });
        if (it == points.end())
            points.push_back({label, minutes});
        else
            it->minutes += minutes;
    }
    return points;
}

std::vector<ReviewCell> timeCells(const HoursMinutes& t) {
    return {t.hours, t.minutes};
}

} // namespace

DayShade ShadeOf(const Session& session, const xb::Date& day) {
    using namespace std::chrono;
    const year_month_day ymd{year(day.year), month(static_cast<unsigned>(day.month)),
                             std::chrono::day(static_cast<unsigned>(day.day))};
    const weekday wd{sys_days(ymd)};
    // Sunday or a holiday wins over every other case, so a holiday on a Saturday is red.
    if (wd == Sunday || session.holidays.IsHoliday(ymd)) return DayShade::Red;
    // An extra day off, or a Saturday not declared an extra working day, is green.
    if (session.extraDays.IsExtraDayOff(ymd) ||
        (wd == Saturday && !session.extraDays.IsExtraWorkDay(ymd)))
        return DayShade::Green;
    return DayShade::Plain;
}

std::string WorkedVerb(const std::string& name) {
    // Trailing spaces are removed first, so a padded name is tested on its last letter. A name
    // ending in 'a' or 'A' gets the feminine form, and an empty name gets the masculine form.
    std::string trimmed = name;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    const bool feminine = !trimmed.empty() && (trimmed.back() == 'a' || trimmed.back() == 'A');
    return feminine ? "przepracowała" : "przepracował";
}

std::string LoadFilter::Text() const {
    std::string text;
    // Joins the set conditions with " AND "; SK and ODZ are quoted, while ZLID is written as a
    // bare number.
    auto add = [&](const std::string& c) { text += (text.empty() ? "" : " AND ") + c; };
    if (costCentre) add("SK=\"" + *costCentre + "\"");
    if (department) add("ODZ=\"" + *department + "\"");
    if (order) add("ZLID=" + std::to_string(*order));
    return text;
}

bool LoadFilter::Matches(const LoadRow& row) const {
    // A field that is not set matches any row.
    return (!costCentre || *costCentre == row.costCentre) &&
           (!department || *department == row.department) && (!order || *order == row.order);
}

std::optional<int> FilterLists::OrderId(const std::string& number) const {
    // With repeated numbers the first pair wins, and a number that is not listed gives nothing.
    for (const auto& [n, id] : orderIds)
        if (n == number) return id;
    return std::nullopt;
}

PeriodLoads::PeriodLoads(const Session& session, const PeriodResult& period)
    : yearDir_(session.YearDir), period_(period),
      emergency_(session.params.TrybNadgodzinAwaryjnych != 0), groupName_(session.GroupName) {
    // The statistics table takes the sum table's name from its fourth character on, prefixed with
    // "Wyk". PeriodSumTable needs at least three characters, or substr throws std::out_of_range.
    statTable_ = "Wyk" + period.PeriodSumTable.substr(3);
}

std::optional<PeriodLoads> PeriodLoads::Open(const Session& session, Prompter& prompter,
                                             const PeriodResult& period) {
    if (!Access::SignedIn(session, prompter)) return std::nullopt;
    PeriodLoads loads(session, period);
    loads.names_.Load(session.YearDir);
    // If reading the loads fails, Close deletes the period's tables before the exception goes on.
    try {
        loads.readLoads();
    } catch (...) {
        loads.Close();
        throw;
    }
    return loads;
}

std::string PeriodLoads::loadFrom() const {
    return quoted(period_.PeriodLoadTable);
}
std::string PeriodLoads::sumFrom() const {
    return quoted(period_.PeriodSumTable);
}
std::string PeriodLoads::statFrom() const {
    return quoted(statTable_);
}

std::string PeriodLoads::Heading() const {
    return "Suma godzin w okresie od " + LongDay(period_.PeriodFrom) + " r. do " +
           LongDay(period_.PeriodTo) + " r.";
}

void PeriodLoads::readLoads() {
    // One row per cost centre, department and order, with GOD summed and split into hours and
    // minutes.
    xb::Query q(yearDir_, "SELECT SK,ZLID,ODZ, TRUNCATE(SUM(GOD)/60,0) AS Godziny, "
                          "MOD(CONVERT(SUM(GOD),SQL_INTEGER),60) AS Minuty " +
                              loadFrom() + " GROUP BY SK, ODZ, ZLID ORDER BY SK, ODZ, ZLID");
    loads_.clear();
    run(q, [&] {
        LoadRow r;
        r.costCentre = q.text("SK");
        r.department = q.text("ODZ");
        r.order = static_cast<int>(q.number("ZLID"));
        r.time = pair(q);
        r.costCentreName = names_.CostCentre(r.costCentre);
        const std::string department = names_.Department(r.department);
        // The department text is "code - name", or empty when the row has no department code.
        r.departmentText = r.department.empty() ? "" : r.department + " - " + department;
        r.orderNumber = names_.OrderNumber(r.order);
        r.orderName = names_.OrderName(r.order);
        loads_.push_back(std::move(r));
    });
}

// Filters the cached rows in memory and keeps their SQL order of SK, ODZ and ZLID.
std::vector<LoadRow> PeriodLoads::Loads(const LoadFilter& filter) const {
    std::vector<LoadRow> rows;
    std::copy_if(loads_.begin(), loads_.end(), std::back_inserter(rows),
                 [&](const LoadRow& r) { return filter.Matches(r); });
    return rows;
}

std::vector<EmployeeTime> PeriodLoads::Employees(const LoadRow& row) const {
    xb::Query q(yearDir_, "SELECT NR_EW, NAZWISKO, " + hoursMinutes("GOD") + " " + loadFrom() +
                              " WHERE (SK =:SK) AND(ZLID=:ZLID) AND (ODZ=:ODZ) GROUP BY NR_EW, "
                              "NAZWISKO ORDER BY NAZWISKO");
    q.setParam("SK", row.costCentre);
    // ZLID and, in Days, NR_EW are bound as doubles; SK and ODZ are bound as text.
    q.setParam("ZLID", static_cast<double>(row.order));
    q.setParam("ODZ", row.department);
    std::vector<EmployeeTime> people;
    run(q, [&] {
        people.push_back({static_cast<int>(q.number("NR_EW")), q.text("NAZWISKO"), pair(q)});
    });
    return people;
}

std::vector<DayTime> PeriodLoads::Days(const LoadRow& row, int nrEw) const {
    xb::Query q(yearDir_, "SELECT Z_DNIA, " + hoursMinutes("GOD") + " " + loadFrom() +
                              " WHERE (NR_EW=:NrEw) AND (SK =:SK) AND(ZLID=:ZLID) AND (ODZ=:ODZ) "
                              "GROUP BY Z_DNIA ORDER BY Z_DNIA");
    q.setParam("NrEw", static_cast<double>(nrEw));
    q.setParam("SK", row.costCentre);
    q.setParam("ZLID", static_cast<double>(row.order));
    q.setParam("ODZ", row.department);
    std::vector<DayTime> days;
    run(q, [&] { days.push_back({q.date("Z_DNIA"), pair(q)}); });
    return days;
}

// The distinct codes of the load table are those of its grouped rows, so the lists are read
// from them rather than by three more passes over the table.
FilterLists PeriodLoads::Lists() const {
    FilterLists lists;
    std::set<std::string, PolishLess> centres, departments;
    std::map<int, std::string> orders;
    for (const LoadRow& r : loads_) {
        centres.insert(r.costCentre);
        departments.insert(r.department);
        // Order 0 gets an empty number; the charts label it "bez zlecenia".
        orders[r.order] = r.order == 0 ? std::string() : r.orderNumber;
    }
    lists.costCentres.push_back("dowolne");
    lists.costCentres.insert(lists.costCentres.end(), centres.begin(), centres.end());
    lists.departments.push_back("dowolny");
    lists.departments.insert(lists.departments.end(), departments.begin(), departments.end());
    // The leading space makes " dowolne" sort ahead of every number, which the sort below relies
    // on.
    lists.orders.push_back(" dowolne");
    for (const auto& [id, number] : orders) {
        // orderIds stays in id order while the orders list is re-sorted, so OrderId looks a choice
        // up by its text and not by its position.
        lists.orderIds.push_back({number, id});
        lists.orders.push_back(number);
    }
    // " dowolne" sorts before every number and before the empty one of lines without order
    std::stable_sort(lists.orders.begin() + 1, lists.orders.end());
    return lists;
}

const std::vector<HourClass>& PeriodLoads::Classes() const {
    // The first call runs the query; later calls return the cached classes.
    if (!classesRead_) readClasses();
    return classes_;
}

void PeriodLoads::readClasses() const {
    std::string columns;
    for (size_t i = 0; i < std::size(kClasses); ++i) {
        const ClassDef& d = kClasses[i];
        HourClass c{d.button, d.label, d.hours, d.minutes, d.title, {}};
        // In emergency mode, only classes with an alternate label and title take them.
        if (emergency_ && d.emergencyLabel) c.label = d.emergencyLabel, c.title = d.emergencyTitle;
        // Each class becomes one summed column, aliased C0, C1 and so on by its index in kClasses.
        columns +=
            std::string(i ? ", " : "") + "SUM(" + classMinutes(c) + ") AS C" + std::to_string(i);
        classes_.push_back(std::move(c));
    }
    xb::Query q(yearDir_, "SELECT " + columns + " " + sumFrom());
    q.open();
    // If the query returns no row, every total keeps its default value.
    if (q.first())
        for (size_t i = 0; i < classes_.size(); ++i)
            classes_[i].total = split(static_cast<long long>(q.number("C" + std::to_string(i))));
    q.close();
    classesRead_ = true;
}

std::vector<EmployeeTime> PeriodLoads::ClassEmployees(const HourClass& c) const {
    xb::Query q(yearDir_, "SELECT NAZWISKO, NR_EW, " + hoursMinutes(classMinutes(c)) + " " +
                              sumFrom() + " WHERE " + classHasTime(c) +
                              " GROUP BY NAZWISKO, NR_EW ORDER BY NAZWISKO");
    std::vector<EmployeeTime> people;
    run(q, [&] {
        people.push_back({static_cast<int>(q.number("NR_EW")), q.text("NAZWISKO"), pair(q)});
    });
    return people;
}

std::vector<DayTime> PeriodLoads::ClassDays(const HourClass& c, int nrEw) const {
    xb::Query q(yearDir_, "SELECT Z_DNIA, " + hoursMinutes(classMinutes(c)) + " " + sumFrom() +
                              " WHERE (NR_EW=:NrEw) AND " + classHasTime(c) +
                              " GROUP BY Z_DNIA ORDER BY Z_DNIA");
    q.setParam("NrEw", static_cast<double>(nrEw));
    std::vector<DayTime> days;
    run(q, [&] { days.push_back({q.date("Z_DNIA"), pair(q)}); });
    return days;
}

void PeriodLoads::makeStatTable() const {
    // The table is built at most once per object.
    if (statMade_) return;
    xb::Query q(yearDir_, statSql(sumFrom()));
    q.open();
    statMade_ = true; // from here on there may be a file for Close() to remove
    // The query result is written to a file in the year directory under the statistics table's
    // name.
    q.saveAs(inDir(yearDir_, statTable_));
    q.close();
}

std::vector<EmployeeStats> PeriodLoads::EmployeeStatistics() const {
    makeStatTable();
    xb::Query q(yearDir_, "SELECT NAZWISKO, " + statSums() + " " + statFrom() +
                              " GROUP BY NAZWISKO ORDER BY NAZWISKO");
    std::vector<EmployeeStats> people;
    run(q, [&] { people.push_back({q.text("NAZWISKO"), statValues(q, true)}); });
    return people;
}

std::vector<StatValue> PeriodLoads::GroupStatistics() const {
    makeStatTable();
    xb::Query q(yearDir_, "SELECT " + statSums() + " " + statFrom());
    std::vector<StatValue> values;
    // The single result row of the whole-table sums replaces values, and without a row the list
    // stays empty.
    run(q, [&] { values = statValues(q, false); });
    return values;
}

// Keeps only values above zero and orders them largest first; stable_sort keeps kStats order among
// equal values.
std::vector<StatValue> PeriodLoads::Slices(const std::vector<StatValue>& values) {
    std::vector<StatValue> slices;
    std::copy_if(values.begin(), values.end(), std::back_inserter(slices),
                 [](const StatValue& v) { return v.minutes > 0; });
    std::stable_sort(slices.begin(), slices.end(),
                     [](const StatValue& a, const StatValue& b) { return a.minutes > b.minutes; });
    return slices;
}

// Sums in minutes per employee; each pair is split here so that a negative difference keeps
// one sign in its hours and minutes, and the filters test the sign of the whole difference.
std::vector<BalanceRow> PeriodLoads::Balance(BalanceFilter filter) const {
    const std::string emergency = x("N50A_N") + "+" + x("N100A_N") + "+" + x("N100SA_N");
    const std::string other = x("N50_N") + "+" + x("N100_N") + "+" + x("N100S_N");
    // Time taken off at 1:1,5 is converted back at two thirds and floored on each card before
    // summing, then added to the 1:1 time. ODB15 90 and ODB 30 give 60 + 30 = 90.
    const std::string converted = "FLOOR(" + x("ODB15_U") + "*2/3)+" + x("ODB_U");
    // ROZNICA is overtime less converted time off. Emergency 120 and other 60 against a converted
    // 90 gives a difference of 90.
    xb::Query q(yearDir_, "SELECT NR_EW, NAZWISKO, SUM(" + emergency + ") AS AWAR, SUM(" + other +
                              ") AS NIEAWAR, SUM(" + x("ODB_U") + ") AS ODB, SUM(" + x("ODB15_U") +
                              ") AS ODB15, SUM(" + converted + ") AS PRZEL, SUM(" + emergency +
                              "+" + other + "-(" + converted + ")) AS ROZNICA " + sumFrom() +
                              " GROUP BY NR_EW, NAZWISKO ORDER BY NAZWISKO");
    std::vector<BalanceRow> rows;
    run(q, [&] {
        BalanceRow r;
        r.nrEw = static_cast<int>(q.number("NR_EW"));
        r.name = q.text("NAZWISKO");
        const long long awar = number(q, "AWAR"), nieawar = number(q, "NIEAWAR");
        const long long odb = number(q, "ODB"), odb15 = number(q, "ODB15");
        const long long difference = number(q, "ROZNICA");
        // MoreOvertime keeps only positive differences, and MoreTimeOff keeps only negative ones.
        // Any other filter value keeps every row.
        if ((filter == BalanceFilter::MoreOvertime && difference <= 0) ||
            (filter == BalanceFilter::MoreTimeOff && difference >= 0))
            return;
        r.emergency = split(awar);
        r.other = split(nieawar);
        r.overtime = split(awar + nieawar);
        r.off11 = split(odb);
        r.off15 = split(odb15);
        r.offTotal = split(odb + odb15);
        r.offConverted = split(number(q, "PRZEL"));
        r.difference = split(difference);
        rows.push_back(std::move(r));
    });
    return rows;
}

std::vector<ChartPoint> PeriodLoads::ByCostCentre(const LoadFilter& filter) const {
    std::vector<std::pair<std::string, long long>> items;
    for (const LoadRow& r : Loads(filter))
        items.push_back({r.costCentre, r.time.Total()});
    return summed(items);
}

std::vector<ChartPoint> PeriodLoads::ByOrder(const LoadFilter& filter) const {
    std::vector<std::pair<std::string, long long>> items;
    for (const LoadRow& r : Loads(filter))
        items.push_back(
            {r.order == 0 ? std::string("bez zlecenia") : r.orderNumber, r.time.Total()});
    auto points = summed(items);
    std::stable_sort(points.begin(), points.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.label < b.label; });
    return points;
}

std::vector<ChartPoint> PeriodLoads::ByMonth(const LoadFilter& filter) const {
    // The query is made without SQL, so that filterWhere can bind its parameters before the SQL
    // that uses them is set.
    xb::Query q(yearDir_, "");
    const std::string where = filterWhere(filter, q);
    q.setSql("SELECT MONTH(Z_DNIA) AS MC, SUM(GOD) AS GOD " + loadFrom() + where +
             " GROUP BY MONTH(Z_DNIA) ORDER BY 1");
    std::map<int, long long> months;
    run(q, [&] { months[static_cast<int>(q.number("MC"))] = number(q, "GOD"); });
    std::vector<ChartPoint> points;
    // One point per month from the start month to the end month of the period. A month without
    // rows gets 0 through the map's operator[].
    for (int m = period_.PeriodFrom.month; m <= period_.PeriodTo.month; ++m)
        points.push_back({SessionControl::kMonths[m - 1], months[m]});
    return points;
}

ReviewTable PeriodLoads::LoadsTable(const LoadFilter& filter) const {
    ReviewTable t;
    t.title = groupName_ + " - obciążenie stanowisk kosztów " + period_.PeriodTitle;
    t.columns = {"St. kosztów",    "Nazwa stanowiska", "Oddział", "Nr zlecenia",
                 "Nazwa zlecenia", "Godzin",           "Minut"};
    long long total = 0;
    for (const LoadRow& r : Loads(filter)) {
        t.rows.push_back({r.costCentre, r.costCentreName, r.departmentText, r.orderNumber,
                          r.orderName, r.time.hours, r.time.minutes});
        total += r.time.Total();
    }
    HoursMinutes sum = split(total);
    // The totals row leaves every text column empty and puts the summed time under hours and
    // minutes.
    t.totals =
        std::vector<ReviewCell>{std::string("Razem"), std::string(), std::string(), std::string(),
                                std::string(),        sum.hours,     sum.minutes};
    return t;
}

ReviewTable PeriodLoads::EmployeesTable(const LoadRow& row) const {
    ReviewTable t;
    // The title names the row's cost centre, order number and department code.
    t.title = "Na st. kosztów " + row.costCentre + " i  zleceniu " + row.orderNumber +
              " oddziale " + row.department + " pracowali :";
    t.columns = {"Nr ewid.", "Pracownik", "Godzin", "Minut"};
    long long total = 0;
    for (const EmployeeTime& e : Employees(row)) {
        std::vector<ReviewCell> cells{static_cast<long long>(e.nrEw), e.name};
        for (const ReviewCell& c : timeCells(e.time))
            cells.push_back(c);
        t.rows.push_back(std::move(cells));
        total += e.time.Total();
    }
    HoursMinutes sum = split(total);
    t.totals = std::vector<ReviewCell>{std::string("Razem"), std::string(), sum.hours, sum.minutes};
    return t;
}

ReviewTable PeriodLoads::BalanceTable(BalanceFilter filter) const {
    ReviewTable t;
    t.title = groupName_ + " - suma godzin " + period_.PeriodTitle;
    t.columns = {"Pracownik", "Nr ewid."};
    // Each of the eight quantities gets an hours column and a minutes column, in the order the
    // row's pairs are appended below.
    for (const char* c : {"Nadl. awaryjne", "Nadl. nieawaryjne", "Nadl. razem", "Odb. 1 za 1",
                          "Odb. 1,5 za 1", "Odb. razem", "Odb. za godzin", "Różnica"}) {
        t.columns.push_back(std::string(c) + " godz.");
        t.columns.push_back(std::string(c) + " min.");
    }
    for (const BalanceRow& r : Balance(filter)) {
        std::vector<ReviewCell> cells{r.name, static_cast<long long>(r.nrEw)};
        for (const HoursMinutes* p : {&r.emergency, &r.other, &r.overtime, &r.off11, &r.off15,
                                      &r.offTotal, &r.offConverted, &r.difference})
            for (const ReviewCell& c : timeCells(*p))
                cells.push_back(c);
        t.rows.push_back(std::move(cells));
    }
    return t;
}

void PeriodLoads::Close() {
    // Names that are empty are skipped, and a failing removal is ignored, so Close can run after a
    // partial Open.
    std::error_code ignored;
    for (const std::string& name : {period_.PeriodLoadTable, period_.PeriodSumTable, statTable_})
        if (!name.empty()) std::filesystem::remove(inDir(yearDir_, name), ignored);
}

} // namespace ewidor
