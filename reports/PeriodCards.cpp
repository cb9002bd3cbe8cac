/*
 * Prepares and reads the working card table for the period printout. Check copies the group's
 * cards of a date range into a newly named table in the year directory through
 * PeriodSums::CopyPeriod, and keeps the table only when something was copied. Employees, CardsOf
 * and AllCards then scan that table read-only, skipping deleted records. Remove deletes the table
 * when the caller is done with it.
 */
#include "PeriodCards.h"

#include "Access.h"
#include "PeriodSums.h"
#include "PolishCollation.h"
#include "Table.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace ewidor {
namespace {

constexpr int kCopyPoints = 95;

std::string inDir(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// Opens the table read-only and hands visit a Record copy of every record not marked deleted with
// '*', in the order the table stores them.
template <class Visit> void eachCard(const std::string& path, Visit&& visit) {
    xb::OpenOptions options;
    options.readOnly = true;
    auto table = xb::Table::open(path, options);
    const auto& schema = table->schemaPtr();
    table->scan([&](uint32_t, const char* bytes) {
        if (bytes[0] == '*') return true;
        visit(xb::Record(schema, std::string(bytes, static_cast<size_t>(schema->recordLength()))));
        return true;
    });
}

} // namespace

std::optional<std::string> PeriodCards::Check(const Session& session, Prompter& prompter,
                                              WaitIndicator* wait, xb::Date from, xb::Date to) {
    if (!Access::SignedIn(session, prompter)) return std::nullopt;
    // FreeName yields a table name with the prefix "Dru" for the group, and this name is what the
    // caller receives.
    const std::string name = PeriodSums::FreeName(session.YearDir, "Dru", session.GroupNumber);
    const std::string path = inDir(session.YearDir, name);
    try {
        // A non-empty result from CopyPeriod means cards were copied, so the table is kept and its
        // name returned.
        if (!PeriodSums::CopyPeriod(session, wait, path, from, to, kCopyPoints).empty())
            return name;
    } catch (...) {
        // If the copy throws, the partly written file is removed, ignoring any removal error, and
        // the exception goes on to the caller.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
    // This overload without an error_code throws std::filesystem::filesystem_error if the file
    // cannot be removed.
    std::filesystem::remove(path);
    if (wait) wait->Close();
    prompter.ShowMessage(kNoCardsTitle, kNoCardsText);
    return std::nullopt;
}

std::vector<PackageEmployee> PeriodCards::Employees(const std::string& path) {
    // The key pairs the number with the name, so the same number under two different names yields
    // two entries.
    std::map<std::pair<int, std::string>, bool> seen;
    std::vector<PackageEmployee> employees;
    eachCard(path, [&](const xb::Record& card) {
        PackageEmployee e{static_cast<int>(card.number("NR_EW")), card.text("NAZWISKO")};
        if (!seen.emplace(std::pair{e.nrEw, e.name}, true).second) return;
        employees.push_back(e);
    });
    SortPolish(employees, [](const PackageEmployee& e) { return std::string_view(e.name); });
    return employees;
}

std::vector<xb::Record> PeriodCards::CardsOf(const std::string& path, int nrEw) {
    std::vector<xb::Record> cards;
    eachCard(path, [&](const xb::Record& card) {
        if (static_cast<int>(card.number("NR_EW")) == nrEw) cards.push_back(card);
    });
    // Orders by day, then by KTORA within a day. stable_sort keeps the table order of cards that
    // are equal in both.
    std::stable_sort(cards.begin(), cards.end(), [](const xb::Record& a, const xb::Record& b) {
        xb::Date da = a.date("Z_DNIA"), db = b.date("Z_DNIA");
        if (da != db) return da < db;
        return a.number("KTORA") < b.number("KTORA");
    });
    return cards;
}

std::vector<xb::Record> PeriodCards::AllCards(const std::string& path) {
    std::vector<xb::Record> cards;
    eachCard(path, [&](const xb::Record& card) { cards.push_back(card); });
    return cards;
}

std::string PeriodCards::Title(const std::string& name, const xb::Date& from, const xb::Date& to) {
    return name + " - zestawienie dziennych kart pracy " + PeriodSums::Title(from, to);
}

void PeriodCards::Remove(const std::string& yearDir, const std::string& table) {
    std::error_code ignored;
    std::filesystem::remove(inDir(yearDir, table), ignored);
}

} // namespace ewidor
