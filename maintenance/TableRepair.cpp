/*
 * Repairs a table file in place before the renovation packs it. The repairs are an exclusive open
 * that retries while the table is busy, taking back whole records that an interrupted append left
 * past the header's count, a count-only check of the index tags, deletion of cards with no
 * employee number, clearing the structural-index bit of a closed file, and finding or removing its
 * index file. The functions that write through xb::Table expect a table from OpenExclusive.
 * ClearStructuralFlag and RemoveIndexFile work on paths of closed tables.
 */
#include "TableRepair.h"

#include "Error.h"
#include "File.h"
#include "MainServices.h"
#include "Paths.h"
#include "index/IndexSet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ewidor {

namespace {
// Byte offsets in the table header: the record count as four bytes, lowest first, and the flags
// byte whose kStructuralIndex bit ClearStructuralFlag clears.
constexpr uint64_t kCountOffset = 4;
constexpr uint64_t kFlagsOffset = 28;
constexpr uint8_t kStructuralIndex = 0x01;
constexpr char kEndOfFile = 0x1A;

// Upper-cased file name without directory or extension, the form compared with the catalogue's
// table column: "dane/Karty.DBF" gives "KARTY".
std::string upperStem(const std::string& fileName) {
    std::string stem = std::filesystem::path(fileName).stem().string();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return stem;
}

void writeCount(xb::File& file, uint32_t count) {
    unsigned char bytes[4] = {
        static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    file.writeAt(kCountOffset, bytes, sizeof bytes);
}
} // namespace

std::unique_ptr<xb::Table> TableRepair::OpenExclusive(const std::string& path,
                                                      const std::string& description,
                                                      Prompter& prompter) {
    xb::OpenOptions options;
    options.exclusive = true;
    // Retries with no limit while the table is in use and the prompter answers false. A true
    // answer gives null, and any other engine error propagates.
    for (;;) {
        try {
            return xb::Table::open(path, options);
        } catch (const xb::Error& e) {
            if (e.code() != xb::ErrorCode::TableInUse) throw;
            if (MainServices::AskTableBusy(prompter, description)) return nullptr;
        }
    }
}

uint32_t TableRepair::AdoptRecordsPastCount(xb::Table& table) {
    if (table.encrypted()) return 0; // a record's bytes cannot be judged without decrypting them
    xb::File& file = table.file();
    const uint32_t count = table.recordCount();
    const uint64_t length = table.header().recordLength;
    // Worked example: a 200-byte header, 50-byte records and count 10 give first = 700. With an
    // 810-byte file the slots at 700 and 750 fit and 800 does not (850 > 810), so at most two
    // records are taken back and the 10 trailing bytes are dropped.
    const uint64_t first = table.header().headerLength + count * length;
    const uint64_t size = file.size();
    uint32_t adopted = 0;
    // Our appends write the record over the end-of-file mark and the mark after it: a
    // slot that starts with the mark, or with anything but a deletion flag, is not a record.
    for (uint64_t offset = first; offset + length <= size; offset += length) {
        char flag = 0;
        // A failed read or a byte other than the live or deleted flag ends the walk, so a slot is
        // adopted only when every slot before it was adopted too.
        if (file.readAt(offset, &flag, 1) != 1 || (flag != ' ' && flag != '*')) break;
        ++adopted;
    }
    if (adopted == 0) return 0;
    // In the example this writes count 12, puts the mark at 800 and cuts the file to 801 bytes.
    writeCount(file, count + adopted);
    file.writeAt(first + adopted * length, &kEndOfFile, 1);
    file.truncate(first + adopted * length + 1);
    return adopted;
}

std::string TableRepair::IndexFindings(xb::Table& table) {
    xb::IndexSet* indexes = table.indexes();
    if (!indexes) return {};
    const uint32_t count = table.recordCount();
    std::string found;
    auto add = [&](const std::string& what) { found += (found.empty() ? "" : "; ") + what; };
    for (const std::string& name : indexes->rebuiltAtOpen)
        add("indeks " + name + ": nie zgadzał się z tabelą");
    // endRead closes the read both at the normal end and before an engine error other than Corrupt
    // is rethrown.
    indexes->beginRead();
    for (xb::IndexedOrder* order : indexes->orders()) {
        if (order->condition) continue; // a FOR condition leaves records out on purpose
        size_t keys = 0;
        bool beyond = false;
        try {
            order->order->forEach([&](const xb::IndexEntry& e) {
                ++keys;
                // A tag is reported when its key count differs from recordCount or any key names
                // record 0 or a record past the count, e.g. 98 keys for 100 records.
                beyond = beyond || e.recno == 0 || e.recno > count;
                return true;
            });
        } catch (const xb::Error& e) {
            if (e.code() != xb::ErrorCode::Corrupt) {
                indexes->endRead();
                throw;
            }
            // A corrupt tag is reported, and the walk goes on with the next tag.
            add("indeks " + order->name + " uszkodzony");
            continue;
        }
        if (keys != count || beyond)
            add("indeks " + order->name + ": " + std::to_string(keys) + " kluczy dla " +
                std::to_string(count) + " rekordów");
    }
    indexes->endRead();
    // The prefix is added only when something was found, so a sound table gives an empty string.
    return found.empty() ? found : "naprawiono " + found;
}

uint32_t TableRepair::DeleteEmptyCards(xb::Table& table) {
    const xb::Schema& schema = table.schema();
    const xb::FieldDef& field = schema.field(schema.require("NR_EW"));
    // Record numbers are gathered during the scan and marked only after it, so the scan callback
    // just reads.
    std::vector<uint32_t> empty;
    table.scan([&](uint32_t recno, const char* bytes) {
        if (bytes[0] == '*') return true;
        double number = 0;
        std::string_view raw(bytes + field.offset, static_cast<size_t>(field.length));
        // A blank or unparsable NR_EW counts as no employee, the same as 0. Records already marked
        // deleted are skipped.
        if (!xb::codec::parseNumber(raw, number) || number == 0) empty.push_back(recno);
        return true;
    });
    for (uint32_t recno : empty)
        table.setDeleted(recno, true);
    return static_cast<uint32_t>(empty.size());
}

bool TableRepair::HasDeleted(xb::Table& table) {
    bool deleted = false;
    // Returning false stops the scan at the first deleted record, with deleted still true. An
    // empty table leaves it false.
    table.scan([&](uint32_t, const char* bytes) {
        deleted = bytes[0] == '*';
        return !deleted;
    });
    return deleted;
}

bool TableRepair::ClearStructuralFlag(const std::string& path) {
    auto file = xb::openFile(path, xb::OpenMode::ReadWrite);
    uint8_t flags = 0;
    if (file->readAt(kFlagsOffset, &flags, 1) != 1)
        throw xb::Error(xb::ErrorCode::Corrupt, "Plik tabeli jest obcięty", path);
    // Only that bit is cleared and the rest of the byte is written back unchanged. Nothing is
    // written when the bit is already clear.
    if ((flags & kStructuralIndex) == 0) return false;
    flags = static_cast<uint8_t>(flags & ~kStructuralIndex);
    file->writeAt(kFlagsOffset, &flags, 1);
    return true;
}

std::vector<IndexEntry> TableRepair::CatalogueRows(const std::string& fileName) {
    std::string stem = upperStem(fileName);
    std::vector<IndexEntry> rows;
    for (const auto& row : IndexCatalogue::all())
        if (row.table == stem) rows.push_back(row);
    return rows;
}

std::string TableRepair::IndexPath(const std::string& tablePath) {
    std::filesystem::path p(tablePath);
    return pathNoCase(p.parent_path().string() + "/", p.stem().string() + ".cdx");
}

void TableRepair::RemoveIndexFile(const std::string& tablePath) {
    std::string index = IndexPath(tablePath);
    if (xb::fileExists(index)) xb::removeFile(index);
}

} // namespace ewidor
