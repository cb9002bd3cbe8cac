#pragma once
// The package file (".zvq") a site gives the headquarters by hand, by e-mail or by FTP:
// a gzip-compressed tar archive (written and read with libarchive) holding the package's
// tables and a manifest, MANIFEST.TXT, written first:
//
//   EWIDOR-PACZKA 1
//   <key>=<value>                     what the package is (RODZAJ, NUMER, GRUPA, ROK, MIESIAC, ...)
//   PLIK <name> <size> <sha256 hex>   one line per table, in the archive's order
//
// The archive is followed by one line, "EWIDOR-SHA256 " and the SHA-256 of the archive's bytes.
// A reader accepts the file only when that digest matches and every table the manifest names is
// there with its size and SHA-256, and nothing else is: a file damaged in transit or cut short is
// refused as a whole.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ewidor {

struct PackageEntry {
    std::string name;
    uint64_t size = 0;
    std::string sha256; // lower-case hex
};

struct PackageManifest {
    std::map<std::string, std::string> about; // RODZAJ, NUMER, ...
    std::vector<PackageEntry> entries;
};

class PackageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PackageFile {
public:
    static constexpr const char* kManifest = "MANIFEST.TXT";
    static constexpr const char* kMagic = "EWIDOR-PACZKA 1";
    static constexpr const char* kDigestMark = "EWIDOR-SHA256 ";

    // Writes `files` (paths; stored under their file names) with the manifest into `target`.
    // The archive is written beside the target and renamed over it when complete, so a reader
    // never meets half a file under the target's name. Throws PackageFileError.
    static void Write(const std::string& target, const std::map<std::string, std::string>& about,
                      const std::vector<std::string>& files);
    // Checks the archive and extracts its tables into `directory`; returns the manifest.
    // Throws PackageFileError, naming what is wrong, when the file is not whole.
    static PackageManifest Read(const std::string& path, const std::string& directory);
    // The same for a package file's bytes; `path` names it in messages.
    static PackageManifest ReadBytes(const std::string& bytes, const std::string& directory,
                                     const std::string& path);

    static std::string Sha256(const std::string& bytes);
};

} // namespace ewidor
