/*
 * Reads a directory's stamp from the file server and keeps one process-wide map, guarded by a
 * mutex, of the stamp taken before a full look and handles to the journals then found locked. A
 * caller reads the stamp, lists the directory and calls remember. Later it calls stillGood to
 * decide whether to list again. stillGood compares a fresh stamp with the kept one and probes each
 * kept journal's lock.
 */
#include "DirectoryLook.h"

#include "Error.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace xb::detail {

std::optional<DirectoryStamp> directoryStamp(const std::string& directory) {
    struct statx st {};
    // AT_STATX_FORCE_SYNC asks the server rather than a cached copy; any failure gives no stamp,
    // which makes stillGood false.
    if (::statx(AT_FDCWD, directory.c_str(), AT_STATX_FORCE_SYNC, STATX_INO | STATX_MTIME | STATX_CTIME, &st) != 0)
        return std::nullopt;
    // Without both times the comparison would rest on zeros, so no stamp is given.
    if ((st.stx_mask & (STATX_MTIME | STATX_CTIME)) != (STATX_MTIME | STATX_CTIME)) return std::nullopt;
    auto nanos = [](const statx_timestamp& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; };
    DirectoryStamp s;
    // The major number goes in the high 32 bits and the minor in the low: 8:1 becomes
    // 0x0000000800000001.
    s.device = (static_cast<uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
    s.inode = st.stx_ino;
    s.modified = nanos(st.stx_mtime);
    s.changed = nanos(st.stx_ctime);
    return s;
}

DirectoryLooks& DirectoryLooks::instance() {
    static DirectoryLooks looks;
    return looks;
}

bool DirectoryLooks::stillGood(const std::string& directory) {
    auto now = directoryStamp(directory);
    if (!now) return false;
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = looks_.find(directory);
    if (it == looks_.end() || !(it->second.stamp == *now)) return false;
    // A journal whose lock is free lost its owner, maybe in the middle of a commit.
    for (auto& journal : it->second.journals) {
        // A shared lock on byte 0 is granted only when no one holds it exclusively, so success
        // means the owner is gone; the entry is dropped so the next transaction looks in full.
        if (!journal->tryLock(0, 1, LockKind::Shared)) continue;
        journal->unlock(0, 1);
        looks_.erase(it);
        return false;
    }
    return true;
}

void DirectoryLooks::remember(const std::string& directory, std::optional<DirectoryStamp> stamp,
                              const std::vector<std::string>& liveJournals) {
    if (!stamp) {
        std::lock_guard<std::mutex> guard(mutex_);
        looks_.erase(directory);
        return;
    }
    Look look;
    look.stamp = *stamp;
    for (const auto& path : liveJournals) {
        try {
            look.journals.push_back(openFile(path, OpenMode::ReadOnly));
        } catch (const Error&) {
            // Gone since: its owner ended, and the directory's times say so.
        }
    }
    std::lock_guard<std::mutex> guard(mutex_);
    // Replacing a Look closes the journal handles of the previous one.
    looks_[directory] = std::move(look);
}

} // namespace xb::detail
