#pragma once
// The file of reference tables the headquarters delivers by hand (".zvq"):
//
//   a length-prefixed header string "Ct_" + year (+ anything), at most 255 characters
//   the package archive of PackageFile.h with the year's reference files
//   a 10-byte length-prefixed trailer string beginning "VQ&&&"
//
// The program reads only the first 13 and the last 10 bytes to decide whether the file is one
// of ours, holds reference files and is of the selected year; the communication library then
// unpacks the archive, whose digests refuse a damaged or cut file as a whole.
#include "Message.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

struct DeliveredEnds {
    std::string header;  // the header string's characters (up to 12 of them)
    std::string trailer; // the trailer string's characters (up to 9)
};

class DeliveredFile {
public:
    static constexpr size_t kHeaderBytes = 13;
    static constexpr size_t kTrailerBytes = 10;

    // The two strings, none when the file cannot be opened.
    static std::optional<DeliveredEnds> ReadEnds(const std::string& path);
    // The two strings of a file's bytes.
    static DeliveredEnds EndsOf(const std::string& bytes);
    // Why the file is refused for `selectedYear` (trailer, header, year, in this order);
    // none when it may be unpacked. `name` is the file's name as messages show it.
    static std::optional<Message> Refusal(const DeliveredEnds& ends, const std::string& name,
                                          int selectedYear);
    // The year the header names, none when it names none.
    static std::optional<int> YearOf(const DeliveredEnds& ends);

    // Unpacks the archive of the file's `bytes` into `workDir` and takes the year's reference
    // files from there into `importDir` (ReferenceFiles::Accept). Throws PackageFileError or
    // ReferenceFileError with the reason; nothing reaches importDir then.
    static std::vector<std::string> Unpack(const std::string& bytes, const std::string& workDir,
                                           const std::string& importDir, int year);

    // Writes a delivered file of `year` holding `files` (the headquarters' side, and tests).
    static void Write(const std::string& target, int year, const std::vector<std::string>& files);
};

} // namespace ewidor
