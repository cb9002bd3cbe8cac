/*
 * Finds, creates and locks the header record of one package. FindOrAppend scans for the first
 * record with the package's NUMER and appends one only when there is none. It then scans again, so
 * two desktops appending at once settle on the same record. EditWaiting puts that record into
 * edit, polling every 20 ms while another desktop holds it. PackageHeaderHold runs both in its
 * constructor, keeps the edit for its lifetime and cancels it in its destructor, so a hold by
 * itself writes nothing.
 */
#include "PackageHeaderRecord.h"

#include "Error.h"
#include "Paths.h"

#include <cmath>
#include <thread>

namespace ewidor {

uint32_t PackageHeaderRecord::First(xb::Dataset& headers, int numer) {
    // A full scan in record order without an index; NUMER is read as a double and rounded, so a
    // stored 12.0 matches numer 12.
    for (bool more = headers.first(); more; more = headers.next())
        if (std::lround(headers.number("NUMER")) == numer) return headers.recno();
    return 0;
}

uint32_t PackageHeaderRecord::FindOrAppend(xb::Dataset& headers, int numer,
                                           const std::function<void(xb::Dataset&)>& initialise) {
    if (uint32_t first = First(headers, numer)) return first;
    headers.append();
    headers.set("NUMER", static_cast<double>(numer));
    headers.set("STAN", std::string("O"));
    if (initialise) initialise(headers);
    headers.post();
    const uint32_t mine = headers.recno();
    // Scanning again after post settles a race. If another desktop appended record 7 while this
    // one appended record 8, First returns 7 and record 8 is removed.
    const uint32_t first = First(headers, numer);
    // If go(mine) fails, the own record stays in the table, but the earlier record is still the
    // one returned.
    if (first != mine && headers.go(mine)) headers.remove(); // another desktop was first
    return first;
}

void PackageHeaderRecord::EditWaiting(xb::Dataset& headers, uint32_t recno,
                                      std::chrono::milliseconds patience) {
    // The deadline is fixed once, so patience bounds the whole wait, sleeps included; with the
    // default 3000 ms and 20 ms sleeps there are at most about 150 tries.
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // The record is positioned on every try; a record that no longer exists fails at once with
        // NoRecord instead of being waited for.
        if (!headers.go(recno))
            throw xb::Error(xb::ErrorCode::NoRecord, "Brak nagłówka paczki", headers.path());
        try {
            headers.edit();
            return;
        } catch (const xb::Error& e) {
            // Only RecordLocked is retried, and only until the deadline; after that the last
            // engine error is rethrown unchanged.
            if (e.code() != xb::ErrorCode::RecordLocked ||
                std::chrono::steady_clock::now() >= until)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PackageHeaderHold::PackageHeaderHold(const std::string& yearDir, int numer,
                                     std::chrono::milliseconds patience)
    : headers_(std::make_unique<xb::Dataset>(pathNoCase(yearDir, "NAG_PACZ.DBF"))) {
    headers_->open();
    // A header created here starts with no documents counted and not checked.
    const uint32_t recno = PackageHeaderRecord::FindOrAppend(*headers_, numer, [](xb::Dataset& h) {
        h.set("LICZBA_DOK", 0.0);
        h.set("SPRAWDZONA", false);
    });
    PackageHeaderRecord::EditWaiting(*headers_, recno, patience);
}

PackageHeaderHold::~PackageHeaderHold() {
    // The edit is cancelled, never posted, and only while the dataset is still in Edit.
    if (headers_->state() == xb::DatasetState::Edit) headers_->cancel();
}

char PackageHeaderHold::State() const {
    std::string stan = headers_->text("STAN");
    return stan.empty() ? 'O' : stan[0];
}

} // namespace ewidor
