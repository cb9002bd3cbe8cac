#pragma once
// The memo file of a foreign table, read only: dBase III and dBase IV (.dbt) and
// FoxPro (.fpt). A memo field holds a block number (ten digits, or four binary bytes
// in Visual FoxPro tables); the memo lives in the memo file from that block on.
// Layouts in engine/FORMAT.md.
//
// Contract: nothing is cached; every value is read from the file when asked for.
// Tables hand out their memo fields' raw bytes; the readers that show memos (dump,
// SQL) open the memo file beside the table and ask it for the values.
// A table whose memo file is missing still opens; reading one of its memos throws
// NotFound naming the file looked for.
#include "Table.h"

#include <memory>
#include <string>

namespace xb {

// Fields whose bytes are a block number in the memo file (memo, general, picture).
bool memoType(FieldType type);

class MemoFile {
public:
    enum class Kind { DBase3, DBase4, FoxPro };

    // The memo file beside the table at `tablePath` (.fpt, then .dbt, any letter case),
    // read as the table's version byte says. Never throws for a missing file.
    static std::shared_ptr<MemoFile> beside(const std::string& tablePath, uint8_t tableVersion);
    // The memo file of an open table when it has memo fields, else null.
    static std::shared_ptr<MemoFile> forTable(const Table& table);

    Kind kind() const { return kind_; }
    // The memo a field's bytes point at: text decoded from the code page; the bytes of a
    // binary memo (pictures, objects, general fields) in hexadecimal; null when none.
    // Throws Corrupt for a block number that is not one or a memo past the file's end.
    Value value(const FieldDef& field, std::string_view raw, const CodePage& cp);

private:
    MemoFile(std::unique_ptr<File> file, std::string path, Kind kind);
    std::string readText(uint64_t block, bool& binary);
    std::string dbase3(uint64_t offset);
    std::string dbase4(uint64_t offset);
    std::string foxPro(uint64_t offset, bool& binary);
    std::string readExactly(uint64_t offset, uint64_t size);
    [[noreturn]] void corrupt(const std::string& what) const;

    std::unique_ptr<File> file_; // null when the file is missing
    std::string path_;
    Kind kind_;
    uint32_t blockSize_ = 512;
};

} // namespace xb
