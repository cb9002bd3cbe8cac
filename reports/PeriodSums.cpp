/*
 * Builds the period's two working tables in the year directory. The group's cards of the period
 * are copied from the archive and from the current table into a fresh sum table. Each copied
 * card's lines that carry time then become one row each of the load table. Compute picks the free
 * names, calls CopyPeriod, and hands the records it returns to writeLoads, so the sum table is
 * never read back. A failure removes both files and rethrows; a period without cards removes the
 * sum table and shows a message.
 */
#include "PeriodSums.h"

#include "Access.h"
#include "CardLayout.h"
#include "CardTable.h"
#include "DayTexts.h"
#include "Error.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace ewidor {
namespace {

// Wait-box points, spent in this order: start, copying (split between the two sources), writing
// the loads, closing.
constexpr int kStartPoints = 5;
constexpr int kCopyPoints = 75;
constexpr int kLoadPoints = 11;
constexpr int kClosePoints = 2;

std::string inDir(const std::string& dir, const std::string& name) {
    // CopyPeriod passes an empty name to get the directory with a trailing slash; an empty
    // directory yields the bare name.
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The stored form of NUMER of the group's packages that may hold days of the period and are
// read from this source (archived months from the archive, the others from the current
// table). With a settlement day past the 1st a package holds days of the next month, so the
// month before the period counts too. Comparing these bytes first spares building a record
// for each of the year's other cards.
std::vector<std::string> packageBytes(const xb::Schema& schema, const Session& session,
                                      const xb::Date& from, const xb::Date& to, bool fromArchive) {
    // The encoded NUMER is compared as raw bytes at its offset, which is a cheap prefix check
    // before the exact InGroup test in copyCards.
    const xb::FieldDef numer = schema.field(schema.require("NUMER"));
    std::vector<std::string> bytes;
    // Starts one month early, clamped to January: a period from 3 March to 10 May takes the
    // packages of February through May. Each month goes to the source whose archived state matches
    // fromArchive.
    for (int month = std::max(1, from.month - 1); month <= to.month; ++month)
        if ((session.MonthStates.at(month) == MonthStates::kArchived) == fromArchive)
            bytes.push_back(xb::codec::encode(
                numer, static_cast<double>(PackageNumber::Encode(session.GroupNumber, month)),
                schema.codePage()));
    return bytes;
}

// Whether records of one table are records of the other byte for byte.
bool sameRecords(const xb::Schema& a, const xb::Schema& b) {
    // Code pages are compared by address, so both schemas must share the same code-page object.
    if (a.fieldCount() != b.fieldCount() || a.recordLength() != b.recordLength() ||
        &a.codePage() != &b.codePage())
        return false;
    for (int i = 0; i < a.fieldCount(); ++i) {
        const xb::FieldDef &f = a.field(i), &g = b.field(i);
        if (f.name != g.name || f.type != g.type || f.length != g.length ||
            f.decimals != g.decimals || f.offset != g.offset)
            return false;
    }
    return true;
}

// Appends to `target` the cards of `source` that belong to the group, lie in the period
// and whose package month is read from this table (`fromArchive` matches its state).
void copyCards(const std::string& sourcePath, xb::Table& target, const Session& session,
               const xb::Date& from, const xb::Date& to, bool fromArchive,
               std::vector<xb::Record>& copied) {
    xb::OpenOptions options;
    options.readOnly = true;
    auto source = xb::Table::open(sourcePath, options);
    const auto& schema = source->schemaPtr();
    const int length = schema->recordLength();
    const size_t numerOffset = schema->field(schema->require("NUMER")).offset;
    const std::vector<std::string> packages = packageBytes(*schema, session, from, to, fromArchive);
    // With equal layouts the bytes are copied unchanged; otherwise fields are copied by name, and
    // target fields absent from the source stay blank.
    const bool sameLayout = sameRecords(*schema, target.schema());
    auto ofGroup = [&](const char* bytes) {
        for (const auto& p : packages)
            if (p.compare(0, p.size(), bytes + numerOffset, p.size()) == 0) return true;
        return false;
    };
    std::vector<xb::Record> batch;
    source->scan([&](uint32_t, const char* bytes) {
        // A leading '*' marks a deleted record.
        if (bytes[0] == '*' || !ofGroup(bytes)) return true;
        xb::Record card(schema, std::string(bytes, static_cast<size_t>(length)));
        int numer = static_cast<int>(card.number("NUMER"));
        xb::Date day = card.date("Z_DNIA");
        // The exact test: the decoded group and a day within from..to, both ends included.
        // Packages of the earlier month can hold days before `from`, and those are dropped here.
        if (!PeriodSums::InGroup(numer, session.GroupNumber) || day < from || day > to) return true;
        if (sameLayout) {
            batch.emplace_back(target.schemaPtr(), card.bytes());
            return true;
        }
        xb::Record row = target.blankRecord();
        for (const auto& field : target.schema().fields())
            if (schema->indexOf(field.name) >= 0) row.set(field.name, card.value(field.name));
        batch.push_back(row);
        return true;
    });
    // `copied` gets the same records that were appended, already in the target's layout.
    if (!batch.empty()) target.appendMany(batch);
    copied.insert(copied.end(), batch.begin(), batch.end());
}

std::vector<xb::FieldDef> loadFields(const xb::Schema& cards) {
    auto like = [&](const char* source, const char* name) {
        xb::FieldDef f = cards.field(cards.require(source));
        f.name = name;
        f.offset = 0;
        return f;
    };
    // Keeps each source field's type and width under the load table's short names. GOD is numeric,
    // ten wide with no decimals, and holds minutes.
    return {like("NR_EW", "NR_EW"),
            like("NAZWISKO", "NAZWISKO"),
            like("Z_DNIA", "Z_DNIA"),
            like("ST_KOSZT", "SK"),
            like("ZL_ID", "ZLID"),
            like("ODDZIAL", "ODZ"),
            xb::FieldDef{"GOD", xb::FieldType::Numeric, 10, 0, 0, false}};
}

// Every line with time becomes one row, also when two lines of a day are alike in
// everything: each carries its own hours and both count.
void writeLoads(const std::string& path, const xb::Schema& cards,
                const std::vector<xb::Record>& copied) {
    xb::Table::create(path, loadFields(cards));
    auto loads = xb::Table::open(path);
    std::vector<xb::Record> rows;
    for (const auto& card : copied)
        for (int k = 0; k < CardLayout::kLines; ++k) {
            int minutes = CardLayout::LineMinutes(card, k);
            // Lines with zero or negative minutes give no row.
            if (minutes <= 0) continue;
            xb::Record row = loads->blankRecord();
            row.set("NR_EW", card.value("NR_EW"));
            row.set("NAZWISKO", card.value("NAZWISKO"));
            row.set("Z_DNIA", card.value("Z_DNIA"));
            row.set("SK", card.value(CardLayout::LineField("ST_KOSZT", k)));
            row.set("ZLID", card.value(CardLayout::LineField("ZL_ID", k)));
            row.set("ODZ", card.value(CardLayout::LineField("ODDZIAL", k)));
            row.set("GOD", static_cast<double>(minutes));
            rows.push_back(row);
        }
    if (!rows.empty()) loads->appendMany(rows);
}

struct MonthCount {
    int archived = 0;
    int others = 0;
};

MonthCount countMonths(const MonthStates& states, const xb::Date& from, const xb::Date& to) {
    MonthCount c;
    // Counts only from.month..to.month. These counts decide which sources CopyPeriod opens and how
    // it splits the wait points.
    for (int m = from.month; m <= to.month; ++m)
        (states.at(m) == MonthStates::kArchived ? c.archived : c.others)++;
    return c;
}

void step(WaitIndicator* wait, int by) {
    if (wait && by > 0) wait->Step(by);
}

} // namespace

bool PeriodSums::InGroup(int numer, int group) {
    // Example: numer 1234 gives 34 / 20 = 1, so 100, plus 1234 / 100 = 12, which makes group 112.
    return (numer % 100) / 20 * 100 + numer / 100 == group;
}

std::string PeriodSums::Title(const xb::Date& from, const xb::Date& to) {
    return "za okres od dnia " + LongDay(from) + " r. do dnia " + LongDay(to) + " r.";
}

std::pair<xb::Date, xb::Date> PeriodSums::DefaultPeriod(int year, const xb::Date& today) {
    xb::Date from{year, today.month, 1};
    // Example: year 2025 with today on 15 March 2026 gives 1 March 2025 to 31 December 2025.
    xb::Date to = today.year == year ? today : xb::Date{year, 12, 31};
    return {from, to};
}

DepartmentFilter PeriodSums::Departments(const xb::Date& from, const xb::Date& to) {
    // Both months in January–April give YearStart, both in May–December give YearEnd. A mix, such
    // as April to May, gives None.
    if (from.month <= 4 && to.month <= 4) return DepartmentFilter::YearStart;
    if (from.month >= 5 && to.month >= 5) return DepartmentFilter::YearEnd;
    return DepartmentFilter::None;
}

std::string PeriodSums::FreeName(const std::string& dir, const std::string& prefix, int group) {
    for (int counter = 1; counter <= 99; ++counter) {
        char name[32];
        // Example: prefix "Sum", group 7 and counter 1 give "Sum00701.dbf". The name is free when
        // findNoCase finds no file of that name in the directory.
        std::snprintf(name, sizeof name, "%s%03d%02d.dbf", prefix.c_str(), group, counter);
        if (!findNoCase(dir, name)) return name;
    }
    // Reached only when counters 01 to 99 are all taken.
    throw xb::Error(xb::ErrorCode::AlreadyExists, "Brak wolnej nazwy tabeli roboczej " + prefix,
                    dir);
}

std::vector<xb::Record> PeriodSums::CopyPeriod(const Session& session, WaitIndicator* wait,
                                               const std::string& path, xb::Date from, xb::Date to,
                                               int copyPoints) {
    TableDef def = TableCatalogue().site("KARTYDZ");
    def.fileName = std::filesystem::path(path).filename().string();
    // The site definition of KARTYDZ supplies the layout, renamed to the working file's name.
    def.tags.clear(); // a working table is read in full, never sought
    TableFactory::Create(def, inDir(std::filesystem::path(path).parent_path().string(), ""));
    auto target = xb::Table::open(path);
    std::vector<xb::Record> copied;
    MonthCount months = countMonths(session.MonthStates, from, to);
    step(wait, kStartPoints);
    // Example: 75 points with 1 archived month of 3 give lround(25.0) = 25 for the archive. The
    // max(1, …) keeps the division defined when no month is counted.
    int archivePoints = static_cast<int>(std::lround(double(copyPoints) * months.archived /
                                                     std::max(1, months.archived + months.others)));
    if (months.archived > 0)
        copyCards(CardTable::PathIn(session.YearDir, true), *target, session, from, to, true,
                  copied);
    step(wait, archivePoints);
    if (months.others > 0)
        copyCards(CardTable::PathIn(session.YearDir, false), *target, session, from, to, false,
                  copied);
    // The rest goes here, so the two steps always add up to exactly copyPoints despite rounding.
    step(wait, copyPoints - archivePoints);
    return copied;
}

std::optional<PeriodResult> PeriodSums::Compute(const Session& session, Prompter& prompter,
                                                WaitIndicator* wait, xb::Date from, xb::Date to) {
    if (!Access::SignedIn(session, prompter)) return std::nullopt;
    PeriodResult result;
    result.PeriodSumTable = FreeName(session.YearDir, "Sum", session.GroupNumber);
    // The load table takes the sum table's group and counter: "Sum00701.dbf" becomes
    // "Obc00701.dbf". FreeName checks only the "Sum" names.
    result.PeriodLoadTable = "Obc" + result.PeriodSumTable.substr(3);
    result.PeriodFrom = from;
    result.PeriodTo = to;
    result.PeriodTitle = Title(from, to);
    const std::string sumPath = inDir(session.YearDir, result.PeriodSumTable);
    const std::string loadPath = inDir(session.YearDir, result.PeriodLoadTable);
    try {
        std::vector<xb::Record> copied = CopyPeriod(session, wait, sumPath, from, to, kCopyPoints);
        // Only the sum table exists at this point. The wait box is closed before the message
        // appears.
        if (copied.empty()) {
            std::filesystem::remove(sumPath);
            if (wait) wait->Close();
            prompter.ShowMessage(kNoCardsTitle, kNoCardsText);
            return std::nullopt;
        }
        // Every copied record has the target's layout, so the first one's schema describes them
        // all.
        writeLoads(loadPath, copied.front().schema(), copied);
        step(wait, kLoadPoints);
        step(wait, kClosePoints);
        return result;
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(sumPath, ignored);
        std::filesystem::remove(loadPath, ignored);
        throw;
    }
}

std::vector<LoadLine> PeriodSums::ReadLoads(const std::string& loadPath) {
    xb::OpenOptions options;
    options.readOnly = true;
    auto table = xb::Table::open(loadPath, options);
    std::vector<LoadLine> lines;
    const auto& schema = table->schemaPtr();
    table->scan([&](uint32_t, const char* bytes) {
        // Deleted rows are skipped. GOD's minutes are cast to int.
        if (bytes[0] == '*') return true;
        xb::Record r(schema, std::string(bytes, static_cast<size_t>(schema->recordLength())));
        lines.push_back({static_cast<int>(r.number("NR_EW")), r.text("NAZWISKO"), r.date("Z_DNIA"),
                         r.text("SK"), static_cast<int>(r.number("ZLID")), r.text("ODZ"),
                         static_cast<int>(r.number("GOD"))});
        return true;
    });
    return lines;
}

// Missing files are ignored, so a result may be removed more than once.
void PeriodSums::Remove(const std::string& yearDir, const PeriodResult& result) {
    std::error_code ignored;
    std::filesystem::remove(inDir(yearDir, result.PeriodSumTable), ignored);
    std::filesystem::remove(inDir(yearDir, result.PeriodLoadTable), ignored);
}

} // namespace ewidor
