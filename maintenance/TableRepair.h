#pragma once
// Repairs of one table file that the renovation makes before it packs the table:
// records a crash left past the header's count, a structural index that cannot be
// opened, and the rebuild of the index tags from the program's own list.
//
// Contract: every function that writes needs the table to itself (an exclusive open);
// OpenExclusive obtains it and asks the table-busy question while another desktop
// holds the table.
#include "IndexCatalogue.h"
#include "Prompter.h"
#include "Table.h"

#include <memory>
#include <string>
#include <vector>

namespace ewidor {

class TableRepair {
public:
    // Opens `path` exclusively. While another desktop has it open (engine error 7008)
    // asks AskTableBusy with `description`; null when the user gives up. Other engine
    // errors reach the caller.
    static std::unique_ptr<xb::Table>
    OpenExclusive(const std::string& path, const std::string& description, Prompter& prompter);
    // Whole records written after the header's count (an append killed before it wrote
    // the new count) are counted again, so that the pack keeps them; a torn record at
    // the end is left out. Returns how many records were taken back.
    static uint32_t AdoptRecordsPastCount(xb::Table& table);
    // What a look over the open table's index tags finds wrong, for the renovation's
    // report: a tag whose keys differ in number from the records (a writer killed
    // between a record and its keys) or that lists a record past the count. Empty when
    // nothing is found. The full comparison of every key is xbtool check's; this one
    // only counts, so that it costs a read of the index and not a sort of the table.
    static std::string IndexFindings(xb::Table& table);
    // Marks as deleted the cards without an employee (NR_EW blank or 0); returns how many.
    static uint32_t DeleteEmptyCards(xb::Table& table);
    // Whether any record is marked deleted (the scan stops at the first).
    static bool HasDeleted(xb::Table& table);
    // Clears the header's structural-index flag of a closed table, so it opens without
    // its index file. Returns whether the flag was set.
    static bool ClearStructuralFlag(const std::string& path);
    // The index catalogue's rows of the table with this file name (upper-cased, without
    // extension: "Urlopy.dbf" -> URLOPY).
    static std::vector<IndexEntry> CatalogueRows(const std::string& fileName);
    // Removes the table's index file (same base name, ".cdx") when there is one.
    static void RemoveIndexFile(const std::string& tablePath);
    // The index file's path beside `tablePath` (existing spelling when there is one).
    static std::string IndexPath(const std::string& tablePath);
};

} // namespace ewidor
