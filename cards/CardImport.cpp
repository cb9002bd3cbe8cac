/*
 * Imports daily cards from a CSV file. read checks the header and gathers the rows into one Day
 * per employee and date. For each day, importDay has buildCards spread the rows over a main card
 * and supplementary cards of CardLayout::kLines lines each, resolving order numbers and checking
 * the supplementary cards line by line. It then classifies the main card and runs CardEntry's save
 * checks before the cards are stored. Run does all days in one transaction, collects each refusal
 * with its row number, sorts them by row and flattens each to one report line.
 */
#include "CardImport.h"

#include "CardLayout.h"
#include "DayTexts.h"
#include "Error.h"
#include "Paths.h"
#include "Transaction.h"
#include "xbtool/Csv.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace ewidor {
namespace {

// The minutes of a full day, the most one day may carry.
constexpr int kDayMinutes = 1440;
// NR_EW, DZIEN, ST_KOSZT, ODDZIAL, NR_ZLEC, GODZ, MIN; a row with any other count gives no hours.
constexpr size_t kFields = 7;

const Message kMalformed{"Uwaga !", "Błędny wiersz: wymagane są pola NR_EW,DZIEN,ST_KOSZT,ODDZIAL,"
                                    "NR_ZLEC,GODZ,MIN (dzień jako RRRR-MM-DD, godziny i minuty "
                                    "liczbami całkowitymi) !"};
const Message kOverDay{"Uwaga ...", "Nie może być więcej niż 24 godziny pracy !"};
const Message kNoEmployee{"Uwaga ...", "Proszę wybrać pracownika !"};
const Message kNoTime{"Uwaga ...", "Ta karta nie zawiera żadnych godzin !"};
const Message kTooManyCards{"Przekroczone ograniczenia systemu !",
                            "Nie można w systemie zapisać więcej niż 9 dziennych kart pracy "
                            "jednemu pracownikowi !"};

// The whole trimmed text must be one integer: " 12 " gives 12, while "12a", "" or a value beyond
// int give none. A leading minus passes here, so the caller refuses negatives.
std::optional<int> integer(const std::string& text) {
    std::string t = trim(text);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// Only the RRRR-MM-DD shape goes to xb::Date::parse. A parse failure becomes none instead of an
// error, so only that row is refused.
std::optional<xb::Date> isoDay(const std::string& text) {
    std::string t = trim(text);
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    try {
        return xb::Date::parse(t);
    } catch (const xb::Error&) {
        return std::nullopt;
    }
}

// Only ASCII letters change, which suffices for the header names.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

CardImport::CardImport(CardEntry& entry, CardTable& cards, const CardReferences& references,
                       const std::vector<CardEmployee>& employees, WaitIndicator* wait)
    : entry_(entry), cards_(cards), references_(references), wait_(wait) {
    for (const auto& e : employees)
        employees_[e.nrEw] = e;
}

// The start and each run of blanks, tabs or line breaks become one space, and trailing ones are
// dropped: OneLine("7", "Uwaga\n\n x ") gives "7: Uwaga x".
std::string CardImport::OneLine(const std::string& row, const std::string& text) {
    std::string out = row + ":";
    bool pendingBlank = true;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

std::vector<CardImport::Day> CardImport::read(const std::string& csvPath, Refusals& refusals) {
    std::ifstream in(csvPath, std::ios::binary);
    if (!in) throw ImportError("Nie można odczytać pliku " + csvPath + " !");
    std::vector<std::string> fields;
    try {
        if (!xb::csv::readRecord(in, fields))
            throw ImportError("Plik " + csvPath + " jest pusty !");
        // A UTF-8 byte order mark before the first header name is dropped so the comparison sees
        // the name itself.
        if (!fields.empty() && fields[0].rfind("\xEF\xBB\xBF", 0) == 0) fields[0].erase(0, 3);
        std::string header;
        for (size_t i = 0; i < fields.size(); ++i)
            header += (i ? "," : "") + upper(trim(fields[i]));
        // Names are trimmed and upper-cased, so case and spaces around them don't matter, but
        // their order and count do.
        if (header != kHeader)
            throw ImportError("Plik " + csvPath + " nie zaczyna się nagłówkiem " +
                              std::string(kHeader) + " !");
        std::vector<Day> days;
        std::map<std::pair<int, std::string>, size_t> index;
        // Records are numbered from 2, the header being 1; a skipped blank line still takes its
        // number.
        for (int number = 2; xb::csv::readRecord(in, fields); ++number) {
            if (fields.size() == 1 && trim(fields[0]).empty()) continue; // a blank line
            auto nrEw = fields.size() >= 2 ? integer(fields[0]) : std::nullopt;
            auto date = fields.size() >= 2 ? isoDay(fields[1]) : std::nullopt;
            // Without a readable NR_EW and date a row cannot join a day, so it is refused on its
            // own.
            if (!nrEw || !date) {
                refusals.emplace_back(number, kMalformed.text);
                continue;
            }
            // Rows join their day by employee and ISO date wherever they stand in the file; days
            // keep the order of their first row.
            auto [it, added] = index.try_emplace({*nrEw, date->iso()}, days.size());
            if (added) days.push_back(Day{*nrEw, *date, {}, {}});
            Day& day = days[it->second];
            auto hours = fields.size() == kFields ? integer(fields[5]) : std::nullopt;
            auto minutes = fields.size() == kFields ? integer(fields[6]) : std::nullopt;
            // A bad or missing hour or minute refuses the whole day at its first such row. Later
            // rows are still gathered, but Run never imports that day.
            if (!hours || !minutes || *hours < 0 || *minutes < 0) {
                if (!day.refusalRow) day.refusalRow = number;
                continue;
            }
            Row row{number, trim(fields[2]), trim(fields[3]), trim(fields[4]), 0};
            // An hour over 24, a minute over 59 or a sum over 1440 is stored as 1441, which
            // buildCards refuses as too many hours. So 24:00 passes, while 23:60 and 24:01 do not.
            bool overDay = *hours > 24 || *minutes > 59 || 60 * *hours + *minutes > kDayMinutes;
            row.minutes = overDay ? kDayMinutes + 1 : 60 * *hours + *minutes;
            day.rows.push_back(row);
        }
        return days;
    } catch (const xb::Error& e) {
        throw ImportError("Plik " + csvPath + " nie jest poprawnym plikiem CSV: " + e.what());
    }
}

xb::Record CardImport::blankCard(const CardEmployee& employee, const xb::Date& date, int ktora) {
    xb::Record card = cards_.BlankCard();
    card.set("NUMER", static_cast<double>(entry_.context().packageNumber));
    card.set("NR_EW", static_cast<double>(employee.nrEw));
    card.set("Z_DNIA", date);
    card.set("NAZWISKO", employee.name);
    card.set("KTORA", static_cast<double>(ktora));
    return card;
}

std::optional<Message> CardImport::buildCards(const Day& day, const CardEmployee& employee,
                                              xb::Record& main,
                                              std::vector<xb::Record>& supplementary) {
    const size_t lines = CardLayout::kLines;
    // Rows beyond one main card and kMaxSupplementary supplementary cards of kLines each cannot be
    // stored.
    if (day.rows.size() > lines * (1 + CardTable::kMaxSupplementary)) return kTooManyCards;
    if (day.rows.size() > lines && !employee.category.czyKilka)
        return Message{"Uwaga !", employee.name +
                                      " nie może mieć kart uzupełniających: na karcie dziennej "
                                      "mieści się 6 pozycji !"};
    int total = 0;
    for (size_t i = 0; i < day.rows.size(); ++i) {
        const Row& row = day.rows[i];
        total += row.minutes;
        // The running total catches a day split over rows: 900 and 600 minutes pass one by one but
        // sum to 1500.
        if (row.minutes > kDayMinutes || total > kDayMinutes) return kOverDay;
        int order = 0;
        if (!row.orderNumber.empty()) {
            auto id = references_.OrderId(row.orderNumber);
            // An order number the references don't know refuses the day; an empty one leaves order
            // 0.
            if (!id)
                return Message{"Uwaga !",
                               "Proszę wprowadzić poprawne zlecenie na stanowisku kosztów " +
                                   row.costCentre.substr(0, 4) + "  !"};
            order = *id;
        }
        size_t card = i / lines;
        if (card > supplementary.size())
            supplementary.push_back(blankCard(employee, day.date, static_cast<int>(card)));
        xb::Record& target = card == 0 ? main : supplementary[card - 1];
        int line = static_cast<int>(i % lines);
        target.set(CardLayout::LineField("GODZ", line), static_cast<double>(row.minutes / 60));
        target.set(CardLayout::LineField("MIN", line), static_cast<double>(row.minutes % 60));
        target.set(CardLayout::LineField("ST_KOSZT", line), row.costCentre);
        target.set(CardLayout::LineField("ODDZIAL", line), row.department);
        target.set(CardLayout::LineField("ZL_ID", line), static_cast<double>(order));
    }
    if (employee.category.jednoSk) {
        // One cost centre a day: the whole day on the home cost centre, as the window books it.
        int sum = CardLayout::LinesMinutes(main);
        for (int line = 1; line < CardLayout::kLines; ++line) {
            main.set(CardLayout::LineField("GODZ", line), 0.0);
            main.set(CardLayout::LineField("MIN", line), 0.0);
            main.set(CardLayout::LineField("ST_KOSZT", line), std::string());
            main.set(CardLayout::LineField("ODDZIAL", line), std::string());
            main.set(CardLayout::LineField("ZL_ID", line), 0.0);
        }
        main.set("GODZ", static_cast<double>(sum / 60));
        main.set("MIN", static_cast<double>(sum % 60));
        main.set("ST_KOSZT", employee.homeCostCentre);
        main.set("ODDZIAL", employee.homeDepartment);
    }
    // Supplementary cards are checked here line by line and must carry time; the main card is
    // checked by CheckSave in importDay.
    for (auto& card : supplementary) {
        for (int line = 0; line < CardLayout::kLines; ++line)
            if (auto refusal = entry_.CheckLine(card, line, employee)) return refusal->message;
        if (CardLayout::LinesMinutes(card) == 0) return kNoTime;
    }
    return std::nullopt;
}

std::optional<Message> CardImport::importDay(Day& day) {
    const CardEntryContext& context = entry_.context();
    // A date outside the package span is refused before the employee is looked up.
    if (day.date < context.firstDay || day.date > context.lastDay)
        return Message{"Uwaga !", "Dzień " + LongDay(day.date) + " r. nie należy do miesiąca " +
                                      context.monthLabel + " r. !"};
    auto found = employees_.find(day.nrEw);
    if (found == employees_.end()) return kNoEmployee;
    const CardEmployee& employee = found->second;
    xb::Record main = blankCard(employee, day.date, 0);
    std::vector<xb::Record> supplementary;
    if (auto refusal = buildCards(day, employee, main, supplementary)) return refusal;
    // The supplementary minutes go to Classify and CheckSave, which judge the main card with the
    // day's whole time.
    int extra = 0;
    for (const auto& card : supplementary)
        extra += CardLayout::LinesMinutes(card);
    ClassBounds bounds;
    entry_.Classify(main, employee, extra, true, bounds);
    // Recno 0 marks a new card. It is checked against the absences loaded once in Run.
    if (auto refusal = entry_.CheckSave(main, 0, &employee, extra, absences_, bounds))
        return refusal->message;
    // As in CardEntry::Save, the checks come before the lines are packed.
    CardLayout::PackLines(main);
    CardSave saved = cards_.SaveMainCard(main);
    if (saved.refusal) return saved.refusal;
    for (auto& card : supplementary) {
        CardSave more = cards_.SaveSupplementaryCard(card);
        if (more.refusal) {
            // The main card is already stored at this point, so the delete takes back what of the
            // day was saved.
            cards_.DeleteDay(day.nrEw, day.date); // the day goes whole or not at all
            return more.refusal;
        }
    }
    return std::nullopt;
}

ImportReport CardImport::Run(const std::string& csvPath) {
    Refusals refusals;
    std::vector<Day> days = read(csvPath, refusals);
    int written = 0;
    const CardEntryContext& context = entry_.context();
    // The absences are read for the whole package span, after the file, so a file error reads
    // nothing.
    absences_.Load(context.yearDir, context.firstDay, context.lastDay, std::nullopt, references_);
    if (wait_) {
        wait_->SetText("Trwa import kart pracy ...");
        wait_->SetMaximum(static_cast<int>(days.size()));
        wait_->Show();
    }
    // One transaction for the whole file: an error that stops the import leaves the table
    // as it was, and the cards reach the disk with one sync instead of one per card.
    xb::Transaction transaction;
    for (Day& day : days) {
        std::optional<Message> refusal;
        // A day with a malformed row is refused at that row; other refusals of a day are charged
        // to its first row.
        if (day.refusalRow)
            refusals.emplace_back(*day.refusalRow, kMalformed.text);
        else if ((refusal = importDay(day)))
            refusals.emplace_back(day.rows.front().number, refusal->text);
        else
            ++written;
        if (wait_) wait_->Step();
    }
    // A refused day leaves nothing stored, since a failed supplementary save deletes the day, so
    // the single commit keeps just the imported days.
    transaction.commit();
    if (wait_) wait_->Close();
    // A stable sort by row merges the refusals from parsing with those of days in file order, and
    // refusals on the same row keep their order.
    std::stable_sort(refusals.begin(), refusals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ImportReport report;
    report.written = written;
    report.refused = static_cast<int>(refusals.size());
    for (const auto& [row, text] : refusals)
        report.refusals.push_back(OneLine(std::to_string(row), text));
    return report;
}

} // namespace ewidor
