/*
 * Carries the previous year's orders flagged KONC_ROKU into the current year's order catalogue,
 * then points employees' home orders at the current catalogue again. Run checks the preconditions
 * first: the right to work, that the year's directory exists, that the selected year is the
 * current one, that both catalogues exist, and the renovation flag. Then carry opens KATZLEC and
 * Licznik exclusively, appends the missing orders and raises the ZLECENIA counter. Only after a
 * successful carry does relink walk TabPrac and match each ZLECENIE number against the catalogue.
 * outcome_ is reset at each Run and collects the inserted identifiers, the new counter and the
 * count of changed employees.
 */
#include "OrderCarryOver.h"

#include "CatalogueAccess.h"
#include "Error.h"
#include "FlagFile.h"
#include "Paths.h"
#include "TDane.h"
#include "sql/Query.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ewidor {

namespace {

// Only previous-year orders flagged KONC_ROKU with a non-empty number are read. The text is stored
// on QUzupZlecPopRok and run by carry against previousDir_.
constexpr const char* kPreviousOrders =
    "SELECT * FROM katzlec WHERE ((KONC_ROKU=TRUE) AND(NR_ZLEC<>''));";

// One previous-year order as read; its id is replaced when the current year already uses it.
struct CarriedOrder {
    int id = 0;
    std::string number, name;
    int unit = 0;
};

// Opens a dataset exclusively; false when another handle or desktop has the table.
bool openExclusive(xb::Dataset& d, const std::string& path) {
    // Closing first makes the new path and the exclusive option apply to a fresh open.
    d.close();
    d.setPath(path);
    d.options().exclusive = true;
    try {
        d.open();
        return true;
    } catch (const xb::Error&) {
        // Any xb::Error counts as a refusal here, and carry reports every refusal as other users
        // working.
        return false;
    }
}

} // namespace

OrderCarryOver::OrderCarryOver(Session& session, TDane& data, Prompter& prompter,
                               WaitIndicator& wait, int currentYear)
    : session_(session), data_(data), prompter_(prompter), wait_(wait), year_(currentYear) {}

bool OrderCarryOver::preconditions() {
    if (auto refusal = CatalogueRefusal(session_)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    const std::string year = std::to_string(year_);
    const std::string root = session_.dirs.DataRoot;
    // The year's directory is named "Rok" followed by the year, under DataRoot; the previous
    // year's directory is found the same way with year_ - 1.
    if (!directoryExists(root + "Rok" + year)) {
        prompter_.ShowMessage("Rok " + year + " nie został jeszcze otwarty !",
                              "Proszę najpierw wykonać \"Otwarcie roku\" !");
        return false;
    }
    if (session_.SelectedYear != year_) {
        prompter_.ShowMessage("Uwaga !",
                              "Aby uzupełnić katalog zleceń należy wybrać bieżący rok !");
        return false;
    }
    // previousDir_ is set only here and read by carry, so preconditions must succeed before carry
    // runs.
    previousDir_ = asDirectory(pathNoCase(root, "Rok" + std::to_string(year_ - 1)));
    if (!existsNoCase(previousDir_, "katzlec.dbf")) {
        prompter_.ShowMessage("Uwaga !", "Brak katalogu zleceń z roku poprzedniego !");
        return false;
    }
    if (!existsNoCase(session_.YearDir, "katzlec.dbf")) {
        prompter_.ShowMessage(
            "Uwaga !", "Najpierw należy pobrać i wczytać zbiory centrali z roku " + year + " !");
        return false;
    }
    return FlagFile::Check(root, FlagKind::Renovation, prompter_) == FlagState::Free;
}

bool OrderCarryOver::Run() {
    // The outcome is reset first, so a refused run reports no orders, counter 0 and no relinks.
    outcome_ = {};
    if (!preconditions()) return false;
    // QZlec is closed before carry asks for exclusive access to the same catalogue.
    data_.QZlec.close();
    data_.QUzupZlecPopRok.setSql(kPreviousOrders);
    wait_.SetText("Trwa uzupełnianie ...");
    // A maximum of 0 stands until carry knows how many previous orders there are.
    wait_.SetMaximum(0);
    wait_.Show();
    bool carried = false;
    try {
        carried = carry();
        // Relinking runs only when the orders were carried; an exclusive-open refusal skips it.
        if (carried) relink();
    } catch (const xb::Error& e) {
        wait_.Close();
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    wait_.Close();
    if (carried)
        prompter_.ShowMessage(
            "Uwaga !",
            "Po zakończonym uzupełnianiu zleceń proszę uruchomić \"Konserwację systemu\" !");
    return carried;
}

bool OrderCarryOver::carry() {
    xb::Dataset orders, counters;
    if (!openExclusive(orders, pathNoCase(session_.YearDir, "KATZLEC.DBF")) ||
        !openExclusive(counters, pathNoCase(session_.YearDir, "Licznik.dbf"))) {
        wait_.Close();
        prompter_.ShowMessage(
            "Brak możliwości uzupełnienia !",
            "Pracują inni użytkownicy \nProszę spróbować po ich wyjściu z programu !");
        return false;
    }
    // The counter is at least 1. A missing counter row or a ZLECENIA of 0 gives 1.
    const int counter =
        counters.first() ? std::max(1, static_cast<int>(counters.number("ZLECENIA"))) : 1;
    // Presence is keyed by trimmed number and unit, so the same number under another unit is still
    // carried.
    std::set<std::pair<std::string, int>> present;
    std::set<int> ids;
    for (bool more = orders.first(); more && !orders.eof(); more = orders.next()) {
        present.emplace(trim(orders.text("NR_ZLEC")), static_cast<int>(orders.number("JEDNOSTKA")));
        ids.insert(static_cast<int>(orders.number("ID_ZL")));
    }
    xb::Query previous(previousDir_, data_.QUzupZlecPopRok.sql());
    previous.open();
    wait_.SetMaximum(static_cast<int>(previous.rowCount()));
    // An identifier above the counter that the year already holds (a counter set back
    // by hand) would make two orders one: such an order gets the next free identifier.
    int top = std::max(counter, ids.empty() ? 0 : *ids.rbegin());
    int highest = counter;
    for (bool more = previous.first(); more && !previous.eof(); more = previous.next()) {
        wait_.Step(1);
        CarriedOrder o{static_cast<int>(previous.number("ID_ZL")), trim(previous.text("NR_ZLEC")),
                       trim(previous.text("NAZWA_ZL")),
                       static_cast<int>(previous.number("JEDNOSTKA"))};
        // Skips ids not above the counter and number/unit pairs already present. With counter 120,
        // id 118 is skipped; id 130 with number "0042" and unit 5 is carried unless ("0042", 5)
        // exists.
        if (o.id <= counter || present.count({o.number, o.unit})) continue;
        // With current ids up to 130 and counter 120, top starts at 130, so a carried id 130
        // becomes 131.
        if (ids.count(o.id)) o.id = ++top;
        orders.append();
        orders.set("ID_ZL", static_cast<double>(o.id));
        orders.set("NR_ZLEC", o.number);
        orders.set("NAZWA_ZL", o.name);
        orders.set("JEDNOSTKA", static_cast<double>(o.unit));
        orders.set("POCZ_ROKU", true);
        orders.set("KONC_ROKU", true);
        orders.post();
        // The sets and top are updated so that a repeated pair later in the query is skipped and
        // the next collision goes above this id.
        present.emplace(o.number, o.unit);
        ids.insert(o.id);
        top = std::max(top, o.id);
        highest = std::max(highest, o.id);
        outcome_.inserted.push_back(o.id);
    }
    // highest starts at the counter. Counter 120 with a largest carried id of 131 gives 132;
    // nothing carried gives 121.
    outcome_.counter = highest + 1;
    // The first counter row is edited; an empty table gets a new row.
    if (counters.first()) {
        counters.edit();
    } else {
        counters.append();
    }
    counters.set("ZLECENIA", static_cast<double>(outcome_.counter));
    counters.post();
    return true;
}

void OrderCarryOver::relink() {
    struct Order {
        int id, unit;
    };
    // Table order matters because matching takes the first acceptable entry.
    std::vector<std::pair<std::string, Order>> catalogue; // in table order
    {
        xb::Dataset orders(pathNoCase(session_.YearDir, "KATZLEC.DBF"));
        orders.open();
        for (bool more = orders.first(); more && !orders.eof(); more = orders.next())
            catalogue.push_back({trim(orders.text("NR_ZLEC")),
                                 {static_cast<int>(orders.number("ID_ZL")),
                                  static_cast<int>(orders.number("JEDNOSTKA"))}});
    }
    std::vector<std::string> held;
    xb::Dataset& staff = data_.TabPrac.dataset();
    // Reopening reads TabPrac afresh before it is walked.
    data_.TabPrac.close();
    data_.TabPrac.open();
    for (bool more = staff.first(); more && !staff.eof(); more = staff.next()) {
        const std::string number = trim(staff.text("ZLECENIE"));
        if (number.empty()) continue;
        const int unit = static_cast<int>(staff.number("JEDN"));
        int chosen = 0;
        bool first = true;
        // A unit-999 entry wins only as the first entry with that number; otherwise the first
        // entry of the employee's JEDN wins. With ("0042", 999, id 7) then ("0042", 5, id 9), JEDN
        // 5 gets 7; with the entries reversed it gets 9. With ("0042", 3) then ("0042", 999), JEDN
        // 5 gets nothing.
        for (const auto& [n, o] : catalogue) {
            if (n != number) continue;
            if ((first && o.unit == 999) || o.unit == unit) {
                chosen = o.id;
                break;
            }
            first = false;
        }
        // An employee with no match, or with the same ZL_ID already, is left alone, so relinked
        // counts only real changes.
        if (chosen == 0 || chosen == static_cast<int>(staff.number("ZL_ID"))) continue;
        try {
            staff.edit();
            staff.set("ZL_ID", static_cast<double>(chosen));
            staff.post();
            ++outcome_.relinked;
        } catch (const xb::Error& e) {
            // The edit is cancelled so the cursor can move on. Errors other than a record lock go
            // up to Run's database-error message.
            if (staff.state() != xb::DatasetState::Browse) staff.cancel();
            if (e.code() != xb::ErrorCode::RecordLocked) throw;
            held.push_back(trim(staff.text("NAZWISKO")) + " " + trim(staff.text("IMIE")));
        }
    }
    data_.TabPrac.close();
    data_.QPracJed.close(); // the main window's list of the group is read again when next used
    // The message appears only when some employees were held by other users.
    if (held.empty()) return;
    std::string lines;
    for (const auto& name : held)
        lines += "\n    " + name;
    prompter_.ShowMessage(
        "Uwaga !", "Zlecenia macierzystego nie przepisano pracownikom edytowanym przez innych "
                   "użytkowników:" +
                       lines + "\n\nProszę powtórzyć uzupełnienie katalogu zleceń !");
}

} // namespace ewidor
