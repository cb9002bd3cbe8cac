#pragma once
// Index files tell the thread's transaction which lock keeps their readers out while
// the files change (PagedFile.h explains the index locks).
#include "File.h"

#include <cstdint>
#include <vector>

namespace xb::detail {

// Has the transaction active on this thread take byte `offset` of `file` exclusively
// while its commit writes the files, and let it go after the commit point. False when
// `file` does not follow a transaction (no transaction, or a file held in memory):
// then the caller locks for its own writes.
bool lockReadersAtCommit(File& file, uint64_t offset);

// Tells the thread's transaction what `file` holds at `offset` before it changes,
// as the caller read it under its locks, so that the journal need not read it again. Regions
// this transaction has already written are not taken (the file still holds their old bytes).
// Does nothing for a file that does not follow a transaction.
void noteOldBytes(File& file, uint64_t offset, std::vector<uint8_t>&& bytes);

} // namespace xb::detail
