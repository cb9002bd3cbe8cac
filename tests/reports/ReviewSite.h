#pragma once
// A small year of group 17 for the review tests: March 2026 open, three employees of the
// staff table (Łoś, Lis, Żak), their cards with split lines on named cost centres, a
// department and an order, and a signed-in clerk.
#include "CardLayout.h"
#include "CardTable.h"
#include "Session.h"

#include "../data/Fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace reviewtest {

using namespace ewidor;

struct Line {
    int minutes;
    std::string centre;
    int order = 0;
};

class ReviewSite {
public:
    static constexpr int kGroup = 17;

    ReviewSite() {
        dir = fx.yearDir(2026);
        fx.table("KOS", fx.root(),
                 {staff(101, "Łoś", "Adam"), staff(102, "Lis", "Ewa"), staff(103, "Żak", "Ewa")});
        fx.table("KARTYDZ", dir);
        fx.table("ARCHIWDZ", dir);
        fx.table(
            "STAKOSZ", dir,
            {{{"KOD", "ST001"}, {"NAZWA", "Montaż"}}, {{"KOD", "ST002"}, {"NAZWA", "Lakiernia"}}});
        fx.table("Oddzialy", dir, {{{"NR_ODDZ", "O01"}, {"NAZWA_ODDZ", "Oddział główny"}}});
        fx.table("KATZLEC", dir,
                 {{{"ID_ZL", 1.0}, {"NR_ZLEC", "130101"}, {"NAZWA_ZL", "Remont hali"}}});
        session.dirs.DataRoot = fx.root();
        session.YearDir = dir;
        session.SelectedYear = 2026;
        session.YearText = "2026";
        session.SelectedMonth = 3;
        session.MonthLabel = "marzec 2026";
        session.GroupNumber = kGroup;
        session.GroupName = "Warsztat";
        session.Users.push_back(UserRecord{});
        session.CurrentUser = 0;
        for (int m = 1; m <= 12; ++m)
            session.MonthStates.set(m, MonthStates::kOpen);
    }

    static test::Row staff(int nr, const char* surname, const char* first) {
        return {{"NR_EW", double(nr)},
                {"NAZWISKO", std::string(surname)},
                {"IMIE", std::string(first)}};
    }

    // A main card (or the next supplementary card) of the group; `classes` sets G/M pairs.
    xb::Record card(int nrEw, const std::string& name, xb::Date day, std::vector<Line> lines,
                    std::vector<std::pair<const char*, int>> classes = {}, bool archive = false) {
        CardTable cards(CardTable::PathIn(dir, archive));
        xb::Record r = cards.BlankCard();
        r.set("NUMER", double(kGroup * 100 + day.month));
        r.set("NR_EW", double(nrEw));
        r.set("Z_DNIA", day);
        r.set("NAZWISKO", name);
        for (size_t k = 0; k < lines.size(); ++k) {
            int n = static_cast<int>(k);
            r.set(CardLayout::LineField("GODZ", n), double(lines[k].minutes / 60));
            r.set(CardLayout::LineField("MIN", n), double(lines[k].minutes % 60));
            r.set(CardLayout::LineField("ST_KOSZT", n), lines[k].centre);
            r.set(CardLayout::LineField("ZL_ID", n), double(lines[k].order));
            r.set(CardLayout::LineField("ODDZIAL", n), std::string("O01"));
        }
        for (auto [stem, minutes] : classes)
            CardLayout::SetPair(r, stem, minutes);
        return r;
    }
    void save(const xb::Record& r, bool supplementary = false, bool archive = false) {
        CardTable cards(CardTable::PathIn(dir, archive));
        CardSave saved = supplementary ? cards.SaveSupplementaryCard(r) : cards.SaveMainCard(r);
        if (saved.refusal) throw std::runtime_error(saved.refusal->text); // the fixture is wrong
    }

    // Łoś: 2 March 9:30 with 1:30 overtime at 50 %; 3 March six lines of 1:00 and a
    // supplementary card of 2:05. Lis: 2 March 7:45 and a day of sick leave on the 4th.
    void march() {
        save(card(101, "Łoś Adam", {2026, 3, 2}, {{8 * 60, "ST001", 1}, {90, "ST002"}},
                  {{"N50_N", 90}}));
        std::vector<Line> six(6, Line{60, "ST001", 1});
        save(card(101, "Łoś Adam", {2026, 3, 3}, six));
        save(card(101, "Łoś Adam", {2026, 3, 3}, {{125, "ST002"}}), true);
        save(card(102, "Lis Ewa", {2026, 3, 2}, {{7 * 60 + 45, "ST002"}}));
        save(card(102, "Lis Ewa", {2026, 3, 4}, {}, {{"ROBCHOR", 480}}));
    }

    test::Fixture fx;
    std::string dir;
    Session session;
};

} // namespace reviewtest
