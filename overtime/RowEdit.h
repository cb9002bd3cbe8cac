#pragma once
// The table of a row being changed, held while its record is locked.
#include "Dataset.h"
#include "Error.h"

#include <memory>

namespace ewidor {

// Drops the change and the lock of a row being changed; nothing when none is.
inline void ReleaseRow(std::unique_ptr<xb::Dataset>& row) noexcept {
    if (!row) return;
    try {
        row->cancel();
    } catch (const xb::Error&) {
        // The lock goes with the handle below in any case.
    }
    row.reset();
}

} // namespace ewidor
