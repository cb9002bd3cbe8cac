#pragma once
// Reading the rows of one package from a table and copying rows between tables of
// different layouts, field by field by name. Engine only.
#include "Record.h"
#include "Table.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ewidor {

// Live records of `table` for which `wanted` holds, with their record numbers, in file order.
struct NumberedRecord {
    uint32_t recno;
    xb::Record record;
};
std::vector<NumberedRecord> RecordsWhere(xb::Table& table,
                                         const std::function<bool(const xb::Record&)>& wanted);
// Live records whose NUMER equals `numer`.
std::vector<NumberedRecord> RecordsOfPackage(xb::Table& table, long numer);

// A blank record of `to` with every field of `from` that `to` has under the same name;
// the first `skip` fields of `to` stay blank (or as in `into` when given).
xb::Record CopyByName(const xb::Record& from, const xb::Table& to, int skip = 0);
void CopyByNameInto(const xb::Record& from, xb::Record& into, int skip = 0);

long NumberOf(const xb::Record& record, const char* field);

} // namespace ewidor
