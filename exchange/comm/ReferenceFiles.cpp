/*
 * Recognises the headquarters' reference tables by file name and installs a received set of them
 * into the import directory. Accept maps each file in a work directory to an entry of All through
 * Find, refusing strangers and doubles. It checks every table with Damage, and only then copies
 * each over its target under the canonical name through copyOver.
 */
#include "ReferenceFiles.h"

#include "Error.h"
#include "Field.h"
#include "Paths.h"
#include "TableCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace ewidor {
namespace {

namespace fs = std::filesystem;

// Into `target` whole: written beside it under a temporary name, then renamed over it, so
// ImportDir never holds half a file under a reference file's name.
void copyOver(const fs::path& source, const std::string& target) {
    const std::string temp = target + ".tmp";
    std::error_code error;
    // Any leftover temporary is overwritten. If the copy or the rename fails, the temporary is
    // removed and the error becomes ReferenceFileError.
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(temp, target, error);
    if (error) {
        fs::remove(temp, error);
        throw ReferenceFileError("Nie można zapisać zbioru " + target);
    }
}

} // namespace

const std::vector<ReferenceFile>& ReferenceFiles::All() {
    static const std::vector<ReferenceFile> all = {
        {"grupy", false, "Kategorie pracowników", "GRUPY", LoadWay::Categories},
        {"Zlec", true, "Zlecenia centralne na rok ", "KATZLEC", LoadWay::Orders},
        {"Stk", true, "Stanowiska kosztów na rok ", "STAKOSZ", LoadWay::Replace},
        {"Oddz", true, "Oddziały na rok ", "Oddzialy", LoadWay::Replace},
        {"KdUz", true, "Kody urlopów i zwolnień na rok ", "KodyUZ", LoadWay::Replace},
        {"RoZW", true, "Rodzaje zwolnień lekarskich na rok ", "RodZW", LoadWay::Replace},
        {"Mp", true, "Tabela powiązań na rok ", "MAPA", LoadWay::Rebuild},
        {"Dni", true, "Dodatkowe dni wolne i soboty robocze w roku ", "Dni_GS", LoadWay::Replace},
    };
    return all;
}

std::string ReferenceFiles::FileName(const ReferenceFile& file, int year) {
    // A yearly stem gets the year appended: for year Y, "Stk" becomes "StkY.dbf", while "grupy"
    // stays "grupy.dbf".
    return std::string(file.stem) + (file.yearly ? std::to_string(year) : "") + ".dbf";
}

const ReferenceFile* ReferenceFiles::Find(std::string_view name, int year) {
    // Compared without regard to case, so "STKY.DBF" finds the Stk entry for year Y; a name
    // carrying another year finds none.
    for (const auto& file : All())
        if (xb::equalsIgnoreCase(name, FileName(file, year))) return &file;
    return nullptr;
}

std::string ReferenceFiles::Line(const ReferenceFile& file, int year) {
    // Descriptions of yearly files end in a space, so the year follows it after the six-space
    // indent.
    return "      " + std::string(file.description) + (file.yearly ? std::to_string(year) : "");
}

std::optional<std::string> ReferenceFiles::Damage(const std::string& path) {
    try {
        // Returns the first problem the check reports, or the engine's error text when the check
        // itself throws; nothing when the table is whole.
        const xb::CheckReport report = xb::checkTable(path);
        if (report.ok()) return std::nullopt;
        return report.problems.front();
    } catch (const xb::Error& e) {
        return std::string(e.what());
    }
}

std::vector<std::string> ReferenceFiles::Accept(const std::string& workDir,
                                                const std::string& importDir, int year) {
    std::vector<std::pair<fs::path, const ReferenceFile*>> found;
    std::set<const ReferenceFile*> seen;
    for (const auto& entry : fs::directory_iterator(workDir)) {
        const std::string name = entry.path().filename().string();
        const ReferenceFile* file = Find(name, year);
        if (!file)
            throw ReferenceFileError("Zbiór " + name + " nie jest zbiorem centrali na rok " +
                                     std::to_string(year) + " !");
        // Two names differing only in case map to the same entry and are refused as a double, as
        // is anything that is not a regular file.
        if (!entry.is_regular_file() || !seen.insert(file).second)
            throw ReferenceFileError("Zbiór " + name + " występuje w przesyłce niepoprawnie !");
        found.emplace_back(entry.path(), file);
    }
    // In the order of the table, so that the first refusal does not depend on the directory's.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [path, file] : found)
        if (auto damage = Damage(path.string()))
            throw ReferenceFileError("Zbiór " + path.filename().string() + " jest uszkodzony:\n" +
                                     *damage);
    std::vector<std::string> names;
    const std::string target = asDirectory(importDir); // callers may leave the delimiter out
    // The returned names are the canonical ones from FileName, not the names the files arrived
    // under.
    for (const auto& [path, file] : found) {
        const std::string name = FileName(*file, year);
        copyOver(path, pathNoCase(target, name));
        names.push_back(name);
    }
    return names;
}

} // namespace ewidor
