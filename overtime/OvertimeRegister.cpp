/*
 * Keeps the group's rows of Godziny.dbf in memory, filtered by the criteria and sorted in Polish
 * name order, and turns the window's commands into a draft. A Begin call on a listed row locks its
 * record afresh through lockRecord and keeps that table in editing_ until Save or Cancel; new and
 * advance drafts hold no record, and Save appends them. Every write runs under NumberingLock and a
 * transaction, inside which number() gives the draft its KOLEJNY or KOL_WYB. Taking off and
 * working off may first split a record in two, and the rows are read again after each write.
 */
#include "OvertimeRegister.h"

#include "Access.h"
#include "Dataset.h"
#include "DayTexts.h"
#include "FlagFile.h"
#include "NameOrder.h"
#include "Paths.h"
#include "Report.h"
#include "RowEdit.h"
#include "TextCut.h"
#include "Transaction.h"
#include "sql/Query.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace ewidor {

using namespace overtime;

namespace {

constexpr const char* kFile = "Godziny.dbf";
// The numbering lock: the lock byte of a record number no table of a site reaches.
constexpr uint32_t kNumberingLock = 900'000'000;
// How long a save waits for another desktop numbering its own record.
constexpr auto kLockPatience = std::chrono::seconds(3);

// A value that is not a date, or a blank date, gives none.
std::optional<xb::Date> dateOf(const xb::Value& v) {
    auto* d = std::get_if<xb::Date>(&v);
    if (!d || d->blank()) return std::nullopt;
    return *d;
}

// Adds the hours and minutes fields of one stem: G_NADPRAC 2 and M_NADPRAC 15 give 135.
template <class Source> int minutesOf(const Source& r, const std::string& stem) {
    return 60 * static_cast<int>(r.number("G_" + stem)) + static_cast<int>(r.number("M_" + stem));
}

// A table handle or a query row read the same way.
template <class Source> OvertimeRow rowFrom(const Source& r, uint32_t recno) {
    // The record number comes from the caller, since a query row and a table handle each give it
    // in their own way.
    OvertimeRow row;
    row.recno = recno;
    row.numer = static_cast<int>(r.number("NUMER"));
    row.nrEw = static_cast<long>(r.number("NR_EW"));
    row.name = r.text("NAZWISKO");
    row.overtimeDay = dateOf(r.value("NADPRAC_DN")).value_or(xb::Date{});
    row.overtime = minutesOf(r, "NADPRAC");
    row.balance = minutesOf(r, "DOWYBRAN");
    row.takenDay = dateOf(r.value("WYBRANO_DN")).value_or(xb::Date{});
    row.taken = minutesOf(r, "WYBRAN");
    row.group = static_cast<int>(r.number("JEDN"));
    std::string status = r.text("STATUS");
    // An empty STATUS reads as new; only the first character is kept.
    row.status = status.empty() ? kNew : status[0];
    row.kolejny = static_cast<int>(r.number("KOLEJNY"));
    row.kolWyb = static_cast<int>(r.number("KOL_WYB"));
    return row;
}

void setPair(xb::Dataset& t, const std::string& stem, int minutes) {
    // Canonical parts: both truncate toward zero, so a negative value has both parts <= 0.
    t.set("M_" + stem, static_cast<double>(minutes % 60));
    t.set("G_" + stem, static_cast<double>(minutes / 60));
}

xb::Value dateValue(const std::optional<xb::Date>& d) {
    return d ? xb::Value(*d) : xb::Value();
}

// Every save marks the record to be delivered again (NUMER 0).
void writeDraft(xb::Dataset& t, const OvertimeDraft& d) {
    // The draft's recno and kind are not written; the name is cut to 35 characters.
    t.set("NUMER", 0.0);
    t.set("NR_EW", static_cast<double>(d.nrEw));
    t.set("NAZWISKO", CutText(d.name, 35));
    t.set("NADPRAC_DN", dateValue(d.overtimeDay));
    setPair(t, "NADPRAC", d.overtime);
    setPair(t, "DOWYBRAN", d.balance);
    t.set("WYBRANO_DN", dateValue(d.takenDay));
    setPair(t, "WYBRAN", d.taken);
    t.set("JEDN", static_cast<double>(d.group));
    t.set("STATUS", std::string(1, d.status));
    t.set("KOLEJNY", static_cast<double>(d.kolejny));
    t.set("KOL_WYB", static_cast<double>(d.kolWyb));
}

// Holds the numbering lock of Godziny on a handle of its own while it lives.
class NumberingLock {
public:
    explicit NumberingLock(const std::string& path) : table_(path) {
        table_.open();
        // Tries the lock every 5 ms on its own handle. After three seconds without it, it throws a
        // record-locked error, which showError shows as a network conflict.
        const auto until = std::chrono::steady_clock::now() + kLockPatience;
        while (!table_.table().tryLock(kNumberingLock)) {
            if (std::chrono::steady_clock::now() >= until)
                throw xb::Error(xb::ErrorCode::RecordLocked,
                                "Numery godzin nadpracowanych nadaje inny użytkownik", path);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~NumberingLock() { table_.table().unlock(kNumberingLock); }
    // Copying is deleted, so each lock taken is unlocked once, when its holder goes out of scope.
    NumberingLock(const NumberingLock&) = delete;
    NumberingLock& operator=(const NumberingLock&) = delete;

private:
    xb::Dataset table_;
};

std::string periodText(const char* start, const std::optional<Period>& p, const char* any) {
    // Without a period the text ends in `any`, as in "Nadpracowane w okresie dowolnym "; with a
    // period it names both days in long form.
    if (!p) return std::string(start) + any;
    return std::string(start) + "od " + LongDay(p->from) + " r. do " + LongDay(p->to) + " r.";
}

} // namespace

OvertimeRegister::OvertimeRegister(const Session& session, Prompter& prompter,
                                   std::function<void()> beep)
    : session_(session), prompter_(prompter), beep_(std::move(beep)) {}

OvertimeRegister::~OvertimeRegister() {
    // Any row still locked when the register goes away is released.
    ReleaseRow(editing_);
}

std::string OvertimeRegister::tablePath() const {
    return pathNoCase(session_.dirs.DataRoot, kFile);
}

std::string OvertimeRegister::Caption() const {
    return session_.GroupName + " - godziny nadpracowane";
}

bool OvertimeRegister::RightsHeld(const Session& session, Prompter& prompter) {
    // Checks, in order, the right EdycjaZbior, the overtime register setting and a chosen group;
    // the first check that fails refuses, and the last two show their own message.
    if (!Access::Holds(session, prompter, &Rights::EdycjaZbior)) return false;
    if (!session.settings.EwidencjaNadpracowanych) {
        prompter.ShowMessage("Uwaga !", "Ewidencja godzin nadpracowanych jest wyłączona !\n\n"
                                        "Można ją włączyć w konfiguracji systemu.");
        return false;
    }
    if (session.GroupNumber == 0) {
        prompter.ShowMessage("Uwaga !", "Należy najpierw wybrać grupę pracowników !");
        return false;
    }
    return true;
}

bool OvertimeRegister::MayOpen() {
    // Unlike the bonus package's check, the renovation flag must be Free here, not just other than
    // Busy.
    return RightsHeld(session_, prompter_) &&
           FlagFile::Check(session_.dirs.DataRoot, FlagKind::Renovation, prompter_, beep_) ==
               FlagState::Free;
}

bool OvertimeRegister::mayChange() {
    // A change needs editing mode and no row already being changed, and rights are checked anew on
    // every call.
    return mode_ == RegisterMode::Editing && !Editing() && RightsHeld(session_, prompter_);
}

void OvertimeRegister::Open(RegisterMode mode) {
    mode_ = mode;
    // The group's staff is read only here; Reload and ApplyCriteria re-read the rows alone.
    employees_ = GroupStaff(session_);
    readRows();
}

void OvertimeRegister::Reload() {
    readRows();
}

void OvertimeRegister::readRows() {
    rows_.clear();
    // FilterLine builds the condition from the criteria. NrJ is always set, and the period
    // parameters only for a period that is present.
    xb::Query q(session_.dirs.DataRoot, "select * from godziny " + FilterLine(criteria_) +
                                            " order by NAZWISKO, NADPRAC_DN DESC, WYBRANO_DN");
    q.setParam("NrJ", static_cast<double>(session_.GroupNumber));
    if (auto& p = criteria_.overtimePeriod) {
        q.setParam("OdN", p->from);
        q.setParam("DoN", p->to);
    }
    if (auto& p = criteria_.takenPeriod) {
        q.setParam("OdW", p->from);
        q.setParam("DoW", p->to);
    }
    q.open();
    for (bool more = q.first(); more; more = q.next())
        rows_.push_back(rowFrom(q, q.recno()));
    // Names in Polish order; within a name the query's order of days stays.
    std::stable_sort(rows_.begin(), rows_.end(), [](const OvertimeRow& a, const OvertimeRow& b) {
        return NameLess(a.name, b.name);
    });
}

void OvertimeRegister::ApplyCriteria(const OvertimeCriteria& criteria) {
    criteria_ = criteria;
    // Rows to be taken have no period of taking to limit, rows to be worked off no day of work.
    if (criteria_.only == OnlyRows::ToTake) criteria_.takenPeriod.reset();
    if (criteria_.only == OnlyRows::ToWorkOff) criteria_.overtimePeriod.reset();
    readRows();
}

std::vector<EmployeeChoice> OvertimeRegister::EmployeesWithRecords() {
    std::vector<EmployeeChoice> people;
    // Rows with STATUS 'U' are left out, and grouping by name and number lists each pair once. An
    // empty result still returns, after its message.
    xb::Query q(session_.dirs.DataRoot, "select Nazwisko,NR_EW from godziny where (JEDN=:NrJ) and "
                                        "(STATUS<>'U') Group by NAZWISKO,NR_EW order by NAZWISKO");
    q.setParam("NrJ", static_cast<double>(session_.GroupNumber));
    q.open();
    for (bool more = q.first(); more; more = q.next())
        people.push_back({static_cast<long>(q.number("NR_EW")), q.text("NAZWISKO"), {}, {}, {}, 0});
    std::stable_sort(
        people.begin(), people.end(),
        [](const EmployeeChoice& a, const EmployeeChoice& b) { return NameLess(a.name, b.name); });
    if (people.empty())
        prompter_.ShowMessage("Uwaga !", "Nie zapisano godzin nadpracowanych żadnego pracownika.");
    return people;
}

std::optional<size_t> OvertimeRegister::IndexOf(uint32_t recno) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].recno == recno) return i;
    return std::nullopt;
}

void OvertimeRegister::showError(const xb::Error& e) {
    if (e.code() == xb::ErrorCode::RecordLocked) {
        prompter_.ShowMessage("Konflikt sieciowy !",
                              std::string(e.what()) + " !\n\nProszę spróbować za chwilę ...");
        return;
    }
    prompter_.ShowMessage("Błąd !", e.what());
}

std::unique_ptr<xb::Dataset> OvertimeRegister::lockRecord(uint32_t recno, OvertimeRow& fresh) {
    auto table = std::make_unique<xb::Dataset>(tablePath());
    try {
        table->open();
        // The row counts as gone when its record cannot be reached, now belongs to another group,
        // or is marked deleted; the list is then re-read and nothing is locked.
        bool gone = !table->go(recno) ||
                    static_cast<int>(table->number("JEDN")) != session_.GroupNumber ||
                    table->text("STATUS") == std::string(1, kDeleted);
        if (gone) {
            readRows();
            prompter_.ShowMessage("Uwaga !", "Inny użytkownik usunął te godziny !");
            return nullptr;
        }
        // `fresh` is filled from the locked record, so the draft starts from the latest save made
        // by any desktop, not from the listed row.
        table->edit(); // locks and reads the record afresh
        fresh = rowFrom(*table, recno);
    } catch (const xb::Error& e) {
        // An engine error while opening, positioning or locking shows the row refusal; the handle
        // is dropped and null returned.
        ShowRowRefusal(prompter_, e);
        return nullptr;
    }
    return table;
}

void OvertimeRegister::startDraft(OvertimeEdit kind, const OvertimeRow& row) {
    draft_ = DraftOf(row);
    draft_.kind = kind;
}

bool OvertimeRegister::BeginNew(const xb::Date& today) {
    // No record is locked here; the draft starts today with the group and status new, and with no
    // row's table held, Save appends it as a new record.
    if (!mayChange()) return false;
    draft_ = {};
    draft_.kind = OvertimeEdit::NewOvertime;
    draft_.status = kNew;
    draft_.overtimeDay = today;
    draft_.group = session_.GroupNumber;
    return true;
}

bool OvertimeRegister::BeginAdvance(const xb::Date& today) {
    if (!mayChange()) return false;
    draft_ = {};
    draft_.kind = OvertimeEdit::Advance;
    draft_.status = kTaken;
    draft_.takenDay = today;
    // An advance has no worked time to bound it, so kMaxAdvance limits what it may take.
    draft_.takenMax = kMaxAdvance;
    draft_.group = session_.GroupNumber;
    return true;
}

void OvertimeRegister::ChooseEmployee(const EmployeeChoice& e) {
    // Only new and advance drafts take an employee; a changed row keeps its own.
    if (draft_.kind != OvertimeEdit::NewOvertime && draft_.kind != OvertimeEdit::Advance) return;
    draft_.nrEw = e.nrEw;
    draft_.name = e.name;
}

bool OvertimeRegister::BeginEdit(size_t index) {
    if (!mayChange() || index >= rows_.size()) return false;
    OvertimeRow fresh;
    auto table = lockRecord(rows_[index].recno, fresh);
    if (!table) return false;
    startDraft(OvertimeEdit::EditOvertime, fresh);
    draft_.status = kEdited;
    // Once everything is taken the multiplier can no longer be told: the balance is typed.
    draft_.multiplierOffered = !(fresh.taken > 0 && fresh.balance == 0);
    // For example, 120 minutes worked, all 120 taken and a balance of 0 offer no multiplier, so
    // the balance is typed. It is also typed when the row's multiplier reads as Other.
    draft_.balanceTyped = !draft_.multiplierOffered || draft_.multiplier == Multiplier::Other;
    editing_ = std::move(table);
    return true;
}

bool OvertimeRegister::BeginTakeOff(size_t index, const xb::Date& today) {
    if (!mayChange() || index >= rows_.size()) return false;
    OvertimeRow fresh;
    auto table = lockRecord(rows_[index].recno, fresh);
    if (!table) return false;
    // Nothing is left to take, so the row is released and the stale list re-read.
    if (fresh.balance <= 0) {
        ReleaseRow(table);
        readRows();
        return false;
    }
    if (fresh.taken > 0) {
        // The record keeps what was taken; the rest becomes a record of its own.
        OvertimeDraft closed = DraftOf(fresh);
        // For example, with 120 worked, 60 taken and 60 left, this record keeps 60 worked, 60
        // taken and balance 0. The new record holds 60 worked and 60 left, with no day of taking
        // and zero numbers, so number() gives it a fresh KOLEJNY on the same day of work.
        closed.overtime = fresh.taken;
        closed.balance = 0;
        closed.status = kEdited;
        OvertimeDraft rest = DraftOf(fresh);
        rest.recno = 0;
        rest.overtime = rest.balance = fresh.balance;
        rest.taken = 0;
        rest.takenDay.reset();
        rest.status = kNew;
        rest.kolejny = rest.kolWyb = 0;
        uint32_t added = split(*table, closed, rest);
        // The split's handle is dropped and the new record locked on a handle of its own; a failed
        // split or lock returns false with nothing held.
        table.reset();
        if (!added || !(table = lockRecord(added, fresh))) return false;
    }
    startDraft(OvertimeEdit::TakeOff, fresh);
    draft_.status = kTaken;
    draft_.takenDay = today;
    // After a split, `fresh` is the new record, so taken is 0 and everything left is offered for
    // taking.
    draft_.balanceBase = fresh.balance + fresh.taken;
    draft_.takenMax = fresh.balance;
    SetTaken(draft_, fresh.balance);
    editing_ = std::move(table);
    return true;
}

bool OvertimeRegister::BeginChangeOff(size_t index) {
    if (!mayChange() || index >= rows_.size()) return false;
    OvertimeRow fresh;
    auto table = lockRecord(rows_[index].recno, fresh);
    if (!table) return false;
    startDraft(OvertimeEdit::ChangeOff, fresh);
    draft_.status = kTaken;
    // balanceBase is what was credited before any taking: balance 30 with 90 taken gives 120,
    // which bounds the time off. On a debt row the bound is kMaxAdvance while that base is not
    // negative, and kMaxAdvance plus the base when it is.
    draft_.balanceBase = fresh.balance + fresh.taken;
    // What was worked bounds the time off; a debt may grow to one day.
    draft_.takenMax = fresh.balance < 0 ? std::min(kMaxAdvance, draft_.balanceBase + kMaxAdvance)
                                        : draft_.balanceBase;
    editing_ = std::move(table);
    return true;
}

bool OvertimeRegister::BeginWorkOff(size_t index, const xb::Date& today) {
    if (!mayChange() || index >= rows_.size()) return false;
    OvertimeRow fresh;
    auto table = lockRecord(rows_[index].recno, fresh);
    if (!table) return false;
    // A row without a debt has nothing to work off, so the row is released and the list re-read.
    if (fresh.balance >= 0) {
        ReleaseRow(table);
        readRows();
        return false;
    }
    if (fresh.overtime > 0 && fresh.taken > 0) {
        // The record is closed with the time off its overtime covers; the debt moves to a
        // new record of time taken in advance, on the same day of taking.
        const int covered = std::max(0, fresh.taken + fresh.balance);
        OvertimeDraft closed = DraftOf(fresh);
        closed.taken = covered;
        closed.balance = 0;
        closed.status = kTaken;
        OvertimeDraft debt = DraftOf(fresh);
        debt.recno = 0;
        // Without a day of work, and with KOL_WYB 0 and a day of taking, the new record gets a
        // KOL_WYB from number() rather than a KOLEJNY.
        debt.overtimeDay.reset();
        debt.overtime = 0;
        debt.taken = fresh.taken - covered;
        debt.balance = -debt.taken;
        debt.status = kNew;
        debt.kolejny = debt.kolWyb = 0;
        uint32_t added = split(*table, closed, debt);
        table.reset();
        if (!added || !(table = lockRecord(added, fresh))) return false;
    }
    startDraft(OvertimeEdit::WorkOff, fresh);
    draft_.status = kEdited;
    draft_.overtimeDay = today;
    // The debt becomes overtime worked today: after the split above, 40 owed gives 40 worked on
    // top of the record's 0, with balance 0.
    draft_.overtime = -fresh.balance + fresh.overtime;
    draft_.balance = 0;
    draft_.multiplier = MultiplierOf(draft_.overtime, 0, fresh.taken);
    draft_.balanceTyped = draft_.multiplier == Multiplier::Other;
    editing_ = std::move(table);
    return true;
}

// Gives the highest positive KOLEJNY or KOL_WYB of one employee of the group on one day, or 0 when
// there is no such row. The field names are placed into the SQL text as given.
int OvertimeRegister::largest(const char* field, const char* dayField, long nrEw,
                              const xb::Date& day) const {
    xb::Query q(session_.dirs.DataRoot, std::string("select MAX(") + field +
                                            ") AS MAX_DN from godziny where (JEDN=:NrJ)  AND "
                                            "(NR_EW=:NE) AND (" +
                                            dayField + "=:Dnia) AND (" + field + ">0)");
    q.setParam("NrJ", static_cast<double>(session_.GroupNumber));
    q.setParam("NE", static_cast<double>(nrEw));
    q.setParam("Dnia", day);
    q.open();
    if (!q.first() || xb::isNull(q.value("MAX_DN"))) return 0;
    return static_cast<int>(q.number("MAX_DN"));
}

bool OvertimeRegister::number(OvertimeDraft& d) {
    int* target = nullptr;
    int found = 0;
    // A draft with a day of work and no KOLEJNY is numbered among that day's work; one with only a
    // day of taking and no KOL_WYB is numbered among that day's taking. Any other draft keeps its
    // numbers.
    if (d.overtimeDay && d.kolejny == 0) {
        target = &d.kolejny;
        found = largest("KOLEJNY", "NADPRAC_DN", d.nrEw, *d.overtimeDay);
    } else if (!d.overtimeDay && d.takenDay && d.kolWyb == 0) {
        target = &d.kolWyb;
        found = largest("KOL_WYB", "WYBRANO_DN", d.nrEw, *d.takenDay);
    }
    if (!target) return true;
    // A test hook between reading the highest number and writing the next one. The NumberingLock
    // held by the caller makes another desktop saving through this code wait meanwhile.
    if (whileNumbering) whileNumbering();
    auto next = NextSequence(found);
    // When NextSequence gives none, the refusal is shown and nothing is written.
    if (!next) {
        Message m = SequenceRefusal();
        prompter_.ShowMessage(m.title, m.text);
        return false;
    }
    *target = *next;
    return true;
}

uint32_t OvertimeRegister::split(xb::Dataset& table, const OvertimeDraft& closed,
                                 OvertimeDraft added) {
    // Writes the closed draft over the locked record and appends the added one, in one transaction
    // under the numbering lock. Only the added draft is numbered. Returns the new record number,
    // or 0 on refusal or error, and the rows are re-read either way.
    uint32_t recno = 0;
    try {
        NumberingLock lock(tablePath());
        xb::Transaction transaction;
        if (!number(added)) {
            table.cancel();
            return 0;
        }
        writeDraft(table, closed);
        table.post();
        table.append();
        writeDraft(table, added);
        table.post();
        recno = table.recno();
        transaction.commit();
    } catch (const xb::Error& e) {
        // The error may come before or after the first post, so the edit is cancelled only while
        // the table is still in edit.
        if (table.state() == xb::DatasetState::Edit) table.cancel();
        showError(e);
        recno = 0;
    }
    readRows();
    return recno;
}

bool OvertimeRegister::Save() {
    // Rights are checked again at the save; a refusal from CheckDraft keeps the draft and the lock
    // for another try.
    if (!Editing() || !RightsHeld(session_, prompter_)) return false;
    if (auto refusal = CheckDraft(draft_)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    OvertimeDraft out = draft_; // numbered only once it is written
    try {
        // Declared before the transaction, so the numbering lock is released only after the
        // transaction object has ended.
        NumberingLock lock(tablePath());
        xb::Transaction transaction;
        // A numbering refusal returns with the draft and the lock kept, unlike an engine error
        // below, which releases the row and drops the typed draft through Cancel.
        if (!number(out)) return false;
        if (editing_) {
            writeDraft(*editing_, out);
            editing_->post();
        } else {
            xb::Dataset table(tablePath());
            table.open();
            table.append();
            writeDraft(table, out);
            table.post();
            out.recno = table.recno();
        }
        transaction.commit();
    } catch (const xb::Error& e) {
        showError(e);
        Cancel();
        return false;
    }
    editing_.reset();
    draft_ = {};
    // lastSaved_ holds the appended record's number for a new row, or the recno the draft carried
    // for a changed one.
    lastSaved_ = out.recno;
    readRows();
    return true;
}

void OvertimeRegister::Cancel() {
    ReleaseRow(editing_);
    draft_ = {};
    readRows();
}

bool OvertimeRegister::mark(size_t index, const char* question, bool deleting) {
    if (!mayChange() || index >= rows_.size()) return false;
    // The row is copied before the question, since the list can change meanwhile; the record is
    // locked, and read afresh, only after the user agrees.
    const OvertimeRow row = rows_[index];
    if (!prompter_.Ask(row.name, question, true)) return false;
    OvertimeRow fresh;
    auto table = lockRecord(row.recno, fresh);
    if (!table) return false;
    try {
        if (deleting) table->set("STATUS", std::string(1, kDeleted));
        // Both deleting and resending set NUMER 0, which marks the record to be delivered again; a
        // deleted row stays in the table with STATUS kDeleted.
        table->set("NUMER", 0.0);
        table->post();
    } catch (const xb::Error& e) {
        ReleaseRow(table);
        showError(e);
        readRows();
        return false;
    }
    readRows();
    return true;
}

bool OvertimeRegister::Delete(size_t index) {
    return mark(index, "Czy na pewno chcesz usunąć te godziny  ?", true);
}

bool OvertimeRegister::MarkForDelivery(size_t index) {
    return mark(index, "Czy na pewno chcesz powtórnie wysłać ten wiersz  ?", false);
}

std::vector<std::pair<std::string, std::string>> OvertimeRegister::ReportParameters() const {
    const UserRecord* user = session_.User();
    // The author line names the user first name first, unlike UserName; TylkoDoWybrania stays
    // empty unless only rows to take are listed.
    return {
        {"Wlasciciel", OwnerLine(session_.params.Wlasciciel, session_.GroupName)},
        {"NazwaJednostki", session_.GroupName},
        {"TytulRaportu", session_.GroupName + " - zestawienie godzin nadpracowanych"},
        {"KtoSporzadzil", user ? user->FirstName + " " + user->Surname : std::string()},
        {"OkresNadP", periodText("Nadpracowane w okresie ", criteria_.overtimePeriod, "dowolnym ")},
        {"OkresWybran",
         periodText("Wybrane w okresie ", criteria_.takenPeriod, "dowolnym lub wcale")},
        {"TylkoDoWybrania",
         criteria_.only == OnlyRows::ToTake ? "Tylko godziny pozostałe do wybrania" : ""},
    };
}

} // namespace ewidor
