#pragma once
// The header record of one package in a header table (NAG_PACZ, NAG_PREM, the absence
// headers): found by NUMER, appended open when the package has none yet, and locked for a
// change while another desktop may hold it for a moment.
//
// Whatever changes a package's state (closing, opening, archive) or writes its documents
// (cards, absences, bonuses) does so holding this record lock and reads the state under
// it, so a change of state on another desktop cannot fall between the check and the write.
#include "Dataset.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace ewidor {

class PackageHeaderRecord {
public:
    // How long a writer waits for another desktop's hold of the same header.
    static constexpr std::chrono::milliseconds kPatience{3000};

    // The first live header of the package in record order; 0 when there is none.
    static uint32_t First(xb::Dataset& headers, int numer);
    // The package's header, appended with NUMER, STAN "O" and whatever `initialise` sets
    // when there is none. Should another desktop have appended one meanwhile, the own
    // record is dropped and the other one returned.
    static uint32_t FindOrAppend(xb::Dataset& headers, int numer,
                                 const std::function<void(xb::Dataset&)>& initialise = {});
    // edit() on the record, trying again while another desktop holds it, up to `patience`;
    // then the engine's RecordLocked error reaches the caller.
    static void EditWaiting(xb::Dataset& headers, uint32_t recno,
                            std::chrono::milliseconds patience = kPatience);
};

// The NAG_PACZ header of a work-card package, locked for as long as the object lives (the
// lock is released without a change when it goes).
class PackageHeaderHold {
public:
    // Throws xb::Error (RecordLocked) when another desktop holds the header past the patience.
    PackageHeaderHold(const std::string& yearDir, int numer,
                      std::chrono::milliseconds patience = PackageHeaderRecord::kPatience);
    ~PackageHeaderHold();
    PackageHeaderHold(const PackageHeaderHold&) = delete;
    PackageHeaderHold& operator=(const PackageHeaderHold&) = delete;

    // The first character of STAN: 'O' open, 'Z' closed, 'A' archived.
    char State() const;

private:
    std::unique_ptr<xb::Dataset> headers_;
};

} // namespace ewidor
