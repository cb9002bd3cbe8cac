/*
 * Packs tables into a gzip tar package file with a manifest and a trailing digest, and unpacks
 * such a file only once every check has passed. Write reads the tables into memory, then writes
 * the manifest and the tables to a temporary file. It appends the digest line and renames the file
 * over the target. ReadBytes checks the digest and reads the archive from memory, requiring the
 * manifest first. It matches each later entry against the manifest and writes tables out only
 * after all have passed.
 */
#include "PackageFile.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace ewidor {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into one string; a path that cannot be opened throws before anything is
// written.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackageFileError("Nie można odczytać pliku " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Remembers whether the handle was made for writing, since libarchive frees readers and writers
// with different calls.
struct ArchiveCloser {
    bool writing;
    void operator()(archive* a) const {
        if (writing)
            archive_write_free(a);
        else
            archive_read_free(a);
    }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

void check(archive* a, int status, const std::string& what) {
    // Only statuses below ARCHIVE_WARN throw, so a warning lets the work go on; the library's
    // error text is appended when it has one.
    if (status < ARCHIVE_WARN) {
        const char* why = archive_error_string(a);
        throw PackageFileError(what + (why ? std::string(": ") + why : std::string()));
    }
}

void addEntry(archive* a, const std::string& name, const std::string& bytes) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                        archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    check(a, archive_write_header(a, entry.get()), "Zapis pliku paczki");
    // A short write is turned into a fatal status so that check throws with the library's message.
    if (archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
        check(a, ARCHIVE_FATAL, "Zapis pliku paczki");
}

std::string manifestText(const std::map<std::string, std::string>& about,
                         const std::vector<PackageEntry>& entries) {
    // The about keys come out in the map's sorted order, and the entries in the order given, which
    // is the archive's order.
    std::string text = std::string(PackageFile::kMagic) + "\n";
    for (const auto& [key, value] : about)
        text += key + "=" + value + "\n";
    for (const auto& e : entries)
        text += "PLIK " + e.name + " " + std::to_string(e.size) + " " + e.sha256 + "\n";
    return text;
}

PackageManifest parseManifest(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    // The first line must be exactly the magic text. After it, blank lines are skipped and a later
    // duplicate key overwrites an earlier one. Any other line without '=' refuses the manifest.
    if (!std::getline(in, line) || line != PackageFile::kMagic)
        throw PackageFileError("Plik nie jest plikiem paczki (brak opisu zawartości)");
    PackageManifest manifest;
    while (std::getline(in, line)) {
        if (line.rfind("PLIK ", 0) == 0) {
            std::istringstream fields(line.substr(5));
            PackageEntry e;
            // A PLIK line needs three whitespace-separated fields; a size that is not a number
            // fails the extraction and throws.
            if (!(fields >> e.name >> e.size >> e.sha256))
                throw PackageFileError("Uszkodzony opis zawartości paczki");
            manifest.entries.push_back(e);
        } else if (auto eq = line.find('='); eq != std::string::npos) {
            manifest.about[line.substr(0, eq)] = line.substr(eq + 1);
        } else if (!line.empty()) {
            throw PackageFileError("Uszkodzony opis zawartości paczki");
        }
    }
    return manifest;
}

// A name as stored: no directories, nothing that could escape the target directory.
bool plainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

} // namespace

std::string PackageFile::Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 yields 32 bytes, so the hex string is 64 lower-case characters, the length ReadBytes
    // expects in the trailer.
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        throw PackageFileError("Błąd obliczania sumy kontrolnej");
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

void PackageFile::Write(const std::string& target, const std::map<std::string, std::string>& about,
                        const std::vector<std::string>& files) {
    // All tables are read and hashed before the archive is opened, so a missing input throws
    // before the temporary file exists.
    std::vector<std::pair<PackageEntry, std::string>> contents;
    for (const auto& path : files) {
        std::string bytes = readAll(path);
        PackageEntry e{fs::path(path).filename().string(), bytes.size(), Sha256(bytes)};
        contents.emplace_back(e, std::move(bytes));
    }
    std::vector<PackageEntry> entries;
    for (const auto& c : contents)
        entries.push_back(c.first);
    const std::string temp = target + ".tmp";
    {
        Archive a(archive_write_new(), ArchiveCloser{true});
        check(a.get(), archive_write_add_filter_gzip(a.get()), "Zapis pliku paczki");
        check(a.get(), archive_write_set_format_pax_restricted(a.get()), "Zapis pliku paczki");
        check(a.get(), archive_write_open_filename(a.get(), temp.c_str()),
              "Zapis pliku paczki " + target);
        // The manifest goes first because ReadBytes refuses a file whose first entry is anything
        // else.
        addEntry(a.get(), kManifest, manifestText(about, entries));
        for (const auto& [entry, bytes] : contents)
            addEntry(a.get(), entry.name, bytes);
        check(a.get(), archive_write_close(a.get()), "Zapis pliku paczki " + target);
    }
    {
        // The digest of the whole archive follows it, so that a byte changed anywhere (also
        // where the archive's own reader would not look) refuses the file.
        const std::string archive = readAll(temp);
        // The digest covers the closed archive's bytes as they lie on disk, gzip layer included.
        std::ofstream out(temp, std::ios::binary | std::ios::app);
        out << kDigestMark << Sha256(archive) << '\n';
        if (!out) throw PackageFileError("Zapis pliku paczki " + target);
    }
    std::error_code error;
    fs::rename(temp, target, error);
    // On a failed rename the temporary file is removed and the target keeps whatever it held
    // before.
    if (error) {
        fs::remove(temp, error);
        throw PackageFileError("Nie można zapisać pliku " + target);
    }
}

PackageManifest PackageFile::Read(const std::string& path, const std::string& directory) {
    return ReadBytes(readAll(path), directory, path);
}

PackageManifest PackageFile::ReadBytes(const std::string& bytes, const std::string& directory,
                                       const std::string& path) {
    // The trailer is the mark, 64 hex digits and a newline: with the 14-character mark that is 79
    // bytes, so a 10,079-byte file holds a 10,000-byte archive.
    const size_t mark = std::string(kDigestMark).size(), trailer = mark + 64 + 1;
    if (bytes.size() < trailer || bytes.compare(bytes.size() - trailer, mark, kDigestMark) != 0 ||
        bytes.back() != '\n')
        throw PackageFileError("Plik " + path + " nie jest plikiem paczki lub jest niekompletny");
    const size_t length = bytes.size() - trailer;
    if (Sha256(bytes.substr(0, length)) != bytes.substr(length + mark, 64))
        throw PackageFileError("Suma kontrolna pliku paczki nie zgadza się: plik jest uszkodzony");
    Archive a(archive_read_new(), ArchiveCloser{false});
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    check(a.get(), archive_read_open_memory(a.get(), bytes.data(), length),
          "Odczyt pliku paczki " + path);
    std::optional<PackageManifest> manifest;
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> tables; // written once all are checked
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        check(a.get(), status, "Plik paczki jest uszkodzony");
        const std::string name = archive_entry_pathname(entry);
        std::string content;
        char buffer[65536];
        // Each entry's data is gathered in full; a negative count is an error status and throws
        // through check.
        for (la_ssize_t n; (n = archive_read_data(a.get(), buffer, sizeof buffer)) != 0;) {
            if (n < 0) check(a.get(), static_cast<int>(n), "Plik paczki jest uszkodzony");
            content.append(buffer, static_cast<size_t>(n));
        }
        // The first entry is parsed as the manifest and is not itself written out.
        if (!manifest) {
            if (name != kManifest)
                throw PackageFileError("Plik nie jest plikiem paczki (brak opisu zawartości)");
            manifest = parseManifest(content);
            continue;
        }
        const PackageEntry* expected = nullptr;
        for (const auto& e : manifest->entries)
            if (e.name == name) expected = &e;
        // An entry is refused if the manifest does not name it or if its name holds a path
        // separator or is "." or "..". A second appearance of the same name is refused too.
        if (!expected || !plainName(name) || !seen.insert(name).second)
            throw PackageFileError("Plik paczki zawiera nieopisany zbiór " + name);
        if (content.size() != expected->size || Sha256(content) != expected->sha256)
            throw PackageFileError("Suma kontrolna zbioru " + name +
                                   " nie zgadza się: plik paczki jest uszkodzony");
        tables.emplace_back(name, std::move(content));
    }
    // An archive with no entries at all ends here. After it, any manifest entry never met in the
    // archive refuses the file.
    if (!manifest) throw PackageFileError("Plik paczki jest pusty");
    for (const auto& e : manifest->entries)
        if (!seen.count(e.name)) throw PackageFileError("W pliku paczki brak zbioru " + e.name);
    // Nothing reaches `directory` until every entry and the manifest's list have matched, so a
    // refused file writes no table; files already there under the same names are overwritten.
    for (const auto& [name, content] : tables) {
        std::ofstream out(fs::path(directory) / name, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) throw PackageFileError("Nie można zapisać zbioru " + name);
    }
    return *manifest;
}

} // namespace ewidor
