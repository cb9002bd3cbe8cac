/*
 * Recognises working tables by name pattern and deletes the stale ones from a year directory. A
 * file is stale when its modification time lies a day or more before today's local midnight.
 */
#include "WorkTables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace ewidor {

namespace {
constexpr std::time_t kDay = 24 * 60 * 60;

bool matchPattern(const std::string& pattern, const std::string& name) {
    if (pattern.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] == '?') continue;
        if (std::tolower(static_cast<unsigned char>(pattern[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

bool modifiedAt(const fs::path& path, std::time_t& when) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    when = st.st_mtime;
    return true;
}
} // namespace

const std::vector<std::string>& WorkTables::Patterns() {
    static const std::vector<std::string> patterns = {
        "Sum?????.dbf", "Obc?????.dbf", "Dru?????.dbf", "Dru?????.cdx",
        "Wyk?????.cdx", "Dia?????.dbf", "NG_?????.dbf"};
    return patterns;
}

bool WorkTables::Matches(const std::string& fileName) {
    return std::any_of(Patterns().begin(), Patterns().end(),
                       [&](const std::string& p) { return matchPattern(p, fileName); });
}

std::vector<std::string> WorkTables::RemoveStale(const std::string& yearDir,
                                                 std::time_t startOfToday) {
    std::vector<std::string> removed;
    std::error_code ec;
    // Directory errors go into ec, so an unreadable directory yields an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(yearDir, ec)) {
        std::string name = entry.path().filename().string();
        std::time_t written = 0;
        if (!entry.is_regular_file(ec) || !Matches(name) || !modifiedAt(entry.path(), written))
            continue;
        // A file written at 23:00 yesterday is one hour older than midnight and stays, while one
        // written at or before the previous midnight goes. A timestamp after midnight gives a
        // negative difference and also stays.
        if (startOfToday - written < kDay) continue;
        if (fs::remove(entry.path(), ec)) removed.push_back(name);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::time_t WorkTables::StartOfToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // Setting tm_isdst to -1 lets mktime work out whether daylight saving applies at midnight.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace ewidor
