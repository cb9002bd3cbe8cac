#pragma once
// Index files tell the thread's transaction which lock keeps their readers out while
// the files change (PagedFile.h explains the index locks).
#include "File.h"

#include <cstdint>

namespace xb::detail {

// Has the transaction active on this thread take byte `offset` of `file` exclusively
// while its commit writes the files, and let it go after the commit point. False when
// `file` does not follow a transaction (no transaction, or a file held in memory):
// then the caller locks for its own writes.
bool lockReadersAtCommit(File& file, uint64_t offset);

} // namespace xb::detail
