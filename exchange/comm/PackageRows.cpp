/*
 * Filters live records out of a table and copies records between tables by field name. NumberOf
 * reads numeric fields as whole numbers for the package-number comparisons.
 */
#include "PackageRows.h"

#include <cmath>

namespace ewidor {

std::vector<NumberedRecord> RecordsWhere(xb::Table& table,
                                         const std::function<bool(const xb::Record&)>& wanted) {
    std::vector<NumberedRecord> found;
    const auto schema = table.schemaPtr();
    const size_t length = static_cast<size_t>(schema->recordLength());
    table.scan([&](uint32_t recno, const char* bytes) {
        // A leading '*' is the dBASE deletion mark, so deleted records are skipped; the callback
        // returns true in every case.
        if (bytes[0] == '*') return true;
        xb::Record record(schema, std::string(bytes, length));
        if (wanted(record)) found.push_back({recno, std::move(record)});
        return true;
    });
    return found;
}

std::vector<NumberedRecord> RecordsOfPackage(xb::Table& table, long numer) {
    return RecordsWhere(table,
                        [numer](const xb::Record& r) { return NumberOf(r, "NUMER") == numer; });
}

void CopyByNameInto(const xb::Record& from, xb::Record& into, int skip) {
    const xb::Schema& src = from.schema();
    const xb::Schema& dst = into.schema();
    for (int i = skip; i < dst.fieldCount(); ++i) {
        // System fields of the target are left as they are. A name the source lacks gives a
        // negative index, which also leaves the field unchanged.
        if (dst.field(i).system) continue;
        const int j = src.indexOf(dst.field(i).name);
        if (j >= 0) into.set(i, from.value(j));
    }
}

xb::Record CopyByName(const xb::Record& from, const xb::Table& to, int skip) {
    xb::Record out = to.blankRecord();
    CopyByNameInto(from, out, skip);
    return out;
}

long NumberOf(const xb::Record& record, const char* field) {
    // Rounds to nearest, halves away from zero: 566.6 gives 567, so stored values a little off a
    // whole number still compare equal.
    return std::lround(record.number(field));
}

} // namespace ewidor
