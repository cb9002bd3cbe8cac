#pragma once
// What the overtime register window TNadpracowaneF decides and writes: who may open it,
// the group's records of Godziny (one table of the data root for every group and year)
// under the chosen criteria, the edits of overtime and time off with their checks, the
// splits of a record, deletion and delivery marks, and the report's texts. No widgets.
//
// Concurrency: a record being changed holds its record lock from the action that opens
// it to "&Zapisz" or "&Anuluj". The sequence numbers KOLEJNY and KOL_WYB of one
// employee's day must stay unique across desktops, so every save that gives a number
// holds the table's numbering lock (a lock byte no record uses) from reading the largest
// number to the commit of its transaction; a split writes both records in that one
// transaction, so a refusal or failure leaves both as they were.
#include "Error.h"
#include "GroupStaff.h"
#include "OvertimeRules.h"
#include "Prompter.h"
#include "Session.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xb {
class Dataset;
}

namespace ewidor {

enum class RegisterMode { Editing, Review }; // "&Edycja", "przegląd i &Druk"

class OvertimeRegister {
public:
    OvertimeRegister(const Session& session, Prompter& prompter, std::function<void()> beep = {});
    ~OvertimeRegister();

    // Signed in with the right EdycjaZbior, a group chosen and the register kept
    // (EwidencjaNadpracowanych); otherwise says why.
    static bool RightsHeld(const Session& session, Prompter& prompter);
    // The command may open the window: rights, and no renovation running.
    bool MayOpen();
    // Reads the staff and the rows for `mode`.
    void Open(RegisterMode mode);
    void Reload();
    RegisterMode Mode() const { return mode_; }
    std::string Caption() const; // group name + " - godziny nadpracowane"
    const std::vector<OvertimeRow>& Rows() const { return rows_; }
    const std::vector<EmployeeChoice>& Employees() const { return employees_; }
    // Durations are typed with minutes (ZapisWMinutach) or in whole hours.
    bool MinutesShown() const { return session_.settings.ZapisWMinutach; }

    // "zastosuj &Filtr" / "w&Yłącz filtr".
    void ApplyCriteria(const OvertimeCriteria& criteria);
    void ClearCriteria() { ApplyCriteria({}); }
    const OvertimeCriteria& Criteria() const { return criteria_; }
    // "wybranego &Pracownika": the employees with live records, in Polish order; empty
    // (with the message) when there are none.
    std::vector<EmployeeChoice> EmployeesWithRecords();

    // The actions that open a record in the panels; false (with a message where the
    // clerk must know why) when refused. `today` is the default day.
    bool BeginNew(const xb::Date& today);
    bool BeginEdit(size_t index);
    bool BeginTakeOff(size_t index, const xb::Date& today);
    bool BeginChangeOff(size_t index);
    bool BeginAdvance(const xb::Date& today);
    bool BeginWorkOff(size_t index, const xb::Date& today);
    bool Editing() const { return draft_.kind != OvertimeEdit::None; }
    // The record in the panels; the window changes it through the setters of OvertimeRules.
    OvertimeDraft& Draft() { return draft_; }
    void ChooseEmployee(const EmployeeChoice& employee);
    // "&Zapisz": checks, numbers and writes the draft; false (with the message) when refused.
    bool Save();
    // The record the last successful Save wrote.
    uint32_t LastSaved() const { return lastSaved_; }
    // "&Anuluj": drops the draft and its lock (a split already saved stays).
    void Cancel();
    // "&Usuń" and "zaznacz wiersz &Do wysłania": ask, then mark the record.
    bool Delete(size_t index);
    bool MarkForDelivery(size_t index);
    // The row of record `recno` in the list; none when it is not listed.
    std::optional<size_t> IndexOf(uint32_t recno) const;

    // The printed report's texts: title, periods and the "to be taken" line.
    std::vector<std::pair<std::string, std::string>> ReportParameters() const;

    // Called with the numbering lock held, after the largest number was read and before
    // anything is written. Tests use it to hold two desktops in the critical moment.
    std::function<void()> whileNumbering;

private:
    bool mayChange();
    void readRows();
    std::string tablePath() const;
    // Opens record `recno` for change: locked and read afresh into `fresh`; none (with the
    // message) when another desktop holds it or it is gone.
    std::unique_ptr<xb::Dataset> lockRecord(uint32_t recno, OvertimeRow& fresh);
    void startDraft(OvertimeEdit kind, const OvertimeRow& row);
    // Gives `draft` its sequence number where it needs one; false when the day is full.
    bool number(OvertimeDraft& draft);
    int largest(const char* field, const char* dayField, long nrEw, const xb::Date& day) const;
    // Writes `closed` over the locked record of `table` and appends `added`, numbered under
    // the numbering lock, in one transaction. Returns the new record, 0 when refused.
    uint32_t split(xb::Dataset& table, const OvertimeDraft& closed, OvertimeDraft added);
    bool mark(size_t index, const char* question, bool deleting);
    void showError(const xb::Error& e);

    const Session& session_;
    Prompter& prompter_;
    std::function<void()> beep_;
    RegisterMode mode_ = RegisterMode::Review;
    OvertimeCriteria criteria_;
    std::vector<OvertimeRow> rows_;
    std::vector<EmployeeChoice> employees_;
    OvertimeDraft draft_;
    std::unique_ptr<xb::Dataset> editing_; // the draft's record while it is locked
    uint32_t lastSaved_ = 0;
};

} // namespace ewidor
