#pragma once
// The reference files the headquarters prepares for a year, as they lie in ImportDir:
// "grupy.dbf" and Zlec, Stk, Oddz, KdUz, RoZW, Mp, Dni + year + ".dbf", each with the
// description messages use and the site table it feeds. Shared by the communication library
// (which fetches and unpacks them) and the program (which copies and loads them), so both
// accept the same names.
//
// Fetched and delivered files are untrusted: a name that is not one of the year's reference
// files (another year, a path, "..") is never written, and a table that the engine finds
// damaged is refused before anything reaches ImportDir.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ewidor {

enum class LoadWay {
    Categories, // DataRoot's grupy.dbf, replaced
    Replace,    // the year's table, replaced
    Rebuild,    // the year's table, replaced and its index built anew
    Orders,     // merged into the year's catalogue of orders, or copied when it has none
};

struct ReferenceFile {
    const char* stem;        // "grupy", "Zlec", ...
    bool yearly;             // the year follows the stem
    const char* description; // "Kategorie pracowników", "Zlecenia centralne na rok ", ...
    const char* siteTable;   // the table of the catalogue it feeds
    LoadWay way;
};

class ReferenceFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReferenceFiles {
public:
    // In the order of fetching and of the lines of messages.
    static const std::vector<ReferenceFile>& All();
    // "grupy.dbf", "Zlec2026.dbf", ...
    static std::string FileName(const ReferenceFile& file, int year);
    // The reference file `name` stands for in `year` (case-insensitive), none for any other.
    static const ReferenceFile* Find(std::string_view name, int year);
    // The line of a list of files: six spaces, the description, the year where it has one.
    static std::string Line(const ReferenceFile& file, int year);
    // Why the table at `path` cannot be taken (the engine's check fails), none when sound.
    static std::optional<std::string> Damage(const std::string& path);

    // Takes the files a transfer left in `workDir` into `importDir`: every file must be one of
    // the year's reference files and sound, else nothing is taken and ReferenceFileError says
    // why. Each file is written beside its final name and renamed over it. Returns the names.
    static std::vector<std::string> Accept(const std::string& workDir, const std::string& importDir,
                                           int year);
};

} // namespace ewidor
