/*
 * Runs the employee catalogue of the selected group through a small state machine. Admit moves
 * from Browsing to NumberEntry, Continue either appends a new record or readmits one from another
 * group, and Edit opens an existing one; all three end in Editing. Save, Cancel and Dismiss bring
 * the catalogue back to Browsing and reload rows_. rows_ is a sorted copy of the group-filtered
 * PracJed table. Every action first asks CatalogueRefusal, and database errors (xb::Error) are
 * reported through the prompter instead of being thrown on.
 */
#include "EmployeeCatalogue.h"

#include "CatalogueAccess.h"
#include "Error.h"
#include "FlagFile.h"
#include "NameOrder.h"
#include "Paths.h"
#include "PolishCollation.h"
#include "StaffCheck.h"
#include "TDane.h"
#include "sql/Query.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace ewidor {

namespace {

// Dismiss writes this value into JEDN, so the employee falls out of the group filter that Open
// sets.
constexpr int kDismissedGroup = 999;
// Head and tail of the cost-centre query; loadCostCentres puts a WHERE clause between them, built
// from the category and, optionally, the half of the year.
constexpr const char* kCentresHead =
    "SELECT S.*, S.KOD+' - '+RTRIM(S.NAZWA)  FROM \"STAKOSZ.DBF\" S";
constexpr const char* kCentresTail = "ORDER BY S.KOD";

// Removes trailing spaces only, so any leading spaces of the field stay.
std::string rtrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Reads as true only when the value holds a bool that is true; a value of any other type counts as
// false.
bool logical(const xb::Query& q, const char* column) {
    xb::Value v = q.value(column);
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

// True while the dataset holds unposted changes, either from an edit or from an append.
bool editing(const xb::Dataset& d) {
    return d.state() == xb::DatasetState::Edit || d.state() == xb::DatasetState::Insert;
}

// Gives the half of the year for a month: months 1 to 4 give the first text and month 5 onward the
// second. Used in the refusal messages of combinationAllowed.
std::string periodLine(int month) {
    return std::string("w m-cach ") + (month > 4 ? "maj-grudzień " : "styczeń-kwiecień ");
}

} // namespace

EmployeeCatalogue::EmployeeCatalogue(Session& session, TDane& data, Prompter& prompter,
                                     WaitIndicator& wait)
    : session_(session), data_(data), prompter_(prompter), wait_(wait) {}

// Closing here cancels any unposted edit when the catalogue goes out of scope.
EmployeeCatalogue::~EmployeeCatalogue() {
    Close();
}

// ---- display forms and masks ----

std::string EmployeeCatalogue::NameMask(const std::string& text) {
    // Case is changed through QString, so Polish letters change case too; for example "kOWALSKI"
    // gives "Kowalski".
    QString s = QString::fromStdString(text);
    if (s.isEmpty()) return text;
    return (s.left(1).toUpper() + s.mid(1).toLower()).toStdString();
}

std::optional<double> EmployeeCatalogue::ParseEtat(const std::string& text) {
    // Accepts a comma or a point as the decimal separator, so "37,5" parses as 37.5. Empty or
    // non-numeric text gives no value.
    QString s = QString::fromStdString(trim(text)).replace(',', '.');
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = s.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::string EmployeeCatalogue::NumberText(int nrEw) {
    // Splits off only the last three digits: 12345 gives "12 345", 123 stays "123", and 1234567
    // gives "1234 567".
    std::string digits = std::to_string(nrEw);
    return digits.size() > 3
               ? digits.substr(0, digits.size() - 3) + " " + digits.substr(digits.size() - 3)
               : digits;
}

std::string EmployeeCatalogue::EtatText(double etat) {
    // Rounds to two decimals and uses a comma: 37.456 gives "37,46 %" and 100 gives "100 %".
    return QString::number(std::round(etat * 100) / 100, 'g', 6).replace('.', ',').toStdString() +
           " %";
}

std::string EmployeeCatalogue::DaysText(int minutes) {
    // Counts 480 minutes as one day and rounds to one decimal. Whole values show no decimal, so
    // 1200 gives "2,5" and 960 gives "2".
    double days = std::round(minutes / 480.0 * 10) / 10;
    // Small totals round to zero here; for example 20 minutes gives 0.4 tenths, which rounds to 0
    // and shows "0".
    if (days == 0) return "0";
    return QString::number(days, 'f', std::fmod(days, 1.0) == 0 ? 0 : 1)
        .replace('.', ',')
        .toStdString();
}

// ---- opening and the list ----

bool EmployeeCatalogue::mayWork() {
    // Every public action passes through here, so rights that lapse during the session stop the
    // next action.
    if (auto refusal = CatalogueRefusal(session_)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    return true;
}

// Independent of CatalogueRefusal: this needs a signed-in user with valid rights who holds
// MozeUrlopy.
bool EmployeeCatalogue::VacationEditable() const {
    const UserRecord* user = session_.User();
    return user && session_.RightsValid && user->rights.MozeUrlopy;
}

bool EmployeeCatalogue::Open() {
    if (!mayWork()) return false;
    // Cost centres of the selected year are needed for editing, so the catalogue does not open
    // without Stakosz.dbf in the year directory.
    if (!existsNoCase(session_.YearDir, "Stakosz.dbf")) {
        prompter_.ShowMessage("Brak stanowisk kosztów na rok " +
                                  std::to_string(session_.SelectedYear) + " !",
                              "Proszę wykonać \"Wczytanie zbiorów z centrali\" !");
        return false;
    }
    if (FlagFile::Check(session_.dirs.DataRoot, FlagKind::Renovation, prompter_) == FlagState::Busy)
        return false;
    wait_.SetMaximum(100);
    wait_.Show();
    wait_.Step(5);
    try {
        xb::Dataset& d = data_.PracJed.dataset();
        // The table is closed before the filter is set, so on reopening it shows only the rows
        // whose JEDN equals the selected group. Close removes the filter again.
        data_.PracJed.close();
        const double group = session_.GroupNumber;
        d.setFilter([group](const xb::Record& r) { return r.number("JEDN") == group; });
        data_.PracJed.open();
        d.setActiveTag("Nazw");
        wait_.Step(60);
        loadDepartments();
        reload();
        wait_.Step(20);
    } catch (const xb::Error& e) {
        // Close undoes the half-opened tables before the error message is shown.
        wait_.Close();
        Close();
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    wait_.Close();
    return true;
}

void EmployeeCatalogue::Close() {
    // An unposted edit or append is dropped first. Then both tables are closed and the group
    // filter is cleared, which leaves the catalogue in Browsing.
    if (data_.PracJed.active() && editing(data_.PracJed.dataset()))
        data_.PracJed.dataset().cancel();
    data_.PracJed.close();
    data_.PracJed.dataset().clearFilter();
    data_.TabPrac.close();
    state_ = EmployeeState::Browsing;
}

void EmployeeCatalogue::reload() {
    rows_.clear();
    xb::Dataset& d = data_.PracJed.dataset();
    // Walks the filtered table once; first and next return false when there is no further record.
    for (bool more = d.first(); more && !d.eof(); more = d.next()) {
        EmployeeRow r;
        r.nrEw = static_cast<int>(d.number("NR_EW"));
        r.surname = trim(d.text("NAZWISKO"));
        r.firstName = trim(d.text("IMIE"));
        r.pracownik = r.surname + " " + r.firstName;
        r.kategoria = data_.Grupy().nameOf(static_cast<int>(d.number("STATUS")));
        r.stKosz = trim(d.text("ST_KOSZ"));
        r.oddzial = trim(d.text("ODDZIAL"));
        r.zlecenie = trim(d.text("ZLECENIE"));
        r.etat = d.number("ETAT");
        // Vacation is stored as hours plus minutes; for example G_URLOP 26 and M_URLOP 30 give
        // 1590 minutes.
        r.vacationMinutes = static_cast<int>(d.number("G_URLOP") * 60 + d.number("M_URLOP"));
        rows_.push_back(std::move(r));
    }
    // Rows are sorted by "surname firstname" in Polish collation, so positions in rows_ do not
    // follow the table's index order.
    SortPolish(rows_, [](const EmployeeRow& r) { return std::string_view(r.pracownik); });
}

std::optional<size_t> EmployeeCatalogue::FindBySurnamePrefix(const std::string& prefix) const {
    // Returns the first row in sorted order whose surname starts with the prefix, ignoring case;
    // an empty prefix finds nothing.
    if (prefix.empty()) return std::nullopt;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (StartsWithNoCase(rows_[i].surname, prefix)) return i;
    return std::nullopt;
}

std::optional<size_t> EmployeeCatalogue::RowOf(int nrEw) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].nrEw == nrEw) return i;
    return std::nullopt;
}

// Outside Browsing, only save and next are offered, plus cancel unless the employee was
// readmitted, whose group change is already posted. In Browsing, edit and dismiss need a non-empty
// list, while admit, check and close are always offered.
EmployeeActions EmployeeCatalogue::Actions() const {
    EmployeeActions a;
    a.save = state_ != EmployeeState::Browsing;
    a.cancel = a.save && !readmitted_;
    a.next = a.save;
    a.edit = !a.save && !rows_.empty();
    a.admit = a.close = !a.save;
    a.check = a.admit;
    a.dismiss = a.edit;
    return a;
}

xb::Dataset& EmployeeCatalogue::Record() {
    return data_.PracJed.dataset();
}

int EmployeeCatalogue::NrEw() const {
    // Reads the current record, so it is meaningful only after a locate or an append.
    return static_cast<int>(data_.PracJed.dataset().number("NR_EW"));
}

// ---- admission ----

void EmployeeCatalogue::Admit() {
    if (!mayWork() || state_ != EmployeeState::Browsing) return;
    // No record is created here; Continue does that once a number is given.
    state_ = EmployeeState::NumberEntry;
    failure_ = EmployeeField::None;
}

bool EmployeeCatalogue::refuse(EmployeeField field, const std::string& title,
                               const std::string& text) {
    // Stores which field failed for the window to read, shows the message, and returns false so
    // callers can return its result directly.
    failure_ = field;
    prompter_.ShowMessage(title, text);
    return false;
}

bool EmployeeCatalogue::Continue(const std::string& numberText) {
    if (state_ != EmployeeState::NumberEntry || !mayWork()) return false;
    failure_ = EmployeeField::None;
    const std::string number = trim(numberText);
    const bool digitsOnly =
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only ASCII digits pass. "12a" is refused, and so is "000" because its value is zero.
    if (number.empty() || !digitsOnly || std::stol(number) == 0)
        return refuse(EmployeeField::Number, "Błąd !", "Proszę podać poprawny numer ewidencyjny !");
    const int digits = session_.params.CyfryNumeruPracownika;
    // When the parameter is positive, the text must have exactly that many characters, with
    // leading zeros counting. With 5, "123" is refused and "00123" accepted.
    if (digits > 0 && static_cast<int>(number.size()) != digits)
        return refuse(EmployeeField::Number, "Błąd !",
                      "Proszę podać poprawny numer ewidencyjny (" + std::to_string(digits) +
                          " cyfr) !");
    // Leading zeros are dropped here, so "00123" is handled as 123.
    const int nrEw = std::stoi(number);
    try {
        // The number is looked up in KOS.DBF of the data root, whatever its group; no row there
        // means a new employee.
        xb::Query found(session_.dirs.DataRoot, "SELECT * FROM \"KOS.DBF\" WHERE NR_EW=:NumE");
        found.setParam("NumE", static_cast<double>(nrEw));
        found.open();
        if (!found.first()) {
            appendNew(nrEw);
            return true;
        }
        const std::string surname = trim(found.text("NAZWISKO")),
                          firstName = trim(found.text("IMIE"));
        if (static_cast<int>(found.number("JEDN")) == session_.GroupNumber)
            return refuse(EmployeeField::Number, "Przyjmowanie pracownika",
                          surname + " " + firstName + " (Nr ewid.: " + number +
                              ") już jest w ewidencji tej grupy pracowników !");
        // The question uses the feminine form when the first name ends in 'a' or 'A', and the
        // masculine form otherwise.
        const bool female =
            !firstName.empty() && (firstName.back() == 'a' || firstName.back() == 'A');
        if (!prompter_.Ask("Przyjmowanie pracownika",
                           "Numer " + number + " posiada " + surname + " " + firstName + " !\n\n" +
                               (female ? "Czy chcesz ją przyjąć do tej grupy pracowników ?"
                                       : "Czy chcesz go przyjąć do tej grupy pracowników ?"),
                           false)) {
            failure_ = EmployeeField::Number;
            return false;
        }
        return readmit(nrEw, surname, firstName);
    } catch (const xb::Error& e) {
        // A database error leaves number entry and returns to Browsing.
        state_ = EmployeeState::Browsing;
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
}

void EmployeeCatalogue::appendNew(int nrEw) {
    xb::Dataset& d = Record();
    // The new record gets the group, the group's department, no home order (ZL_ID 0) and zero
    // vacation. Names and etat stay in members until Save writes them.
    d.append();
    d.set("NR_EW", static_cast<double>(nrEw));
    d.set("JEDN", static_cast<double>(session_.GroupNumber));
    d.set("ODDZIAL", session_.GroupDepartment);
    d.set("ZL_ID", 0.0);
    d.set("G_URLOP", 0.0);
    d.set("M_URLOP", 0.0);
    surname_.clear();
    firstName_.clear();
    etat_.reset();
    readmitted_ = false;
    state_ = EmployeeState::Editing;
    loadCategories();
    // Cost centres stay empty until a category is chosen; SetCategory loads them.
    centres_.clear();
    centresShown_ = false;
}

bool EmployeeCatalogue::locate(xb::Dataset& d, int nrEw) {
    return d.locate({{"NR_EW", xb::Value(static_cast<double>(nrEw))}});
}

// Edit state for the current record; a record locked elsewhere is offered again
// while the clerk answers Yes.
bool EmployeeCatalogue::editWithRetry(xb::Dataset& d, const std::string& name) {
    for (;;) {
        try {
            d.edit();
            return true;
        } catch (const xb::Error& e) {
            // Any error other than a lock ends the loop at once with its message.
            if (e.code() != xb::ErrorCode::RecordLocked) {
                prompter_.ShowMessage("Błąd bazy danych !", e.what());
                return false;
            }
            if (!prompter_.Ask(
                    "Konflikt sieciowy !",
                    name +
                        " jest edytowany przez innego użytkownika !\n\nCzy próbować jeszcze raz  ?",
                    false))
                return false;
        }
    }
}

// Moves an employee of another group (or a dismissed one) into the group: the group
// change is posted at once, then the record is opened for the details.
bool EmployeeCatalogue::readmit(int nrEw, const std::string& surname,
                                const std::string& firstName) {
    const std::string name = surname + " " + firstName;
    xb::Dataset& all = data_.TabPrac.dataset();
    // TabPrac is reopened without the group filter, because the employee belongs to another group
    // and PracJed cannot reach that record.
    data_.TabPrac.close();
    data_.TabPrac.open();
    if (!locate(all, nrEw) || !editWithRetry(all, name)) {
        data_.TabPrac.close();
        failure_ = EmployeeField::Number;
        return false;
    }
    try {
        all.set("JEDN", static_cast<double>(session_.GroupNumber));
        // The group change is posted before any details are edited, so the employee stays in this
        // group even if the details are never saved. For that reason Cancel does nothing while
        // readmitted_ is set.
        all.post();
    } catch (const xb::Error& e) {
        all.cancel();
        data_.TabPrac.close();
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    data_.TabPrac.close();
    staffChanged_ = session_.StaffChanged = true;
    // Reloading brings the employee, now in this group, into rows_ so the locate below can find
    // the record.
    reload();
    xb::Dataset& d = Record();
    if (!locate(d, nrEw)) {
        state_ = EmployeeState::Browsing;
        prompter_.ShowMessage("Uwaga !", "Nie znaleziono tego pracownika !");
        return false;
    }
    try {
        d.edit();
    } catch (const xb::Error& e) {
        state_ = EmployeeState::Browsing;
        prompter_.ShowMessage("Konflikt sieciowy !",
                              std::string("Operacja chwilowo niemożliwa (") + e.what() + ") !");
        return false;
    }
    // On readmission the department is always replaced; Edit fills it only when it is empty.
    d.set("ODDZIAL", session_.GroupDepartment);
    readmitted_ = true;
    startDetails();
    return true;
}

void EmployeeCatalogue::startDetails() {
    xb::Dataset& d = Record();
    surname_ = trim(d.text("NAZWISKO"));
    firstName_ = trim(d.text("IMIE"));
    // Etat of zero or less counts as unset, so Save will ask for one.
    etat_ = d.number("ETAT") > 0 ? std::optional<double>(d.number("ETAT")) : std::nullopt;
    state_ = EmployeeState::Editing;
    // Categories are loaded first, because loadCostCentres looks up the record's STATUS among
    // them.
    loadCategories();
    loadCostCentres();
}

// ---- editing and dismissal ----

bool EmployeeCatalogue::Edit(int nrEw) {
    if (!mayWork() || state_ != EmployeeState::Browsing) return false;
    failure_ = EmployeeField::None;
    const auto row = RowOf(nrEw);
    // Messages fall back to the bare number when the employee is not in rows_.
    const std::string name = row ? rows_[*row].pracownik : std::to_string(nrEw);
    xb::Dataset& d = Record();
    if (!locate(d, nrEw)) return goneElsewhere(name);
    if (!editWithRetry(d, name)) return false;
    // Edit re-reads the record: another desktop may have moved or dismissed the employee.
    if (static_cast<int>(d.number("JEDN")) != session_.GroupNumber) {
        d.cancel();
        return goneElsewhere(name);
    }
    if (trim(d.text("ODDZIAL")).empty()) d.set("ODDZIAL", session_.GroupDepartment);
    readmitted_ = false;
    startDetails();
    return true;
}

bool EmployeeCatalogue::Dismiss(int nrEw) {
    if (!mayWork() || state_ != EmployeeState::Browsing) return false;
    const auto row = RowOf(nrEw);
    if (!row) return false;
    const std::string name = rows_[*row].pracownik;
    if (!prompter_.Ask("Zwalnianie pracownika", name + "\n\nCzy na pewno zwolnić ?", true))
        return false;
    xb::Dataset& d = Record();
    if (!locate(d, nrEw)) return goneElsewhere(name);
    try {
        // Unlike Edit, a locked record is not retried here; the clerk is told to try again later.
        d.edit();
    } catch (const xb::Error& e) {
        if (e.code() == xb::ErrorCode::RecordLocked)
            prompter_.ShowMessage(
                "Operacja chwilowo niemożliwa !!",
                name +
                    " jest edytowany przez innego użytkownika !\n\nProszę spróbować za chwilę ...");
        else
            prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    if (static_cast<int>(d.number("JEDN")) != session_.GroupNumber) {
        d.cancel();
        return goneElsewhere(name);
    }
    try {
        // Dismissal only moves the record to the dismissed group; the record itself stays.
        d.set("JEDN", static_cast<double>(kDismissedGroup));
        d.post();
    } catch (const xb::Error& e) {
        d.cancel();
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    afterPost();
    return true;
}

// The employee left the group on another desktop: say so and show the list as it is now.
bool EmployeeCatalogue::goneElsewhere(const std::string& name) {
    prompter_.ShowMessage(name, "Pracownik został już zwolniony przez innego użytkownika !");
    // Reloading drops the employee from rows_, so the list matches the table again.
    reload();
    return false;
}

void EmployeeCatalogue::Cancel() {
    // Does nothing in Browsing. After a readmission the posted group change cannot be taken back,
    // so Cancel is refused too.
    if (state_ == EmployeeState::Browsing || readmitted_) return;
    if (editing(Record())) Record().cancel();
    state_ = EmployeeState::Browsing;
    failure_ = EmployeeField::None;
    reload();
}

// ---- lists ----

void EmployeeCatalogue::loadCategories() {
    categories_.clear();
    // Keeps only the categories allowed in the group, as id and trimmed-name pairs. The index into
    // this list is the position that SetCategory receives.
    for (const Category& c : data_.Grupy().entries())
        if (CategoryAllowedInGroup(c, session_.GroupNumber))
            categories_.emplace_back(c.id, trim(c.name));
}

std::optional<size_t> EmployeeCatalogue::CategoryPosition() const {
    if (state_ != EmployeeState::Editing) return std::nullopt;
    // Maps the record's STATUS to its index in categories_. The result is empty outside Editing,
    // or when STATUS matches none of the allowed categories.
    const int status = static_cast<int>(data_.PracJed.dataset().number("STATUS"));
    for (size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i].first == status) return i;
    return std::nullopt;
}

void EmployeeCatalogue::SetCategory(size_t position) {
    if (state_ != EmployeeState::Editing || position >= categories_.size()) return;
    Record().set("STATUS", static_cast<double>(categories_[position].first));
    // The centres on offer depend on the category, so choosing one reloads them.
    loadCostCentres();
}

void EmployeeCatalogue::loadCostCentres() {
    centres_.clear();
    centresShown_ = CategoryPosition().has_value();
    if (!centresShown_) return;
    // The column name comes from the category id; for example, id 3 gives WHERE S.GRUPA_3=TRUE.
    std::string where =
        "WHERE S.GRUPA_" + std::to_string(categories_[*CategoryPosition()].first) + "=TRUE ";
    // With KwiecienKoncemRoku set, months 5 to 12 need KONC_ROKU and months 1 to 4 need POCZ_ROKU.
    if (session_.settings.KwiecienKoncemRoku)
        where += session_.SelectedMonth > 4 ? "AND KONC_ROKU=TRUE" : "AND POCZ_ROKU=TRUE";
    data_.QStKoszt.setSql(std::string(kCentresHead) + " " + where + " " + kCentresTail);
    try {
        xb::Query q(session_.YearDir, data_.QStKoszt.sql());
        q.open();
        for (bool more = q.first(); more && !q.eof(); more = q.next()) {
            CostCentreEntry c;
            c.kod = trim(q.text("KOD"));
            c.label = c.kod + " - " + trim(q.text("NAZWA"));
            c.czyZlec = logical(q, "CZY_ZLEC");
            c.pozaZlec = logical(q, "POZA_ZLEC");
            c.ktoraCyf = trim(q.text("KTORA_CYF"));
            // CYFRY keeps its leading spaces, while the other fields are fully trimmed.
            c.cyfry = rtrimmed(q.text("CYFRY"));
            centres_.push_back(std::move(c));
        }
    } catch (const xb::Error&) {
        // A category without its GRUPA_n column has no cost centres to offer.
        centres_.clear();
    }
}

void EmployeeCatalogue::loadDepartments() {
    departments_.clear();
    // Errors are not caught here; they reach the catch in Open.
    xb::Query q(session_.YearDir, data_.QOddzialy.sql());
    q.open();
    for (bool more = q.first(); more && !q.eof(); more = q.next()) {
        std::string code = trim(q.text("NR_ODDZ"));
        departments_.push_back({code, code + " - " + trim(q.text("NAZWA_ODDZ"))});
    }
}

void EmployeeCatalogue::SetCostCentre(const std::string& kod) {
    if (state_ == EmployeeState::Editing) Record().set("ST_KOSZ", kod);
}

std::string EmployeeCatalogue::CostCentre() const {
    return trim(data_.PracJed.dataset().text("ST_KOSZ"));
}

void EmployeeCatalogue::SetDepartment(const std::string& code) {
    if (state_ == EmployeeState::Editing) Record().set("ODDZIAL", code);
}

std::string EmployeeCatalogue::Department() const {
    return trim(data_.PracJed.dataset().text("ODDZIAL"));
}

std::string EmployeeCatalogue::centreLabel(const std::string& kod) const {
    for (const auto& c : centres_)
        if (c.kod == kod) return c.label;
    // An unknown code is shown as the code itself.
    return kod;
}

std::string EmployeeCatalogue::departmentLabel(const std::string& code) const {
    for (const auto& d : departments_)
        if (d.code == code) return d.label;
    return code;
}

// ---- home order ----

std::optional<OrderPickRequest> EmployeeCatalogue::HomeOrderRequest() {
    // Checks run in this order: a category, then a cost centre found among the loaded centres,
    // then a centre that carries orders.
    if (state_ != EmployeeState::Editing || !HomeOrders()) return std::nullopt;
    if (!CategoryPosition()) {
        prompter_.ShowMessage("Wybór zlecenia niemożliwy.",
                              "Proszę najpierw określić kategorię pracownika !");
        return std::nullopt;
    }
    const std::string kod = CostCentre();
    auto centre =
        std::find_if(centres_.begin(), centres_.end(), [&](const auto& c) { return c.kod == kod; });
    if (kod.empty() || centre == centres_.end()) {
        prompter_.ShowMessage("Wybór zlecenia niemożliwy.",
                              "Proszę najpierw określić macierzyste stanowisko kosztów !");
        return std::nullopt;
    }
    if (!centre->czyZlec) {
        prompter_.ShowMessage("Stanowisko kosztów " + kod,
                              "Na tym stanowisku kosztów nie występują zlecenia !");
        return std::nullopt;
    }
    OrderPickRequest r;
    r.mode = OrderMode::HomeOrder;
    r.digits = centre->cyfry;
    // An empty KTORA_CYF is sent as "0".
    r.digitPosition = centre->ktoraCyf.empty() ? "0" : centre->ktoraCyf;
    r.costCentre = kod;
    r.outsideAllowed = centre->pozaZlec;
    // The current home order is preselected in the picker.
    r.preselectedId = static_cast<int>(Record().number("ZL_ID"));
    return r;
}

void EmployeeCatalogue::SetHomeOrder(const OrderPickResult& picked) {
    if (state_ != EmployeeState::Editing) return;
    // A pick sets the id and number, choosing "outside" clears the order, and anything else leaves
    // the order unchanged.
    if (picked.picked) {
        Record().set("ZL_ID", static_cast<double>(picked.id));
        Record().set("ZLECENIE", picked.number);
    } else if (picked.outside) {
        ClearHomeOrder();
    }
}

void EmployeeCatalogue::ClearHomeOrder() {
    if (state_ != EmployeeState::Editing) return;
    Record().set("ZL_ID", 0.0);
    Record().set("ZLECENIE", std::string());
}

std::string EmployeeCatalogue::HomeOrderText() const {
    const xb::Dataset& d = data_.PracJed.dataset();
    // Empty when there is no current record, that is, when the dataset is inactive or past its end
    // while browsing.
    if (!d.active() || (d.eof() && d.state() == xb::DatasetState::Browse)) return "";
    const int id = static_cast<int>(d.number("ZL_ID"));
    if (id <= 0) return "";
    std::string name;
    try {
        xb::Query q(session_.YearDir, "SELECT NAZWA_ZL FROM \"KATZLEC.DBF\" WHERE ID_ZL=:ID");
        q.setParam("ID", static_cast<double>(id));
        q.open();
        if (q.first()) name = trim(q.text("NAZWA_ZL"));
    } catch (const xb::Error&) {
        // The number alone still tells the clerk which order it is.
    }
    // When the order name cannot be read, the text is still "number - " with an empty name.
    return trim(d.text("ZLECENIE")) + " - " + name;
}

// ---- saving ----

bool EmployeeCatalogue::combinationAllowed() {
    // Without Mapa.DBF in the year directory every combination is allowed.
    if (!existsNoCase(session_.YearDir, "Mapa.DBF")) return true;
    const bool later = session_.SelectedMonth > 4;
    // Cuts or space-fills a key part to a fixed width; for example, "12" with width 5 becomes "12
    // ".
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    const std::string centre = CostCentre(), department = Department();
    const std::string order = trim(Record().text("ZLECENIE"));
    const int orderId = static_cast<int>(Record().number("ZL_ID"));
    xb::Dataset& mapa = data_.TabMapy.dataset();
    data_.TabMapy.close();
    data_.TabMapy.open();
    mapa.setFilter(
        [later](const xb::Record& r) { return r.logical(later ? "KONC_ROKU" : "POCZ_ROKU"); });
    mapa.setActiveTag("JEDEN");
    bool allowed;
    if (HomeOrders()) {
        // The exact key must exist. Centre "12", department "3" and order "4" give "12   3  4
        // ".
        allowed = mapa.seek(pad(centre, 5) + pad(department, 3) + pad(order, 6));
    } else {
        // A nearest seek can stop on a following key, so the found row must match both centre and
        // department.
        allowed = mapa.seekNearest(pad(centre, 5) + pad(department, 3)) &&
                  trim(mapa.text("ST_KOSZT")) == centre && trim(mapa.text("ODDZIAL")) == department;
    }
    // The filter is removed before closing, so later users of TabMapy see every row.
    mapa.clearFilter();
    data_.TabMapy.close();
    if (allowed) return true;
    const std::string period = "\n" + periodLine(session_.SelectedMonth) +
                               std::to_string(session_.SelectedYear) + " r.  !";
    const std::string c = centreLabel(centre), d = departmentLabel(department);
    // Without home orders the message names the centre and department. With them, it names the
    // order when one is set, otherwise work outside an order.
    if (!HomeOrders())
        return refuse(EmployeeField::CostCentre,
                      "Błędnie określone stanowisko kosztów lub oddział !",
                      "Centrala nie dopuszcza możliwości pracy\nna stanowisku kosztów " + c +
                          " , oddziale " + d + period);
    const std::string text =
        orderId > 0
            ? "Centrala nie dopuszcza możliwości pracy\nna stanowisku kosztów " + c +
                  " , oddziale " + d + " i zleceniu " + order
            : "Centrala nie dopuszcza możliwości pracy poza zleceniem\nna stanowisku kosztów " + c +
                  " i oddziale " + d;
    return refuse(EmployeeField::CostCentre,
                  "Błędnie określone stanowisko kosztów, oddział lub zlecenie !", text + period);
}

bool EmployeeCatalogue::Save() {
    failure_ = EmployeeField::None;
    if (state_ != EmployeeState::Editing || !mayWork()) return false;
    // Checks run in form order, and the first failure names its field.
    if (trim(surname_).empty())
        return refuse(EmployeeField::Surname, "Błąd !", "Proszę wpisać nazwisko !");
    if (trim(firstName_).empty())
        return refuse(EmployeeField::FirstName, "Błąd !", "Proszę wpisać imię !");
    if (!CategoryPosition())
        return refuse(EmployeeField::Category, "Błąd !", "Proszę określić kategorię pracownika !");
    if (CostCentre().empty())
        return refuse(EmployeeField::CostCentre, "Błąd !",
                      "Proszę określić macierzyste stanowisko kosztów pracownika !");
    if (Department().empty())
        return refuse(EmployeeField::Department, "Błąd !",
                      "Proszę określić macierzysty oddział pracownika !");
    if (!etat_)
        return refuse(EmployeeField::Etat, "Błąd !", "Proszę wpisać procent etatu pracownika !");
    // Etat must lie between 12.5 and 100 inclusive.
    if (*etat_ < 12.5)
        return refuse(EmployeeField::Etat, "Uwaga !", "Etat nie może być mniejszy niż 12.5 % !");
    if (*etat_ > 100)
        return refuse(EmployeeField::Etat, "Uwaga !", "Etat nie może być większy niż 100 % !");
    try {
        // combinationAllowed opens tables that can throw, so it runs inside the try. When it
        // returns false it has already shown its message, and the record stays in edit.
        if (!combinationAllowed()) return false;
        xb::Dataset& d = Record();
        // Names and etat reach the record only at this point, just before the post.
        d.set("NAZWISKO", trim(surname_));
        d.set("IMIE", trim(firstName_));
        d.set("ETAT", *etat_);
        d.post();
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    afterPost();
    return true;
}

void EmployeeCatalogue::afterPost() {
    state_ = EmployeeState::Browsing;
    readmitted_ = false;
    staffChanged_ = session_.StaffChanged = true;
    data_.QPracJed.close(); // the main window's list of the group is read again when next used
    reload();
}

// ---- staff check ----

void EmployeeCatalogue::runStaffCheck() {
    StaffCheck(session_, data_, prompter_, wait_).Run();
}

void EmployeeCatalogue::Check() {
    if (!mayWork() || state_ != EmployeeState::Browsing) return;
    // The staff check runs only when the last year is selected.
    if (session_.SelectedYear != session_.LastYear) {
        prompter_.ShowMessage("Uwaga !",
                              "Aby wykonać kontrolę poprawności pracowników należy wybrać rok " +
                                  std::to_string(session_.LastYear) + " !");
        return;
    }
    try {
        runStaffCheck();
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return;
    }
    // The confirmation appears only when the check left StaffCheckOk set.
    if (session_.StaffCheckOk)
        prompter_.ShowMessage("Wszystko OK", "Wszystkim pracownikom określono poprawną kategorię\n"
                                             "oraz macierzyste stanowisko kosztów.");
}

void EmployeeCatalogue::Finish() {
    // Finish is refused while editing. Otherwise the staff check runs, and a database error is
    // reported but still leads to Close.
    if (state_ != EmployeeState::Browsing) return;
    try {
        runStaffCheck();
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
    }
    Close();
}

} // namespace ewidor
