/*
 * Sets up one test year in a fixture directory. It writes the tables a card test needs, then loads
 * the references and holidays for month 3 and opens the card table with one CardEntry on it. Tests
 * build card records with card() and setLine, save them through the entry, and count what reached
 * disk with records(). closeMonth stands in for another desktop setting the month header's state.
 * Every entry made here calls schedule and the lastVacationId counter through this object, so the
 * site must outlive its entries.
 */
#pragma once
// A small year of group 17 for the card tests: March 2026 (the 1st a Sunday). Kowalski
// works 8:00 on weekdays; Nowak has no schedule; Zielinski left before the month.
// Vacations, a sick leave and cost centres with each order rule.
#include "CardEntry.h"
#include "CardLayout.h"
#include "Dataset.h"
#include "Table.h"

#include "../data/Fixture.h"

#include <memory>
#include <string>

namespace cardtest {

using namespace ewidor;

// kNumer is the group times 100 plus the month: 17 × 100 + 3 = 1703.
constexpr int kNumer = 1703; // group 17, March
// Minutes per hour, so a full weekday of 8 * H is 480 minutes.
constexpr int H = 60;

class CardEntrySite {
public:
    explicit CardEntrySite(bool withMapa = false) {
        dir = fx.yearDir(2026);
        cardsPath = fx.table("KARTYDZ", dir);
        // Each cost centre row combines the order flags differently. 54000, which every employee
        // is on, is the only row with CZY_ZLEC false.
        fx.table("STAKOSZ", dir,
                 {{{"KOD", "50100"},
                   {"CZY_ZLEC", true},
                   {"POZA_ZLEC", false},
                   {"KTORA_CYF", "2"},
                   {"CYFRY", "13"}},
                  {{"KOD", "50300"}, {"CZY_ZLEC", true}, {"POZA_ZLEC", false}, {"KTORA_CYF", "0"}},
                  {{"KOD", "52100"},
                   {"CZY_ZLEC", true},
                   {"POZA_ZLEC", true},
                   {"KTORA_CYF", "1"},
                   {"CYFRY", "9"}},
                  {{"KOD", "54000"}, {"CZY_ZLEC", false}}});
        fx.table(
            "KATZLEC", dir,
            {{{"ID_ZL", 1.0}, {"NR_ZLEC", "130101"}}, {{"ID_ZL", 2.0}, {"NR_ZLEC", "120017"}}});
        // Only UW and EW map to field names; the vacation code "10" below has no KodyUZ row.
        fx.table(
            "KodyUZ", dir,
            {{{"KOD", "UW"}, {"NAZ_POLA", "UWYP_U"}}, {{"KOD", "EW"}, {"NAZ_POLA", "EWIDENCJA"}}});
        // All three absences belong to Kowalski: UW on 10–12 March, EW on the 13th and code "10"
        // on the 19th. His sick leave in ZWOLN covers the 16th and 17th.
        fx.table("URLOPY", dir,
                 {vacation(101, "UW", 10, 12), vacation(101, "EW", 13, 13),
                  vacation(101, "10", 19, 19)});
        fx.table("ZWOLN", dir,
                 {{{"NR_EW", 101.0},
                   {"DATA_OD", xb::Date{2026, 3, 16}},
                   {"DATA_DO", xb::Date{2026, 3, 17}}}});
        // The package header table starts empty; its path is kept for closeMonth.
        headers = fx.table("NAG_PACZ", dir);
        if (withMapa)
            fx.table("MAPA", dir,
                     {{{"ST_KOSZT", "54000"},
                       {"ODDZIAL", "O01"},
                       {"POCZ_ROKU", true},
                       {"KONC_ROKU", true}},
                      {{"ST_KOSZT", "50100"},
                       {"ODDZIAL", "O01"},
                       {"ZLECENIE", "130101"},
                       {"KONC_ROKU", true}}});
        // The reference tables are written first, because they are loaded here for month 3 and the
        // card table opens on the next lines.
        references.Load(dir, 3);
        holidays.SetYear(2026);
        cards = std::make_unique<CardTable>(cardsPath);
        entry = makeEntry(*cards);
        // This runs after the member initialisers, so only Kowalski's category has czyKilka set.
        kowalski.category.czyKilka = true;
    }

    static test::Row vacation(int nrEw, const char* code, int from, int to) {
        return {{"NR_EW", static_cast<double>(nrEw)},
                {"KOD", code},
                {"OD_DNIA", xb::Date{2026, 3, from}},
                {"DO_DNIA", xb::Date{2026, 3, to}}};
    }

    // With the 1st a Sunday, (day - 1) % 7 gives 0 on Sundays and 6 on Saturdays. Day 7 is a
    // Saturday ('W'), and day 2 is a Monday with 'R' and 480 minutes. Nowak (102) gets an empty
    // entry, and Zielinski (103) gets 'r' with no time.
    static ScheduleEntry schedule(int nrEw, int day) {
        if (nrEw == 102) return {};
        if (nrEw == 103) return {true, 'r', 0, 0};
        int weekday = (day - 1) % 7; // 0 = Sunday
        if (weekday == 0 || weekday == 6) return {true, 'W', 0, 0};
        return {true, 'R', 8 * H, 1};
    }

    std::unique_ptr<CardEntry> makeEntry(CardTable& table, ClassSwitches switches = {},
                                         bool departments = true, bool emergencyMode = false) {
        CardEntryContext c;
        c.yearDir = dir;
        c.packageNumber = kNumer;
        c.year = 2026;
        c.month = 3;
        c.monthLabel = "Marzec 2026";
        c.firstDay = {2026, 3, 1};
        c.lastDay = {2026, 3, 31};
        c.switches = switches;
        c.departmentListEnabled = departments;
        c.emergencyMode = emergencyMode;
        // The lambda captures this. Each new vacation ID is one more than the last, so the first
        // one is 101.
        c.nextVacationId = [this] { return ++lastVacationId; };
        return std::make_unique<CardEntry>(c, table, references, holidays, extraDays, &schedule);
    }

    xb::Record card(const CardEmployee& who, int day, int minutes,
                    const std::string& centre = "54000", int order = 0) {
        xb::Record r = cards->BlankCard();
        r.set("NUMER", static_cast<double>(kNumer));
        r.set("NR_EW", static_cast<double>(who.nrEw));
        r.set("Z_DNIA", xb::Date{2026, 3, day});
        r.set("NAZWISKO", who.name);
        setLine(r, 0, minutes, centre, order);
        return r;
    }
    static void setLine(xb::Record& r, int line, int minutes, const std::string& centre,
                        int order = 0, const std::string& department = "O01") {
        r.set(CardLayout::LineField("GODZ", line), static_cast<double>(minutes / 60));
        r.set(CardLayout::LineField("MIN", line), static_cast<double>(minutes % 60));
        r.set(CardLayout::LineField("ST_KOSZT", line), centre);
        r.set(CardLayout::LineField("ZL_ID", line), static_cast<double>(order));
        r.set(CardLayout::LineField("ODDZIAL", line), department);
    }
    // The table is reopened on each call, so the count reflects what is on disk rather than the
    // entry's view.
    uint32_t records() { return xb::Table::open(cardsPath)->recordCount(); }
    // Another desktop closes the month: its header (appended open by a save) gets the state.
    void closeMonth(char state) {
        xb::Dataset h(headers);
        h.open();
        if (h.locate({{"NUMER", static_cast<double>(kNumer)}})) {
            h.edit();
        } else {
            h.append();
            h.set("NUMER", static_cast<double>(kNumer));
        }
        h.set("STAN", std::string(1, state));
        h.post();
    }

    // The fixture is declared first, so it is destroyed last. The entry, declared after the card
    // table it references, is destroyed first.
    test::Fixture fx;
    std::string dir, cardsPath, headers;
    // Starting at 100 makes the first ID handed out 101.
    int lastVacationId = 100; // the URLOPY counter
    CardReferences references;
    HolidayTable holidays;
    ExtraDays extraDays;
    std::unique_ptr<CardTable> cards;
    std::unique_ptr<CardEntry> entry;
    // Each employee has the same cost centre and department as card() and setLine use by default.
    CardEmployee kowalski{101, "Kowalski Jan", {}, "54000", "O01", 0};
    CardEmployee nowak{102, "Nowak Anna", {}, "54000", "O01", 0};
    std::vector<CardEmployee> staff() const { return {kowalski, nowak, zielinski}; }
    CardEmployee zielinski{103, "Zieliński Piotr", {}, "54000", "O01", 0};
};

} // namespace cardtest
