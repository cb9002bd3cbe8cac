// The system renovation on a site whose daily card table holds 1,000,000 cards (goal:
// under 10 s). Builds a demo site in DIR, fills KARTYDZ of the current year with cards
// of the demo's employees, then times a maintenance run and a rescue run with their
// phases, and a maintenance run again after every thousandth card was deleted.
//   renovation_bench DIR [CARDS]     (DIR is emptied and reused)
#include "DemoBuilder.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "Renovation.h"
#include "ScriptedPrompter.h"
#include "Table.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using namespace ewidor;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kYear = 2026;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Prints every text with the time since the one before, so the phases show.
class TimingWait : public WaitIndicator {
public:
    void SetText(const std::string& text) override {
        if (text == last_) return;
        lap(text);
    }
    void SetMaximum(int) override {}
    void Step(int) override {}
    void Show() override { start_ = mark_ = Clock::now(); }
    void Close() override { lap("koniec"); }

private:
    void lap(const std::string& next) {
        if (!last_.empty()) std::printf("    %6.2f s  %s\n", seconds(mark_), last_.c_str());
        mark_ = Clock::now();
        last_ = next;
    }
    Clock::time_point start_ = Clock::now(), mark_ = Clock::now();
    std::string last_;
};

struct Employee {
    double number;
    int group;
    std::string name;
};

std::vector<Employee> employees(const std::string& root) {
    std::vector<Employee> out;
    auto kos = xb::Table::open(pathNoCase(root, "KOS.DBF"));
    for (uint32_t r = 1; r <= kos->recordCount(); ++r) {
        xb::Record e = kos->read(r);
        int group = static_cast<int>(e.number("JEDN"));
        if (PackageNumber::ValidGroup(group))
            out.push_back({e.number("NR_EW"), group, e.text("NAZWISKO") + " " + e.text("IMIE")});
    }
    return out;
}

void fillCards(const std::string& root, long count) {
    std::string path = pathNoCase(root + "Rok" + std::to_string(kYear) + "/", "KARTYDZ.DBF");
    std::vector<Employee> staff = employees(root);
    auto table = xb::Table::open(path);
    std::vector<xb::Record> batch;
    long made = 0;
    const long first = xb::Date{kYear, 1, 1}.julianDay();
    // Past the year's last day the cards of further shifts begin (KTORA 1, 2, ...).
    for (long i = 0; made < count; ++i) {
        xb::Date day = xb::Date::fromJulianDay(first + i % 365);
        for (const Employee& e : staff) {
            if (made == count) break;
            xb::Record r = table->blankRecord();
            r.set("NUMER", static_cast<double>(PackageNumber::Encode(e.group, day.month)));
            r.set("NR_EW", e.number);
            r.set("Z_DNIA", day);
            r.set("NAZWISKO", e.name);
            r.set("KTORA", static_cast<double>(i / 365));
            r.set("GODZ", 8.0);
            r.set("ST_KOSZT", "ST001");
            batch.push_back(std::move(r));
            ++made;
        }
        if (batch.size() >= 20000) {
            table->appendMany(batch);
            batch.clear();
        }
    }
    table->appendMany(batch);
}

void run(const std::string& root, RenovationForm form, const char* name) {
    ScriptedPrompter prompter;
    TimingWait wait;
    Renovation renovation(root, kYear, prompter, wait);
    std::printf("%s:\n", name);
    auto start = Clock::now();
    std::clock_t cpuStart = std::clock();
    RenovationOutcome outcome = renovation.Run(form);
    double total = seconds(start);
    // The processor time tells the program's own cost on a machine others share.
    double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    for (const auto& row : renovation.Rows())
        if (!row.note.empty()) std::printf("    %s: %s\n", row.name.c_str(), row.note.c_str());
    std::printf("  %s, %s, %s\n  total %.2f s (processor %.2f s), messages %zu\n",
                outcome.status.c_str(), CounterCheck::ResultLine(outcome.counters).c_str(),
                DataCheck::ResultLine(outcome.data).c_str(), total, cpu, prompter.entries().size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "renovation_bench DIR [CARDS]\n");
        return 2;
    }
    std::filesystem::path dir = std::filesystem::absolute(argv[1]);
    long cards = argc > 2 ? std::atol(argv[2]) : 1'000'000;
    std::filesystem::remove_all(dir);
    DemoOptions options;
    options.currentYear = kYear;
    DemoBuilder(options).Build(dir.string());
    std::string root = (dir / "BAZY_K").string() + "/";
    auto start = Clock::now();
    fillCards(root, cards);
    std::printf("site with %ld cards built in %.1f s\n", cards, seconds(start));
    std::string cardFile = pathNoCase(root + "Rok" + std::to_string(kYear) + "/", "KARTYDZ.DBF");
    std::printf("KARTYDZ.DBF: %.0f MB\n", std::filesystem::file_size(cardFile) / 1e6);
    run(root, RenovationForm::Maintenance, "Konserwacja systemu");
    run(root, RenovationForm::Rescue, "Ratunek");
    {
        // Deleted cards make the maintenance pack the table: the costlier path.
        xb::OpenOptions exclusive;
        exclusive.exclusive = true;
        auto table = xb::Table::open(cardFile, exclusive);
        for (uint32_t recno = 1; recno <= table->recordCount(); recno += 1000)
            table->setDeleted(recno, true);
    }
    run(root, RenovationForm::Maintenance, "Konserwacja systemu, co tysięczna karta usunięta");
    return 0;
}
