#pragma once
// The daily cards of one package in a card table (KARTYDZ, or ARCHIWDZ of the same
// layout): read in one pass over the file, and moved whole between the two tables.
//
// Move() must run inside the caller's xb::Transaction: the copy and the deletion then
// reach the files together with whatever else the caller writes (the package header),
// or not at all, even when the process is killed.
#include "MonthlyCardLayout.h"
#include "Table.h"

#include <functional>
#include <string>
#include <vector>

namespace ewidor {

struct PackageCard {
    uint32_t recno = 0;
    xb::Record record;
};

class PackageCards {
public:
    // KARTYDZ.DBF or ARCHIWDZ.DBF of a year directory, whatever the case of its name.
    static std::string PathIn(const std::string& yearDir, bool archive);
    // Every live card (main and supplementary) of the package, in record order. One block
    // scan: a month's date range read through an index costs more on a year of cards.
    static std::vector<PackageCard> Read(xb::Table& table, int numer);
    static size_t Count(xb::Table& table, int numer);
    // The hour classes and split lines of a card.
    static DailyCard ToDailyCard(const xb::Record& card);
    // Locks every card of the package in `source` (xb::Error 5035 when another desktop holds
    // one: nothing is changed), appends them to `destination` (fields matched by name) and
    // deletes them from `source`. `stage` is told the records done after each step.
    static size_t Move(xb::Table& source, xb::Table& destination, int numer,
                       const std::function<void(size_t)>& stage = {});
};

} // namespace ewidor
