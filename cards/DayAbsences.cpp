/*
 * Loads vacation and sick-leave spans per employee from the year's tables, reading each table
 * through once per Load with a filter, and answers whether a day falls inside any span of the
 * employee.
 */
#include "DayAbsences.h"

#include "Dataset.h"
#include "Paths.h"

namespace ewidor {
namespace {

// Scans the whole table read-only and appends every span that overlaps first..last, both ends
// inclusive, under its employee; a span from 28 February to 3 March is kept for March 1..31. A
// missing table adds nothing.
template <class Keep>
void readSpans(const std::string& yearDir, const char* name, const char* fromField,
               const char* toField, const xb::Date& first, const xb::Date& last,
               std::optional<int> nrEw, Keep&& keep, DayAbsences::Spans& out) {
    auto path = findNoCase(yearDir, name);
    if (!path) return;
    xb::OpenOptions options;
    options.readOnly = true;
    xb::Dataset table(*path, options);
    table.open();
    for (bool more = table.first(); more; more = table.next()) {
        const xb::Record& r = table.current();
        int employee = static_cast<int>(r.number("NR_EW"));
        if (nrEw && employee != *nrEw) continue;
        xb::Date from = r.date(fromField), to = r.date(toField);
        if (to < first || from > last || !keep(r)) continue;
        out[employee].push_back({from, to});
    }
}

} // namespace

void DayAbsences::Load(const std::string& yearDir, const xb::Date& first, const xb::Date& last,
                       std::optional<int> nrEw, const CardReferences& references) {
    // Clearing first makes a repeated Load replace the earlier spans instead of adding to them.
    vacations_.clear();
    sickLeaves_.clear();
    readSpans(
        yearDir, "Urlopy.dbf", "OD_DNIA", "DO_DNIA", first, last, nrEw,
        [&](const xb::Record& r) {
            std::string code = trim(r.text("KOD"));
            return code != "10" && code != "0G" && references.AbsenceTarget(code) != "EWIDENCJA";
        },
        vacations_);
    readSpans(
        yearDir, "Zwoln.dbf", "DATA_OD", "DATA_DO", first, last, nrEw,
        [](const xb::Record&) { return true; }, sickLeaves_);
}

bool DayAbsences::covers(const Spans& spans, int nrEw, const xb::Date& day) {
    auto it = spans.find(nrEw);
    if (it == spans.end()) return false;
    for (const Span& s : it->second)
        if (s.from <= day && day <= s.to) return true;
    return false;
}

} // namespace ewidor
