#pragma once
// Transactions: a change of several records, of several tables and of their index files
// reaches the disk whole or not at all, even when the process is killed or the power fails.
//
// Contract:
// - A Transaction begins when constructed and belongs to the constructing thread. While it
//   lives, every write made on this thread through a table or index handle joins it: record
//   writes and appends with their keys, deletions, SQL UPDATE and DELETE, imports. Each of
//   those opens a transaction of its own when none is active, so a single call is always whole.
// - Nothing reaches the files before commit(). The handles that wrote read their own changes;
//   every other handle and process sees the state before the transaction until it commits.
// - Locks taken or released for writing inside it (record locks, the append lock, index locks)
//   are held until it ends, even when the code releases them earlier, so nobody changes what a
//   rollback would restore. Keep transactions short: other desktops wait on those locks.
// - commit() writes the old bytes of every region about to change to a rollback journal beside
//   the files (one per directory, FORMAT.md), syncs it, writes and syncs the files, then empties
//   the journal: that is the commit point. When the journal cannot be written nothing
//   is changed and commit() throws. Destroying a transaction without commit() drops its changes.
// - A Transaction constructed while another is active on the thread is nested in it: its
//   commit() only marks its own part done, and its destruction without commit() dooms the
//   outer one, whose commit() then throws and changes nothing.
// - Durability::Sync (the default) syncs at commit: a card whose save returned survives a power
//   cut. Durability::Deferred leaves the syncing to the system: still whole against a killed
//   process, not against a power cut. Bulk writers wrap batches of records in one transaction.
// - A journal left by a dead process is rolled back by whoever next opens one of its tables or
//   starts writing in its directory. A live writer holds a lock on its journal, so two desktops
//   on one share never roll back each other's work in progress.
// - The default is Sync; XBENGINE_DURABILITY=deferred in the environment makes it Deferred
//   (the test suite runs so).
// - Tables held in memory (MemFile) take part without a journal.
#include "File.h"

#include <memory>
#include <string>

namespace xb {

namespace detail {
class TxCore;
}

enum class Durability { Sync, Deferred };

class Transaction {
public:
    Transaction(); // with defaultDurability()
    explicit Transaction(Durability durability);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Puts the finished file `temp` in the place of `target` at commit (a rename, undone by a
    // rollback: the old file keeps a second name, target + ".old", until the commit point).
    // `temp` must be synced and lie in the directory of `target`.
    void replace(const std::string& temp, const std::string& target);
    // Drops every change made so far (the outermost transaction only; a nested one dooms it).
    void rollback();
    bool nested() const { return outer_ != nullptr; }
    // The transaction active on this thread, or null.
    static Transaction* current();

private:
    void finish();

    Transaction* outer_ = nullptr;
    std::unique_ptr<detail::TxCore> core_; // the outermost transaction's state
    bool done_ = false;
};

Durability defaultDurability();

// Wraps a file so that its writes and locks follow the thread's transaction (File.h); files not
// on disk are returned as they are.
std::unique_ptr<File> journaled(std::unique_ptr<File> file);

// Rolls back the journals dead writers left in `directory` and removes them; the journals of
// live writers (locked) are left alone.
void recoverDirectory(const std::string& directory);

// Incremented by every rollback: caches of pages written in a transaction that never reached
// the file compare it to know they must be dropped.
uint64_t rollbackEpoch();

} // namespace xb
