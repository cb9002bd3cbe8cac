/*
 * Keeps a cursor over a Table: the current record, its record number and bof/eof flags, moving
 * either in physical record order or through the active index order. The Browse, Edit, Insert and
 * Inactive states gate each call: navigation and searching need Browse, set needs Edit or Insert,
 * and edit holds a record lock until post or cancel. Index navigation (first, next, seek and the
 * rest) pulls entries through nextEntry, whose read-ahead buffer is reused only while a walk
 * continues exactly where it stopped. An optional low/high range bounds index walks, and the
 * filter plus the deleted mark decide which records are visible.
 */
#include "Dataset.h"

#include "Error.h"
#include "index/IndexSet.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace xb {

namespace {
// Index entries fetched per batch when a walk continues past an entry; an inclusive start fetches
// only kSeekAhead.
constexpr size_t kReadAhead = 48;
constexpr size_t kSeekAhead = 4;  // a seek mostly wants one record; walking on reads more
}

Dataset::Dataset(std::string path, OpenOptions options) : path_(std::move(path)), options_(options) {}

// close can throw (cancel, unlock), so errors are swallowed here to keep destruction from
// throwing; a pending edit is still cancelled.
Dataset::~Dataset() {
    try {
        close();
    } catch (...) {
    }
}

void Dataset::setPath(std::string path) {
    if (active()) throw Error(ErrorCode::WrongState, "Zmiana ścieżki otwartej tabeli", path_);
    path_ = std::move(path);
}

// Opening an already open dataset does nothing; otherwise it enters Browse and positions on the
// first visible record.
void Dataset::open() {
    if (active()) return;
    table_ = Table::open(path_, options_);
    state_ = DatasetState::Browse;
    first();
}

// A pending edit or insert is cancelled before the table is dropped, so an edit's record lock is
// released first.
void Dataset::close() {
    if (!active()) return;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) cancel();
    table_.reset();
    record_.reset();
    state_ = DatasetState::Inactive;
    recno_ = 0;
    eof_ = bof_ = true;
}

Table& Dataset::table() {
    requireActive();
    return *table_;
}

void Dataset::requireActive() const {
    if (!table_) throw Error(ErrorCode::WrongState, "Tabela nie jest otwarta", path_);
}

void Dataset::requireBrowse(const char* what) const {
    requireActive();
    if (state_ != DatasetState::Browse)
        throw Error(ErrorCode::WrongState, std::string(what) + " w trakcie edycji rekordu", path_);
}

bool Dataset::visible(const Record& r) const {
    if (!showDeleted_ && r.deleted()) return false;
    return !filter_ || filter_(r);
}

// Walks record numbers from start by step until a record is visible. The int64_t counter can reach
// 0 or count+1 without wrapping, and a start of 0 (an empty table in last()) runs no iteration. On
// failure only the flag for that direction is set; record_ and recno_ keep the old position.
bool Dataset::moveFrom(uint32_t start, int step) {
    requireBrowse("Przejście do innego rekordu");
    uint32_t count = table_->recordCount();
    for (int64_t n = start; n >= 1 && n <= count; n += step) {
        Record r = table_->read(static_cast<uint32_t>(n));
        if (visible(r)) {
            record_ = std::move(r);
            recno_ = static_cast<uint32_t>(n);
            eof_ = bof_ = false;
            return true;
        }
    }
    if (step > 0) eof_ = true;
    else bof_ = true;
    return false;
}

// bof_ is set even on success because the cursor sits at the start. Under a range the index walk
// starts inclusively at low_.
bool Dataset::first() {
    bool found = activeTag_.empty() ? moveFrom(1, 1) : moveInOrder(ranged_ ? low_ : std::string(), 0, true, 1);
    bof_ = true;
    if (!found) {
        eof_ = true;
        record_.reset();
        recno_ = 0;
    }
    return found;
}

// The table_ check keeps a closed dataset from dereferencing null, so moveFrom's requireBrowse
// reports the error instead.
bool Dataset::last() {
    bool found = activeTag_.empty() ? moveFrom(table_ ? table_->recordCount() : 0, -1)
                                    : moveInOrder(ranged_ ? high_ : std::string(), 0, true, -1);
    eof_ = true;
    bof_ = !found;
    if (!found) {
        record_.reset();
        recno_ = 0;
    }
    return found;
}

// recno_ 0 means no current record (closed, or nothing found by first), so there is nothing to
// continue from.
bool Dataset::next() {
    if (recno_ == 0) return false;
    if (!activeTag_.empty()) return moveInOrder(key_, recno_, false, 1);
    return moveFrom(recno_ + 1, 1);
}

// In index order it continues backward, exclusively, from the current (key_, recno_). In physical
// order, record 1 or no current record only sets bof_.
bool Dataset::prior() {
    if (!activeTag_.empty() && recno_ != 0) return moveInOrder(key_, recno_, false, -1);
    if (recno_ <= 1) {
        bof_ = true;
        return false;
    }
    return moveFrom(recno_ - 1, -1);
}

// Returns false without moving when the number is out of range or the record is not visible. key_
// is recomputed so a later index walk continues from this record.
bool Dataset::go(uint32_t recno) {
    requireBrowse("Przejście do innego rekordu");
    if (recno == 0 || recno > table_->recordCount()) return false;
    Record r = table_->read(recno);
    if (!visible(r)) return false;
    record_ = std::move(r);
    recno_ = recno;
    eof_ = bof_ = false;
    key_ = keyOfCurrent();
    return true;
}

// Reads raw record bytes, where a '*' first byte marks a deleted record. Without a filter no
// Record is built. Returning !any from the callback stops once one visible record is found.
bool Dataset::empty() {
    requireActive();
    bool any = false;
    table_->scan([&](uint32_t, const char* bytes) {
        if (!filter_ && (showDeleted_ || bytes[0] != '*')) any = true;
        else if (filter_ || showDeleted_) any = visible(Record(table_->schemaPtr(), std::string(bytes, table_->schema().recordLength())));
        return !any;
    });
    return !any;
}

// Same fast path as empty(): without a filter only the deleted mark is checked, and a Record is
// built only to run the filter.
uint32_t Dataset::count() {
    requireActive();
    uint32_t n = 0;
    auto schema = table_->schemaPtr();
    table_->scan([&](uint32_t, const char* bytes) {
        if (!filter_) n += (showDeleted_ || bytes[0] != '*') ? 1 : 0;
        else n += visible(Record(schema, std::string(bytes, schema->recordLength()))) ? 1 : 0;
        return true;
    });
    return n;
}

const Record& Dataset::current() const {
    requireActive();
    if (!record_) throw Error(ErrorCode::NoRecord, "Brak bieżącego rekordu", path_);
    return *record_;
}

// record_ is never null in Edit or Insert: edit() requires a record and append() creates one.
void Dataset::set(std::string_view field, const Value& v) {
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw Error(ErrorCode::WrongState, "Zmiana pola '" + std::string(field) + "' poza edycją", path_);
    record_->set(field, v);
}

// Locks first and then rereads, so the buffer holds the latest posted bytes and nobody can change
// them until post or cancel. If the reread fails, the lock is released, so a failed edit holds no
// lock.
void Dataset::edit() {
    requireActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
    if (!record_) throw Error(ErrorCode::NoRecord, "Brak rekordu do edycji", path_);
    table_->lock(recno_);
    try {
        record_ = table_->read(recno_);  // what another desktop posted a moment ago
    } catch (...) {
        table_->unlock(recno_);
        throw;
    }
    state_ = DatasetState::Edit;
}

// The blank record is not in the table yet. recno_ keeps the previous record so that cancel can
// return to it.
void Dataset::append() {
    requireBrowse("Dopisanie rekordu");
    record_ = table_->blankRecord();
    state_ = DatasetState::Insert;
}

// Edit writes the record back and unlocks it. Insert clears the deleted mark and appends, taking
// the new record number. In Browse nothing happens. key_ is recomputed so next() in index order
// continues from the posted key.
void Dataset::post() {
    requireActive();
    if (state_ == DatasetState::Edit) {
        table_->write(recno_, *record_);
        table_->unlock(recno_);
    } else if (state_ == DatasetState::Insert) {
        record_->setDeleted(false);
        recno_ = table_->append(*record_);
        eof_ = bof_ = false;
    } else {
        return;
    }
    state_ = DatasetState::Browse;
    key_ = keyOfCurrent();
}

// Cancelling an edit unlocks the record and rereads it, dropping unsaved changes. Cancelling an
// insert returns to the record current before append, or to first() when there was none or it is
// no longer visible.
void Dataset::cancel() {
    requireActive();
    DatasetState was = state_;
    state_ = DatasetState::Browse;
    if (was == DatasetState::Edit) {
        table_->unlock(recno_);
        refresh();
    } else if (was == DatasetState::Insert) {
        if (recno_ == 0 || !go(recno_)) first();
    }
}

// A lock this dataset already held on the record is kept; one taken here is released on both
// success and failure. The cursor then moves past the deleted record, or to last() when nothing
// follows.
void Dataset::remove() {
    requireBrowse("Usunięcie rekordu");
    if (!record_) throw Error(ErrorCode::NoRecord, "Brak rekordu do usunięcia", path_);
    bool held = table_->holdsLock(recno_);
    table_->lock(recno_);
    try {
        table_->setDeleted(recno_, true);
    } catch (...) {
        if (!held) table_->unlock(recno_);
        throw;
    }
    if (!held) table_->unlock(recno_);
    bool moved = activeTag_.empty() ? moveFrom(recno_ + 1, 1) : moveInOrder(key_, recno_, false, 1);
    if (!moved) last();
}

// Rereads the current record from the table so changes posted by others appear. recno_ 0 leaves
// nothing to reread.
void Dataset::refresh() {
    requireActive();
    if (recno_ == 0) return;
    record_ = table_->read(recno_);
    key_ = keyOfCurrent();
}

// A null wanted value matches only null. For text, a null field compares as empty, trailing blanks
// are trimmed from the wanted value only, and partialKey tests a prefix: wanted "AB  " partial
// matches "ABC". Other types compare with ==.
bool valueMatches(const Value& have, const Value& want, const LocateOptions& options) {
    if (isNull(want)) return isNull(have);
    if (const auto* w = std::get_if<std::string>(&want)) {
        std::string h;
        if (const auto* hs = std::get_if<std::string>(&have)) h = *hs;
        else if (!isNull(have)) return false;
        std::string wt = *w;
        while (!wt.empty() && wt.back() == ' ') wt.pop_back();
        if (options.caseInsensitive) {
            h = upperUtf8(h);
            wt = upperUtf8(wt);
        }
        return options.partialKey ? h.compare(0, wt.size(), wt) == 0 : h == wt;
    }
    return have == want;
}

// Field names become field indexes first; require throws on an unknown name. Indexes are tried
// only for case-sensitive searches, with the active order first. When no order can decide, a full
// scan tests the fields before the filter and returns the lowest matching record number.
bool Dataset::locate(const std::vector<std::pair<std::string, Value>>& keys, const LocateOptions& options) {
    requireBrowse("Wyszukiwanie");
    std::vector<std::pair<int, Value>> wanted;
    for (const auto& [name, value] : keys) wanted.emplace_back(table_->schema().require(name), value);
    if (!wanted.empty() && !options.caseInsensitive && table_->indexes()) {
        std::vector<IndexedOrder*> candidates = table_->indexes()->orders();
        if (!activeTag_.empty()) candidates.insert(candidates.begin(), &order());
        for (IndexedOrder* o : candidates) {
            bool found = false;
            if (locateByOrder(*o, wanted, options, found)) return found;
        }
    }
    auto schema = table_->schemaPtr();
    uint32_t found = 0;
    table_->scan([&](uint32_t recno, const char* bytes) {
        if (!showDeleted_ && bytes[0] == '*') return true;
        Record r(schema, std::string(bytes, schema->recordLength()));
        for (const auto& [index, value] : wanted)
            if (!valueMatches(r.value(index), value, options)) return true;
        if (!visible(r)) return true;
        found = recno;
        return false;
    });
    return found != 0 && go(found);
}

// Throws NotFound when no tag is active, since the empty name is then looked up.
IndexedOrder& Dataset::order() const {
    IndexedOrder* o = table_ && table_->indexes() ? table_->indexes()->find(activeTag_) : nullptr;
    if (!o) throw Error(ErrorCode::NotFound, "Nie ma indeksu '" + activeTag_ + "'", path_);
    return *o;
}

// Empty in physical order, with no record, or when the order gives no key for this record.
std::string Dataset::keyOfCurrent() const {
    if (activeTag_.empty() || !record_) return {};
    auto key = order().keyOf({record_->bytes().data(), recno_});
    return key ? *key : std::string();
}

// The read-ahead buffer and range belong to the previous order, so both are dropped. The cursor
// stays on its record; key_ is recomputed so walks continue from it.
void Dataset::setActiveTag(const std::string& name) {
    requireBrowse("Zmiana indeksu");
    ahead_.clear();
    ranged_ = false;
    if (name.empty()) {
        activeTag_.clear();
        key_.clear();
        return;
    }
    IndexedOrder* o = table_->indexes() ? table_->indexes()->find(name) : nullptr;
    if (!o) throw Error(ErrorCode::NotFound, "Nie ma indeksu '" + name + "'", path_);
    if (!o->usable()) throw Error(ErrorCode::Unsupported, "Indeks " + o->name + ": " + o->problem, path_);
    activeTag_ = o->name;
    key_ = keyOfCurrent();
}

// Compares only over the bound's length, so a key that extends a bound counts as equal to it: with
// high "SMITH", "SMITHSON" is still in range. Only a key shorter than the bound that matches it to
// its end sorts before it.
bool Dataset::inRange(const std::string& key) const {
    if (!ranged_) return true;
    auto cmp = [&](const std::string& bound) {
        size_t n = std::min(bound.size(), key.size());
        int c = std::memcmp(key.data(), bound.data(), n);
        return c != 0 ? c : (key.size() < bound.size() ? -1 : 0);
    };
    return cmp(low_) >= 0 && cmp(high_) <= 0;
}

// Both bounds use partial seek keys. The read-ahead is dropped because it was read without the
// range, and the cursor moves to the first record in range.
void Dataset::setRange(const Value& low, const Value& high) {
    requireBrowse("Zakres indeksu");
    IndexedOrder& o = order();
    low_ = o.seekKey(low, table_->schema().codePage(), true);
    high_ = o.seekKey(high, table_->schema().codePage(), true);
    ranged_ = true;
    ahead_.clear();
    first();
}

namespace {

// At or below this many surviving candidates, each one is checked by a single index descent
// instead of reading a whole key range.
constexpr size_t kFewCandidates = 1024;

// Collects record numbers of entries whose key starts with key, reading 256 at a time and resuming
// exclusively after the last entry. It stops at the first non-matching entry or a short batch. The
// caller holds the order's lock.
std::vector<uint32_t> recnosWithKey(IndexOrder& order, const std::string& key) {
    constexpr size_t kBatch = 256;
    std::vector<uint32_t> recnos;
    Bound from{key, 0, true};
    for (;;) {
        auto batch = order.forward(from, kBatch);
        for (const auto& e : batch) {
            if (e.key.compare(0, key.size(), key) != 0) return recnos;
            recnos.push_back(e.recno);
        }
        if (batch.size() < kBatch) return recnos;
        from = {batch.back().key, batch.back().recno, false};
    }
}

} // namespace

// Intersects the record sets of several index equalities, with no filter or deleted check applied.
// Descending orders are refused because the walk reads forward from the key. Every order is
// read-locked before any is read, and the locks last until return. The result is sorted ascending,
// and empty when no values are given.
std::vector<uint32_t> Dataset::recnosMatching(const std::vector<std::pair<std::string, Value>>& orderValues) {
    requireActive();
    std::vector<IndexedOrder*> orders;
    for (const auto& [name, value] : orderValues) {
        IndexedOrder* o = table_->indexes() ? table_->indexes()->find(name) : nullptr;
        if (!o) throw Error(ErrorCode::NotFound, "Nie ma indeksu '" + name + "'", path_);
        if (!o->usable()) throw Error(ErrorCode::Unsupported, "Indeks " + o->name + ": " + o->problem, path_);
        if (o->descending) throw Error(ErrorCode::Unsupported, "Indeks " + o->name + " malejący", path_);
        orders.push_back(o);
    }
    std::vector<std::unique_ptr<OrderLock>> locks;
    for (IndexedOrder* o : orders)
        locks.push_back(std::make_unique<OrderLock>(*o->order, false));
    std::vector<uint32_t> result;
    for (size_t i = 0; i < orders.size(); ++i) {
        std::string key = orders[i]->seekKey(orderValues[i].second, table_->schema().codePage(), true);
        // A few candidates against a whole key: one descent each is cheaper than reading a
        // long range of equal keys (a day's cards of a year) and intersecting.
        if (i > 0 && result.size() <= kFewCandidates && static_cast<int>(key.size()) == orders[i]->keyLength) {
            std::erase_if(result, [&](uint32_t recno) {
                auto at = orders[i]->order->forward(Bound{key, recno, true}, 1);
                // A candidate survives only if the first entry at or after (key, recno) is exactly
                // that pair.
                return at.empty() || at.front().recno != recno || at.front().key != key;
            });
            continue;
        }
        std::vector<uint32_t> found = recnosWithKey(*orders[i]->order, key);
        // A prefix key can span several keys, so record numbers come out of key order unsorted,
        // and set_intersection needs them sorted.
        std::sort(found.begin(), found.end());
        if (i == 0) {
            result = std::move(found);
            continue;
        }
        std::vector<uint32_t> both;
        std::set_intersection(result.begin(), result.end(), found.begin(), found.end(), std::back_inserter(both));
        result = std::move(both);
    }
    return result;
}

// Leaves the cursor where it is; only the range and read-ahead are dropped.
void Dataset::clearRange() {
    ranged_ = false;
    ahead_.clear();
}

// Serves entries from ahead_. It reads a new batch under a read lock unless the call continues
// exclusively from the entry last served, in the same direction, with the order's change counter
// unchanged. Any index change thus discards the buffer. Example: after moveInOrder serves (K, 7),
// next() asks for (K, 7) exclusive and gets the following entry from the buffer.
bool Dataset::nextEntry(const std::string& key, uint32_t recno, bool inclusive, int step, IndexEntry& out) {
    size_t batchSize = inclusive ? kSeekAhead : kReadAhead;
    IndexOrder& o = *order().order;
    bool continues = !inclusive && aheadStep_ == step && !ahead_.empty() && recno == aheadRecno_ && key == aheadKey_ &&
                     o.changeCounter() == aheadCounter_;
    if (!continues) {
        ahead_.clear();
        OrderLock lock(o, false);
        aheadCounter_ = o.changeCounter();
        aheadStep_ = step;
        Bound bound{key, recno, inclusive};
        auto batch = step > 0 ? o.forward(bound, batchSize) : o.backward(bound, batchSize);
        for (auto& e : batch) ahead_.emplace_back(std::move(e.key), e.recno);
    }
    if (ahead_.empty()) return false;
    out.key = std::move(ahead_.front().first);
    out.recno = ahead_.front().second;
    ahead_.pop_front();
    aheadKey_ = out.key;
    aheadRecno_ = out.recno;
    return true;
}

// Common end of a successful index move: the record, its number and its key become current, and
// both flags clear.
void Dataset::settle(uint32_t recno, Record record, const std::string& key) {
    record_ = std::move(record);
    recno_ = recno;
    key_ = key;
    eof_ = bof_ = false;
}

// Only the first request is inclusive; later ones continue after the previous entry so nextEntry
// can reuse its buffer. The walk stops at the first key outside the range, and entries beyond the
// record count are skipped. On failure the buffer is dropped and the direction flag is set, while
// the old position stays.
bool Dataset::moveInOrder(const std::string& key, uint32_t recno, bool inclusive, int step) {
    requireBrowse("Przejście do innego rekordu");
    IndexEntry e;
    std::string from = key;
    uint32_t at = recno;
    bool first = true;
    while (nextEntry(from, at, first && inclusive, step, e)) {
        first = false;
        from = e.key;
        at = e.recno;
        if (!inRange(e.key)) break;
        if (e.recno == 0 || e.recno > table_->recordCount()) continue;
        Record r = table_->read(e.recno);
        if (!visible(r)) continue;
        settle(e.recno, std::move(r), e.key);
        return true;
    }
    ahead_.clear();
    if (step > 0) eof_ = true;
    else bof_ = true;
    return false;
}

// Matches entries whose key starts with the seek key and stops at the first that does not. On
// failure the cursor stays and neither eof_ nor bof_ changes.
bool Dataset::seek(const Value& key) {
    requireBrowse("Wyszukiwanie");
    IndexedOrder& o = order();
    std::string k = o.seekKey(key, table_->schema().codePage(), true);
    IndexEntry e;
    std::string from = k;
    uint32_t at = 0;
    bool inclusive = true;
    while (nextEntry(from, at, inclusive, 1, e)) {
        inclusive = false;
        from = e.key;
        at = e.recno;
        if (e.key.compare(0, k.size(), k) != 0 || !inRange(e.key)) break;
        if (e.recno == 0 || e.recno > table_->recordCount()) continue;
        Record r = table_->read(e.recno);
        if (!visible(r)) continue;
        settle(e.recno, std::move(r), e.key);
        return true;
    }
    ahead_.clear();
    return false;
}

// Lands on the first visible entry at or after the key, never before low_ under a range. It can
// end past the key, unlike seek.
bool Dataset::seekNearest(const Value& key) {
    requireBrowse("Wyszukiwanie");
    std::string k = order().seekKey(key, table_->schema().codePage(), true);
    if (ranged_ && k < low_) k = low_;
    return moveInOrder(k, 0, true, 1);
}

// Returns false when this order cannot decide: it is unusable or conditional, its key is not
// exactly the first wanted field, or the value is null or of another type. The caller then tries
// the next order or scans. Otherwise it returns true with found set. An unmappable value cannot
// occur in the index, so the result is decided as not found. Each record found under the key is
// checked against all wanted fields and the filter, and the lock is held only while a batch is
// read.
bool Dataset::locateByOrder(IndexedOrder& o, const std::vector<std::pair<int, Value>>& wanted,
                            const LocateOptions& options, bool& found) {
    if (!o.usable() || o.condition || o.key->singleField() != wanted[0].first || isNull(wanted[0].second)) return false;
    std::string k;
    try {
        k = o.seekKey(wanted[0].second, table_->schema().codePage(), options.partialKey);
    } catch (const Error& e) {
        if (e.code() == ErrorCode::Unmappable) return found = false, true;
        return false;  // a value of another type: the scan decides
    }
    if (o.type == ExprType::Character && !options.partialKey) {
        // Locate compares text without trailing blanks: every key equal up to its padding matches.
        while (!k.empty() && k.back() == ' ') k.pop_back();
    }
    IndexOrder& order = *o.order;
    Bound bound{k, 0, true};
    for (;;) {
        std::vector<IndexEntry> batch;
        {
            OrderLock lock(order, false);
            batch = order.forward(bound, kReadAhead);
        }
        for (const auto& e : batch) {
            if (e.key.compare(0, k.size(), k) != 0) return found = false, true;
            if (e.recno == 0 || e.recno > table_->recordCount()) continue;
            Record r = table_->read(e.recno);
            bool all = true;
            for (const auto& [index, value] : wanted) all = all && valueMatches(r.value(index), value, options);
            if (all && visible(r)) return found = go(e.recno), true;
        }
        if (batch.size() < kReadAhead) return found = false, true;
        bound = Bound{batch.back().key, batch.back().recno, false};
    }
}

} // namespace xb
