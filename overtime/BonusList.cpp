/*
 * Backs the bonus list of a group's month: it allows editing or review according to the rights,
 * the month state, staff present and the renovation flag, reads the package's rows and their total
 * from PREMIE.DBF, fills the list with missing staff, and edits one bonus at a time. Header reads
 * and locked writes go through package_, whose ChangeWhileOpen runs a change under the package's
 * lock and reports whether the package was still open. BeginEdit holds the record's table in
 * editing_ until Save posts it or Cancel or the destructor release it. Nearly every outcome ends
 * in Reload, so the header, rows and total match the file.
 */
#include "BonusList.h"

#include "Error.h"
#include "FlagFile.h"
#include "MainServices.h"
#include "NameOrder.h"
#include "Paths.h"
#include "RowEdit.h"
#include "TextCut.h"
#include "sql/Query.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ewidor {
namespace {

constexpr const char* kRowsFile = "PREMIE.DBF";

} // namespace

// beep_ takes a copy and package_ the moved original, so both receive the callback only if beep_
// is initialised first.
BonusList::BonusList(const Session& session, Prompter& prompter, std::function<void()> beep)
    : session_(session), prompter_(prompter), beep_(beep),
      package_(session, prompter, std::move(beep)) {}

BonusList::~BonusList() {
    ReleaseRow(editing_);
}

bool BonusList::rightsHeld(bool editing) const {
    return BonusPackage::RightsHeld(session_, prompter_, editing);
}

// FlagFile::Check gets the prompter and beep; only the Busy state counts as running.
bool BonusList::renovationRunning() const {
    return FlagFile::Check(session_.dirs.DataRoot, FlagKind::Renovation, prompter_, beep_) ==
           FlagState::Busy;
}

// Checks in this order: the editing rights, any month-state refusal, at least one employee of the
// group in KOS.DBF, and no renovation running. Rows are not read here.
bool BonusList::MayEdit() {
    if (!rightsHeld(true)) return false;
    if (auto refusal = MainServices::MonthStateRefusal(session_)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    xb::Query staff(session_.dirs.DataRoot,
                    "SELECT COUNT(*) AS ILE FROM \"KOS.DBF\" WHERE JEDN=:JedNr");
    staff.setParam("JedNr", static_cast<double>(session_.GroupNumber));
    staff.open();
    if (!staff.first() || staff.number("ILE") == 0) {
        prompter_.ShowMessage("Uwaga !",
                              session_.GroupName + "\n\nnie ma zapisanego żadnego pracownika !");
        return false;
    }
    return !renovationRunning();
}

// Reads the rows now, so a package with no bonuses is refused with a message.
bool BonusList::MayReview() {
    if (!rightsHeld(false) || renovationRunning()) return false;
    readRows();
    if (rows_.empty()) {
        prompter_.ShowMessage("Uwaga !", "   W m-cu: " + session_.MonthLabel +
                                             " r. nie zapisano żadnej premii !");
        return false;
    }
    return true;
}

// Returns the mode actually granted. Editing falls back to Review when a header exists and its
// state is not kOpen; with no header, Editing stands.
BonusMode BonusList::Open(BonusMode wanted) {
    mode_ = wanted;
    Reload();
    if (mode_ == BonusMode::Editing && header_ && header_->state != BonusPackage::kOpen) {
        prompter_.ShowMessage("Uwaga !",
                              "Paczka premii za " + session_.MonthLabel +
                                  " r. została już zamknięta !\nMożna ją tylko przeglądać.");
        mode_ = BonusMode::Review;
    }
    return mode_;
}

void BonusList::Reload() {
    header_ = package_.Header();
    readRows();
    readTotal();
}

// When the file is absent, the list is empty and no error occurs.
void BonusList::readRows() {
    rows_.clear();
    if (!existsNoCase(session_.YearDir, kRowsFile)) return;
    xb::Query list(session_.YearDir,
                   "select * from \"premie.dbf\" where numer=:NumPac order by OPIS_OBIEK");
    list.setParam("NumPac", static_cast<double>(package_.Number()));
    list.open();
    for (bool more = list.first(); more; more = list.next())
        rows_.push_back({list.recno(), static_cast<long>(list.number("NR_EW")),
                         list.text("OPIS_OBIEK"), list.number("PREMIA")});
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const BonusRow& a, const BonusRow& b) { return NameLess(a.name, b.name); });
}

// Any result that is not a double leaves total_ at 0. The package number is written into the SQL
// as decimal text.
void BonusList::readTotal() {
    total_ = 0;
    if (!existsNoCase(session_.YearDir, kRowsFile)) return;
    xb::Query sum(session_.YearDir, "SELECT SUM(Premia) FROM \"Premie.dbf\" WHERE Numer=" +
                                        std::to_string(package_.Number()));
    sum.open();
    if (!sum.first()) return;
    xb::Value v = sum.value(size_t{0});
    if (auto* d = std::get_if<double>(&v)) total_ = *d;
}

std::string BonusList::Caption() const {
    return session_.GroupName + " - premie za " + session_.MonthLabel + " r.";
}

std::string BonusList::ValueText(double value) const {
    if (Percent()) return MoneyText(value) + " %";
    return MoneyText(value) + " zł";
}

std::string BonusList::TotalText() const {
    return MoneyText(total_) + " zł";
}

void BonusList::showClosedMeanwhile() {
    prompter_.ShowMessage(
        "Uwaga !", "Zapisanie zmian jest niemożliwe !\n\nInny użytkownik już zamknął premie za " +
                       session_.MonthLabel + " r. !");
}

// Lists the group's employees in KOS.DBF whose NR_EW has no row for this package in the selected
// year's Premie.dbf, reached by a path relative to DataRoot. The name comes from the last column,
// the unnamed concatenation, whatever name the engine gives it.
std::vector<std::pair<std::string, double>> BonusList::missingEmployees() const {
    xb::Query missing(
        session_.dirs.DataRoot,
        "SELECT K.*, RTRIM(K.NAZWISKO)+SPACE(1)+RTRIM(K.IMIE)  FROM \"KOS.DBF\" K WHERE ((K.JEDN=" +
            std::to_string(session_.GroupNumber) +
            ") ) AND (K.NR_EW NOT IN (SELECT P.NR_EW FROM \"Rok" +
            std::to_string(session_.SelectedYear) +
            "\\Premie.dbf\" P WHERE P.NUMER=" + std::to_string(package_.Number()) + "))");
    missing.open();
    std::vector<std::pair<std::string, double>> people;
    const std::string nameColumn = missing.columns().back().name;
    for (bool more = missing.first(); more; more = missing.next())
        people.emplace_back(missing.text(nameColumn), missing.number("NR_EW"));
    std::stable_sort(people.begin(), people.end(),
                     [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
    return people;
}

// Appends one zero bonus per missing employee, with the name cut to 33 characters. Returns true
// only when the package was open and at least one row was added. The closed and nothing-missing
// cases each get their own message, and Reload runs on every path.
bool BonusList::FillEmployees() {
    bool none = false;
    try {
        // Under the package's lock, so that neither a close nor another desktop's filling
        // comes between finding the missing employees and appending them.
        bool open = package_.ChangeWhileOpen([&] {
            auto people = missingEmployees();
            none = people.empty();
            xb::Dataset table(pathNoCase(session_.YearDir, kRowsFile));
            table.open();
            for (const auto& [name, nrEw] : people) {
                table.append();
                table.set("NUMER", static_cast<double>(package_.Number()));
                table.set("NR_EW", nrEw);
                table.set("OPIS_OBIEK", CutText(name, 33));
                table.set("PREMIA", 0.0);
                table.post();
            }
        });
        if (!open) showClosedMeanwhile();
        if (open && none)
            prompter_.ShowMessage(session_.GroupName,
                                  "Na liście premiowej są wszyscy uprawnieni pracownicy !");
        Reload();
        return open && !none;
    } catch (const xb::Error& e) {
        Message m = BonusPackage::WriteError(e, "Operacja chwilowo niemożliwa !");
        prompter_.ShowMessage(m.title, m.text);
        Reload();
        return false;
    }
}

// Blank text gives 0, and a comma counts as the decimal point. Trailing characters, infinity or
// NaN give none. The value is rounded to cents: "7,125" gives 712.5 after the multiply, rounds to
// 713 and returns 7.13.
std::optional<double> BonusList::ParseValue(const std::string& text) {
    std::string t = trim(text);
    if (t.empty()) return 0.0;
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return std::round(v * 100) / 100;
}

// A leading minus is refused before parsing. Text that does not parse passes here, and Save
// refuses it through ParseValue.
std::optional<Message> BonusList::CheckTyped(const std::string& text) {
    if (trim(text).starts_with('-'))
        return Message{"Uwaga !", "Kwota premii nie może być ujemna !"};
    auto v = ParseValue(text);
    if (v && *v > kHighest) return Message{"Błąd !", "Zbyt wielka kwota premii !"};
    return std::nullopt;
}

bool BonusList::Typed(const std::string& text) {
    auto refusal = CheckTyped(text);
    if (!refusal) return true;
    if (beep_) beep_();
    prompter_.ShowMessage(refusal->title, refusal->text);
    return false;
}

// RecordLocked means another user holds the row. Any other error code is shown with its text and a
// pointer to the administrator.
void BonusList::showEditError(const xb::Error& e) {
    if (e.code() == xb::ErrorCode::RecordLocked)
        prompter_.ShowMessage("Konflikt sieciowy",
                              "Operacja chwilowo niemożliwa - inny użytkownik edytuje tę premię !");
    else
        prompter_.ShowMessage("Konflikt sieciowy",
                              std::string("Operacja niemożliwa (") + e.what() +
                                  ")\n\nProszę się skontaktować z administratorem systemu !");
}

// Besides NUMER, the record must still carry the row's NR_EW, so a record number that was reused
// is caught.
bool BonusList::BeginEdit(size_t index) {
    if (mode_ != BonusMode::Editing || index >= rows_.size() || editing_) return false;
    if (!rightsHeld(true)) return false;
    const BonusRow& row = rows_[index];
    auto table = std::make_unique<xb::Dataset>(pathNoCase(session_.YearDir, kRowsFile));
    try {
        table->open();
        // The record may have gone since the list was read (another desktop deleted it).
        if (!table->go(row.recno) || static_cast<long>(table->number("NR_EW")) != row.nrEw ||
            static_cast<int>(table->number("NUMER")) != package_.Number()) {
            Reload();
            return false;
        }
        table->edit();
    } catch (const xb::Error& e) {
        showEditError(e);
        return false;
    }
    editing_ = std::move(table);
    return true;
}

// A parse failure and a CheckTyped refusal share one message. When the package has closed
// meanwhile or the post throws, Cancel releases the row and rereads. editing_ is cleared only
// after a successful post.
bool BonusList::Save(const std::string& text) {
    if (!editing_) return false;
    auto value = ParseValue(text);
    if (!value || CheckTyped(text)) {
        prompter_.ShowMessage("Uwaga !", "Proszę podać kwotę premii !");
        return false;
    }
    try {
        // Posted under the package's lock: a close cannot count the rows in between.
        bool open = package_.ChangeWhileOpen([&] {
            editing_->set("PREMIA", *value);
            editing_->post();
        });
        if (!open) {
            Cancel();
            showClosedMeanwhile();
            return false;
        }
    } catch (const xb::Error& e) {
        showEditError(e);
        Cancel();
        return false;
    }
    editing_.reset();
    Reload();
    return true;
}

void BonusList::Cancel() {
    ReleaseRow(editing_);
    Reload();
}

// Scans rows_ in their current name order and returns the first match from NameStartsWith, or
// none.
std::optional<size_t> BonusList::Find(const std::string& prefix) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (NameStartsWith(rows_[i].name, prefix)) return i;
    return std::nullopt;
}

} // namespace ewidor
