#pragma once
// Import of daily cards from a time-clock export: a UTF-8 CSV with the header
// NR_EW,DZIEN,ST_KOSZT,ODDZIAL,NR_ZLEC,GODZ,MIN and one row per card line (the day as
// YYYY-MM-DD). The rows of one employee and day form one card; rows beyond the main
// card's six lines go to supplementary cards. Each card is classified and checked as the
// daily card window checks it on saving; a refused card is not written and is reported
// as "row: message" with the window's message. A day is written whole or not at all.
#include "CardEntry.h"
#include "WaitIndicator.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ewidor {

// An error that stops the import before anything is written (unreadable file, bad header).
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImportReport {
    int written = 0;
    int refused = 0;
    std::vector<std::string> refusals; // "row: message", in the order of the file
};

class CardImport {
public:
    static constexpr const char* kHeader = "NR_EW,DZIEN,ST_KOSZT,ODDZIAL,NR_ZLEC,GODZ,MIN";

    // `employees`: the group's staff. `entry` carries the month, the schedules and the
    // references; the import runs with its closed-month guard off (a bulk writer), so the
    // caller checks the month state once before.
    CardImport(CardEntry& entry, CardTable& cards, const CardReferences& references,
               const std::vector<CardEmployee>& employees, WaitIndicator* wait = nullptr);

    // Reads the whole file first (ImportError when it cannot be read or its header is
    // wrong), then writes card by card.
    ImportReport Run(const std::string& csvPath);

    // One refusal as the report prints it: the message's lines joined by single blanks.
    static std::string OneLine(const std::string& row, const std::string& text);

private:
    struct Row {
        int number = 0; // the record's number in the file, the header being 1
        std::string costCentre, department, orderNumber;
        int minutes = 0;
    };
    struct Day {
        int nrEw = 0;
        xb::Date date;
        std::vector<Row> rows;
        std::optional<int> refusalRow; // a malformed row of this card
    };
    using Refusals = std::vector<std::pair<int, std::string>>; // row, message text

    std::vector<Day> read(const std::string& csvPath, Refusals& refusals);
    std::optional<Message> importDay(Day& day);
    std::optional<Message> buildCards(const Day& day, const CardEmployee& employee,
                                      xb::Record& main, std::vector<xb::Record>& supplementary);
    xb::Record blankCard(const CardEmployee& employee, const xb::Date& date, int ktora);

    CardEntry& entry_;
    CardTable& cards_;
    const CardReferences& references_;
    std::map<int, CardEmployee> employees_;
    WaitIndicator* wait_;
    DayAbsences absences_;
};

} // namespace ewidor
