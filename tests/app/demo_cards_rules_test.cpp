// The demo site's daily cards: of every kind the card windows show, and each carrying the
// classes the classification gives it.
#include "DemoRulesSite.h"

#include "CardEntry.h"
#include "CardLayout.h"
#include "CardOpening.h"
#include "DemoSession.h"
#include "MonthSchedule.h"
#include "PackageNumber.h"

#include <gtest/gtest.h>

#include <map>

using namespace ewidor;
using namespace demorules;

namespace {

struct MonthCards {
    std::vector<Card> main;
    std::map<uint32_t, std::vector<Card>> supplementary; // by the main card's record
};

// The cards of a package in the table its month state names.
MonthCards cardsOf(int group, int month, int year = kYear) {
    CardTable table(CardTable::PathIn(YearDir(year), State(group, month, year) == 'A'));
    MonthCards out;
    out.main =
        table.MainCardsOfPackage(PackageNumber::Encode(group, month), PackageOrder::ByNameThenDay);
    for (const Card& c : out.main)
        out.supplementary[c.recno] = table.SupplementaryCards(
            static_cast<int>(c.record.number("NR_EW")), c.record.date("Z_DNIA"));
    return out;
}

} // namespace

// Cards of work up to the day before the site's day, none after it (only a planned
// vacation's), and of every kind: overtime, nights, holiday work, several orders a day,
// supplementary cards, absences.
TEST(DemoCards, PastDaysHoldCardsOfEveryKind) {
    int supplementary = 0, overtime = 0, nights = 0, holidays = 0, split = 0, absences = 0;
    xb::Date latest;
    for (int group : demo::GroupNumbers()) {
        for (int month = 1; month <= 5; ++month) {
            MonthCards cards = cardsOf(group, month);
            for (const Card& c : cards.main) {
                if (!HasAbsenceHours(c.record)) latest = std::max(latest, c.record.date("Z_DNIA"));
                supplementary += static_cast<int>(cards.supplementary[c.recno].size());
                CardClasses classes = CardClasses::Read(c.record);
                overtime += classes.Overtime() > 0;
                nights += classes.nocne1 > 0;
                holidays += classes.swieta > 0;
                split += CardLayout::LineMinutes(c.record, 1) > 0;
                absences += HasAbsenceHours(c.record);
            }
        }
    }
    EXPECT_EQ(latest, (xb::Date{kYear, 5, 13}));
    EXPECT_GT(supplementary, 0);
    EXPECT_GT(overtime, 0);
    EXPECT_GT(nights, 0);
    EXPECT_GT(holidays, 0);
    EXPECT_GT(split, 0);
    EXPECT_GT(absences, 0);
}

// Each main card of both years carries what the classification gives it for its day and
// employee; a supplementary card carries no classes.
TEST(DemoCards, EveryCardCarriesTheClassificationsClasses) {
    int checked = 0;
    for (const auto& [year, months] : {std::pair{kPrevious, 12}, {kYear, 5}}) {
        demo::SiteSession site(SiteRoot(), year);
        for (int group : demo::GroupNumbers()) {
            for (int month = 1; month <= months; ++month) {
                site.Select(group, month);
                Session& s = site.session;
                const int numer = PackageNumber::Encode(group, month);
                auto schedule = LoadMonthSchedule(s, site.data, numer);
                ASSERT_TRUE(schedule) << numer;
                CardReferences references;
                references.Load(s.YearDir, month);
                CardTable table(CardTable::PathIn(s.YearDir, State(group, month, year) == 'A'));
                CardEntry entry(EntryContextOf(s, numer), table, references, s.holidays,
                                s.extraDays, *schedule);
                std::map<int, CardEmployee> staff;
                for (const CardEmployee& e : CardStaff(s.dirs.DataRoot, group, site.data.Grupy()))
                    staff[e.nrEw] = e;
                MonthCards cards = cardsOf(group, month, year);
                for (const Card& c : cards.main) {
                    int extra = 0;
                    for (const Card& more : cards.supplementary[c.recno]) {
                        EXPECT_EQ(CardClasses::Read(more.record), CardClasses{}) << more.recno;
                        extra += CardLayout::LinesMinutes(more.record);
                    }
                    xb::Record fresh = c.record;
                    ClassBounds bounds;
                    entry.Classify(fresh, staff.at(static_cast<int>(c.record.number("NR_EW"))),
                                   extra, true, bounds);
                    EXPECT_EQ(CardClasses::Read(fresh), CardClasses::Read(c.record))
                        << c.record.text("NAZWISKO") << " " << c.record.date("Z_DNIA").iso();
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 4000);
}
