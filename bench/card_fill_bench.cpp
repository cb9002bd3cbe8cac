// Filling empty working days for a group of 500 employees (about 11,000 cards of March)
// in a year that already holds the cards of other groups (default 66 groups of 60, about
// 1,000,000 cards), with the tags WgDat and WgPrac kept; then the same run again, which
// finds every day filled and writes nothing. Commits sync as the program ships unless
// XBENGINE_DURABILITY=deferred is set.
//   card_fill_bench DIR [GROUPS]     (DIR is emptied and reused)
#include "CardFill.h"
#include "CardYear.h"
#include "PackageNumber.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace ewidor;
using namespace benchcards;

namespace {

constexpr int kStaff = 60, kFillGroup = 400, kFillStaff = 500, kMonth = 3;

void emptyTable(const std::string& dir, const char* name) {
    TableFactory::Create(TableCatalogue().site(name), dir);
}

ScheduleEntry schedule(int, int day) {
    bool working = WorkingDay({kYear, kMonth, day});
    return {true, working ? 'R' : 'W', working ? 480 : 0, working ? 1 : 0};
}

std::vector<CardEmployee> staff() {
    Category category;
    category.id = 1;
    category.name = "Robotnicy";
    category.jednoSk = true;
    std::vector<CardEmployee> staff;
    for (int e = 1; e <= kFillStaff; ++e) {
        CardEmployee who{
            kFillGroup * 1000 + e, "Pracownik " + std::to_string(e), category, "54000", "O01", 0};
        who.status = 1;
        staff.push_back(who);
    }
    return staff;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: card_fill_bench DIR [GROUPS]\n");
        return 2;
    }
    const int groups = argc > 2 ? std::stoi(argv[2]) : 66;
    std::string dir = std::string(argv[1]) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto start = Clock::now();
    std::string path = BuildCardYear(dir, groups, kStaff);
    for (const char* name : {"STAKOSZ", "KATZLEC", "KodyUZ", "URLOPY", "ZWOLN", "NAG_PACZ"})
        emptyTable(dir, name);
    uint32_t before = xb::Table::open(path)->recordCount();
    std::printf("built %u cards in %.1f s\n", before, Seconds(start));

    CardReferences references;
    references.Load(dir, kMonth);
    HolidayTable holidays;
    holidays.SetYear(kYear);
    ExtraDays extraDays;
    CardTable cards(path);
    CardEntryContext c;
    c.yearDir = dir;
    c.packageNumber = PackageNumber::Encode(kFillGroup, kMonth);
    c.year = kYear;
    c.month = kMonth;
    c.monthLabel = "Marzec 2026";
    c.firstDay = {kYear, kMonth, 1};
    c.lastDay = {kYear, kMonth, 31};
    CardEntry entry(c, cards, references, holidays, extraDays, &schedule);
    ScriptedPrompter prompter;
    CardFill fill(entry, cards, "Grupa 400", staff(), prompter);

    start = Clock::now();
    FillOutcome out = fill.Run({1});
    double first = Seconds(start);
    std::printf("%-44s %7d cards  %.2f s\n", "fill a month for 500 employees", out.written, first);
    start = Clock::now();
    FillOutcome again = fill.Run({1});
    std::printf("%-44s %7d cards  %.2f s\n", "the same run again (nothing missing)", again.written,
                Seconds(start));
    uint32_t after = xb::Table::open(path)->recordCount();
    std::printf("records %u -> %u; the tags are checked by: xbtool check %s\n", before, after,
                path.c_str());
    return after - before == static_cast<uint32_t>(out.written) ? 0 : 1;
}
