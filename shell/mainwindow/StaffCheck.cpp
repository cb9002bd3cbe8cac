/*
 * Checks every employee of the session's group against the reference data valid in the selected
 * part of the year, and reports those who fail. Run first checks its preconditions. It then adds
 * the period condition to the three shared query handles and opens the staff query for the group
 * number. Each staff row becomes an Employee that a Checker tests, filling five lists. Checker
 * builds its own queries from the handles' directory and SQL, so the handles must be set before it
 * is made. Its destructor releases MAPA before Run closes the handles, reports and sets the
 * session flags.
 */
#include "StaffCheck.h"

#include "Error.h"
#include "FindCategory.h"
#include "Paths.h"
#include "TDane.h"
#include "sql/Query.h"

namespace ewidor {

namespace {
// Restored after the check so that later users of the shared wait indicator see the general text
// again.
constexpr const char* kWaitDefault = "Trwają obliczenia ...";

// A missing column, or a value that is not a bool (such as a null), counts as false.
bool logicalOf(const xb::Query& q, const std::string& column) {
    if (q.columnIndex(column) < 0) return false;
    xb::Value v = q.value(column);
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

// Runs a one-parameter query afresh; true when it found a row.
bool find(xb::Query& q, const char* param, const xb::Value& value) {
    // Closing first makes the new parameter value take effect, so every call runs the query again.
    q.close();
    q.setParam(param, value);
    q.open();
    return q.first();
}

// Pads with spaces or cuts to exactly `width`; with width 5, "12" gives "12   " and "ABCDEFG"
// gives "ABCDE". The fixed widths build MAPA keys.
std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Each entry goes on its own line with four spaces in front, and the text starts with a newline.
std::string listText(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& e : entries) out += "\n    " + e;
    return out;
}

// An empty list gives an empty string, so its heading is left out of the report.
std::string headed(const char* heading, const std::vector<std::string>& entries) {
    return entries.empty() ? std::string() : heading + listText(entries) + "\n";
}
} // namespace

const char* const StaffCheck::kCostCentreSql = "Select * FROM \"STAKOSZ.DBF\" where KOD=:ST_KOSZ";
const char* const StaffCheck::kDepartmentSql = "Select * FROM \"Oddzialy.DBF\" where NR_ODDZ=:ODDZIAL";
const char* const StaffCheck::kOrderSql = "Select * FROM \"KATZLEC.DBF\" where ID_ZL=:ZL_ID";

// With aprilEndsPart false no condition is added. Otherwise month 5..12 selects rows flagged for
// the end of the year and month 1..4 those for its start: month 4 gives POCZ_ROKU and month 5
// gives KONC_ROKU.
std::string StaffCheck::PeriodLine(bool aprilEndsPart, int month) {
    if (!aprilEndsPart) return "";
    return month > 4 ? "AND KONC_ROKU=TRUE" : "AND POCZ_ROKU=TRUE";
}

bool StaffCheck::Lists::empty() const {
    return category.empty() && costCentre.empty() && department.empty() && order.empty() && combination.empty();
}

// The name text is trimmed surname and first name; the code fields are copied untrimmed, and
// numeric fields are cut to int.
struct StaffCheck::Employee {
    std::string text, stKosz, oddzial, zlecenie;
    int jedn = 0, status = 0, zlId = 0;

    explicit Employee(const xb::Query& q)
        : text(trim(q.text("NAZWISKO")) + " " + trim(q.text("IMIE"))), stKosz(q.text("ST_KOSZ")),
          oddzial(q.text("ODDZIAL")), zlecenie(q.text("ZLECENIE")), jedn(static_cast<int>(q.number("JEDN"))),
          status(static_cast<int>(q.number("STATUS"))), zlId(static_cast<int>(q.number("ZL_ID"))) {}
};

// One employee's tests against the three queries and MAPA, which it holds open.
class StaffCheck::Checker {
public:
    // MAPA is opened and filtered only when the session says it is present. Its part of the year
    // follows SelectedMonth > 4 whatever KwiecienKoncemRoku says, unlike PeriodLine.
    Checker(const Session& s, TDane& d, Prompter& p)
        : s_(s), d_(d), p_(p), costCentre_(d.QSprStKMac.directory(), d.QSprStKMac.sql()),
          department_(d.QSprMacOddz.directory(), d.QSprMacOddz.sql()),
          order_(d.QSprMacZlec.directory(), d.QSprMacZlec.sql()) {
        if (!s.MapaPresent) return;
        bool later = s.SelectedMonth > 4;
        xb::Dataset& mapa = d.TabMapy.dataset();
        d.TabMapy.open();
        mapa.setActiveTag("JEDEN");
        mapa.setFilter([later](const xb::Record& r) { return r.logical(later ? "KONC_ROKU" : "POCZ_ROKU"); });
        mapa_ = &mapa;
    }
    ~Checker() {
        if (!mapa_) return;
        mapa_->clearFilter();
        d_.TabMapy.close();
    }

    // An employee can land in several lists, except that a category failure skips the rest. Status
    // 3 reads column GRUPA_3. The cost-centre row found here stays current for orderAllowed and
    // digitAllowed, so this find must come first.
    void Check(const Employee& e, Lists& lists) {
        if (!categoryAllows(e)) {
            lists.category.push_back(e.text);  // the other tests are skipped
            return;
        }
        bool centreFound = find(costCentre_, "ST_KOSZ", e.stKosz);
        if (!centreFound || !logicalOf(costCentre_, "GRUPA_" + std::to_string(e.status)))
            lists.costCentre.push_back(e.text);
        if (!find(department_, "ODDZIAL", e.oddzial)) lists.department.push_back(e.text);
        if (s_.settings.JestMacierzysteZlecenie && e.zlId > 0 && !orderAllowed(e, centreFound))
            lists.order.push_back(e.text);
        if (mapa_ && !combinationAllowed(e)) lists.combination.push_back(e.text);
    }

private:
    bool categoryAllows(const Employee& e) {
        const TDaneGrupy& categories = d_.Grupy();
        // With no categories loaded, every employee fails the category test.
        if (categories.size() == 0) return false;
        return CategoryListedTwoDigits(categories.at(FindCategory(categories, e.status, p_)), e.jedn);
    }

    // The order must exist, the home cost centre must be found and allow orders (CZY_ZLEC), the
    // order numbers must match after trimming, and the unit must equal the employee's unit or be
    // 999. Only then is the digit rule applied.
    bool orderAllowed(const Employee& e, bool centreFound) {
        if (!find(order_, "ZL_ID", static_cast<double>(e.zlId))) return false;
        if (!centreFound || !logicalOf(costCentre_, "CZY_ZLEC")) return false;
        if (trim(order_.text("NR_ZLEC")) != trim(e.zlecenie)) return false;
        int unit = static_cast<int>(order_.number("JEDNOSTKA"));
        if (unit != e.jedn && unit != 999) return false;
        return digitAllowed(e);
    }

    // The home cost centre's digit rule: the order number's character at KTORA_CYF
    // must be one of CYFRY.
    bool digitAllowed(const Employee& e) {
        // atoi gives 0 for text that is not numeric, which turns the rule off. For example,
        // KTORA_CYF "3", CYFRY "157" and order "AB5X" check '5', which is allowed; a position
        // beyond the order's length fails.
        int position = std::atoi(costCentre_.text("KTORA_CYF").c_str());
        if (position <= 0) return true;
        std::string digits = trim(costCentre_.text("CYFRY"));
        if (static_cast<size_t>(position) > e.zlecenie.size()) return false;
        return digits.find(e.zlecenie[static_cast<size_t>(position - 1)]) != std::string::npos;
    }

    // With orders the key is centre(5)+department(3)+order(6), e.g. "12   4  " plus the order.
    // Without orders, the nearest record may have a different key, so its fields are compared
    // again.
    bool combinationAllowed(const Employee& e) {
        std::string centre = padded(e.stKosz, 5), department = padded(e.oddzial, 3);
        if (s_.settings.JestMacierzysteZlecenie) return mapa_->seek(centre + department + padded(e.zlecenie, 6));
        if (!mapa_->seekNearest(centre + department)) return false;
        return padded(mapa_->text("ST_KOSZT"), 5) == centre && padded(mapa_->text("ODDZIAL"), 3) == department;
    }

    const Session& s_;
    TDane& d_;
    Prompter& p_;
    xb::Query costCentre_, department_, order_;
    xb::Dataset* mapa_ = nullptr;
};

// A missing Stakosz.dbf (any letter case) is reported. Any year other than the last one skips the
// check silently. In both cases StaffCheckOk is left as it was.
bool StaffCheck::preconditions() {
    const std::string& year = session_.YearText;
    if (!existsNoCase(session_.YearDir, "Stakosz.dbf")) {
        prompter_.ShowMessage("UWAGA !", "Nie pobrano jeszcze zbiorów Centrali na rok " + year + " !\n\n" +
                                             "  Edycja wszystkich danych na rok " + year + " będzie niemożliwa,\n" +
                                             "           dopóki nie zostaną WCZYTANE zbiory z centrali.\n\n"
                                             "Należy wykonać \"Kopiowanie zbiorów z centrali\" z menu \"System\"  !");
        return false;
    }
    return session_.SelectedYear == session_.LastYear;
}

void StaffCheck::Run() {
    if (!preconditions()) return;
    wait_.SetText("Trwa kontrola pracowników ...");
    wait_.SetMaximum(0);
    wait_.Show();
    std::string period = PeriodLine(session_.settings.KwiecienKoncemRoku, session_.SelectedMonth);
    const std::pair<QueryHandle*, const char*> queries[] = {
        {&data_.QSprStKMac, kCostCentreSql}, {&data_.QSprMacOddz, kDepartmentSql}, {&data_.QSprMacZlec, kOrderSql}};
    // The constants themselves stay unchanged, so repeated runs do not pile up period conditions.
    for (auto [handle, sql] : queries) {
        handle->setDirectory(session_.YearDir);
        handle->setSql(period.empty() ? sql : std::string(sql) + " " + period);
    }
    // Staff are read from the data root rather than the year directory, filtered by the group
    // number.
    xb::Query staff(session_.dirs.DataRoot, data_.QPracJed.sql());
    staff.setParam("JedNr", static_cast<double>(session_.GroupNumber));
    staff.open();
    // With no employees, StaffChanged is not reset, so the check will be asked for again.
    if (!staff.first()) {
        wait_.SetText(kWaitDefault);
        wait_.Close();
        session_.StaffCheckOk = false;
        prompter_.ShowMessage(session_.GroupName, "Brak pracowników !!!\n\nProszę uzupełnić w Katalogu pracowników !");
        return;
    }
    wait_.SetMaximum(static_cast<int>(staff.rowCount()));
    Lists lists;
    {
        Checker checker(session_, data_, prompter_);
        // first() has already placed the query on row one, so that row is checked before next() is
        // called.
        for (bool more = true; more; more = staff.next()) {
            checker.Check(Employee(staff), lists);
            wait_.Step(1);
        }
    }
    for (auto [handle, sql] : queries) handle->close();
    wait_.SetText(kWaitDefault);
    wait_.Close();
    report(lists);
    // The check passes only when all five lists are empty.
    session_.StaffCheckOk = lists.empty();
    session_.StaffChanged = false;
}

// Sections appear in the order category, department, cost centre, order, combination. The
// combination heading names the months by SelectedMonth > 4.
std::string StaffCheck::reportText(const Lists& l) const {
    std::string combination;
    if (!l.combination.empty())
        combination = std::string("Lista pracowników posiadających niedopuszczalny w m-cach ") +
                      (session_.SelectedMonth > 4 ? "maj-grudzień " : "styczeń-kwiecień ") + session_.YearText +
                      " r. \n    przez centralę zestaw - stanowisko kosztów / oddział / zlecenie :\n" +
                      listText(l.combination);
    return "W miesiącu " + session_.MonthLabel +
           " r. jest inna dostępność kategorii pracowników lub stanowisk kosztów !\n"
           "    Edycja kart pracy, urlopów i zwolnień lekarskich będzie niemożliwa !\n\n" +
           headed("Lista pracowników posiadających błędnie określoną kategorię pracowników:", l.category) + "\n" +
           headed("Lista pracowników posiadających błędnie określony oddział:", l.department) + "\n" +
           headed("Lista pracowników posiadających błędnie określone stanowisko kosztów:", l.costCentre) + "\n" +
           headed("Lista pracowników posiadających błędnie określone zlecenie:", l.order) + "\n" + combination;
}

void StaffCheck::report(const Lists& lists) const {
    if (lists.empty()) return;
    prompter_.ShowMessage("UWAGA !   Proszę ewentualnie skorygować w Katalogu pracowników !", reportText(lists));
}

} // namespace ewidor
