/*
 * Reads, checks, unpacks and writes the headquarters' delivered file, which is a length-prefixed
 * header, then the archive, then a length-prefixed trailer. ReadEnds or EndsOf yields the two
 * strings, and Refusal, with YearOf, decides from them alone. Unpack strips both ends, hands the
 * middle to PackageFile, and ReferenceFiles then takes the year's files. Write builds the same
 * layout from a temporary archive.
 */
#include "DeliveredFile.h"

#include "PackageFile.h"
#include "ReferenceFiles.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ewidor {
namespace {

namespace fs = std::filesystem;

// Write puts the year after this mark, so the trailer for 2026 is "VQ&&&2026": nine characters
// plus the length byte, which fills kTrailerBytes exactly.
constexpr const char* kTrailerMark = "VQ&&&";
// The header for 2026 is "Ct_2026", with the year at characters 3 to 6, where YearOf reads it.
constexpr const char* kHeaderMark = "Ct_";

// The characters of a length-prefixed string starting at `bytes`, cut to what `bytes` holds.
std::string prefixed(std::string_view bytes) {
    if (bytes.empty()) return {};
    // The first byte is the length, read unsigned so that 200 stays 200. substr stops at the end,
    // so a length larger than the bytes at hand just returns what is there.
    const size_t length = static_cast<unsigned char>(bytes[0]);
    return std::string(bytes.substr(1, length));
}

// A length-prefixed string (at most 255 characters).
std::string lengthPrefixed(const std::string& text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

} // namespace

DeliveredEnds DeliveredFile::EndsOf(const std::string& bytes) {
    const std::string_view all(bytes);
    DeliveredEnds ends;
    ends.header = prefixed(all.substr(0, kHeaderBytes));
    // The trailer comes from the last kTrailerBytes bytes, or from the whole input when it is
    // shorter.
    ends.trailer = prefixed(all.substr(all.size() - std::min(all.size(), kTrailerBytes)));
    return ends;
}

std::optional<DeliveredEnds> DeliveredFile::ReadEnds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(kHeaderBytes, '\0'), tail(kTrailerBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 13 bytes gives a short head and sets the stream's eof and fail flags;
    // clear() drops them so the seeks below still work.
    head.resize(static_cast<size_t>(in.gcount()));
    in.clear();
    in.seekg(0, std::ios::end);
    // A failing tellg gives -1, which the max turns into size 0; for a file under 10 bytes the
    // tail is then read from offset 0.
    const auto size = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
    const size_t tailSize = std::min(size, kTrailerBytes);
    in.seekg(static_cast<std::streamoff>(size - tailSize));
    in.read(tail.data(), static_cast<std::streamsize>(tailSize));
    tail.resize(static_cast<size_t>(in.gcount()));
    // Only a hard read error gives none; short reads just give shorter strings.
    if (in.bad()) return std::nullopt;
    DeliveredEnds ends;
    ends.header = prefixed(head);
    ends.trailer = prefixed(tail);
    return ends;
}

std::optional<int> DeliveredFile::YearOf(const DeliveredEnds& ends) {
    if (ends.header.size() < 7) return std::nullopt;
    int year = 0;
    // Exactly four digits at positions 3 to 6 are required; anything after them is ignored, so
    // "Ct_2026x" still gives 2026.
    for (size_t i = 3; i < 7; ++i) {
        const char c = ends.header[i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        year = year * 10 + (c - '0');
    }
    return year;
}

std::optional<Message> DeliveredFile::Refusal(const DeliveredEnds& ends, const std::string& name,
                                              int selectedYear) {
    // rfind at position 0 tests whether the string starts with the mark.
    if (ends.trailer.rfind(kTrailerMark, 0) != 0)
        return Message{"Zły plik !", "To nie jest plik z \"SenTaru\" !"};
    const std::optional<int> year = YearOf(ends);
    // A header without a year is no file of the headquarters' tables either.
    if (ends.header.rfind(kHeaderMark, 0) != 0 || !year)
        return Message{"Zły plik !", "To nie jest plik ze zbiorami Centrali !"};
    // The message quotes the year as written in the header, so a file of 2025 opened while 2026 is
    // selected asks for 2025.
    if (*year != selectedYear) {
        const std::string y = ends.header.substr(3, 4);
        return Message{"Błąd !", "Plik " + name + " zawiera zbiory centrali z roku " + y +
                                     " !\nNależy zatem z listy lat wybrać rok " + y + " !"};
    }
    return std::nullopt;
}

std::vector<std::string> DeliveredFile::Unpack(const std::string& bytes, const std::string& workDir,
                                               const std::string& importDir, int year) {
    // The header takes its length byte plus that many characters, 8 bytes for "Ct_2026"; empty
    // input counts as 0 and then fails the length check.
    const size_t header = bytes.empty() ? 0 : 1 + static_cast<unsigned char>(bytes[0]);
    if (bytes.size() < header + kTrailerBytes)
        throw PackageFileError("Plik jest za krótki: brak zbiorów centrali");
    // Only the bytes between the header and the trailer go to PackageFile.
    PackageFile::ReadBytes(bytes.substr(header, bytes.size() - header - kTrailerBytes), workDir,
                           "zbiorów centrali");
    return ReferenceFiles::Accept(workDir, importDir, year);
}

void DeliveredFile::Write(const std::string& target, int year,
                          const std::vector<std::string>& files) {
    // The archive is built beside the target, read back into memory and removed, with a failed
    // removal ignored.
    const std::string archive = target + ".archiwum";
    PackageFile::Write(archive, {{"ROK", std::to_string(year)}, {"RODZAJ", "ZBIORY_CENTRALI"}},
                       files);
    std::ostringstream bytes;
    bytes << std::ifstream(archive, std::ios::binary).rdbuf();
    std::error_code ignored;
    fs::remove(archive, ignored);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // The output is the prefixed header, the archive bytes and the prefixed trailer, the layout
    // that EndsOf and Unpack expect.
    out << lengthPrefixed(kHeaderMark + std::to_string(year)) << bytes.str()
        << lengthPrefixed(kTrailerMark + std::to_string(year));
    // The stream state is checked once, after all the writes.
    if (!out) throw PackageFileError("Nie można zapisać pliku " + target);
}

} // namespace ewidor
