#include "PagedFile.h"

#include "../CommitLock.h"
#include "../Error.h"
#include "../Transaction.h"

#include <thread>

namespace xb {

namespace {
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr const char* kChangedMeanwhile = "Indeks zmieniony w tym czasie przez inny program";
// Beyond this the cache is trimmed at the end of a scope: memory stays bounded (with decoded
// nodes some 40 MB for the largest tables), and still holds the pages a year of daily cards
// touches when cards are added one by one.
constexpr size_t kMaxCachedPages = 8192;
// A 2-byte counter comes round again after 65536 changes; a cache older than this
// is not trusted on it alone.
constexpr auto kShortCounterAge = std::chrono::seconds(1);
}

PagedFile::PagedFile(std::unique_ptr<File> file, uint32_t pageSize, uint64_t lockOffset, bool readOnly,
                     ChangeCounterField counter)
    : file_(std::move(file)), pageSize_(pageSize), lockOffset_(lockOffset), readOnly_(readOnly), counterField_(counter) {}

void PagedFile::corrupt(const std::string& what) const {
    throw Error(ErrorCode::Corrupt, "Uszkodzony indeks (" + what + ")", file_->path());
}

void PagedFile::acquire(uint64_t offset, LockKind kind) {
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    auto pause = std::chrono::microseconds(20);
    while (!file_->tryLock(offset, 1, kind)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw Error(ErrorCode::RecordLocked, "Indeks jest zablokowany przez innego użytkownika", file_->path());
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
}

uint32_t PagedFile::readCounter() {
    uint8_t b[4] = {};
    file_->readAt(counterField_.offset, b, counterField_.width);
    uint32_t v = 0;
    for (uint32_t i = 0; i < counterField_.width; ++i) {
        uint32_t at = counterField_.bigEndian ? i : counterField_.width - 1 - i;
        v = (v << 8) | b[at];
    }
    return v;
}

void PagedFile::encodeCounter(uint32_t value, uint8_t* b) const {
    for (uint32_t i = 0; i < counterField_.width; ++i) {
        uint32_t shift = 8 * (counterField_.bigEndian ? counterField_.width - 1 - i : i);
        b[i] = static_cast<uint8_t>(value >> shift);
    }
}

void PagedFile::writeCounter(uint32_t value) {
    uint8_t b[4] = {};
    if (counterField_.offset + counterField_.width <= size_) {
        encodeCounter(counter_, b);  // what the file holds: read at the start of this scope
        detail::noteOldBytes(*file_, counterField_.offset, std::vector<uint8_t>(b, b + counterField_.width));
    }
    encodeCounter(value, b);
    file_->writeAt(counterField_.offset, b, counterField_.width);
    size_ = std::max<uint64_t>(size_, counterField_.offset + counterField_.width);
    // The counter's page is written outside the cache: its cached copy must not put the old value back.
    uint64_t pageAt = counterField_.offset / pageSize_ * pageSize_;
    auto it = pages_.find(pageAt);
    if (it != pages_.end()) {
        std::copy(b, b + counterField_.width,
                  it->second.bytes.begin() + (counterField_.offset - pageAt));
        it->second.decoded.reset();
    }
}

uint32_t PagedFile::changeCounter() { return depth_ > 0 ? counter_ : readCounter(); }

void PagedFile::begin(LockKind kind) {
    // A writer works under the writers' byte; readers go on reading the file as it was
    // until its pages go out (commit takes the read lock for that).
    const uint64_t offset = kind == LockKind::Exclusive ? writerLock() : lockOffset_;
    acquire(offset, kind);
    try {
        counter_ = readCounter();
        size_ = file_->size();
    } catch (...) {
        file_->unlock(offset, 1);
        throw;
    }
    bool fresh = cacheValid_ && counter_ == seenCounter_ && size_ == seenSize_ && seenEpoch_ == rollbackEpoch() &&
                 (counterField_.width >= 4 || std::chrono::steady_clock::now() - seenAt_ < kShortCounterAge);
    if (!fresh) dropPages();
    cacheValid_ = false;  // until this scope ends cleanly
    end_ = size_;
    changed_ = false;
    keep_ = true;
    exclusive_ = kind == LockKind::Exclusive;
}

void PagedFile::release() {
    dirty_.clear();
    if (!keep_) dropPages();
    if (pages_.size() > kMaxCachedPages) trim();
    cacheValid_ = keep_;
    seenCounter_ = counter_;
    seenSize_ = size_;
    seenAt_ = std::chrono::steady_clock::now();
    seenEpoch_ = rollbackEpoch();
    if (readLocked_) file_->unlock(lockOffset_, 1);  // in a transaction: kept until it ends
    readLocked_ = false;
    file_->unlock(exclusive_ ? writerLock() : lockOffset_, 1);
    exclusive_ = false;
}

void PagedFile::lockReaders() {
    if (readLocked_) return;
    acquire(lockOffset_, LockKind::Exclusive);
    readLocked_ = true;
    // Writers of this engine wait for each other on the writers' byte; a program that knows
    // only the read lock may have changed the file since this scope began.
    if (readCounter() != counter_)
        throw Error(ErrorCode::RecordLocked, kChangedMeanwhile, file_->path());
}

void PagedFile::lockShared() {
    if (depth_ == 0) begin(LockKind::Shared);
    ++depth_;
}

void PagedFile::lockExclusive() {
    if (readOnly_) throw Error(ErrorCode::ReadOnly, "Indeks otwarty tylko do odczytu", file_->path());
    if (depth_ > 0 && !exclusive_)
        throw Error(ErrorCode::WrongState, "Zmiana indeksu w trakcie odczytu", file_->path());
    if (depth_ == 0) begin(LockKind::Exclusive);
    ++depth_;
}

void PagedFile::unlock() {
    if (depth_ == 0) return;
    if (depth_ == 1) {
        try {
            if (exclusive_) commit();
        } catch (...) {
            discard();
            depth_ = 0;
            release();
            throw;
        }
        release();
    }
    --depth_;
}

void PagedFile::discard() {
    dropPages();
    dirty_.clear();
    keep_ = false;
}

void PagedFile::restart() {
    if (!exclusive_) throw Error(ErrorCode::WrongState, "Zapis indeksu bez blokady", file_->path());
    lockReaders();
    dropPages();
    dirty_.clear();
    file_->truncate(0);
    end_ = 0;
    size_ = 0;
    changed_ = true;
}

void PagedFile::commit() {
    if (dirty_.empty() && !changed_) return;
    if (!detail::lockReadersAtCommit(*file_, lockOffset_))
        lockReaders();
    else if (readCounter() != counter_)
        throw Error(ErrorCode::RecordLocked, kChangedMeanwhile, file_->path());
    // The counter goes first: should the pages fail to go out whole, other handles still
    // see that the file changed. Nobody else writes under our exclusive lock, so it is
    // still the value read at the start, whatever the rewritten pages hold, and it keeps
    // growing across a rewrite.
    writeCounter(counter_ + 1);
    counter_ = counterField_.width < 4 ? (counter_ + 1) & 0xFFFF : counter_ + 1;
    // Contiguous dirty pages go out in one write.
    auto it = dirty_.begin();
    while (it != dirty_.end()) {
        uint64_t start = *it;
        auto next = std::next(it);
        uint64_t end = start + pageSize_;
        for (; next != dirty_.end() && *next == end; ++next) end += pageSize_;
        if (end - start == pageSize_) {
            const auto& page = pages_.at(start).bytes;  // a page alone goes out as it is cached
            file_->writeAt(start, page.data(), page.size());
        } else {
            std::vector<uint8_t> run;
            run.reserve(static_cast<size_t>(end - start));
            for (auto p = it; p != next; ++p) {
                const auto& bytes = pages_.at(*p).bytes;
                run.insert(run.end(), bytes.begin(), bytes.end());
            }
            file_->writeAt(start, run.data(), run.size());
        }
        size_ = std::max<uint64_t>(size_, end);
        it = next;
    }
    dirty_.clear();
}

PagedFile::Cached* PagedFile::find(uint64_t offset) {
    auto& slot = recent_[(offset / pageSize_) % kRecent];
    if (slot.second && slot.first == offset) return slot.second;
    auto it = pages_.find(offset);
    if (it == pages_.end()) return nullptr;
    slot = {offset, &it->second};
    return &it->second;
}

void PagedFile::dropPages() {
    pages_.clear();
    recent_.fill({});
}

PagedFile::Cached& PagedFile::cached(uint64_t offset) {
    if (depth_ == 0) throw Error(ErrorCode::WrongState, "Odczyt indeksu bez blokady", file_->path());
    if (Cached* c = find(offset)) return *c;
    if (offset % pageSize_ != 0 || offset + pageSize_ > end_)
        corrupt("odwołanie do strony " + std::to_string(offset) + " poza plikiem");
    std::vector<uint8_t> bytes(pageSize_);
    if (file_->readAt(offset, bytes.data(), bytes.size()) != bytes.size()) corrupt("plik obcięty");
    Cached& c = pages_.emplace(offset, Cached{std::move(bytes), nullptr, false}).first->second;
    recent_[(offset / pageSize_) % kRecent] = {offset, &c};
    return c;
}

const std::vector<uint8_t>& PagedFile::page(uint64_t offset) {
    Cached& c = cached(offset);
    c.used = true;
    return c.bytes;
}

void PagedFile::write(uint64_t offset, std::vector<uint8_t> bytes,
                      std::shared_ptr<const void> decoded) {
    if (!exclusive_) throw Error(ErrorCode::WrongState, "Zapis indeksu bez blokady", file_->path());
    if (bytes.size() != pageSize_) throw Error(ErrorCode::BadValue, "Zły rozmiar strony indeksu", file_->path());
    // A page first changed in this scope: its cached bytes are what the file holds, and the
    // transaction's journal takes them from here instead of reading the file again.
    Cached* old = find(offset);
    if (old && !dirty_.count(offset) && offset + pageSize_ <= size_)
        detail::noteOldBytes(*file_, offset, std::move(old->bytes));
    if (old)
        *old = Cached{std::move(bytes), std::move(decoded), true};
    else
        pages_.emplace(offset, Cached{std::move(bytes), std::move(decoded), true});
    dirty_.insert(offset);
    end_ = std::max(end_, offset + pageSize_);
}

void PagedFile::trim() {
    // Pages nobody read since the last trim go first, then any, down to three quarters of the
    // limit, so that trimming stays rare.
    const size_t keep = kMaxCachedPages / 4 * 3;
    recent_.fill({});
    for (int pass = 0; pass < 2 && pages_.size() > keep; ++pass)
        for (auto it = pages_.begin(); it != pages_.end() && pages_.size() > keep;)
            it = pass == 0 && it->second.used ? std::next(it) : pages_.erase(it);
    for (auto& entry : pages_)
        entry.second.used = false;
}

uint64_t PagedFile::allocate(uint32_t pages) {
    if (!exclusive_) throw Error(ErrorCode::WrongState, "Zapis indeksu bez blokady", file_->path());
    uint64_t at = (end_ + pageSize_ - 1) / pageSize_ * pageSize_;
    end_ = at + static_cast<uint64_t>(pages) * pageSize_;
    return at;
}

} // namespace xb
