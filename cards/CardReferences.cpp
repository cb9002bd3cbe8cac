/*
 * Loads a year's reference tables into memory and answers the lookups of the card windows and the
 * import from those maps alone. Load first clears every collection, so a second call replaces the
 * previous year or month. It then reads cost centres and orders, which must exist, and
 * departments, absence targets and the MAPA permissions, which may be absent. CostCentre matches
 * on a code prefix, the choice lists filter by category and season, and Permitted checks a line's
 * triple against MAPA when that table exists.
 */
#include "CardReferences.h"

#include "Dataset.h"
#include "Error.h"
#include "Paths.h"

#include <algorithm>
#include <cstdlib>

namespace ewidor {
namespace {

// Visits every live record of a year table; a table the year lacks is skipped when
// `optional`, else the engine's error reaches the caller.
template <class Visit>
bool eachRecord(const std::string& yearDir, const char* name, bool optional, Visit&& visit) {
    // A missing optional table returns false so the caller can tell it was absent; a missing
    // required one raises NotFound naming the table.
    auto path = findNoCase(yearDir, name);
    if (!path) {
        if (optional) return false;
        throw xb::Error(xb::ErrorCode::NotFound, std::string("Brak tabeli ") + name,
                        yearDir + name);
    }
    xb::OpenOptions options;
    options.readOnly = true;
    xb::Dataset table(*path, options);
    table.open();
    for (bool more = table.first(); more; more = table.next())
        visit(table.current());
    return true;
}

} // namespace

void CardReferences::Load(const std::string& yearDir, int month) {
    costCentres_.clear();
    orderNumbers_.clear();
    orderIds_.clear();
    mapa_.clear();
    absenceTargets_.clear();
    departments_.clear();
    // STAKOSZ.DBF and KATZLEC.DBF are required; Oddzialy.dbf, KodyUZ.dbf and MAPA.DBF are
    // optional.
    eachRecord(yearDir, "STAKOSZ.DBF", false, [&](const xb::Record& r) {
        CostCentreRules c{r.text("KOD"), r.logical("CZY_ZLEC"), r.logical("POZA_ZLEC"),
                          r.text("KTORA_CYF"), r.text("CYFRY")};
        c.name = r.text("NAZWA");
        const xb::Schema& schema = r.schema();
        for (int i = 0; i < schema.fieldCount(); ++i) {
            const std::string& field = schema.field(i).name;
            // Each true GRUPA_<n> column adds category n: a set GRUPA_3 adds 3, as atoi reads the
            // digits after the six-character prefix.
            if (field.rfind("GRUPA_", 0) == 0 && r.logical(field))
                c.categories.insert(std::atoi(field.c_str() + 6));
            else if (field == "POCZ_ROKU")
                c.poczRoku = r.logical(field);
            else if (field == "KONC_ROKU")
                c.koncRoku = r.logical(field);
        }
        AddCostCentre(std::move(c));
    });
    eachRecord(yearDir, "Oddzialy.dbf", true, [&](const xb::Record& r) {
        AddDepartment(r.text("NR_ODDZ"), r.text("NAZWA_ODDZ"), r.logical("POCZ_ROKU"),
                      r.logical("KONC_ROKU"));
    });
    eachRecord(yearDir, "KATZLEC.DBF", false, [&](const xb::Record& r) {
        AddOrder(static_cast<int>(r.number("ID_ZL")), r.text("NR_ZLEC"));
    });
    eachRecord(yearDir, "KodyUZ.dbf", true, [&](const xb::Record& r) {
        absenceTargets_[trim(r.text("KOD"))] = trim(r.text("NAZ_POLA"));
    });
    // Months 1 to 4 use the start-of-year flag and later months the end-of-year one: month 4 reads
    // POCZ_ROKU, month 5 KONC_ROKU.
    const char* season = month <= 4 ? "POCZ_ROKU" : "KONC_ROKU";
    // mapaPresent_ records only whether the table exists; when it does, a triple is permitted only
    // if a row with the month's season flag matches it.
    mapaPresent_ = eachRecord(yearDir, "MAPA.DBF", true, [&](const xb::Record& r) {
        if (r.logical(season))
            mapa_.emplace(trim(r.text("ST_KOSZT")), trim(r.text("ODDZIAL")),
                          trim(r.text("ZLECENIE")));
    });
}

const CostCentreRules* CardReferences::CostCentre(const std::string& code) const {
    // Lookup uses the first four characters: lower_bound finds the first key at or after the
    // prefix, and it matches if it starts with that prefix, so "12345" finds the first code
    // beginning "1234".
    std::string prefix = code.substr(0, 4);
    auto it = costCentres_.lower_bound(prefix);
    if (it == costCentres_.end() || it->first.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    return &it->second;
}

std::vector<LineChoice> CardReferences::CostCentreChoices(int category, int month,
                                                          bool yearSplit) const {
    std::vector<LineChoice> out; // the map keeps them ordered by code
    for (const auto& [code, c] : costCentres_) {
        // The category must be listed for the cost centre; the season filter applies only when the
        // year is split.
        if (!c.categories.count(category)) continue;
        if (yearSplit && !(month <= 4 ? c.poczRoku : c.koncRoku)) continue;
        out.push_back({code, code + " - " + c.name});
    }
    return out;
}

std::vector<LineChoice> CardReferences::DepartmentChoices(int month) const {
    std::vector<LineChoice> out;
    for (const Department& d : departments_)
        if (month <= 4 ? d.poczRoku : d.koncRoku)
            out.push_back({d.number, d.number + " - " + d.name});
    std::sort(out.begin(), out.end(),
              [](const LineChoice& a, const LineChoice& b) { return a.code < b.code; });
    return out;
}

void CardReferences::AddDepartment(const std::string& number, const std::string& name,
                                   bool poczRoku, bool koncRoku) {
    departments_.push_back({number, name, poczRoku, koncRoku});
}

void CardReferences::AddOrder(int id, const std::string& number) {
    // A repeated id keeps the last number; numbers are trimmed for the reverse lookup so padding
    // in the table or the field does not matter.
    orderNumbers_[id] = number;
    orderIds_.emplace(trim(number), id);
}

std::string CardReferences::OrderNumber(int orderId) const {
    auto it = orderNumbers_.find(orderId);
    // Id 0 always means no order and shows empty, even if the table has a record with that id.
    return orderId == 0 || it == orderNumbers_.end() ? std::string() : it->second;
}

std::optional<int> CardReferences::OrderId(const std::string& orderNumber) const {
    auto it = orderIds_.find(trim(orderNumber));
    if (it == orderIds_.end()) return std::nullopt;
    return it->second;
}

bool CardReferences::Permitted(const std::string& costCentre, const std::string& department,
                               const std::string& orderNumber) const {
    // All three codes are trimmed before the lookup; without MAPA every combination is permitted.
    return !mapaPresent_ ||
           mapa_.count({trim(costCentre), trim(department), trim(orderNumber)}) > 0;
}

std::string CardReferences::AbsenceTarget(const std::string& code) const {
    // An unknown absence code yields an empty field name.
    auto it = absenceTargets_.find(trim(code));
    return it == absenceTargets_.end() ? std::string() : it->second;
}

} // namespace ewidor
