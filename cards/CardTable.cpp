/*
 * Wraps the daily card table. Each employee's day holds one main card (KTORA 0) and numbered
 * supplementary cards (KTORA 1 and up). A day's cards are found through the WgPrac and WgDat tags,
 * a package's main cards by a raw scan, and an employee's days through the cursor. Saves stamp
 * KTORA, pack the lines and keep the main card's PRACY_R equal to its own minutes plus its
 * supplementary minutes. New records are appended first and taken back when a lower-numbered
 * record already holds the same place.
 */
#include "CardTable.h"

#include "CardLayout.h"
#include "Collation.h"
#include "DayTexts.h"
#include "Error.h"
#include "Paths.h"

#include <algorithm>
#include <set>

namespace ewidor {
namespace {

int nrEwOf(const xb::Record& r) {
    return static_cast<int>(r.number("NR_EW"));
}
int ktoraOf(const xb::Record& r) {
    return static_cast<int>(r.number("KTORA"));
}
int numerOf(const xb::Record& r) {
    return static_cast<int>(r.number("NUMER"));
}

// The refusal a new supplementary card gets when an earlier record already holds its KTORA number.
Message lostRace() {
    return {"Konflikt sieciowy !",
            "Zapisanie zmian było niemożliwe !\n\nInny użytkownik w tej chwili zapisał "
            "kartę tego pracownika na ten dzień.\nProszę spróbować ponownie."};
}

// Runs `change` on record `recno` under its lock (5035 when another handle holds it).
template <class Change> void underLock(xb::Table& table, uint32_t recno, Change&& change) {
    // If lock throws, nothing is held. An exception from change releases the lock before it
    // propagates.
    table.lock(recno);
    try {
        change();
    } catch (...) {
        table.unlock(recno);
        throw;
    }
    table.unlock(recno);
}

} // namespace

CardTable::CardTable(const std::string& path) : cards_(path) {
    cards_.open();
}

std::string CardTable::PathIn(const std::string& yearDir, bool archive) {
    const char* name = archive ? "ARCHIWDZ.DBF" : "KARTYDZ.DBF";
    // The file name is matched without regard to case; a missing table throws NotFound.
    if (auto found = findNoCase(yearDir, name)) return *found;
    throw xb::Error(xb::ErrorCode::NotFound, std::string("Brak tabeli ") + name, yearDir + name);
}

xb::Record CardTable::BlankCard() {
    xb::Record card = cards_.table().blankRecord();
    // Numeric fields start at 0 rather than blank, so a new card's KTORA holds the encoded zero
    // that mainCardsOfNumber compares byte for byte.
    for (int i = 0; i < card.schema().fieldCount(); ++i)
        if (card.schema().field(i).type == xb::FieldType::Numeric) card.set(i, 0.0);
    return card;
}

std::vector<Card> CardTable::cardsOfDay(int nrEw, const xb::Date& day) {
    // Both tags' index pages name the few records of the day; walking the employee's range
    // record by record read a whole year of that employee for every save.
    std::vector<Card> found;
    for (uint32_t recno : cards_.recnosMatching({{"WgPrac", static_cast<double>(nrEw)}, {"WgDat", day}})) {
        // Each index hit is checked again against the record itself; deleted records and ones
        // whose NR_EW or Z_DNIA differ are dropped.
        xb::Record r = cards_.table().read(recno);
        if (!r.deleted() && nrEwOf(r) == nrEw && r.date("Z_DNIA") == day) found.push_back({recno, r});
    }
    return found;
}

std::vector<Card> CardTable::mainCardsOfNumber(int numer) {
    // One pass over the file in large blocks, comparing the raw bytes of NUMER and
    // KTORA: reading the month's range of WgDat record by record costs more than
    // this scan once a year holds hundreds of thousands of cards.
    xb::Table& table = cards_.table();
    const xb::Schema& schema = table.schema();
    auto field = [&](const char* name) { return schema.field(schema.require(name)); };
    const xb::FieldDef numerField = field("NUMER"), ktoraField = field("KTORA");
    // Both values are encoded with the field's own definition and the table's code page. They
    // match the stored bytes only when the field was written in that same form.
    const std::string numerBytes =
        xb::codec::encode(numerField, static_cast<double>(numer), schema.codePage());
    const std::string ktoraBytes = xb::codec::encode(ktoraField, 0.0, schema.codePage());
    std::vector<uint32_t> matches;
    table.scan([&](uint32_t recno, const char* bytes) {
        // A leading '*' is the dBASE deletion mark. Records are read in full only after the scan
        // has collected their numbers.
        if (bytes[0] != '*' &&
            numerBytes.compare(0, numerBytes.size(), bytes + numerField.offset,
                               numerBytes.size()) == 0 &&
            ktoraBytes.compare(0, ktoraBytes.size(), bytes + ktoraField.offset,
                               ktoraBytes.size()) == 0)
            matches.push_back(recno);
        return true;
    });
    std::vector<Card> found;
    for (uint32_t recno : matches)
        found.push_back({recno, table.read(recno)});
    return found;
}

std::vector<Card> CardTable::MainCardsOfPackage(int numer, PackageOrder order) {
    std::vector<Card> cards = mainCardsOfNumber(numer);
    // Names in the program's Polish order; days by their stored form; the record number last.
    auto compare = [order](const Card& a, const Card& b) {
        // dtos gives the date as characters ordered year, month, day, so the string comparison
        // follows the calendar.
        int byDay = a.record.date("Z_DNIA").dtos().compare(b.record.date("Z_DNIA").dtos());
        int byName = xb::collatePolish(a.record.text("NAZWISKO"), b.record.text("NAZWISKO"));
        int first = order == PackageOrder::ByDayThenName ? byDay : byName;
        int second = order == PackageOrder::ByDayThenName ? byName : byDay;
        if (first != 0) return first < 0;
        if (second != 0) return second < 0;
        // The record number as the last key keeps the order the same on every call, even for cards
        // with equal name and day.
        return a.recno < b.recno;
    };
    std::sort(cards.begin(), cards.end(), compare);
    return cards;
}

std::optional<Card> CardTable::MainCard(int nrEw, const xb::Date& day) {
    for (auto& c : cardsOfDay(nrEw, day))
        if (ktoraOf(c.record) == 0) return c;
    return std::nullopt;
}

std::vector<Card> CardTable::SupplementaryCards(int nrEw, const xb::Date& day) {
    std::vector<Card> cards = cardsOfDay(nrEw, day);
    // Anything with KTORA 0 or below is left out; stable_sort keeps the found order of cards that
    // share a number.
    std::erase_if(cards, [](const Card& c) { return ktoraOf(c.record) <= 0; });
    std::stable_sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return ktoraOf(a.record) < ktoraOf(b.record);
    });
    return cards;
}

std::vector<PackageEmployee> CardTable::EmployeesOfPackage(int numer) {
    // Distinct pairs of name and number: an employee whose NAZWISKO differs between cards appears
    // once per spelling.
    std::set<std::pair<std::string, int>> distinct;
    for (const auto& c : mainCardsOfNumber(numer))
        distinct.emplace(c.record.text("NAZWISKO"), nrEwOf(c.record));
    std::vector<PackageEmployee> employees;
    for (const auto& [name, nrEw] : distinct)
        employees.push_back({nrEw, name});
    // stable_sort keeps the set's order (name bytes, then NR_EW) for names the Polish collation
    // counts as equal.
    std::stable_sort(employees.begin(), employees.end(), [](const PackageEmployee& a, const PackageEmployee& b) {
        return xb::collatePolish(a.name, b.name) < 0;
    });
    return employees;
}

std::vector<xb::Date> CardTable::DaysOfEmployee(int numer, int nrEw) {
    std::vector<xb::Date> days;
    // Moves the shared cursor to WgPrac and clears its range at the end; the active tag is not set
    // back.
    cards_.setActiveTag("WgPrac");
    cards_.setRange(static_cast<double>(nrEw), static_cast<double>(nrEw));
    for (bool more = !cards_.eof(); more; more = cards_.next()) {
        const xb::Record& r = cards_.current();
        // Only main cards of package numer are kept. The days are not limited to a month, so
        // callers filter by year and month.
        if (ktoraOf(r) == 0 && numerOf(r) == numer) days.push_back(r.date("Z_DNIA"));
    }
    cards_.clearRange();
    std::sort(days.begin(), days.end());
    return days;
}

int CardTable::SupplementaryMinutes(int nrEw, const xb::Date& day) {
    int total = 0;
    for (const auto& c : SupplementaryCards(nrEw, day))
        total += CardLayout::LinesMinutes(c.record);
    return total;
}

std::optional<Message> CardTable::CheckSingleMainCard(const xb::Record& card, uint32_t ownRecno) {
    xb::Date day = card.date("Z_DNIA");
    // ownRecno is the card's own record, 0 for a new one, so a new card is refused whenever the
    // day already has a main card.
    for (const auto& c : cardsOfDay(nrEwOf(card), day))
        if (ktoraOf(c.record) == 0 && c.recno != ownRecno)
            return Message{"Uwaga !", c.record.text("NAZWISKO") +
                                          " ma już zapisaną kartę na dzień " + LongDay(day) +
                                          " r.  !"};
    return std::nullopt;
}

std::optional<int> CardTable::NextSupplementaryNumber(int nrEw, const xb::Date& day,
                                                      std::optional<Message>* refusal) {
    std::set<int> taken;
    for (const auto& c : SupplementaryCards(nrEw, day))
        taken.insert(ktoraOf(c.record));
    // count is the number of distinct KTORA values, so cards sharing one number count once.
    int count = static_cast<int>(taken.size());
    if (count >= kMaxSupplementary) {
        if (refusal)
            *refusal = Message{"Przekroczone ograniczenia systemu !",
                               "Nie można w systemie zapisać więcej niż 9 dziennych kart pracy "
                               "jednemu pracownikowi !"};
        return std::nullopt;
    }
    // Normally the number after the count; when that is taken, the lowest free one. Example: taken
    // {1, 3} gives count 2, 3 is taken, and the loop stops at 2; taken {2, 3} gives 1. count is
    // below kMaxSupplementary and taken holds count numbers, so a free number exists within
    // 1..count+1.
    if (!taken.count(count + 1)) return count + 1;
    int number = 1;
    while (taken.count(number))
        ++number;
    return number;
}

CardSave CardTable::SaveMainCard(xb::Record card, uint32_t recno) {
    // Forced to 0, so a record passed in here is always stored as the main card.
    card.set("KTORA", 0.0);
    if (auto refusal = CheckSingleMainCard(card, recno)) return {0, refusal};
    int nrEw = nrEwOf(card);
    xb::Date day = card.date("Z_DNIA");
    CardLayout::PackLines(card);
    CardLayout::SetPair(card, "PRACY_R",
                        CardLayout::LinesMinutes(card) + SupplementaryMinutes(nrEw, day));
    uint32_t written = write(card, recno);
    // An existing record is overwritten under its lock and needs no race check.
    if (recno != 0) return {written, std::nullopt};
    // Two desktops may append the same day's main card at once: the earlier record
    // stays, the later one is taken back.
    for (const auto& c : cardsOfDay(nrEw, day))
        if (ktoraOf(c.record) == 0 && c.recno < written) {
            removeRecord(written);
            return {0, CheckSingleMainCard(card, written)};
        }
    return {written, std::nullopt};
}

CardSave CardTable::SaveSupplementaryCard(xb::Record card, uint32_t recno) {
    int nrEw = nrEwOf(card);
    xb::Date day = card.date("Z_DNIA");
    auto main = MainCard(nrEw, day);
    // A supplementary card needs the day's main card, both for its NUMER and NAZWISKO and for the
    // total kept on it.
    if (!main)
        return {0, Message{"Uwaga !", "Brak karty głównej pracownika na ten dzień !\n\n"
                                      "Należy najpierw zapisać kartę główną."}};
    // Only a new card gets a number; an existing one keeps the KTORA of the record passed in.
    if (recno == 0) {
        std::optional<Message> refusal;
        auto number = NextSupplementaryNumber(nrEw, day, &refusal);
        if (!number) return {0, refusal};
        card.set("KTORA", static_cast<double>(*number));
    }
    card.set("NUMER", main->record.value("NUMER"));
    card.set("NAZWISKO", main->record.value("NAZWISKO"));
    CardLayout::ClearClasses(card);
    CardLayout::PackLines(card);
    uint32_t written = write(card, recno);
    if (recno == 0) {
        int number = ktoraOf(card);
        // The same race rule as for main cards, by KTORA: the earlier record keeps the number, and
        // the later one is deleted and told to retry.
        for (const auto& c : SupplementaryCards(nrEw, day))
            if (ktoraOf(c.record) == number && c.recno < written) {
                removeRecord(written);
                return {0, lostRace()};
            }
    }
    // Runs after every save, new or existing, so the main card's PRACY_R includes the changed
    // lines.
    UpdateDayTotal(nrEw, day);
    return {written, std::nullopt};
}

bool CardTable::UpdateDayTotal(int nrEw, const xb::Date& day) {
    auto main = MainCard(nrEw, day);
    if (!main) return false;
    // The supplementary minutes are summed before the lock; the main card's own lines are read
    // again under it, from the current record.
    int supplementary = SupplementaryMinutes(nrEw, day);
    xb::Table& table = cards_.table();
    underLock(table, main->recno, [&] {
        xb::Record fresh =
            table.read(main->recno); // another desktop may have changed the card since
        // A main card deleted meanwhile is left alone, yet the call still returns true.
        if (fresh.deleted()) return;
        CardLayout::SetPair(fresh, "PRACY_R", CardLayout::LinesMinutes(fresh) + supplementary);
        table.write(main->recno, fresh);
    });
    return true;
}

uint32_t CardTable::AppendMainCards(const std::vector<xb::Record>& cards) {
    // Records are appended as given, without the single-main-card check, line packing or PRACY_R
    // of SaveMainCard. An empty list touches nothing and gives 0.
    return cards.empty() ? 0 : cards_.table().appendMany(cards);
}

size_t CardTable::DeleteDay(int nrEw, const xb::Date& day) {
    std::vector<Card> cards = cardsOfDay(nrEw, day);
    xb::Table& table = cards_.table();
    std::vector<uint32_t> locked;
    auto release = [&] {
        for (uint32_t r : locked)
            table.unlock(r);
    };
    for (const auto& c : cards) {
        // Every card of the day is locked before any is marked. A card held elsewhere stops the
        // day with nothing deleted, and the locks taken so far are released.
        if (!table.tryLock(c.recno)) {
            release();
            throw xb::Error(xb::ErrorCode::RecordLocked,
                            "Karta " + std::to_string(c.recno) +
                                " jest edytowana przez innego użytkownika",
                            table.path());
        }
        locked.push_back(c.recno);
    }
    try {
        for (const auto& c : cards)
            table.setDeleted(c.recno, true);
    } catch (...) {
        release();
        throw;
    }
    release();
    // The number of cards marked, 0 when the day had none.
    return cards.size();
}

uint32_t CardTable::write(const xb::Record& card, uint32_t recno) {
    xb::Table& table = cards_.table();
    // recno 0 means a new record: it is appended and its new number returned.
    if (recno == 0) return table.append(card);
    underLock(table, recno, [&] { table.write(recno, card); });
    return recno;
}

void CardTable::removeRecord(uint32_t recno) {
    xb::Table& table = cards_.table();
    underLock(table, recno, [&] { table.setDeleted(recno, true); });
}

} // namespace ewidor
