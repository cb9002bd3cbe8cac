#include "Transaction.h"

#include "CommitLock.h"
#include "DirectoryLook.h"

#include "Error.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace xb {

namespace detail {

namespace {

constexpr char kMagic[8] = {'X', 'B', 'J', 'O', 'U', 'R', 'N', '2'};
// Journals of earlier versions: no commit number, FNV-1a over bytes. Still rolled back.
constexpr char kMagicV1[8] = {'X', 'B', 'J', 'O', 'U', 'R', 'N', '1'};
// A journal up to this size is emptied by clearing its magic, a larger one is cut to nothing.
constexpr size_t kKeptJournal = 64 << 10;
constexpr const char* kJournalSuffix = ".xbj";
constexpr const char* kMasterSuffix = ".xbm";
constexpr size_t kRunLimit = 8 << 20; // bytes written at once at commit

std::atomic<uint64_t> epoch{0};

using Range = std::pair<uint64_t, uint64_t>; // offset, length

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

uint64_t rotl(uint64_t v, int by) { return (v << by) | (v >> (64 - by)); }

// The checksum of a journal: eight bytes (little-endian) a step, as a single card's commit
// journals a few kilobytes of pages, and byte-wise FNV cost as much as the rest of the commit.
uint64_t journalSum(std::string_view bytes) {
    constexpr uint64_t k1 = 0x87C37B91114253D5ull, k2 = 0x4CF5AD432745937Full;
    uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
    auto mix = [&](uint64_t w) { h = rotl(h ^ rotl(w * k1, 31) * k2, 27) * 5 + 0x52DCE729; };
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&w, bytes.data() + i, 8);
        } else {
            for (int b = 7; b >= 0; --b)
                w = (w << 8) | static_cast<uint8_t>(bytes[i + static_cast<size_t>(b)]);
        }
        mix(w);
    }
    uint64_t tail = 0;
    for (size_t b = bytes.size(); b-- > i;)
        tail = (tail << 8) | static_cast<uint8_t>(bytes[b]);
    mix(tail);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

void putInt(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(v >> (8 * i));
}

// Reads the journal's records in order; false at a record that is cut off.
class Reader {
public:
    explicit Reader(const std::string& bytes) : b_(bytes) {}
    bool has(size_t n) const { return pos_ + n <= b_.size(); }
    uint64_t get(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
        pos_ += static_cast<size_t>(bytes);
        return v;
    }
    std::string take(size_t n) {
        std::string s = b_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    size_t pos() const { return pos_; }

private:
    const std::string& b_;
    size_t pos_ = 0;
};

std::string randomToken() {
    static thread_local std::mt19937_64 rng{
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

// Numbers the journals this process writes, from a random start.
uint64_t nextCommitNumber() {
    static std::atomic<uint64_t> next{std::random_device{}() * 0x9E3779B97F4A7C15ull};
    return next++;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory as journals and looks name it: without a trailing delimiter.
std::string trimmed(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    return directory == "/" ? "/" + name : directory + "/" + name;
}

// Journals name each other by absolute paths: whoever rolls back may run elsewhere.
std::string absolute(const std::string& directory) {
    char* real = ::realpath(directory.c_str(), nullptr);
    if (!real) return directory;
    std::string out = real;
    std::free(real);
    return out;
}

// A journal as read back: whole only when its end record and checksum are there.
struct ParsedJournal {
    bool complete = false;
    std::string master;
    struct Region {
        uint64_t offset;
        std::string bytes;
    };
    struct Target {
        std::string name;
        uint64_t size = 0;
        std::vector<Region> regions;
    };
    std::vector<Target> targets;
    struct Replacement {
        std::string target, backup, temp;
        bool existed = false;
    };
    std::vector<Replacement> replacements;
};

ParsedJournal parseJournal(File& file) {
    ParsedJournal j;
    std::string bytes(file.size(), '\0');
    bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    Reader r(bytes);
    if (!r.has(10)) return j;
    const bool v1 = std::memcmp(bytes.data(), kMagicV1, 8) == 0;
    if (!v1 && std::memcmp(bytes.data(), kMagic, 8) != 0) return j;
    r.take(8);
    if (!v1) {
        if (!r.has(10)) return j;
        r.get(8);  // the commit number: a torn rewrite never passes for the journal before it
    }
    size_t masterLength = r.get(2);
    if (!r.has(masterLength)) return j;
    j.master = r.take(masterLength);
    while (r.has(1)) {
        char kind = static_cast<char>(r.get(1));
        if (kind == 'F') {
            if (!r.has(2)) return j;
            size_t n = r.get(2);
            if (!r.has(n + 8)) return j;
            ParsedJournal::Target t;
            t.name = r.take(n);
            t.size = r.get(8);
            j.targets.push_back(std::move(t));
        } else if (kind == 'B') {
            if (j.targets.empty() || !r.has(12)) return j;
            uint64_t offset = r.get(8);
            size_t n = r.get(4);
            if (!r.has(n)) return j;
            j.targets.back().regions.push_back({offset, r.take(n)});
        } else if (kind == 'R') {
            ParsedJournal::Replacement rep;
            for (std::string* name : {&rep.target, &rep.backup, &rep.temp}) {
                if (!r.has(2)) return j;
                size_t n = r.get(2);
                if (!r.has(n)) return j;
                *name = r.take(n);
            }
            if (!r.has(1)) return j;
            rep.existed = r.get(1) != 0;
            j.replacements.push_back(std::move(rep));
        } else if (kind == 'E') {
            size_t body = r.pos() - 1;
            if (!r.has(8)) return j;
            uint64_t sum = r.get(8);
            j.complete = sum == (v1 ? fnv1a(bytes.substr(0, body))
                                    : journalSum(std::string_view(bytes).substr(0, body)));
            return j;
        } else {
            return j;
        }
    }
    return j;
}

// True when `file` is still the one named `path` (not removed or replaced after it was opened).
bool stillLinked(File& file, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    FileId id = file.id();
    return id.device == static_cast<uint64_t>(st.st_dev) &&
           id.inode == static_cast<uint64_t>(st.st_ino);
}

// Puts back the old bytes a complete journal holds. The journal is removed by the caller.
void applyJournal(const std::string& directory, const ParsedJournal& j) {
    // Files replaced whole get their old selves back (kept under a second name until the commit).
    for (const auto& rep : j.replacements) {
        std::string target = joinPath(directory, rep.target);
        std::string backup = joinPath(directory, rep.backup);
        if (fileExists(backup))
            replaceFile(backup, target);
        else if (!rep.existed && fileExists(target))
            removeFile(target);
        std::string temp = joinPath(directory, rep.temp);
        if (fileExists(temp)) removeFile(temp);
    }
    for (const auto& t : j.targets) {
        std::unique_ptr<File> target;
        try {
            target = openFile(joinPath(directory, t.name), OpenMode::ReadWrite);
        } catch (const Error& e) {
            if (e.code() == ErrorCode::NotFound) continue;
            throw;
        }
        for (const auto& region : t.regions)
            target->writeAt(region.offset, region.bytes.data(), region.bytes.size());
        if (target->size() > t.size) target->truncate(t.size);
        target->sync();
    }
}

void removeMasterWhenDone(const std::string& directory, const std::string& masterPath) {
    std::unique_ptr<File> master;
    try {
        master = openFile(masterPath, OpenMode::ReadWrite);
    } catch (const Error&) {
        return;
    }
    if (!master->tryLock(0, 1, LockKind::Exclusive)) return;
    std::string bytes(master->size(), '\0');
    bytes.resize(master->readAt(0, bytes.data(), bytes.size()));
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string child = bytes.substr(start, end - start);
        start = end + 1;
        if (child.empty() || !fileExists(child)) continue;
        try {
            auto file = openFile(child, OpenMode::ReadOnly);
            ParsedJournal j = parseJournal(*file);
            if (j.complete && j.master == masterPath) return; // still to be rolled back
        } catch (const Error&) {
        }
    }
    removeFile(masterPath);
    syncDirectory(directory);
}

// Rolls back one journal whose owner is gone; false when a live writer holds it.
bool recoverJournal(const std::string& directory, const std::string& path) {
    std::unique_ptr<File> file;
    try {
        file = openFile(path, OpenMode::ReadWrite);
    } catch (const Error& e) {
        if (e.code() == ErrorCode::NotFound) return true; // committed meanwhile
        throw;
    }
    if (!file->tryLock(0, 1, LockKind::Exclusive)) return false;
    if (!stillLinked(*file, path)) return true;
    ParsedJournal j = parseJournal(*file);
    // An incomplete journal was cut off before any file was written; a journal whose master is
    // gone belongs to a transaction that committed.
    bool rollBack = j.complete && (j.master.empty() || fileExists(j.master));
    if (rollBack) {
        applyJournal(directory, j);
        ++epoch;
    }
    removeFile(path);
    syncDirectory(directory);
    if (!j.master.empty()) removeMasterWhenDone(directoryOf(j.master), j.master);
    return true;
}

} // namespace

struct FileState {
    std::string path;
    File* io = nullptr;                      // the handle the commit writes through
    std::map<uint64_t, std::string> pending; // regions that do not overlap, by offset
    uint64_t pendingEnd = 0;
    std::map<uint64_t, std::vector<uint8_t>> old; // the file's bytes before the transaction, as callers told

    template <class Bytes>
    static bool overlaps(const std::map<uint64_t, Bytes>& regions, uint64_t offset, uint64_t end) {
        auto it = regions.lower_bound(end);
        return it != regions.begin() && std::prev(it)->first + std::prev(it)->second.size() > offset;
    }

    void noteOld(uint64_t offset, std::vector<uint8_t>&& bytes) {
        uint64_t end = offset + bytes.size();
        if (bytes.empty() || overlaps(pending, offset, end) || overlaps(old, offset, end)) return;
        old.emplace(offset, std::move(bytes));
    }

    // Fills [out, out + n) with the old bytes at `offset` when callers told them all.
    bool oldBytes(uint64_t offset, char* out, size_t n) const {
        uint64_t at = offset, end = offset + n;
        auto it = old.upper_bound(at);
        if (it == old.begin()) return false;
        --it;
        for (; at < end; ++it) {
            if (it == old.end() || it->first > at || it->first + it->second.size() <= at) return false;
            uint64_t to = std::min<uint64_t>(end, it->first + it->second.size());
            std::memcpy(out + (at - offset), it->second.data() + (at - it->first), to - at);
            at = to;
        }
        return true;
    }

    void write(uint64_t offset, const char* data, size_t n) {
        if (n == 0) return;
        uint64_t end = offset + n;
        pendingEnd = std::max(pendingEnd, end);
        auto same = pending.find(offset);
        if (same != pending.end() && same->second.size() >= n) {
            std::memcpy(same->second.data(), data, n);
            return;
        }
        auto it = pending.lower_bound(offset);
        if (it != pending.begin()) {
            auto prev = std::prev(it);
            uint64_t prevEnd = prev->first + prev->second.size();
            if (prevEnd >= end) {
                std::memcpy(prev->second.data() + (offset - prev->first), data, n);
                return;
            }
            if (prevEnd > offset) prev->second.resize(offset - prev->first);
        }
        while (it != pending.end() && it->first < end) {
            uint64_t itEnd = it->first + it->second.size();
            if (itEnd <= end) {
                it = pending.erase(it);
                continue;
            }
            std::string rest = it->second.substr(end - it->first);
            pending.erase(it);
            pending.emplace(end, std::move(rest));
            break;
        }
        pending.emplace(offset, std::string(data, n));
    }

    // Lays the pending regions over bytes read from [offset, offset + n).
    void overlay(uint64_t offset, char* out, size_t n) const {
        uint64_t end = offset + n;
        auto it = pending.upper_bound(offset);
        if (it != pending.begin()) --it;
        for (; it != pending.end() && it->first < end; ++it) {
            uint64_t from = std::max(offset, it->first);
            uint64_t to = std::min(end, it->first + it->second.size());
            if (from < to)
                std::memcpy(out + (from - offset), it->second.data() + (from - it->first),
                            to - from);
        }
    }

    // Where the pending regions lie (offset, length), adjacent ones joined, clipped to [0, limit).
    std::vector<Range> extents(uint64_t limit) const {
        std::vector<Range> out;
        for (const auto& [offset, bytes] : pending) {
            if (offset >= limit) break;
            uint64_t n = std::min<uint64_t>(bytes.size(), limit - offset);
            if (!out.empty() && out.back().first + out.back().second == offset && out.back().second < kRunLimit)
                out.back().second += n;
            else
                out.emplace_back(offset, n);
        }
        return out;
    }

    // Writes the region [offset, offset + length) of joined pending regions to the file.
    void writeOut(uint64_t offset, uint64_t length) const {
        auto first = pending.find(offset);
        if (first != pending.end() && first->second.size() == length)
            return io->writeAt(offset, first->second.data(), first->second.size());
        std::string joined;
        joined.reserve(static_cast<size_t>(length));
        for (auto it = first; it != pending.end() && it->first < offset + length; ++it)
            joined += it->second;
        io->writeAt(offset, joined.data(), joined.size());
    }
};

struct Replacement {
    std::string temp, target;
};

struct Journal {
    std::string directory;
    std::string path;
    std::unique_ptr<File> file;
    uint64_t length = 0;  // how far the file holds journals written since it was last cut
};

struct HeldLock {
    File* io = nullptr;    // the handle holding the system lock
    bool released = false; // its owner asked to release it; done at the end
};

class TxCore {
public:
    explicit TxCore(Durability durability) : durability_(durability) {}
    ~TxCore() {
        try {
            releaseLocks();
        } catch (...) {
        }
    }

    bool doomed = false;

    FileState* find(const FileId& id) {
        auto it = files_.find(id);
        return it == files_.end() ? nullptr : &it->second;
    }

    FileState& state(File& inner, const FileId& id) {
        auto it = files_.find(id);
        if (it != files_.end()) return it->second;
        enter(directoryOf(inner.path()));
        FileState& s = files_[id];
        s.path = inner.path();
        s.io = &inner;
        return s;
    }

    // Before the first change in a directory: journals dead writers left there are rolled back.
    // The directory is read again only when it changed or a writer seen there died since.
    void enter(const std::string& directory) {
        if (entered_.insert(directory).second && !DirectoryLooks::instance().stillGood(trimmed(directory)))
            recoverDirectory(directory);
    }

    HeldLock* held(const FileId& id, Range range) {
        auto it = locks_.find({id, range});
        return it == locks_.end() ? nullptr : &it->second;
    }
    void hold(const FileId& id, Range range, File* io, bool released) {
        locks_[{id, range}] = {io, released};
    }

    bool uses(const File* io) const {
        for (const auto& [id, s] : files_)
            if (s.io == io) return true;
        for (const auto& [key, l] : locks_)
            if (l.io == io) return true;
        return false;
    }
    void adopt(std::unique_ptr<File> file) { adopted_.push_back(std::move(file)); }

    void lockAtCommit(File* inner, uint64_t offset) {
        for (const auto& [f, o] : commitLocks_)
            if (f == inner && o == offset) return;
        commitLocks_.emplace_back(inner, offset);
    }

    void replace(std::string temp, std::string target) {
        enter(directoryOf(target));
        replacements_.push_back({std::move(temp), std::move(target)});
    }

    void commit();
    void drop() {
        for (const auto& r : replacements_) {
            try {
                removeFile(r.temp);
            } catch (...) {
            }
        }
        replacements_.clear();
        bool any = false;
        for (auto& [id, s] : files_)
            any = any || !s.pending.empty();
        files_.clear();
        if (any) ++epoch;
    }
    void releaseLocks() {
        auto locks = std::move(locks_);
        locks_.clear();
        for (const auto& [key, l] : locks)
            if (l.released) l.io->unlock(key.second.first, key.second.second);
        adopted_.clear();
    }

private:
    std::vector<std::pair<File*, uint64_t>> commitLocks_; // lockReadersAtCommit
    void emptyJournal(Journal& j);
    void writeJournal(Journal& j, const std::vector<FileState*>& states, const std::string& master);
    void replaceFiles(const std::string& directory);
    void removeBackups();
    void finishFiles(std::map<std::string, std::vector<FileState*>>& byDirectory);

    Durability durability_;
    std::map<FileId, FileState> files_;
    std::map<std::pair<FileId, Range>, HeldLock> locks_;
    std::vector<Replacement> replacements_;
    std::vector<std::unique_ptr<File>>
        adopted_; // handles closed while their locks or writes still count
    std::set<std::string> entered_;
};

// Renames a journal just made until the directory's times have moved on from those its making
// gave it: a look taken in the same tick of the file system's clock, before the journal was
// there, is then never trusted over it (DirectoryLook.h). Plain renames, not crash points: a
// journal killed meanwhile is empty, and the first look rolls it away.
void moveDirectoryTimes(Journal& j) {
    auto made = directoryStamp(j.directory);
    if (!made) return;
    for (int attempt = 0; attempt < 3000; ++attempt) {
        std::string renamed = joinPath(directoryOf(j.path), randomToken() + kJournalSuffix);
        if (std::rename(j.path.c_str(), renamed.c_str()) != 0) return;
        j.path = renamed;
        j.file->setPath(renamed);
        auto now = directoryStamp(j.directory);
        if (!now || !(*now == *made)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Journals stay open between commits: one per directory a thread of this process commits in,
// locked for as long as it lives, emptied at each commit point and removed at exit. A journal
// nobody holds a lock on belongs to a dead process.
class JournalPool {
public:
    static JournalPool& instance() {
        static JournalPool pool;
        return pool;
    }
    ~JournalPool() {
        for (auto& j : free_) {
            try {
                removeFile(j->path);
            } catch (...) {
            }
        }
    }
    std::unique_ptr<Journal> take(const std::string& directory) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            for (auto it = free_.begin(); it != free_.end(); ++it) {
                if ((*it)->directory != directory) continue;
                auto j = std::move(*it);
                free_.erase(it);
                return j;
            }
        }
        return create(directory, kJournalSuffix);
    }
    void give(std::unique_ptr<Journal> j) {
        std::lock_guard<std::mutex> guard(mutex_);
        names_.insert(baseName(j->path));
        free_.push_back(std::move(j));
    }
    // True for the name of a journal this process holds (never one to roll back).
    bool owns(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex_);
        return names_.count(name) != 0;
    }

    static std::unique_ptr<Journal> create(const std::string& directory, const char* suffix) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto j = std::make_unique<Journal>();
            j->directory = directory;
            j->path = joinPath(absolute(directory), randomToken() + suffix);
            try {
                j->file = openFile(j->path, OpenMode::CreateNew);
            } catch (const Error& e) {
                if (e.code() == ErrorCode::AlreadyExists) continue;
                throw;
            }
            // Someone rolling back leftovers may have taken a journal this young for a dead one
            // and removed it; then it is made again under a new name.
            if (j->file->tryLock(0, 1, LockKind::Exclusive) && stillLinked(*j->file, j->path)) {
                // Masters live only through one commit and are found by the journals naming them.
                if (std::strcmp(suffix, kJournalSuffix) == 0) moveDirectoryTimes(*j);
                syncDirectory(directory);
                return j;
            }
        }
        throw Error(ErrorCode::Io, "Nie można założyć dziennika transakcji", directory);
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Journal>> free_;
    std::set<std::string> names_; // of the journals given back once: held until exit
};

void TxCore::writeJournal(Journal& j, const std::vector<FileState*>& states,
                          const std::string& master) {
    // One buffer a thread, kept between commits: a fresh one cost a page fault at each.
    static thread_local std::string out;
    out.assign(kMagic, sizeof kMagic);
    putInt(out, nextCommitNumber(), 8);
    putInt(out, master.size(), 2);
    out += master;
    for (FileState* s : states) {
        uint64_t size = s->io->size();
        std::string name = baseName(s->path);
        out += 'F';
        putInt(out, name.size(), 2);
        out += name;
        putInt(out, size, 8);
        for (auto [offset, length] : s->extents(size)) {
            out += 'B';
            putInt(out, offset, 8);
            putInt(out, length, 4);
            // What the file holds there now: as its writers told it, or read.
            size_t at = out.size();
            auto n = static_cast<size_t>(length);
            out.resize(at + n);
            if (!s->oldBytes(offset, out.data() + at, n) && s->io->readAt(offset, out.data() + at, n) != n)
                throw Error(ErrorCode::Io, "Plik krótszy niż podał jego rozmiar", s->path);
        }
    }
    for (const auto& rep : replacements_) {
        if (directoryOf(rep.target) != j.directory) continue;
        out += 'R';
        for (const std::string& name :
             {baseName(rep.target), baseName(rep.target) + ".old", baseName(rep.temp)}) {
            putInt(out, name.size(), 2);
            out += name;
        }
        out += static_cast<char>(fileExists(rep.target) ? 1 : 0);
    }
    uint64_t sum = journalSum(out);
    out += 'E';
    putInt(out, sum, 8);
    j.file->writeAt(0, out.data(), out.size());
    j.length = std::max<uint64_t>(j.length, out.size());
    if (out.capacity() > kKeptJournal) std::string().swap(out);  // a bulk change's is not kept
    if (durability_ == Durability::Sync) j.file->sync();
}

void TxCore::finishFiles(std::map<std::string, std::vector<FileState*>>& byDirectory) {
    // Highest offsets first: appended records reach the file before the header that
    // counts them, so a reader that takes no lock never sees a count past the data.
    for (auto& [directory, states] : byDirectory)
        for (FileState* s : states) {
            const auto extents = s->extents(UINT64_MAX);
            for (auto e = extents.rbegin(); e != extents.rend(); ++e)
                s->writeOut(e->first, e->second);
        }
    if (durability_ == Durability::Sync)
        for (auto& [directory, states] : byDirectory)
            for (FileState* s : states)
                s->io->sync();
}

// The old file keeps a second name until the commit point, so a rollback can put it back.
void TxCore::replaceFiles(const std::string& directory) {
    bool any = false;
    for (const auto& rep : replacements_) {
        if (directoryOf(rep.target) != directory) continue;
        if (fileExists(rep.target)) {
            removeFile(rep.target + ".old");
            linkFile(rep.target, rep.target + ".old");
        }
        replaceFile(rep.temp, rep.target);
        any = true;
    }
    if (any) syncDirectory(directory);
}

void TxCore::removeBackups() {
    for (const auto& rep : replacements_)
        removeFile(rep.target + ".old");
    replacements_.clear();
}

void TxCore::emptyJournal(Journal& j) {
    // Clearing the magic ends it as surely as cutting it (a write costs less than a truncation);
    // what stays behind it is never read: the next journal's commit number and checksum differ.
    static const char kCleared[sizeof kMagic] = {};
    if (j.length <= kKeptJournal) {
        j.file->writeAt(0, kCleared, sizeof kCleared);
    } else {
        j.file->truncate(0);
        j.length = 0;
    }
    if (durability_ == Durability::Sync) j.file->sync();
}

namespace {

constexpr auto kReaderLockWait = std::chrono::seconds(10);

// The read locks of the index files a commit writes: their readers wait while the files
// change, and only then.
class ReaderLocks {
public:
    explicit ReaderLocks(const std::vector<std::pair<File*, uint64_t>>& wanted) {
        try {
            for (const auto& [file, offset] : wanted) take(*file, offset);
        } catch (...) {
            release();
            throw;
        }
    }
    ~ReaderLocks() { release(); }
    ReaderLocks(const ReaderLocks&) = delete;
    ReaderLocks& operator=(const ReaderLocks&) = delete;

private:
    void take(File& file, uint64_t offset) {
        auto deadline = std::chrono::steady_clock::now() + kReaderLockWait;
        auto pause = std::chrono::microseconds(20);
        while (!file.tryLock(offset, 1, LockKind::Exclusive)) {
            if (std::chrono::steady_clock::now() > deadline)
                throw Error(ErrorCode::RecordLocked, "Indeks jest zablokowany przez innego użytkownika", file.path());
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(2000));
        }
        held_.emplace_back(&file, offset);
    }
    void release() noexcept {
        for (const auto& [file, offset] : held_) {
            try {
                file->unlock(offset, 1);
            } catch (...) {
            }
        }
        held_.clear();
    }

    std::vector<std::pair<File*, uint64_t>> held_;
};

} // namespace

void TxCore::commit() {
    if (doomed)
        throw Error(ErrorCode::WrongState,
                    "Transakcja wycofana: jeden z jej kroków się nie powiódł");
    std::map<std::string, std::vector<FileState*>> byDirectory;
    for (auto& [id, s] : files_)
        if (!s.pending.empty()) byDirectory[directoryOf(s.path)].push_back(&s);
    for (const auto& rep : replacements_)
        byDirectory[directoryOf(rep.target)];
    if (byDirectory.empty()) return;
    ReaderLocks readerLocks(commitLocks_);  // until this commit has ended either way
    bool sync = durability_ == Durability::Sync;
    std::vector<std::unique_ptr<Journal>> journals;
    std::unique_ptr<Journal> master;
    auto giveBack = [&] {
        for (auto& j : journals)
            JournalPool::instance().give(std::move(j));
        journals.clear();
    };
    try {
        // Journals first, each whole and synced, before any file is touched. With several
        // directories a master lists them; its removal is the one commit point of them all.
        if (byDirectory.size() > 1)
            master = JournalPool::create(byDirectory.begin()->first, kMasterSuffix);
        for (auto& [directory, states] : byDirectory) {
            journals.push_back(JournalPool::instance().take(directory));
            writeJournal(*journals.back(), states, master ? master->path : std::string());
        }
        if (master) {
            std::string list;
            for (auto& j : journals)
                list += j->path + "\n";
            master->file->writeAt(0, list.data(), list.size());
            if (sync) master->file->sync();
        }
    } catch (...) {
        for (auto& j : journals)
            emptyJournal(*j);
        if (master) removeFile(master->path);
        giveBack();
        throw;
    }
    try {
        for (auto& [directory, states] : byDirectory)
            replaceFiles(directory);
        finishFiles(byDirectory);
    } catch (...) {
        // The files are part-written: the journals put them back now (or at the next open).
        for (auto& j : journals) {
            applyJournal(j->directory, parseJournal(*j->file));
            emptyJournal(*j);
        }
        if (master) removeFile(master->path);
        giveBack();
        ++epoch;
        throw;
    }
    // The commit point: the master, or the only journal, is emptied.
    if (master) {
        removeFile(master->path);
        if (sync) syncDirectory(byDirectory.begin()->first);
    }
    for (auto& j : journals)
        emptyJournal(*j);
    giveBack();
    files_.clear();
    removeBackups();
}

namespace {
thread_local TxCore* tlsCore = nullptr;
thread_local Transaction* tlsCurrent = nullptr;
} // namespace

// A file whose writes and locks follow the thread's transaction.
class TxFile : public File {
public:
    explicit TxFile(std::unique_ptr<File> inner) : inner_(std::move(inner)), id_(inner_->id()) {}
    ~TxFile() override {
        if (tlsCore && tlsCore->uses(inner_.get())) tlsCore->adopt(std::move(inner_));
    }

    size_t readAt(uint64_t offset, void* buffer, size_t size) override {
        FileState* s = tlsCore ? tlsCore->find(id_) : nullptr;
        auto* out = static_cast<char*>(buffer);
        size_t got = inner_->readAt(offset, out, size);
        if (!s || s->pending.empty()) return got;
        // Past the file's end the transaction's own appends count, with zeros in any gap.
        size_t want = got;
        if (got < size && s->pendingEnd > offset + got)
            want = static_cast<size_t>(std::min<uint64_t>(size, s->pendingEnd - offset));
        if (want > got) std::memset(out + got, 0, want - got);
        s->overlay(offset, out, want);
        return want;
    }

    void writeAt(uint64_t offset, const void* buffer, size_t size) override {
        if (!tlsCore) return inner_->writeAt(offset, buffer, size);
        tlsCore->state(*inner_, id_).write(offset, static_cast<const char*>(buffer), size);
    }

    uint64_t size() override {
        FileState* s = tlsCore ? tlsCore->find(id_) : nullptr;
        return s ? std::max(inner_->size(), s->pendingEnd) : inner_->size();
    }

    void truncate(uint64_t size) override {
        if (tlsCore) throw Error(ErrorCode::WrongState, "Skracanie pliku w transakcji", path());
        inner_->truncate(size);
    }

    void sync() override {
        if (!tlsCore) inner_->sync();
    }

    bool tryLock(uint64_t offset, uint64_t length, LockKind kind) override {
        Range range{offset, length};
        if (tlsCore) {
            if (HeldLock* h = tlsCore->held(id_, range)) {
                // Held by this transaction: granted again to the handle holding it, or to any
                // handle once its holder let it go.
                if (h->io == inner_.get()) {
                    h->released = false;
                    return true;
                }
                return h
                    ->released; // the system lock stays with its holder, who releases it at the end
            }
            if (kind == LockKind::Exclusive) tlsCore->enter(directoryOf(path()));
        }
        if (!inner_->tryLock(offset, length, kind)) return false;
        kinds_[range] = kind;
        if (tlsCore && kind == LockKind::Exclusive) tlsCore->hold(id_, range, inner_.get(), false);
        return true;
    }

    void unlock(uint64_t offset, uint64_t length) override {
        Range range{offset, length};
        auto kind = kinds_.find(range);
        if (tlsCore) {
            if (HeldLock* h = tlsCore->held(id_, range)) {
                if (h->io == inner_.get()) h->released = true;
                if (kind != kinds_.end()) kinds_.erase(kind);
                return;
            }
            if (kind != kinds_.end() && kind->second == LockKind::Exclusive) {
                // Taken before the transaction, let go inside it: kept until the end.
                tlsCore->hold(id_, range, inner_.get(), true);
                kinds_.erase(kind);
                return;
            }
        }
        if (kind != kinds_.end()) kinds_.erase(kind);
        inner_->unlock(offset, length);
    }

    const std::string& path() const override { return inner_->path(); }
    void setPath(std::string path) override { inner_->setPath(std::move(path)); }
    FileId id() override { return id_; }
    File& inner() { return *inner_; }
    void noteOld(uint64_t offset, std::vector<uint8_t>&& bytes) {
        if (tlsCore) tlsCore->state(*inner_, id_).noteOld(offset, std::move(bytes));
    }

private:
    std::unique_ptr<File> inner_;
    FileId id_;
    std::map<Range, LockKind> kinds_;
};

bool lockReadersAtCommit(File& file, uint64_t offset) {
    auto* tx = dynamic_cast<TxFile*>(&file);
    if (!tx || !tlsCore) return false;
    tlsCore->lockAtCommit(&tx->inner(), offset);
    return true;
}

void noteOldBytes(File& file, uint64_t offset, std::vector<uint8_t>&& bytes) {
    if (auto* tx = dynamic_cast<TxFile*>(&file)) tx->noteOld(offset, std::move(bytes));
}

} // namespace detail

using detail::tlsCore;
using detail::tlsCurrent;

Durability defaultDurability() {
    static const Durability value = [] {
        const char* v = std::getenv("XBENGINE_DURABILITY");
        return v && std::string(v) == "deferred" ? Durability::Deferred : Durability::Sync;
    }();
    return value;
}

Transaction::Transaction() : Transaction(defaultDurability()) {}

Transaction::Transaction(Durability durability) : outer_(tlsCurrent) {
    if (!outer_) {
        core_ = std::make_unique<detail::TxCore>(durability);
        tlsCore = core_.get();
    }
    tlsCurrent = this;
}

Transaction::~Transaction() {
    if (!done_) {
        if (outer_) {
            if (tlsCore) tlsCore->doomed = true;
        } else {
            try {
                rollback();
            } catch (...) {
            }
        }
    }
    tlsCurrent = outer_;
}

Transaction* Transaction::current() {
    return tlsCurrent;
}

void Transaction::finish() {
    done_ = true;
    if (!core_) return;
    tlsCore = nullptr; // the locks are released and the handles closed outside the transaction
    core_.reset();
}

void Transaction::commit() {
    if (done_) return;
    if (outer_) {
        done_ = true;
        return;
    }
    try {
        core_->commit();
    } catch (...) {
        core_->drop();
        finish();
        throw;
    }
    finish();
}

void Transaction::replace(const std::string& temp, const std::string& target) {
    if (!tlsCore) throw Error(ErrorCode::WrongState, "Zastąpienie pliku poza transakcją", target);
    tlsCore->replace(temp, target);
}

void Transaction::rollback() {
    if (done_) return;
    if (outer_) {
        if (tlsCore) tlsCore->doomed = true;
        done_ = true;
        return;
    }
    core_->drop();
    finish();
}

std::unique_ptr<File> journaled(std::unique_ptr<File> file) {
    if (!file || !file->id().real) return file;
    return std::make_unique<detail::TxFile>(std::move(file));
}

void recoverDirectory(const std::string& given) {
    // Journals and masters name each other by exact paths: a directory given with a trailing
    // delimiter must still spell them as their writer did, or a master still needed by another
    // directory's journal would be taken for a leftover and removed.
    const std::string directory = detail::trimmed(given);
    // The stamp comes first: whatever changes while the directory is read makes the next
    // transaction read it again.
    const auto stamp = detail::directoryStamp(directory);
    // The directory is read once (every name, the two kinds picked below), and this process's
    // own journals (alive, as it is) are not opened.
    const auto names = filesEndingWith(directory, "");
    std::vector<std::string> live;
    bool unsure = !stamp;  // a journal left that could not be rolled back is looked at again
    auto isJournal = [](const std::string& name) { return name.ends_with(detail::kJournalSuffix); };
    auto isMaster = [](const std::string& name) { return name.ends_with(detail::kMasterSuffix); };
    for (const auto& name : names) {
        if (!isJournal(name) || detail::JournalPool::instance().owns(name)) continue;
        try {
            std::string path = detail::joinPath(directory, name);
            if (!detail::recoverJournal(directory, path)) live.push_back(path);
        } catch (const Error& e) {
            // A read-only directory or share: whoever can write there rolls it back.
            if (e.code() != ErrorCode::Io) throw;
            unsure = true;
        }
    }
    // A master whose journals are all gone (a commit cut off before it wrote them) is removed.
    for (const auto& name : names) {
        if (!isMaster(name)) continue;
        try {
            detail::removeMasterWhenDone(directory, detail::joinPath(directory, name));
        } catch (const Error&) {
        }
    }
    detail::DirectoryLooks::instance().remember(directory, unsure ? std::nullopt : stamp, live);
}

uint64_t rollbackEpoch() {
    return detail::epoch.load();
}

} // namespace xb
