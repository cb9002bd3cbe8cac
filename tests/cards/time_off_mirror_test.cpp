// Hours taken off on a card in the emergency-overtime mode and their "10"/"0G" records in
// the vacations: the plan for every shape of the day's records, and the card window's save
// and delete keeping them in step (or leaving both as they were).
#include "CardSite.h"
#include "Paths.h"
#include "ReadyChild.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TimeOffMirror.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ewidor;
using cardtest::CardEntrySite;
using cardtest::H;

namespace {

// One row of the plan table. It holds the day's records as id, kind and minutes, the minutes taken
// off before, and the time off now as "10" minutes then "0G" minutes. It also holds the ids the
// plan must remove and the records it must write; id 0 in a write means a new record.
struct PlanCase {
    const char* what;
    std::vector<MirrorRecord> existing;
    int previous;
    TimeOff now;
    std::vector<uint32_t> remove;
    std::vector<MirrorWrite> write;
};

// Read across every case here, "10" goes to the first existing record and "0G" to the second, or
// to the first when "10" is not needed. Records beyond two are removed ahead of those no longer
// needed. A record already holding the right kind and minutes is not rewritten unless a second
// record is written beside it. With nothing taken before or now, even a leftover record stays.
const PlanCase kPlans[] = {
    {"no time off before or now", {{1, "10", 60}}, 0, {}, {}, {}},
    {"time off taken away", {{1, "10", 60}, {2, "0G", 30}}, 90, {}, {1, 2}, {}},
    {"beyond two records the rest goes",
     {{1, "10", 60}, {2, "0G", 30}, {3, "10", 5}},
     95,
     {60, 0},
     {3, 2},
     {{1, "10", 60}}},
    {"one record already right", {{4, "0G", 45}}, 45, {0, 45}, {}, {}},
    {"one record of the other kind", {{4, "0G", 45}}, 45, {60, 0}, {}, {{4, "10", 60}}},
    {"one record, new time", {{4, "10", 45}}, 45, {60, 0}, {}, {{4, "10", 60}}},
    {"two records, one kind", {{1, "10", 60}, {2, "0G", 30}}, 90, {0, 30}, {2}, {{1, "0G", 30}}},
    {"two records, both kinds",
     {{1, "0G", 60}, {2, "10", 30}},
     90,
     {20, 40},
     {},
     {{1, "10", 20}, {2, "0G", 40}}},
    {"one record, both kinds", {{7, "10", 60}}, 60, {60, 30}, {}, {{7, "10", 60}, {0, "0G", 30}}},
    {"no record, both kinds", {}, 0, {15, 30}, {}, {{0, "10", 15}, {0, "0G", 30}}},
    {"no record, one kind", {}, 0, {0, 30}, {}, {{0, "0G", 30}}},
};

TEST(TimeOffMirrorPlan, EveryShapeOfTheDaysRecords) {
    for (const PlanCase& c : kPlans) {
        // SCOPED_TRACE tags every failure in this pass with the case's name, so one failing shape
        // is told apart from the rest.
        SCOPED_TRACE(c.what);
        MirrorPlan plan = PlanMirror(c.existing, c.previous, c.now);
        EXPECT_EQ(plan.remove, c.remove);
        EXPECT_EQ(plan.write, c.write);
    }
}

// One live mirror record as the test sees it: kind, hours and minutes folded into minutes, and
// ID_UR; the defaulted == lets whole vectors be compared.
struct Mirror {
    std::string kod;
    int minutes, id;
    bool operator==(const Mirror&) const = default;
};

// The live "10"/"0G" records of Kowalski on 2 March, in record order.
std::vector<Mirror> mirrorOf(CardEntrySite& site) {
    // Opens the table anew on each call, so it reads what the last save or delete left on disk;
    // record numbers run from 1 to recordCount.
    auto table = xb::Table::open(pathNoCase(site.dir, "Urlopy.dbf"));
    std::vector<Mirror> out;
    for (uint32_t recno = 1; recno <= table->recordCount(); ++recno) {
        xb::Record r = table->read(recno);
        // Deleted records and other days are skipped; each kept record must also name the card's
        // NUMER, end on the same day and carry the employee's name.
        if (r.deleted() || r.date("OD_DNIA") != xb::Date{2026, 3, 2}) continue;
        EXPECT_EQ(r.number("NUMER"), cardtest::kNumer);
        EXPECT_EQ(r.date("DO_DNIA"), (xb::Date{2026, 3, 2}));
        EXPECT_EQ(r.text("OPIS_OBIEK"), site.kowalski.name);
        // GODZIN and MINUT are folded into minutes, e.g. 1 hour 30 gives 90.
        out.push_back({r.text("KOD"), static_cast<int>(r.number("GODZIN") * 60 + r.number("MINUT")),
                       static_cast<int>(r.number("ID_UR"))});
    }
    return out;
}

TEST(TimeOffMirrorCard, SaveAndDeleteKeepTheVacationsInStep) {
    CardEntrySite site;
    site.entry = site.makeEntry(*site.cards, {}, true, true);
    ScriptedPrompter prompter;
    ClassBounds bounds;
    // The first call finds no stored card and saves a new one with recno 0. Later calls take the
    // stored card through BeginEdit, which fills recno, so Save rewrites it in place.
    auto save = [&](int oneToOne, int oneAndHalf) {
        uint32_t recno = 0;
        xb::Record r = site.card(site.kowalski, 2, 6 * H);
        if (auto stored = site.cards->MainCard(101, {2026, 3, 2})) {
            EXPECT_TRUE(site.entry->BeginEdit(101, {2026, 3, 2}, prompter, recno));
            r = stored->record;
        }
        // As the expectations below show, ODB_U is mirrored as "10" and ODB15_U as "0G".
        CardLayout::SetPair(r, "ODB_U", oneToOne);
        CardLayout::SetPair(r, "ODB15_U", oneAndHalf);
        return site.entry->Save(r, recno, &site.kowalski, bounds, prompter);
    };
    // On failure the first prompter message is printed to show why.
    ASSERT_TRUE(save(2 * H, 0).saved) << prompter.entries().at(0).text;
    EXPECT_EQ(mirrorOf(site), (std::vector<Mirror>{{"10", 2 * H, 101}}));
    ASSERT_TRUE(save(H, H).saved);
    // Splitting the time keeps id 101 for "10" and adds "0G" as a new record with id 102.
    EXPECT_EQ(mirrorOf(site), (std::vector<Mirror>{{"10", H, 101}, {"0G", H, 102}}));
    ASSERT_TRUE(save(0, 2 * H).saved);
    // With only "0G" left, the first record, id 101, is rewritten as "0G" and the second is
    // removed.
    EXPECT_EQ(mirrorOf(site), (std::vector<Mirror>{{"0G", 2 * H, 101}}));

    // Another desktop holds the mirror record: neither the card nor its mirror changes, and
    // the card stays in editing.
    {
        // Finds the record number of the live "0G" mirror, the last one in table order if several,
        // so the child process is given exactly that record.
        uint32_t held = 0;
        auto table = xb::Table::open(pathNoCase(site.dir, "Urlopy.dbf"));
        for (uint32_t recno = 1; recno <= table->recordCount(); ++recno)
            if (!table->read(recno).deleted() && table->read(recno).text("KOD") == "0G")
                held = recno;
        testsupport::ReadyChild other(CARD_HOLDER,
                                      {pathNoCase(site.dir, "Urlopy.dbf"), std::to_string(held)});
        // The save is tried only once the child reports ready.
        ASSERT_TRUE(other.ready());
        // A prompter of its own, so only the refusal's messages are counted.
        ScriptedPrompter refused;
        uint32_t recno = 0;
        ASSERT_TRUE(site.entry->BeginEdit(101, {2026, 3, 2}, refused, recno));
        xb::Record r = site.cards->MainCard(101, {2026, 3, 2})->record;
        CardLayout::SetPair(r, "ODB_U", 2 * H);
        CardLayout::SetPair(r, "ODB15_U", 0);
        SaveOutcome out = site.entry->Save(r, recno, &site.kowalski, bounds, refused);
        EXPECT_FALSE(out.saved);
        EXPECT_FALSE(out.editCancelled);
        ASSERT_EQ(refused.messages().size(), 1u);
        EXPECT_EQ(refused.messages()[0].title, "Konflikt sieciowy !");
        EXPECT_EQ(refused.messages()[0].text,
                  "Zapisanie zmian było niemożliwe !\n\n"
                  "Chwilowo nie można zapisać odbioru godzin w urlopach !");
        // The card's own lock is kept after the refused save, so editing can go on or be
        // cancelled.
        EXPECT_EQ(site.entry->LockedRecno(), recno);
        site.entry->CancelEdit();
        // After cancelling, the stored card still has the earlier 2 hours in ODB15_U and the
        // mirror is unchanged.
        EXPECT_EQ(CardLayout::Pair(site.cards->MainCard(101, {2026, 3, 2})->record, "ODB15_U"),
                  2 * H);
        EXPECT_EQ(mirrorOf(site), (std::vector<Mirror>{{"0G", 2 * H, 101}}));
    }

    prompter.AnswerAsk(true);
    // Deleting the card also removes its mirror records of that day.
    ASSERT_TRUE(site.entry->Delete(101, {2026, 3, 2}, true, prompter, nullptr));
    EXPECT_TRUE(mirrorOf(site).empty());
    // The vacations of other days, the fixture's own "10" of 19 March among them, stay.
    auto table = xb::Table::open(pathNoCase(site.dir, "Urlopy.dbf"));
    // Counts the live records of the whole table, not only those of 2 March.
    int live = 0;
    for (uint32_t recno = 1; recno <= table->recordCount(); ++recno)
        live += !table->read(recno).deleted();
    EXPECT_EQ(live, 3);
}

} // namespace
