// Daily card entry on a year of about 1,000,000 cards (66 groups of 60 employees):
// opening the daily card window for a 60-employee group, saving one card (time and the
// bytes read, from /proc/self/io), and importing a month of cards for a group of 500
// employees from a CSV.
//   card_entry_bench DIR     (DIR is emptied and reused)
#include "CardImport.h"
#include "CardLayout.h"
#include "CardYear.h"
#include "PackageNumber.h"
#include "ScriptedPrompter.h"
#include "TKartaDzienna.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <QApplication>
#include <QTableWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ewidor;
using namespace benchcards;

namespace {

// 66 groups of 60 give 3,960 cards a weekday, about a million a year; window group 33 lies inside
// that range, so its month already holds cards.
constexpr int kGroups = 66, kStaff = 60;
// Group 400 is beyond the built groups, so its 500 employees (400001 to 400500) have no cards
// before the import.
constexpr int kWindowGroup = 33, kImportGroup = 400, kImportStaff = 500;
constexpr int kMonth = 3;

// Reads the rchar counter, the bytes passed through read calls whether or not they came from the
// page cache, or returns -1 when the line is absent.
long bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

void table(const std::string& dir, const char* name,
           const std::vector<std::vector<std::pair<std::string, xb::Value>>>& rows) {
    // Creates the named site table in dir from the catalogue and appends one record per row; an
    // empty row list leaves the table empty.
    auto t = xb::Table::open(TableFactory::Create(TableCatalogue().site(name), dir));
    for (const auto& row : rows) {
        xb::Record r = t->blankRecord();
        for (const auto& [field, value] : row)
            r.set(field, value);
        t->append(r);
    }
}

std::vector<CardEmployee> staffOf(int group, int count) {
    std::vector<CardEmployee> staff;
    // Numbers and names match BuildCardYear's for the same group: e = 1 of group 33 is 33001,
    // "Pracownik 33/0".
    for (int e = 1; e <= count; ++e)
        staff.push_back({group * 1000 + e,
                         "Pracownik " + std::to_string(group) + "/" + std::to_string(e - 1),
                         {},
                         "54000",
                         "O01",
                         0});
    return staff;
}

ScheduleEntry schedule(int, int day) {
    bool working = WorkingDay({kYear, kMonth, day});
    // The first argument is ignored: every employee has a working day on weekdays and a free one
    // on Saturday and Sunday.
    return {true, working ? 'R' : 'W', working ? 480 : 0, working ? 1 : 0};
}

struct Month {
    std::string dir;
    CardReferences references;
    HolidayTable holidays;
    ExtraDays extraDays;
    std::unique_ptr<CardTable> cards;
    // Declared last, so it is destroyed first, while the tables and references it was handed still
    // exist.
    std::unique_ptr<CardEntry> entry;

    Month(const std::string& d, const std::string& path, int group) : dir(d) {
        references.Load(dir, kMonth);
        holidays.SetYear(kYear);
        cards = std::make_unique<CardTable>(path);
        CardEntryContext c;
        c.yearDir = dir;
        c.packageNumber = PackageNumber::Encode(group, kMonth);
        c.year = kYear;
        c.month = kMonth;
        c.monthLabel = "Marzec 2026";
        c.firstDay = {kYear, kMonth, 1};
        c.lastDay = {kYear, kMonth, 31};
        entry = std::make_unique<CardEntry>(c, *cards, references, holidays, extraDays, &schedule);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: card_entry_bench DIR\n");
        return 2;
    }
    // Set before QApplication is made, so the windows are built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string dir = std::string(argv[1]) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto start = Clock::now();
    std::string path = BuildCardYear(dir, kGroups, kStaff);
    table(dir, "STAKOSZ", {{{"KOD", "54000"}, {"CZY_ZLEC", false}}});
    table(dir, "KATZLEC", {{{"ID_ZL", 1.0}, {"NR_ZLEC", "100101"}}});
    for (const char* name : {"KodyUZ", "URLOPY", "ZWOLN", "NAG_PACZ"})
        table(dir, name, {});
    std::printf("built %u cards in %.1f s\n", xb::Table::open(path)->recordCount(), Seconds(start));

    std::vector<CardEmployee> staff = staffOf(kWindowGroup, kStaff);
    ScriptedPrompter prompter;
    // Each run builds a fresh Month, so the time includes loading references and opening the card
    // table.
    TimeRuns("open the daily card window (60 employees)", 7, [&] {
        Month month(dir, path, kWindowGroup);
        TKartaDzienna window(*month.entry, *month.cards, {"Karta dzienna", staff, true, false},
                             prompter);
        return static_cast<size_t>(window.ListaKart->rowCount());
    });

    Month month(dir, path, kWindowGroup);
    int day = 2;
    long readTotal = 0, saves = 0;
    TimeRuns("save one new card", 9, [&] {
        // Starting from March 2, each run moves to the next weekday, so the nine saves land on
        // nine different days.
        while (!WorkingDay({kYear, kMonth, day}))
            ++day;
        const CardEmployee& who = staff[17];
        xb::Date date{kYear, kMonth, day++};
        // The built year already holds this employee's card (33018) for the day; it is removed
        // first so Save writes a new card.
        month.cards->DeleteDay(who.nrEw, date);
        xb::Record card = month.cards->BlankCard();
        card.set("NUMER", static_cast<double>(PackageNumber::Encode(kWindowGroup, kMonth)));
        card.set("NR_EW", static_cast<double>(who.nrEw));
        card.set("Z_DNIA", date);
        card.set("NAZWISKO", who.name);
        month.entry->FillNewCard(card, who);
        ClassBounds bounds;
        // Only Save is bracketed, so the bytes counted are those read while saving.
        long before = bytesRead();
        SaveOutcome out = month.entry->Save(card, 0, &who, bounds, prompter);
        readTotal += bytesRead() - before;
        ++saves;
        return out.saved ? size_t{1} : size_t{0};
    });
    std::printf("%-44s %7.1f KB per save\n", "read while saving", readTotal / 1024.0 / saves);

    std::string csv = dir + "import.csv";
    {
        std::ofstream out(csv);
        out << CardImport::kHeader << "\n";
        for (int e = 1; e <= kImportStaff; ++e)
            for (int d = 1; d <= 31; ++d)
                if (WorkingDay({kYear, kMonth, d}))
                    out << kImportGroup * 1000 + e << ",2026-03-" << (d < 10 ? "0" : "") << d
                        << ",54000,O01,,8,0\n";
    }
    Month importing(dir, path, kImportGroup);
    importing.entry->guard().setEnabled(false);
    std::vector<CardEmployee> many = staffOf(kImportGroup, kImportStaff);
    // The clock starts after the CSV is written and the month loaded, so only the import is timed.
    start = Clock::now();
    ImportReport report =
        CardImport(*importing.entry, *importing.cards, importing.references, many).Run(csv);
    std::printf("%-44s %7d cards  %.2f s (refused %d)\n", "import a month for 500 employees",
                report.written, Seconds(start), report.refused);
    return 0;
}
