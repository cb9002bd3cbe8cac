#pragma once
// The card site of CardSite.h with a staff of two categories and schedules a test can
// change day by day, for the bulk writers (series and filling). March 2026: the 1st a
// Sunday; everybody works 8:00 on weekdays unless a test says otherwise.
#include "CardSite.h"

#include <map>
#include <utility>

namespace cardtest {

class BulkSite : public CardEntrySite {
public:
    explicit BulkSite(ClassSwitches switches = {}) {
        workers.id = 1;
        workers.name = "Robotnicy";
        workers.jednoSk = true;
        workers.czyKilka = true;
        clerks.id = 2;
        clerks.name = "Pracownicy umysłowi";
        kowalski = employee(101, "Kowalski Jan", workers);
        nowak = employee(102, "Nowak Anna", workers);
        bialy = employee(104, "Biały Adam", clerks);
        zielinski = employee(103, "Zieliński Piotr", workers);
        rebuild(switches);
    }

    CardEmployee employee(int nrEw, const std::string& name, const Category& category) const {
        CardEmployee e{nrEw, name, category, "54000", "O01", 0};
        e.status = category.id;
        e.etat = 1.0;
        return e;
    }
    // A new entry on the site's table with these switches and the changeable schedules.
    void rebuild(ClassSwitches switches = {}, bool homeOrder = false) {
        CardEntryContext c = entry->context();
        c.switches = switches;
        c.jestMacierzysteZlecenie = homeOrder;
        entry =
            std::make_unique<CardEntry>(c, *cards, references, holidays, extraDays,
                                        [this](int nrEw, int day) { return lookup(nrEw, day); });
    }
    ScheduleEntry lookup(int nrEw, int day) const {
        auto found = days.find({nrEw, day});
        if (found != days.end()) return found->second;
        if (nrEw == 103) return {};
        int weekday = (day - 1) % 7; // 0 = Sunday
        if (weekday == 0 || weekday == 6) return {true, 'W', 0, 0};
        return {true, 'R', 8 * H, 1};
    }
    // Cards of the table (main and supplementary) of one employee, by day and KTORA.
    std::vector<Card> allCards(int nrEw) {
        std::vector<Card> found;
        for (int d = 1; d <= 31; ++d) {
            if (auto main = cards->MainCard(nrEw, {2026, 3, d})) found.push_back(*main);
            for (auto& c : cards->SupplementaryCards(nrEw, {2026, 3, d}))
                found.push_back(c);
        }
        return found;
    }
    std::vector<CardEmployee> bulkStaff() const { return {bialy, kowalski, nowak, zielinski}; }

    Category workers, clerks;
    CardEmployee bialy;
    std::map<std::pair<int, int>, ScheduleEntry> days; // (NR_EW, day of month) overrides
};

} // namespace cardtest
