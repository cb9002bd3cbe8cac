/*
 * Finds, reads and moves the daily cards of one package in KARTYDZ or ARCHIWDZ. Read scans the raw
 * record bytes once and keeps live records whose NUMER matches, with their record numbers.
 * ToDailyCard decodes a record's hour classes and split lines from the field names. Move uses
 * Read, locks all the records, copies them into the other table, converting the layout when it
 * differs, and then marks the originals deleted.
 */
#include "PackageCards.h"

#include "Error.h"
#include "Paths.h"

#include <cmath>

namespace ewidor {
namespace {

int numberAt(const xb::Record& r, const std::string& field) {
    // Rounds to the nearest whole number, halves away from zero: 7.5 gives 8.
    return static_cast<int>(std::lround(r.number(field)));
}

bool sameLayout(const xb::Schema& a, const xb::Schema& b) {
    // The two layouts match only when the field count, record length and every field's name, type,
    // size, decimals and offset agree.
    if (a.fieldCount() != b.fieldCount() || a.recordLength() != b.recordLength()) return false;
    for (int i = 0; i < a.fieldCount(); ++i) {
        const xb::FieldDef &x = a.field(i), &y = b.field(i);
        if (x.name != y.name || x.type != y.type || x.length != y.length ||
            x.decimals != y.decimals || x.offset != y.offset)
            return false;
    }
    // The code pages are compared by address. Two distinct but equal code page objects count as
    // different, so the record takes the field-by-field path.
    return &a.codePage() == &b.codePage();
}

// The card in the layout of `to`: the bytes as they are when both tables share one layout.
xb::Record converted(const xb::Record& card, const xb::Table& to) {
    const xb::Schema& target = to.schema();
    // With one layout, the raw bytes are reused under the destination's schema and no field is
    // decoded.
    if (sameLayout(card.schema(), target)) return xb::Record(to.schemaPtr(), card.bytes());
    // Otherwise fields are copied by name into a blank record. Destination fields the card lacks
    // stay blank, and card fields the destination lacks are dropped.
    xb::Record out = to.blankRecord();
    for (int i = 0; i < target.fieldCount(); ++i) {
        int from = card.schema().indexOf(target.field(i).name);
        if (from >= 0) out.set(i, card.value(from));
    }
    return out;
}

} // namespace

std::string PackageCards::PathIn(const std::string& yearDir, bool archive) {
    return pathNoCase(yearDir, archive ? "ARCHIWDZ.DBF" : "KARTYDZ.DBF");
}

std::vector<PackageCard> PackageCards::Read(xb::Table& table, int numer) {
    const auto& schema = table.schemaPtr();
    const xb::FieldDef& field = schema->field(schema->require("NUMER"));
    const size_t length = static_cast<size_t>(schema->recordLength());
    std::vector<PackageCard> cards;
    table.scan([&](uint32_t recno, const char* bytes) {
        double value = 0;
        // A leading '*' marks a deleted record. Records whose NUMER does not parse are skipped as
        // well.
        if (bytes[0] == '*' ||
            !xb::codec::parseNumber(std::string_view(bytes + field.offset, field.length), value) ||
            static_cast<int>(std::lround(value)) != numer)
            return true;
        // The whole record is copied, `length` bytes, so it outlives the scan buffer.
        cards.push_back({recno, xb::Record(schema, std::string(bytes, length))});
        return true;
    });
    return cards;
}

size_t PackageCards::Count(xb::Table& table, int numer) {
    return Read(table, numer).size();
}

DailyCard PackageCards::ToDailyCard(const xb::Record& r) {
    DailyCard card;
    card.nrEw = numberAt(r, "NR_EW");
    card.name = r.text("NAZWISKO");
    for (size_t i = 0; i < kHourClasses; ++i) {
        std::string stem = ClassStem(ClassAt(i));
        // Minutes are 60 × G plus M: G 7 and M 30 give 450.
        card.sums.minutes[i] = 60 * numberAt(r, "G" + stem) + numberAt(r, "M" + stem);
    }
    for (int line = 0; line < kCardLines; ++line) {
        std::string digit = line == 0 ? "" : std::to_string(line);
        CardLine& l = card.lines[static_cast<size_t>(line)];
        int g = numberAt(r, "GODZ" + digit), m = numberAt(r, "MIN" + digit);
        // A line counts when its hours or its minutes are above zero.
        l.minutes = g > 0 || m > 0 ? 60 * g + m : 0;
        l.costCentre = r.text("ST_KOSZT" + digit);
        l.orderId = numberAt(r, "ZL_ID" + digit);
        l.department = r.text("ODDZIAL" + digit);
    }
    return card;
}

size_t PackageCards::Move(xb::Table& source, xb::Table& destination, int numer,
                          const std::function<void(size_t)>& stage) {
    std::vector<PackageCard> cards = Read(source, numer);
    // All records are locked before any write, so a locked record throws before the destination or
    // source is touched.
    for (const PackageCard& c : cards)
        if (!source.tryLock(c.recno))
            throw xb::Error(xb::ErrorCode::RecordLocked,
                            "Karta pracy (rekord " + std::to_string(c.recno) +
                                ") jest zablokowana przez innego użytkownika",
                            source.path());
    std::vector<xb::Record> copies;
    copies.reserve(cards.size());
    for (const PackageCard& c : cards)
        copies.push_back(converted(c.record, destination));
    // The copies are appended before the originals are deleted, so the records are never missing
    // from both tables between the two steps.
    destination.appendMany(copies);
    // `stage` gets the same count twice: once after the append and once after the deletion.
    if (stage) stage(cards.size());
    for (const PackageCard& c : cards)
        source.setDeleted(c.recno, true);
    if (stage) stage(cards.size());
    return cards.size();
}

} // namespace ewidor
