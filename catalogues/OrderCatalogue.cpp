/*
 * Keeps the year's order catalogue (KATZLEC.DBF) of the group, either as a stand-alone catalogue
 * or as a picker that hands an order back to a caller. open builds the list SQL from the request,
 * and reload reads list_ into rows_ and leaves list_ on current_, so the row index and the dataset
 * cursor move together. NewOrder and EditOrder put list_ into insert or edit state and fill form_.
 * Save checks form_ and post writes it, then reloads; Cancel drops the changes. Delete refuses
 * orders still used on cards or as home orders. failure_ names the field of the last refusal.
 */
#include "OrderCatalogue.h"

#include "CatalogueAccess.h"
#include "DayTexts.h"
#include "Error.h"
#include "FlagFile.h"
#include "Paths.h"
#include "TDane.h"

#include <algorithm>

namespace ewidor {

namespace {

// The condition from ListCondition goes between the head and this ordering.
constexpr const char* kListHead = "SELECT *  FROM \"KATZLEC.DBF\"";
constexpr const char* kListTail = "ORDER BY NR_ZLEC";
// Finds another order with the same number in the group or in unit 999, other than the edited id.
// UniquenessPeriod appends the part of the year.
constexpr const char* kUniqueness =
    "SELECT NR_ZLEC, JEDNOSTKA FROM \"Katzlec.Dbf\" "
    "WHERE (Jednostka=:JedNr OR Jednostka=999) AND (NR_ZLEC=:ZlecNr) "
    "AND (ID_ZL<>:ToID)";
// Each card table contributes at most ten lines to the refusal.
constexpr int kCardLinesPerTable = 10;
constexpr const char* kOrderLocked =
    "Operacja chwilowo niemożliwa !\n\nInny użytkownik edytuje to zlecenie !";

// A null or non-boolean value reads as false.
bool logical(const xb::Query& q, const char* column) {
    xb::Value v = q.value(column);
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

// Strips trailing spaces only; leading zeros and spaces stay.
std::string rtrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Moves a query to a row of its result.
void toRow(xb::Query& q, size_t row) {
    // Steps from the first row, so the cost is linear in the row; an index past the end leaves the
    // query at its last row.
    q.first();
    while (q.row() < row && q.next()) {
    }
}

// An empty string passes, so checkedNumber rejects an empty number before calling this.
bool allDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

OrderCatalogue::OrderCatalogue(Session& session, TDane& data, Prompter& prompter)
    : session_(session), data_(data), prompter_(prompter) {}

std::string OrderCatalogue::ListCondition(const OrderPickRequest& r, bool aprilEndsPart,
                                          int month) {
    // Orders of unit 999 are listed alongside the group's own, and ID_ZL>0 keeps id 0 out, so a
    // locateId of 0 never matches. Catalogue mode stops here.
    std::string line = "WHERE (JEDNOSTKA=999 OR JEDNOSTKA=:JedNr) AND (ID_ZL>0)";
    if (r.mode == OrderMode::Catalogue) return line;
    // For digitPosition "2" and digits "3 5" this adds AND (POSITION(SUBSTRING(NR_ZLEC, 2, 1) IN
    // '"3","5"')>0).
    if (r.digitPosition != "0" && !r.digitPosition.empty()) {
        std::string allowed;
        for (char d : r.digits) {
            if (d == ' ') continue;
            if (!allowed.empty()) allowed += ",";
            allowed += std::string("\"") + d + "\"";
        }
        line += " AND (POSITION(SUBSTRING(NR_ZLEC, " + r.digitPosition + ", 1) IN '" + allowed +
                "')>0)";
    }
    // When April ends the first part, month 5 and later lists KONC_ROKU orders and months up to 4
    // list POCZ_ROKU orders.
    if (aprilEndsPart) line += month > 4 ? " AND KONC_ROKU=TRUE" : " AND POCZ_ROKU=TRUE";
    return line;
}

std::string OrderCatalogue::UniquenessPeriod(bool early, bool late) {
    if (early && late) return " AND ((POCZ_ROKU=TRUE) OR (KONC_ROKU=TRUE))";
    // With neither flag set this takes the KONC_ROKU branch; Save refuses that case before the
    // check runs.
    return early ? " AND (POCZ_ROKU=TRUE)" : " AND (KONC_ROKU=TRUE)";
}

std::string OrderCatalogue::DigitNotice(const OrderPickRequest& r) {
    static const char* const kOrdinals[] = {"pierwszą", "drugą", "trzecią", "czwartą"};
    // atoi gives 0 for text that is not a number, so the notice is empty outside positions 1 to 4
    // and in catalogue mode.
    int position = std::atoi(r.digitPosition.c_str());
    if (r.mode == OrderMode::Catalogue || position < 1 || position > 4) return "";
    std::string digits;
    for (char d : r.digits)
        if (d != ' ') digits += digits.empty() ? std::string(1, d) : std::string(",") + d;
    std::string text = "Na stanowisku kosztów " + rtrimmed(r.costCentre) +
                       " dostępne są tylko zlecenia o numerach \nposiadających jako " +
                       kOrdinals[position - 1];
    // Digits "3 5" become "3,5" and take the plural wording; a lone "3" takes the singular.
    if (digits.size() == 1) return text + " cyfrę \"" + digits + "\"  !";
    return text + " cyfrę - jedną z cyfr: \"" + digits + "\"  !";
}

std::string OrderCatalogue::Caption() const {
    return session_.GroupName + " - zlecenia na rok " + std::to_string(session_.SelectedYear);
}

int OrderCatalogue::NumberDigits() const {
    // A parameter of 8 gives 6, and 0 gives 1.
    return std::clamp(session_.params.CyfryNumeruZlecenia, 1, 6);
}

bool OrderCatalogue::ValidityShown() const {
    return request_.mode == OrderMode::Catalogue && session_.settings.KwiecienKoncemRoku;
}

bool OrderCatalogue::mayWork() {
    if (auto refusal = CatalogueRefusal(session_)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    return true;
}

bool OrderCatalogue::OpenCatalogue() {
    if (!mayWork()) return false;
    const std::string year = std::to_string(session_.SelectedYear);
    if (!existsNoCase(session_.YearDir, "KatZlec.dbf")) {
        prompter_.ShowMessage("Brak zleceń na rok " + year + " !",
                              "Proszę wykonać \"Wczytanie zbiorów z centrali\" !");
        return false;
    }
    // Only the catalogue refuses on a busy renovation flag; OpenPicker goes straight to open.
    if (FlagFile::Check(session_.dirs.DataRoot, FlagKind::Renovation, prompter_) == FlagState::Busy)
        return false;
    return open(OrderPickRequest{OrderMode::Catalogue});
}

bool OrderCatalogue::OpenPicker(const OrderPickRequest& request) {
    // A catalogue-mode request goes through OpenCatalogue and its flag check.
    if (request.mode == OrderMode::Catalogue) return OpenCatalogue();
    if (!mayWork()) return false;
    if (!existsNoCase(session_.YearDir, "KatZlec.dbf")) {
        prompter_.ShowMessage("Brak zleceń na rok " + std::to_string(session_.SelectedYear) + " !",
                              "Proszę wykonać \"Wczytanie zbiorów z centrali\" !");
        return false;
    }
    return open(request);
}

bool OrderCatalogue::open(const OrderPickRequest& request) {
    // Closing first drops any pending edit and the old rows.
    Close();
    request_ = request;
    std::string condition =
        ListCondition(request_, session_.settings.KwiecienKoncemRoku, session_.SelectedMonth);
    // The SQL is kept on QZlec and copied to list_; the group number fills :JedNr.
    data_.QZlec.setSql(std::string(kListHead) + " " + condition + " " + kListTail);
    list_.setDirectory(session_.YearDir);
    list_.setSql(data_.QZlec.sql());
    list_.setParam("JedNr", static_cast<double>(session_.GroupNumber));
    try {
        reload(request_.preselectedId);
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
        Close();
        return false;
    }
    return true;
}

void OrderCatalogue::Close() {
    if (list_.active()) list_.cancel();
    list_.close();
    rows_.clear();
    current_.reset();
}

void OrderCatalogue::reload(int locateId) {
    list_.close();
    list_.open();
    rows_.clear();
    current_.reset();
    for (bool more = list_.first(); more && !list_.eof(); more = list_.next()) {
        OrderRow r;
        r.id = static_cast<int>(list_.number("ID_ZL"));
        r.number = rtrimmed(list_.text("NR_ZLEC"));
        r.name = rtrimmed(list_.text("NAZWA_ZL"));
        r.unit = static_cast<int>(list_.number("JEDNOSTKA"));
        r.early = logical(list_, "POCZ_ROKU");
        r.late = logical(list_, "KONC_ROKU");
        if (r.id == locateId) current_ = rows_.size();
        rows_.push_back(std::move(r));
    }
    // An id not found selects the first row; an empty list leaves no current row.
    if (!current_ && !rows_.empty()) current_ = 0;
    if (current_) toRow(list_, *current_);
}

void OrderCatalogue::SetCurrent(size_t row) {
    // Ignored while editing, so the record being edited stays current.
    if (row >= rows_.size() || Editing()) return;
    current_ = row;
    toRow(list_, row);
}

const OrderRow* OrderCatalogue::CurrentRow() const {
    return current_ && *current_ < rows_.size() ? &rows_[*current_] : nullptr;
}

std::optional<size_t> OrderCatalogue::FindByPrefix(const std::string& digits) const {
    if (digits.empty()) return std::nullopt;
    // Returns the first match in NR_ZLEC order. Numbers are zero-padded, so "004" finds "00042".
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].number.compare(0, digits.size(), digits) == 0) return i;
    return std::nullopt;
}

bool OrderCatalogue::Editing() const {
    return list_.state() == xb::DatasetState::Edit || list_.state() == xb::DatasetState::Insert;
}

OrderActions OrderCatalogue::Actions() const {
    OrderActions a;
    bool editing = Editing(), picker = request_.mode != OrderMode::Catalogue;
    a.save = a.cancel = editing;
    a.edit = !editing && !rows_.empty() && CurrentRow();
    a.add = !editing;
    // Only rows that are not central() can be removed; a.edit guarantees that CurrentRow is not
    // null here.
    a.remove = a.edit && !CurrentRow()->central();
    a.close = !editing;
    // Picking needs a row; leaving without an order needs the request to allow it.
    a.pick = picker && a.close && !rows_.empty();
    a.outside = picker && a.close && request_.outsideAllowed;
    return a;
}

void OrderCatalogue::refuse(OrderField field, const std::string& text) {
    failure_ = field;
    prompter_.ShowMessage("Uwaga !", text);
}

bool OrderCatalogue::NewOrder() {
    if (!mayWork() || !IsOpen() || Editing()) return false;
    if (std::string notice = DigitNotice(request_); !notice.empty())
        prompter_.ShowMessage("Uwaga !", notice);
    int id = 0;
    try {
        // TableInUse gets the counter-locked message; other errors point to the administrator.
        id = data_.NextCounter("ZLECENIA");
    } catch (const xb::Error& e) {
        if (e.code() == xb::ErrorCode::TableInUse)
            prompter_.ShowMessage(
                "Konflikt sieciowy !",
                "Operacja chwilowo niemożliwa - inny użytkownik blokuje licznik !");
        else
            prompter_.ShowMessage("Konflikt sieciowy !",
                                  std::string("Operacja niemożliwa (") + e.what() +
                                      ")\n\nProszę się skontaktować z administratorem systemu !");
        return false;
    }
    list_.append();
    editedId_ = id;
    form_ = OrderForm{};
    // A new order has an editable number and editable validity flags.
    form_.isNew = form_.numberEditable = form_.flagsEditable = true;
    failure_ = OrderField::None;
    return true;
}

bool OrderCatalogue::EditOrder() {
    if (!mayWork() || Editing() || !CurrentRow()) return false;
    // The row is copied before list_ enters edit state and is used to fill form_.
    const OrderRow row = *CurrentRow();
    try {
        list_.edit();
    } catch (const xb::Error& e) {
        if (e.code() == xb::ErrorCode::RecordLocked)
            prompter_.ShowMessage("Konflikt sieciowy !", kOrderLocked);
        else
            prompter_.ShowMessage("Konflikt sieciowy !",
                                  std::string("Operacja chwilowo niemożliwa (") + e.what() + ") !");
        return false;
    }
    editedId_ = row.id;
    form_ = OrderForm{row.number, row.name, row.early, row.late, false, false, !row.central()};
    failure_ = OrderField::None;
    return true;
}

std::optional<std::string> OrderCatalogue::checkedNumber() {
    std::string number = trim(form_.number);
    // An edited order keeps its number as stored, only trimmed.
    if (!form_.isNew) return number;
    if (number.empty()) {
        refuse(OrderField::Number, "Proszę wpisać numer zlecenia !");
        return std::nullopt;
    }
    const size_t digits = static_cast<size_t>(NumberDigits());
    if (!allDigits(number) || number.size() > digits) {
        refuse(OrderField::Number, "Numer zlecenia może składać się tylko z cyfr (najwyżej " +
                                       std::to_string(digits) + ") !");
        return std::nullopt;
    }
    // With 5 digits, "42" becomes "00042"; "1234567" or "4a" is refused.
    return std::string(digits - number.size(), '0') + number;
}

bool OrderCatalogue::duplicate(const std::string& number, int id) {
    xb::Query q(session_.YearDir,
                std::string(kUniqueness) + UniquenessPeriod(form_.early, form_.late));
    q.setParam("JedNr", static_cast<double>(session_.GroupNumber));
    q.setParam("ZlecNr", number);
    q.setParam("ToID", static_cast<double>(id));
    q.open();
    return q.rowCount() > 0;
}

bool OrderCatalogue::Save() {
    failure_ = OrderField::None;
    // failure_ is cleared first, so it names only this attempt's refusal. Every false return
    // leaves list_ in edit or insert state.
    if (!Editing() || !mayWork()) return false;
    if (trim(form_.name).empty()) {
        refuse(OrderField::Name, "Proszę wpisać nazwę zlecenia !");
        return false;
    }
    auto number = checkedNumber();
    if (!number) return false;
    // The padded number is written back to form_ before the duplicate check and the confirmation.
    form_.number = *number;
    if (!form_.early && !form_.late) {
        refuse(OrderField::Validity, "Proszę zaznaczyć okres kiedy obowiązuje zlecenie !");
        return false;
    }
    // editedId_ excludes the order itself from the duplicate check.
    if (duplicate(*number, editedId_)) {
        refuse(OrderField::Number, "Zlecenie o numerze " + *number + " już jest zapisane !");
        return false;
    }
    if (form_.isNew &&
        !prompter_.Ask(" Proszę się upewnić !",
                       "Zlecenie nr " + *number + " - " + trim(form_.name) +
                           "\n\nCzy na pewno numer jest poprawny i chcesz je zapisać ?",
                       true))
        return false;
    return post();
}

bool OrderCatalogue::post() {
    try {
        // Id, number and group are written only for a new order; the name is always written; the
        // flags only when flagsEditable.
        if (form_.isNew) {
            list_.set("ID_ZL", static_cast<double>(editedId_));
            list_.set("NR_ZLEC", form_.number);
            list_.set("JEDNOSTKA", static_cast<double>(session_.GroupNumber));
        }
        list_.set("NAZWA_ZL", trim(form_.name));
        if (form_.flagsEditable) {
            list_.set("POCZ_ROKU", form_.early);
            list_.set("KONC_ROKU", form_.late);
        }
        list_.post();
        // Reloading with editedId_ selects the saved order.
        reload(editedId_);
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    return true;
}

void OrderCatalogue::Cancel() {
    if (!Editing()) return;
    list_.cancel();
    try {
        // The row that was current before editing is selected again.
        reload(CurrentRow() ? CurrentRow()->id : 0);
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
    }
}

std::string OrderCatalogue::cardLines(const std::string& table, int id) const {
    // A table missing from the year's directory adds no lines. Any of the six ZL_ID columns
    // matching counts.
    if (!existsNoCase(session_.YearDir, table + ".DBF")) return "";
    xb::Query q(session_.YearDir, "SELECT Z_DNIA,NAZWISKO FROM \"" + table +
                                      ".DBF\" "
                                      "WHERE (ZL_ID=:ID_ZL or ZL_ID1=:ID_ZL or ZL_ID2=:ID_ZL or "
                                      "ZL_ID3=:ID_ZL or ZL_ID4=:ID_ZL or ZL_ID5=:ID_ZL)");
    q.setParam("ID_ZL", static_cast<double>(id));
    q.open();
    std::string lines;
    int count = 0;
    for (bool more = q.first(); more && !q.eof() && count < kCardLinesPerTable;
         more = q.next(), ++count)
        lines += "    " + trim(q.text("NAZWISKO")) + " - karta z dnia " +
                 LongDay(q.date("Z_DNIA")) + " r.\n";
    return lines;
}

std::string OrderCatalogue::employeeLines(int id) const {
    // Only employees with JEDN from 1 to 998 are listed; JEDN 0 and 999 are left out.
    xb::Query q(
        session_.dirs.DataRoot,
        "SELECT IMIE, NAZWISKO FROM \"KOS.DBF\" WHERE (JEDN>0) AND (JEDN<999) AND (ZL_ID=:ID_ZL)");
    q.setParam("ID_ZL", static_cast<double>(id));
    q.open();
    std::string lines;
    for (bool more = q.first(); more && !q.eof(); more = q.next())
        lines +=
            std::string(18, ' ') + trim(q.text("IMIE")) + " " + trim(q.text("NAZWISKO")) + "\n";
    return lines;
}

bool OrderCatalogue::Delete() {
    if (!mayWork() || Editing() || !CurrentRow()) return false;
    const OrderRow row = *CurrentRow();
    if (row.central()) {
        prompter_.ShowMessage("Uwaga !", "Zleceń centralnych nie można usuwać !");
        return false;
    }
    // Deleting is refused unless the selected year is LastYear.
    if (session_.SelectedYear != session_.LastYear) {
        prompter_.ShowMessage("Uwaga !", "Usuwanie zleceń dozwolone jest tylko w roku " +
                                             std::to_string(session_.LastYear) + " !");
        return false;
    }
    const std::string head = "Usunięcie zlecenia nr " + row.number + " - \"" + row.name + "\" " +
                             " jest niemożliwe !\n\n";
    try {
        std::string cards = cardLines("ARCHIWDZ", row.id) + cardLines("KARTYDZ", row.id);
        if (!cards.empty()) {
            prompter_.ShowMessage("Usunięcie niemożliwe !",
                                  head + "Zlecenie to występuje w następujących kartach:\n" +
                                      cards);
            return false;
        }
        // Home orders are checked only when the setting that uses them is on.
        std::string staff = session_.settings.JestMacierzysteZlecenie ? employeeLines(row.id) : "";
        if (!staff.empty()) {
            prompter_.ShowMessage(
                "Usunięcie niemożliwe !",
                head + "Zlecenie to zapisane jest jako macierzyste zlecenie pracowników:\n" +
                    staff);
            return false;
        }
        if (!prompter_.Ask("Proszę się upewnić ...",
                           "Zlecenie nr " + row.number + " - \"" + row.name +
                               "\" \n\nCzy na pewno chcesz je usunąć  ?",
                           true))
            return false;
        // After deleting index 3 of five rows, index 3 selects the former fifth row; deleting
        // index 4 selects index 3, the new last row.
        const size_t at = *current_;
        list_.remove();
        reload(0);
        if (!rows_.empty()) SetCurrent(std::min(at, rows_.size() - 1));
    } catch (const xb::Error& e) {
        // A record lock gets the same message as a locked edit; any other error gets the database
        // error.
        if (e.code() == xb::ErrorCode::RecordLocked)
            prompter_.ShowMessage("Konflikt sieciowy !", kOrderLocked);
        else
            prompter_.ShowMessage("Błąd bazy danych !", e.what());
        return false;
    }
    return true;
}

OrderPickResult OrderCatalogue::Pick() const {
    const OrderRow* row = CurrentRow();
    // Nothing is returned in catalogue mode or without a current row.
    if (!row || request_.mode == OrderMode::Catalogue) return {};
    return OrderPickResult{true, false, row->id, row->number, row->name};
}

OrderPickResult OrderCatalogue::Outside() const {
    OrderPickResult r;
    // Only the outside flag is set, and only for a picker whose request allows it.
    r.outside = request_.mode != OrderMode::Catalogue && request_.outsideAllowed;
    return r;
}

} // namespace ewidor
