// The overtime part of the local-network delivery: every unsent row of the register (of any
// group) finds its counterpart at the headquarters by the keys of its overtime or its taking,
// and replaces, deletes or joins it; then the selected group's rows are marked sent.
#include "LanSending.h"

#include "CrashPoints.h"
#include "Error.h"
#include "PackageRows.h"
#include "Paths.h"
#include "SendingRules.h"
#include "Table.h"
#include "Transaction.h"

#include <map>
#include <tuple>

namespace ewidor {
namespace {

// NR_EW, JEDN, a day and a sequence number.
using RowKey = std::tuple<long, long, long, long>;

// Matches an overtime entry by register number, unit, the day from NADPRAC_DN as a Julian day
// number, and KOLEJNY.
RowKey overtimeKey(const xb::Record& r) {
    return {NumberOf(r, "NR_EW"), NumberOf(r, "JEDN"), r.date("NADPRAC_DN").julianDay(),
            NumberOf(r, "KOLEJNY")};
}

// Matches a taking by the same register number and unit, the day from WYBRANO_DN and KOL_WYB.
RowKey takingKey(const xb::Record& r) {
    return {NumberOf(r, "NR_EW"), NumberOf(r, "JEDN"), r.date("WYBRANO_DN").julianDay(),
            NumberOf(r, "KOL_WYB")};
}

// The headquarters' rows under both keys; the first row in file order wins a key.
class HqRows {
public:
    // Reads every row of the headquarters' table once. emplace keeps the first record number for a
    // repeated key, so later rows with the same key are never found.
    explicit HqRows(xb::Table& table) : table_(table) {
        for (auto& row : RecordsWhere(table, [](const xb::Record&) { return true; }))
            add(row.recno, row.record);
    }
    // The counterpart of a local row, 0 when none.
    uint32_t find(const xb::Record& local) const {
        if (NumberOf(local, "KOLEJNY") < 1) return in(byTaking_, takingKey(local));
        if (uint32_t recno = in(byOvertime_, overtimeKey(local))) return recno;
        const bool takes = !local.date("WYBRANO_DN").blank() && NumberOf(local, "KOL_WYB") != 0;
        return takes ? in(byTaking_, takingKey(local)) : 0;
    }
    // The keys are dropped before the row is marked deleted, so later local rows cannot match it.
    // The record itself stays in the file until pack.
    void remove(uint32_t recno) {
        drop(recno);
        table_.setDeleted(recno, true);
    }
    // The old keys are dropped and the new ones added, so lookups follow the row's new contents.
    void write(uint32_t recno, const xb::Record& row) {
        drop(recno);
        table_.write(recno, row);
        add(recno, row);
    }
    // table_.append returns the new record number, which the row is then indexed under.
    void append(const xb::Record& row) { add(table_.append(row), row); }

private:
    static uint32_t in(const std::map<RowKey, uint32_t>& keys, const RowKey& key) {
        auto it = keys.find(key);
        return it == keys.end() ? 0 : it->second;
    }
    void add(uint32_t recno, const xb::Record& row) {
        byOvertime_.emplace(overtimeKey(row), recno);
        byTaking_.emplace(takingKey(row), recno);
        rows_[recno] = row;
    }
    // A key entry is erased only if it points to this record, because a key held by an earlier row
    // with the same values must stay.
    void drop(uint32_t recno) {
        auto it = rows_.find(recno);
        if (it == rows_.end()) return;
        for (auto* keys : {&byOvertime_, &byTaking_}) {
            const RowKey key =
                keys == &byOvertime_ ? overtimeKey(it->second) : takingKey(it->second);
            auto k = keys->find(key);
            if (k != keys->end() && k->second == recno) keys->erase(k);
        }
        rows_.erase(it);
    }

    xb::Table& table_;
    std::map<RowKey, uint32_t> byOvertime_, byTaking_;
    std::map<uint32_t, xb::Record> rows_;
};

} // namespace

// The headquarters' table is opened exclusively and the local register is opened shared. Every
// change up to marking the rows sent happens inside one transaction.
void LanSending::deliverOvertime() {
    xb::OpenOptions exclusive;
    exclusive.exclusive = true;
    auto hq = xb::Table::open(pathNoCase(session_.dirs.TargetDir, kHqOvertimeTable), exclusive);
    auto local = xb::Table::open(pathNoCase(session_.dirs.DataRoot, kOvertimeTable));
    status("Trwa zapis godzin nadpracowanych ...");
    waitFor("Trwa zapis ...");
    xb::Transaction transaction;
    HqRows rows(*hq);
    // Walks the rows that RecordsOfPackage returns for number 0.
    for (const auto& row : RecordsOfPackage(*local, 0)) {
        // STATUS "U" asks for the counterpart to be deleted. Such a row with no counterpart is
        // skipped, and not appended.
        const bool deleted = row.record.text("STATUS") == "U";
        const uint32_t counterpart = rows.find(row.record);
        if (counterpart && deleted) {
            rows.remove(counterpart);
        } else if (counterpart) {
            // Rereads the headquarters' record and overlays the local fields by name, so fields
            // only the headquarters has are kept.
            xb::Record copy = hq->read(counterpart);
            CopyByNameInto(row.record, copy, 1);
            rows.write(counterpart, copy);
        } else if (!deleted) {
            rows.append(CopyByName(row.record, *hq, 1));
        }
    }
    MonthCrashPoint("sending-overtime-copied");
    // pack removes the records that remove only marked as deleted.
    hq->pack();
    MonthCrashPoint("sending-overtime-packed");
    SentMarks::MarkOvertimeSent(session_);
    // The commit comes last, after the rows are marked sent.
    transaction.commit();
}

bool LanSending::SendOvertime() {
    if (!SendingRules::RightsHeld(session_, prompter_, SendKind::Overtime, SendWay::Lan))
        return false;
    // Both an empty target directory and a missing headquarters' table lead to the same message.
    if (session_.dirs.TargetDir.empty() ||
        !existsNoCase(session_.dirs.TargetDir, kHqOvertimeTable)) {
        prompter_.ShowMessage(
            "Wysyłka siecią lokalną niemożliwa !",
            "Brak dostępu do katalogu baz Centrali !\n\n Powiadom administratora systemu !");
        return false;
    }
    bool sent = false;
    try {
        // With nothing unsent, this returns before the wait window is shown.
        if (SendingRules::UnsentOvertime(session_.dirs.DataRoot, 0) == 0) {
            prompter_.ShowMessage("Uwaga !", SendingRules::kNoOvertime);
            return false;
        }
        status("Sprawdzanie godzin nadpracowanych ...");
        deliverOvertime();
        sent = true;
        status(kFinished);
    } catch (const xb::Error& e) {
        showError(e, "godzin nadpracowanych",
                  "Błąd wysyłki godzin nadpracowanych przez sieć lokalną !");
    }
    // Runs whether or not the delivery succeeded or threw, so the wait window never stays open.
    closeWait();
    prompter_.ShowMessage(session_.GroupName,
                          sent ? "Pomyślnie wysłano godziny nadpracowane przez sieć lokalną !"
                               : "Nie wysłano danych o godzinach nadpracowanych !");
    return sent;
}

} // namespace ewidor
