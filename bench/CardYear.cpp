/*
 * Builds the benchmark year of daily cards and holds the timing helpers the card benchmarks share.
 * BuildCardYear makes KARTYDZ from the site catalogue, appends one batch per weekday with every
 * group's cards, then builds the index tags. TimeRuns repeats a timed callback and prints its best
 * and median.
 */
#include "CardYear.h"

#include "PackageNumber.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ewidor;

namespace benchcards {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool WorkingDay(const xb::Date& d) {
    long weekday = (d.julianDay() + 1) % 7; // 0 = Sunday
    // Only Saturday and Sunday are excluded; holidays are not looked at.
    return weekday != 0 && weekday != 6;
}

std::string BuildCardYear(const std::string& dir, int groups, int employeesPerGroup,
                          const CardShape& shape) {
    TableCatalogue catalogue;
    const TableDef& def = catalogue.site("KARTYDZ");
    std::string path = dir + def.fileName;
    xb::Table::create(path, def.fields);
    auto table = xb::Table::open(path);
    std::vector<xb::Record> batch;
    // With 66 groups of 60, each weekday's batch holds 3,960 cards, appended in one call.
    for (long jd = xb::Date{kYear, 1, 1}.julianDay(); jd <= xb::Date{kYear, 12, 31}.julianDay();
         ++jd) {
        xb::Date day = xb::Date::fromJulianDay(jd);
        if (!WorkingDay(day)) continue;
        for (int group = 0; group < groups; ++group)
            for (int e = 0; e < employeesPerGroup; ++e) {
                xb::Record r = table->blankRecord();
                r.set("NUMER", static_cast<double>(PackageNumber::Encode(group, day.month)));
                // Employee e of group g gets g * 1000 + e + 1, so group 2's first employee is
                // 2001.
                r.set("NR_EW", static_cast<double>(group * 1000 + e + 1));
                r.set("Z_DNIA", day);
                r.set("NAZWISKO", "Pracownik " + std::to_string(group) + "/" + std::to_string(e));
                r.set("KTORA", 0.0);
                r.set("GODZ", 8.0);
                r.set("ST_KOSZT", "ST001");
                if (shape) shape(r, e, day);
                batch.push_back(std::move(r));
            }
        table->appendMany(batch);
        batch.clear();
    }
    // The table handle is released before the tags are built on the file at `path`.
    table.reset();
    TableFactory::CreateIndexTags(def, path);
    return path;
}

// Best and median of `runs` timings, in milliseconds.
void TimeRuns(const char* what, int runs, const std::function<size_t()>& run) {
    std::vector<double> ms;
    size_t rows = 0;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        rows = run();
        ms.push_back(Seconds(start) * 1000);
    }
    std::sort(ms.begin(), ms.end());
    // For 7 runs the sorted index 3 is the true median; for an even count the upper middle is
    // printed. The row count is the last run's.
    std::printf("%-44s %7zu rows  best %9.3f ms  median %9.3f ms\n", what, rows, ms.front(),
                ms[ms.size() / 2]);
}

} // namespace benchcards
