#pragma once
// The CSV lines of `xbtool dump`, written straight from record bytes into one buffer.
// Stored values in their usual form (blank-padded text, right-aligned numbers with
// the field's decimals, YYYYMMDD dates) are copied without building values; anything
// else goes through the general decoder, so the text is always what
// codec::toText gives for the field's value.
#include "Record.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace xb {
class MemoFile;
}

namespace xb::csv {

class DumpWriter {
public:
    // `columns`: the schema's field indexes to write, in order; `withDeleted` adds T/F;
    // `memo`: the table's memo file when it has memo fields.
    DumpWriter(const Schema& schema, std::vector<int> columns, bool withDeleted,
               std::shared_ptr<MemoFile> memo = nullptr);

    // Appends the CSV line (CRLF) of one record (deletion flag first) to `out`.
    void row(const char* record, std::string& out) const;

private:
    enum class Kind { Text, Number, Date, Logical, Other };
    struct Column {
        int field;
        Kind kind;
    };
    void text(const FieldDef& f, const char* p, std::string& out) const;
    void decode(std::string_view bytes, std::string& out) const;
    bool number(const FieldDef& f, const char* p, std::string& out) const;
    bool date(const char* p, std::string& out) const;
    void general(const FieldDef& f, const char* record, std::string& out) const;

    const Schema& schema_;
    std::vector<Column> columns_;
    bool withDeleted_;
    std::shared_ptr<MemoFile> memo_;
    std::array<std::string, 256> utf8_; // UTF-8 of each byte of the code page
};

} // namespace xb::csv
