/*
 * Implements File over POSIX descriptors and in memory, plus path helpers and two test hooks.
 * PosixFile retries calls cut short by signals and turns other failures into Error with the path.
 * It calls crashPoint before each call that changes a file, so a test can kill the process at a
 * chosen step. openFile refuses anything but a regular file, then hands the descriptor to a
 * PosixFile, which closes it. CrashPoints reads its variable once, on first use, and counts calls
 * for the whole process.
 */
#include "File.h"

#include "Error.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xb {

namespace {

std::string osMessage(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

struct CrashPoints {
    // atol of a value that is neither "count" nor a number gives 0, so such a value never kills.
    long killAt = 0;  // 0: never
    bool count = false;
    long calls = 0;
    CrashPoints() {
        const char* v = std::getenv("XBENGINE_CRASH_BEFORE_WRITE");
        if (!v) return;
        if (std::strcmp(v, "count") == 0) {
            count = true;
            // The count is printed only at a normal exit; a kill by crashPoint skips it.
            std::atexit([] { std::fprintf(stderr, "xbengine-writes: %ld\n", instance().calls); });
        } else {
            killAt = std::atol(v);
        }
    }
    static CrashPoints& instance() {
        static CrashPoints points;
        return points;
    }
};

class PosixFile : public File {
public:
    PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~PosixFile() override { ::close(fd_); }

    // pread may return fewer bytes than asked, hence the loop; a zero return ends it, so 100 bytes
    // asked at offset 950 of a 1000-byte file yield 50.
    size_t readAt(uint64_t offset, void* buffer, size_t size) override {
        size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < size) {
            ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Error(ErrorCode::Io, osMessage("Błąd odczytu pliku"), path_);
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        return done;
    }

    void writeAt(uint64_t offset, const void* buffer, size_t size) override {
        size_t done = 0;
        const auto* in = static_cast<const char*>(buffer);
        while (done < size) {
            // The crash point is inside the loop: a write split into several pwrite calls counts
            // each, and a test can kill between them, leaving part of the range written.
            crashPoint();
            ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            // Here a zero return is an error as well, since writeAt must write everything or throw
            // and a zero write would spin the loop.
            if (n <= 0) throw Error(ErrorCode::Io, osMessage("Błąd zapisu pliku"), path_);
            done += static_cast<size_t>(n);
        }
    }

    uint64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw Error(ErrorCode::Io, osMessage("Błąd odczytu rozmiaru pliku"), path_);
        return static_cast<uint64_t>(st.st_size);
    }

    void truncate(uint64_t size) override {
        crashPoint();
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
            throw Error(ErrorCode::Io, osMessage("Błąd skracania pliku"), path_);
    }

    void sync() override {
        crashPoint();
        // fdatasync flushes the data and the metadata needed to read it back, such as the size.
        if (::fdatasync(fd_) != 0) throw Error(ErrorCode::Io, osMessage("Błąd zapisu na dysk"), path_);
    }

    bool tryLock(uint64_t offset, uint64_t length, LockKind kind) override {
        struct flock fl {};
        fl.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(length);
        for (;;) {
            // F_OFD_SETLK never waits; a conflicting lock gives EAGAIN or EACCES, reported as
            // false. A length of 0 covers everything to the end of the file.
            if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EACCES) return false;
            throw Error(ErrorCode::Io, osMessage("Błąd blokady pliku"), path_);
        }
    }

    void unlock(uint64_t offset, uint64_t length) override {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(length);
        while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
            if (errno != EINTR) throw Error(ErrorCode::Io, osMessage("Błąd zdjęcia blokady"), path_);
        }
    }

    const std::string& path() const override { return path_; }
    void setPath(std::string path) override { path_ = std::move(path); }

    FileId id() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw Error(ErrorCode::Io, osMessage("Błąd odczytu rozmiaru pliku"), path_);
        // Every disk file reports real, which lets it take part in journals; MemFile never does.
        return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
    }

private:
    int fd_;
    std::string path_;
};

} // namespace

std::unique_ptr<File> openFile(const std::string& path, OpenMode mode) {
    // Opened without waiting: a named pipe would otherwise block the open until a writer came.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case OpenMode::ReadOnly: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    // Only creating a file counts as a change; opening an existing one does not call crashPoint.
    if (mode == OpenMode::CreateNew) crashPoint();
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        if (errno == ENOENT) throw Error(ErrorCode::NotFound, "Plik nie istnieje", path);
        if (errno == EEXIST) throw Error(ErrorCode::AlreadyExists, "Plik już istnieje", path);
        // EISDIR comes from opening a directory for writing; a read-only open of a directory
        // succeeds and is refused by the fstat check below.
        if (errno == EISDIR) throw Error(ErrorCode::Corrupt, "To jest katalog, nie plik", path);
        if (errno == ENAMETOOLONG) throw Error(ErrorCode::Io, "Za długa ścieżka pliku", path);
        throw Error(ErrorCode::Io, osMessage("Nie można otworzyć pliku"), path);
    }
    struct stat st {};
    // When fstat fails, st stays zeroed and S_ISDIR is false, so the message is the generic one.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        bool directory = S_ISDIR(st.st_mode);
        ::close(fd);
        throw Error(ErrorCode::Corrupt, directory ? "To jest katalog, nie plik" : "To nie jest zwykły plik", path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<PosixFile>(fd, path);
}

MemFile::MemFile(std::vector<uint8_t> bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}

size_t MemFile::readAt(uint64_t offset, void* buffer, size_t size) {
    // Offset 8 of a 10-byte buffer with size 5 copies 2 bytes; an offset at or past the end copies
    // nothing.
    if (offset >= bytes_.size()) return 0;
    size_t n = std::min<uint64_t>(size, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
}

void MemFile::writeAt(uint64_t offset, const void* buffer, size_t size) {
    // Writing past the end grows the buffer and zero-fills the gap: 4 bytes at offset 10 of a
    // 6-byte buffer leave bytes 6 to 9 zero.
    if (offset + size > bytes_.size()) bytes_.resize(offset + size);
    std::memcpy(bytes_.data() + offset, buffer, size);
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as existing.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void removeFile(const std::string& path) {
    crashPoint();
    // An absent file is not an error, so removing twice succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw Error(ErrorCode::Io, osMessage("Nie można usunąć pliku"), path);
}

void replaceFile(const std::string& from, const std::string& to) {
    crashPoint();
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw Error(ErrorCode::Io, osMessage("Nie można zastąpić pliku"), to);
}

void linkFile(const std::string& from, const std::string& to) {
    crashPoint();
    if (::link(from.c_str(), to.c_str()) != 0) throw Error(ErrorCode::Io, osMessage("Nie można utworzyć kopii pliku"), to);
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // "a/b/t.dbf" gives "a/b", "/t.dbf" gives "/", and "t.dbf" gives ".".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> filesEndingWith(const std::string& directory, const std::string& suffix) {
    std::vector<std::string> out;
    DIR* dir = ::opendir(directory.c_str());
    // A directory that cannot be opened yields an empty list, not an error.
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        // The strict size test leaves out a name equal to the suffix, so ".tmp" does not match
        // ".tmp". The comparison is case-sensitive.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(std::move(name));
    }
    ::closedir(dir);
    return out;
}

void syncDirectory(const std::string& directory) {
    crashPoint();
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw Error(ErrorCode::Io, osMessage("Nie można otworzyć katalogu"), directory);
    int rc = ::fsync(fd);
    ::close(fd);
    // A file system that cannot sync directories answers EINVAL, and that is accepted.
    if (rc != 0 && errno != EINVAL) throw Error(ErrorCode::Io, osMessage("Błąd zapisu katalogu na dysk"), directory);
}

void pausePoint(const char* name) {
    // The variable is read once, at the first call, so later changes to the environment are
    // ignored.
    static const std::string wanted = [] {
        const char* v = std::getenv("XBENGINE_PAUSE_AT");
        return std::string(v ? v : "");
    }();
    if (wanted.empty()) return;
    size_t colon = wanted.find(':');
    // "commit:250" pauses the point named "commit" for 250 ms; a value without a colon pauses
    // nothing.
    if (colon == std::string::npos || wanted.compare(0, colon, name) != 0) return;
    ::usleep(static_cast<useconds_t>(std::atol(wanted.c_str() + colon + 1)) * 1000);
}

void crashPoint() {
    CrashPoints& p = CrashPoints::instance();
    ++p.calls;
    // With N = 3 the first two calls pass and the third kills the process before its system call
    // runs.
    if (p.killAt != 0 && p.calls >= p.killAt) ::raise(SIGKILL);
}

} // namespace xb
