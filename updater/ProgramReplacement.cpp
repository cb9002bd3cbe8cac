/*
 * Replaces the executable kProgram in the program's directory by the server's copy. Run checks the
 * old executable, then fetches the checksum and the program into a TempFile beside it. It finishes
 * that file with the old permissions and compares its SHA-256 with the sum before renaming it over
 * the old one. TempFile's destructor unlinks the download unless Keep marked it as renamed.
 */
#include "ProgramReplacement.h"

#include <openssl/evp.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ewidor {
namespace {

std::string systemError() {
    return std::strerror(errno);
}

// A file created beside the program for the download; removed when it goes unless it was
// renamed into place.
class TempFile {
public:
    explicit TempFile(const std::string& dir)
        : path_(dir + "." + ProgramReplacement::kProgram + ".XXXXXX") {
        int fd = ::mkstemp(path_.data());
        if (fd < 0)
            throw UpdateRefused(UpdateExit::NotReplaced, "Nie można utworzyć pliku w katalogu " +
                                                             dir + " (" + systemError() + ") !");
        file_ = ::fdopen(fd, "wb");
        // The descriptor and the file are removed here because a constructor that throws never
        // runs the destructor.
        if (!file_) {
            ::close(fd);
            ::unlink(path_.c_str());
            throw UpdateRefused(UpdateExit::NotReplaced, "Nie można zapisać pliku " + path_ + " !");
        }
    }
    ~TempFile() {
        if (file_) std::fclose(file_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::FILE* file() const { return file_; }
    const std::string& path() const { return path_; }
    // Flushed to the disk and closed, with the given permissions.
    void Finish(mode_t mode) {
        // The permissions are set through the open descriptor, and fsync makes the contents
        // durable before the rename can expose them.
        bool ok = std::fflush(file_) == 0 && ::fchmod(::fileno(file_), mode) == 0 &&
                  ::fsync(::fileno(file_)) == 0;
        // fclose runs even when an earlier step failed, and file_ is cleared so the destructor
        // does not close it a second time.
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        if (!ok)
            throw UpdateRefused(UpdateExit::NotReplaced,
                                "Nie można zapisać pliku " + path_ + " (" + systemError() + ") !");
    }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool kept_ = false;
};

bool isHex(std::string_view s) {
    return s.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// The old executable's permissions with the right to run added wherever it may be read.
mode_t executableMode(const struct stat& old) {
    mode_t mode = old.st_mode & 0777; // never a set-user-ID bit on a fetched file
    // Example: old mode 0640 becomes 0750. The owner gets execute, the group gets it because it
    // may read, and others cannot read and get none.
    mode |= S_IRUSR | S_IXUSR;
    if (mode & S_IRGRP) mode |= S_IXGRP;
    if (mode & S_IROTH) mode |= S_IXOTH;
    return mode;
}

void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd); // the rename is durable; a failure here does not undo it
    ::close(fd);
}

} // namespace

std::string ProgramReplacement::ParseChecksum(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string sum, name;
    in >> sum >> name;
    if (!name.empty() && name.front() == '*') name.erase(0, 1); // sha256sum's binary mark
    // The name may be missing, but the sum must be exactly 64 hex digits. Upper-case digits pass
    // and are lowered below, so the comparison with Sha256OfFile's output is exact.
    if (sum.size() != 64 || !isHex(sum) || (!name.empty() && name != kProgram))
        throw UpdateRefused(UpdateExit::DamagedFile,
                            std::string("Plik ") + kChecksum +
                                " na serwerze nie zawiera sumy kontrolnej SHA-256 pliku " +
                                kProgram + " !");
    for (char& c : sum)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sum;
}

std::string ProgramReplacement::Sha256OfFile(const std::string& path) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(path.c_str(), "rb"),
                                                          std::fclose);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!in || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw UpdateRefused(UpdateExit::DamagedFile, "Nie można odczytać pliku " + path + " !");
    std::string block(1 << 16, '\0');
    // Reads in 64 KiB blocks until fread returns zero; ferror below tells a read error from the
    // end of the file.
    while (size_t n = std::fread(block.data(), 1, block.size(), in.get()))
        EVP_DigestUpdate(ctx.get(), block.data(), n);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (std::ferror(in.get()) || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        throw UpdateRefused(UpdateExit::DamagedFile, "Nie można odczytać pliku " + path + " !");
    static const char* const hex = "0123456789abcdef";
    std::string out;
    // Each byte becomes two digits, high nibble first; SHA-256 gives 32 bytes, so 64 characters,
    // the length ParseChecksum demands.
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

void ProgramReplacement::Run(const UpdateSource& source) const {
    const std::string program = programDir_ + kProgram;
    struct stat old {};
    if (::stat(program.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        throw UpdateRefused(UpdateExit::NotConfigured, "Brak programu " + program + " !");
    TempFile fresh(programDir_);
    std::string expected;
    try {
        // The checksum comes first, so a malformed sum refuses the update before the program
        // itself is fetched.
        expected = ParseChecksum(Transfer::Download(source.link, source.directory, kChecksum));
        Transfer::DownloadTo(source.link, source.directory, kProgram, fresh.file());
    } catch (const TransferError& e) {
        throw UpdateRefused(UpdateExit::TransferFailed, e.what());
    }
    fresh.Finish(executableMode(old));
    struct stat got {};
    if (::stat(fresh.path().c_str(), &got) != 0 || got.st_size == 0)
        throw UpdateRefused(UpdateExit::DamagedFile,
                            std::string("Pobrany plik ") + kProgram + " jest pusty !");
    if (Sha256OfFile(fresh.path()) != expected)
        throw UpdateRefused(
            UpdateExit::DamagedFile,
            std::string("Pobrany plik ") + kProgram +
                " jest niekompletny lub uszkodzony: jego suma kontrolna SHA-256 nie zgadza się "
                "z podaną w pliku " +
                kChecksum + " !");
    if (::rename(fresh.path().c_str(), program.c_str()) != 0)
        throw UpdateRefused(UpdateExit::NotReplaced, "Nie można zastąpić programu " + program +
                                                         " (" + systemError() + ") !");
    // Keep is called only after a successful rename; otherwise the destructor would unlink the
    // file now named as the program.
    fresh.Keep();
    syncDirectory(programDir_);
}

} // namespace ewidor
