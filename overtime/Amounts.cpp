/*
 * Implements the amounts service: it checks rights and the month state before a window opens,
 * reads the selected group's rows from Kwoty and the lookup lists from the year's tables, checks a
 * draft, and writes it either into the record held by BeginEdit or as a newly appended row. Open
 * must run first, because it sets the mode that every edit call checks and fills the lists.
 * BeginEdit keeps the opened table in editing_; Save posts and clears it, while Cancel and the
 * destructor hand it to ReleaseRow. Each successful write or deletion rereads the rows, and table
 * errors on those paths are shown through the prompter.
 */
#include "Amounts.h"

#include "Error.h"
#include "NameOrder.h"
#include "PackageHeaders.h"
#include "Paths.h"
#include "Report.h"
#include "RowEdit.h"
#include "TextCut.h"
#include "sql/Query.h"

#include <algorithm>

namespace ewidor {
namespace {

constexpr const char* kRowsFile = "Kwoty.dbf";
// The amount field is numeric 12 with 2 decimals.
constexpr double kHighest = 999999999.99;

// Returns the stored date only when the value holds one; any other alternative gives a
// default-constructed xb::Date.
xb::Date dateOf(const xb::Value& v) {
    if (auto* d = std::get_if<xb::Date>(&v)) return *d;
    return {};
}

// MayOpen and Save both use this refusal, so the text names the month label from the session.
std::string monthRefusal(const Session& s) {
    return "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć " + s.MonthLabel + " !";
}

} // namespace

Amounts::Amounts(const Session& session, Prompter& prompter, std::function<void()> beep)
    : session_(session), prompter_(prompter), beep_(std::move(beep)) {}

// Any row still held by BeginEdit goes to ReleaseRow here, the same step Cancel takes.
Amounts::~Amounts() {
    ReleaseRow(editing_);
}

// This package number combines the group and the selected month, and it is the NUMER key of every
// row this service reads, re-checks or writes.
int Amounts::Number() const {
    return PackageNumber::Encode(session_.GroupNumber, session_.SelectedMonth);
}

std::string Amounts::rowsPath() const {
    return pathNoCase(session_.YearDir, kRowsFile);
}

// NewDraft takes the first day of this range, and Check refuses any day outside it.
DayRange Amounts::MonthDays() const {
    return PackageNumber::Days(session_.SelectedYear, session_.SelectedMonth);
}

std::string Amounts::Caption() const {
    return session_.GroupName + " - kwoty w m-cu: " + session_.MonthLabel + " r.";
}

// Six conditions must all hold: a user, valid rights, the EdycjaKwotBox right, a year after 2007,
// the EdycjaKwot setting and a non-zero group. The refusal message is shown here, so callers add
// none.
bool Amounts::rightsHeld() const {
    const UserRecord* user = session_.User();
    bool held = user && session_.RightsValid && user->rights.EdycjaKwotBox &&
                session_.SelectedYear > 2007 && session_.settings.EdycjaKwot &&
                session_.GroupNumber != 0;
    if (!held) prompter_.ShowMessage("Uwaga !", "Nie masz uprawnień do kwot tej grupy !");
    return held;
}

// Review and printing need only the rights. Editing also needs the selected month's entry in the
// session's MonthStates to be kOpen.
bool Amounts::MayOpen(AmountsMode mode) {
    if (!rightsHeld()) return false;
    if (mode == AmountsMode::Editing &&
        session_.MonthStates.at(session_.SelectedMonth) != MonthStates::kOpen) {
        prompter_.ShowMessage("Uwaga !", monthRefusal(session_));
        return false;
    }
    return true;
}

void Amounts::Open(AmountsMode mode) {
    mode_ = mode;
    readLists();
    readRows();
}

void Amounts::Reload() {
    readRows();
}

// The query's order is replaced by NameLess on the name, then the day, then POLE. Rows equal on
// all three keep the order the query gave them.
void Amounts::readRows() {
    rows_.clear();
    xb::Query list(session_.YearDir,
                   "select * from Kwoty where NUMER=:NumP order by NAZWISKO, Z_DNIA, POLE");
    list.setParam("NumP", static_cast<double>(Number()));
    list.open();
    for (bool more = list.first(); more; more = list.next()) {
        AmountRow r;
        r.recno = list.recno();
        r.nrEw = static_cast<long>(list.number("NR_EW"));
        r.name = list.text("NAZWISKO");
        r.day = dateOf(list.value("Z_DNIA"));
        r.kwota = list.number("KWOTA");
        r.pole = list.text("POLE");
        r.costCentre = list.text("ST_KOSZTOW");
        r.order = list.text("ZLECENIE");
        r.orderId = static_cast<int>(list.number("ZL_ID"));
        r.department = list.text("ODDZIAL");
        rows_.push_back(std::move(r));
    }
    std::stable_sort(rows_.begin(), rows_.end(), [](const AmountRow& a, const AmountRow& b) {
        if (a.name != b.name) return NameLess(a.name, b.name);
        return a.day != b.day ? a.day < b.day : a.pole < b.pole;
    });
}

void Amounts::readLists() {
    costCentres_.clear();
    orders_.clear();
    departments_.clear();
    employees_ = GroupStaff(session_);

    xb::Query centres(session_.YearDir, "SELECT KOD, NAZWA FROM \"STAKOSZ.DBF\" ORDER BY KOD");
    centres.open();
    for (bool more = centres.first(); more; more = centres.next())
        costCentres_.push_back(
            {centres.text("KOD"), centres.text("KOD") + " - " + centres.text("NAZWA")});

    // With KwiecienKoncemRoku off, every order qualifies. With it on, months 5 to 12 take orders
    // flagged KONC_ROKU and months 1 to 4 those flagged POCZ_ROKU. For example, SelectedMonth 4
    // gives afterApril false, so POCZ_ROKU is used.
    std::string validity = !session_.settings.KwiecienKoncemRoku ? "AND TRUE "
                           : afterApril()                        ? "AND KONC_ROKU=TRUE "
                                                                 : "AND POCZ_ROKU=TRUE ";
    // Only orders with ID_ZL above 0 that belong to unit 999 or to this group are listed. The
    // validity text is spliced in with its own leading AND and trailing space.
    xb::Query orders(
        session_.YearDir,
        "SELECT NR_ZLEC,NAZWA_ZL,ID_ZL,JEDNOSTKA,POCZ_ROKU,KONC_ROKU,CONCAT(CONCAT(NR_ZLEC,' - '),"
        "Nazwa_ZL) AS NRiNAZ  FROM \"KATZLEC.DBF\" WHERE ID_ZL>0 AND "
        "((JEDNOSTKA=999)OR(JEDNOSTKA=:NrJ)) " +
            validity + "ORDER BY NR_ZLEC");
    orders.setParam("NrJ", static_cast<double>(session_.GroupNumber));
    orders.open();
    for (bool more = orders.first(); more; more = orders.next())
        orders_.push_back({static_cast<int>(orders.number("ID_ZL")), orders.text("NR_ZLEC"),
                           orders.text("NRiNAZ")});

    // Departments use the April split whatever the KwiecienKoncemRoku setting is.
    xb::Query departments(session_.YearDir,
                          std::string("select NR_ODDZ, NR_ODDZ+' - '+RTRIM(NAZWA_ODDZ) AS NAZ "
                                      "from \"oddzialy\" where ") +
                              (afterApril() ? "KONC_ROKU=TRUE" : "POCZ_ROKU=TRUE") +
                              " order by nr_oddz");
    departments.open();
    for (bool more = departments.first(); more; more = departments.next())
        departments_.push_back({departments.text("NR_ODDZ"), departments.text("NAZ")});
}

// Every other field keeps its default, with no employee, amount or codes, so Check refuses the
// draft until these are filled.
AmountDraft Amounts::NewDraft() const {
    AmountDraft d;
    d.day = MonthDays().first;
    return d;
}

// Overwrites the cost centre, order and department with the employee's home values, replacing
// anything picked before.
void Amounts::ChooseEmployee(AmountDraft& draft, const EmployeeChoice& e) {
    draft.nrEw = e.nrEw;
    draft.name = e.name;
    draft.costCentre = e.costCentre;
    draft.order = e.order;
    draft.orderId = e.orderId;
    draft.department = e.department;
}

void Amounts::ChooseOrder(AmountDraft& draft, const OrderChoice& order) {
    draft.orderId = order.id;
    draft.order = order.number;
}

// Returns only the first failing rule. Kwota 0 is refused, -5 passes because negatives are allowed
// down to -kHighest, and 1e9 is refused. Codes are trimmed first, so spaces alone count as empty.
// The order needs both a positive id and a number.
std::optional<Message> Amounts::Check(const AmountDraft& d) const {
    auto refuse = [](const char* text) { return Message{"Uwaga ...", text}; };
    if (d.nrEw == 0) return refuse("Proszę wybrać pracownika !");
    if (!d.day || !MonthDays().contains(*d.day)) return refuse("Proszę określić dzień !");
    if (!d.kwota || *d.kwota == 0 || *d.kwota > kHighest || *d.kwota < -kHighest)
        return refuse("Proszę podać kwotę !");
    if (trim(d.costCentre).empty()) return refuse("Proszę określić stanowisko kosztów !");
    if (d.orderId <= 0 || trim(d.order).empty()) return refuse("Proszę określić zlecenie !");
    if (trim(d.department).empty()) return refuse("Proszę określić oddział !");
    return std::nullopt;
}

// Refuses outside Editing mode, on a bad index, while another row is held, or when MayOpen fails
// on a fresh check. A missing or reused record number makes it reread and return false with no
// message. The table moves into editing_ only after edit() succeeds.
bool Amounts::BeginEdit(size_t index) {
    if (mode_ != AmountsMode::Editing || index >= rows_.size() || editing_ ||
        !MayOpen(AmountsMode::Editing))
        return false;
    auto table = std::make_unique<xb::Dataset>(rowsPath());
    try {
        table->open();
        if (!table->go(rows_[index].recno) ||
            static_cast<int>(table->number("NUMER")) != Number()) {
            readRows(); // another desktop deleted it
            return false;
        }
        table->edit();
    } catch (const xb::Error& e) {
        ShowRowRefusal(prompter_, e);
        return false;
    }
    editing_ = std::move(table);
    return true;
}

// at() rejects a bad index. POLE is not carried over, and write never sets it, so an edited row
// keeps its stored POLE.
AmountDraft Amounts::DraftOf(size_t index) const {
    const AmountRow& r = rows_.at(index);
    AmountDraft d;
    d.nrEw = r.nrEw;
    d.name = r.name;
    d.day = r.day;
    d.kwota = r.kwota;
    d.costCentre = r.costCentre;
    d.order = r.order;
    d.orderId = r.orderId;
    d.department = r.department;
    return d;
}

// Sets every field except NUMER and POLE. It dereferences day and kwota, so it may run only on a
// draft Check has passed.
void Amounts::write(xb::Dataset& table, const AmountDraft& d) const {
    table.set("NR_EW", static_cast<double>(d.nrEw));
    table.set("NAZWISKO", CutText(d.name, 35));
    table.set("Z_DNIA", *d.day);
    table.set("KWOTA", *d.kwota);
    table.set("ST_KOSZTOW", trim(d.costCentre));
    table.set("ZLECENIE", trim(d.order));
    table.set("ZL_ID", static_cast<double>(d.orderId));
    table.set("ODDZIAL", trim(d.department));
}

// abandoned_ is cleared first, so Abandoned reports only this call. The month state is read again
// from the package headers rather than from the session's MonthStates. A closed month releases the
// held row through Cancel.
bool Amounts::Save(const AmountDraft& draft) {
    abandoned_ = false;
    if (mode_ != AmountsMode::Editing) return false;
    if (auto refusal = Check(draft)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    try {
        // Another desktop may have closed the month while the row was typed.
        if (PackageHeaders::State(session_.YearDir, Number()) != MonthStates::kOpen) {
            Cancel();
            abandoned_ = true;
            prompter_.ShowMessage("Uwaga !", monthRefusal(session_));
            return false;
        }
        // An edited row is posted into its held record. A new row is appended with this package's
        // NUMER and POLE "KWOTA". If a write throws, editing_ stays held for a later Save or
        // Cancel.
        if (editing_) {
            write(*editing_, draft);
            editing_->post();
            editing_.reset();
        } else {
            xb::Dataset table(rowsPath());
            table.open();
            table.append();
            table.set("NUMER", static_cast<double>(Number()));
            table.set("POLE", std::string("KWOTA"));
            write(table, draft);
            table.post();
        }
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd zapisu !", e.what());
        return false;
    }
    readRows();
    return true;
}

void Amounts::Cancel() {
    ReleaseRow(editing_);
    readRows();
}

// Refuses in the same cases as BeginEdit. The row is copied because readRows clears rows_.
bool Amounts::Delete(size_t index) {
    if (mode_ != AmountsMode::Editing || index >= rows_.size() || editing_ ||
        !MayOpen(AmountsMode::Editing))
        return false;
    const AmountRow row = rows_[index];
    if (!prompter_.Ask(row.name, "Czy na pewno chcesz usunąć zaznaczony wiersz  ?", true))
        return false;
    try {
        xb::Dataset table(rowsPath());
        table.open();
        if (!table.go(row.recno) || static_cast<int>(table.number("NUMER")) != Number()) {
            readRows();
            return false;
        }
        table.table().lock(row.recno); // refused while another desktop edits the row
        table.remove();
        table.table().unlock(row.recno);
    } catch (const xb::Error& e) {
        ShowRowRefusal(prompter_, e);
        return false;
    }
    readRows();
    return true;
}

// Looks only at rows_ as last read, so Open or Reload must come first.
bool Amounts::MayPrint() {
    if (!rows_.empty()) return true;
    prompter_.ShowMessage(session_.GroupName,
                          session_.MonthLabel + " r. -  nie zapisano żadnych kwot !");
    if (beep_) beep_();
    return false;
}

// Returns five pairs. The month state comes from the session's MonthStates, and the author is
// empty when no user is logged in.
std::vector<std::pair<std::string, std::string>> Amounts::ReportParameters() const {
    const UserRecord* user = session_.User();
    return {{"TytulRaportu",
             session_.GroupName + " - zestawienie kwot w m-cu: " + session_.MonthLabel + " r."},
            {"JakiMiesiac", session_.MonthStates.at(session_.SelectedMonth) == MonthStates::kOpen
                                ? "Otwarty"
                                : "Zamkniety"},
            {"KtoSporzadzil", user ? user->FirstName + " " + user->Surname : std::string()},
            {"Wlasciciel", OwnerLine(session_.params.Wlasciciel, session_.GroupName)},
            {"NazwaJednostki", session_.GroupName}};
}

} // namespace ewidor
