#pragma once
// The only door of the engine to files and locks. Tables and indexes talk to a
// File; PosixFile is the real one, MemFile serves fuzzing and failure tests.
//
// Locks are byte-range locks. PosixFile takes them as open-file-description
// locks (F_OFD_SETLK): they belong to the handle, not to the process, so two
// handles of one process conflict like two desktops do, and closing one handle
// never drops the locks of another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xb {

enum class LockKind { Shared, Exclusive };

// Which file on which device: two handles of one file compare equal. Files that are not
// on disk (MemFile) are not `real` and take no part in journals.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool real = false;
    bool operator<(const FileId& o) const {
        return device != o.device ? device < o.device : inode < o.inode;
    }
    bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};

class File {
public:
    virtual ~File() = default;
    // Reads up to `size` bytes at `offset`; returns how many were read (short at end of file).
    virtual size_t readAt(uint64_t offset, void* buffer, size_t size) = 0;
    // Writes all bytes at `offset` or throws.
    virtual void writeAt(uint64_t offset, const void* buffer, size_t size) = 0;
    virtual uint64_t size() = 0;
    virtual void truncate(uint64_t size) = 0;
    virtual void sync() = 0;
    // Tries to lock [offset, offset + length); false when someone else holds a conflicting lock.
    virtual bool tryLock(uint64_t offset, uint64_t length, LockKind kind) = 0;
    virtual void unlock(uint64_t offset, uint64_t length) = 0;
    virtual const std::string& path() const = 0;
    // The name the file goes by from now on (it was renamed, or is about to be).
    virtual void setPath(std::string path) = 0;
    virtual FileId id() = 0;
};

enum class OpenMode { ReadOnly, ReadWrite, CreateNew };

// Opens a real file; throws NotFound, AlreadyExists or Io, and Corrupt for anything that is not a
// regular file (a directory, a named pipe, a device): those are refused at once, never waited on.
std::unique_ptr<File> openFile(const std::string& path, OpenMode mode);

// A file held in memory; locks always succeed (a single owner).
class MemFile : public File {
public:
    explicit MemFile(std::vector<uint8_t> bytes = {}, std::string name = "<memory>");
    size_t readAt(uint64_t offset, void* buffer, size_t size) override;
    void writeAt(uint64_t offset, const void* buffer, size_t size) override;
    uint64_t size() override { return bytes_.size(); }
    void truncate(uint64_t size) override { bytes_.resize(size); }
    void sync() override {}
    bool tryLock(uint64_t, uint64_t, LockKind) override { return true; }
    void unlock(uint64_t, uint64_t) override {}
    const std::string& path() const override { return name_; }
    void setPath(std::string path) override { name_ = std::move(path); }
    FileId id() override { return {0, reinterpret_cast<uintptr_t>(this), false}; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::string name_;
};

bool fileExists(const std::string& path);
// The directory part of a path ("." when it has none).
std::string directoryOf(const std::string& path);
// Names (not paths) of the regular files in `directory` ending in `suffix`.
std::vector<std::string> filesEndingWith(const std::string& directory, const std::string& suffix);
// Makes the creation, renaming and removal of files in `directory` durable.
void syncDirectory(const std::string& directory);

// Crash points for tests of what a killed writer leaves behind: with XBENGINE_CRASH_BEFORE_WRITE=N
// in the environment the process kills itself (SIGKILL) just before its N-th system call that
// changes a file (write, truncate, sync, create, rename, remove). With the value "count" it
// prints how many such calls it made when it exits ("xbengine-writes: N" on standard error).
void crashPoint();
// A pause for tests of races: with XBENGINE_PAUSE_AT=NAME:MILLISECONDS in the environment the
// point called `name` sleeps that long.
void pausePoint(const char* name);
void removeFile(const std::string& path);
// Replaces `to` by `from` atomically (rename).
void replaceFile(const std::string& from, const std::string& to);
// Gives the file `from` a second name `to` (a hard link).
void linkFile(const std::string& from, const std::string& to);

} // namespace xb
