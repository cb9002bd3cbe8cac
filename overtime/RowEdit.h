#pragma once
// The table of a row being changed, held while its record is locked.
#include "Dataset.h"
#include "Error.h"
#include "Prompter.h"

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

// The refusal of putting a row into edit: another desktop holds its record, or the
// engine failed otherwise.
inline void ShowRowRefusal(Prompter& prompter, const xb::Error& e) {
    if (e.code() == xb::ErrorCode::RecordLocked)
        prompter.ShowMessage(
            "Operacja niemożliwa",
            "Inny użytkownik modyfikuje ten rekord !\n\nProszę spróbować za chwilę ...");
    else
        prompter.ShowMessage("Błąd !", e.what());
}

} // namespace ewidor
