// The counter rule on identifiers and counters as tables of cases, and the counter
// check on a site: orders duplicated are reported and kept, counters behind are raised.
#include "CounterCheck.h"
#include "MaintenanceSite.h"
#include "ScriptedPrompter.h"
#include "Table.h"

#include <gtest/gtest.h>

using namespace ewidor;
using ewidor::test::MaintenanceSite;
using ewidor::test::RecordingWait;

TEST(CounterRule, RaisesBehindCountersRenumbersLaterDuplicatesAndNeverLowers) {
    // `renumber` is true for tables whose duplicates get new numbers and false for orders, which
    // are only reported; `renumbered` pairs a position in `ids` with the new id it gets.
    struct Case {
        std::vector<int> ids;
        int counter;
        bool renumber;
        bool repaired;
        int after;
        std::vector<std::pair<size_t, int>> renumbered;
    } cases[] = {
        {{1, 2, 3}, 4, true, false, 4, {}},
        {{1, 2, 3}, 3, true, true, 4, {}},          // the counter would give 3 again
        {{1, 2, 3}, 9, true, false, 9, {}},         // numbers 4..8 may live at the headquarters
        {{1, 2, 2, 5}, 6, true, true, 7, {{2, 6}}}, // the second 2 gets a new number
        {{4, 4, 4}, 2, true, true, 7, {{1, 5}, {2, 6}}},
        {{}, 0, true, true, 1, {}}, // a blank counter starts at 1
        {{}, 5, true, false, 5, {}},
        {{1, 2, 3, 4, 5, 6, 7}, 5, false, true, 8, {}}, // orders
        {{1, 2, 2}, 9, false, false, 9, {}},            // orders: reported, not renumbered
    };
    // The rule the cases trace: a counter not above the highest id is raised to one past it, e.g.
    // {1, 2, 3} with 3 gives 4, but is never lowered, so 9 stays 9; later duplicates take numbers
    // from there, so {4, 4, 4} with 2 renumbers positions 1 and 2 to 5 and 6 and leaves 7.
    for (const Case& c : cases) {
        // The trace names the failing case by its ids and counter, since all cases share one test.
        SCOPED_TRACE(::testing::PrintToString(c.ids) + " counter " + std::to_string(c.counter));
        CounterVerdict v = CounterCheck::Judge(c.ids, c.counter, c.renumber);
        EXPECT_EQ(v.repaired, c.repaired);
        EXPECT_EQ(v.counter, c.after);
        EXPECT_EQ(v.renumbered, c.renumbered);
    }
    // Each duplicated id is listed once: 2 and 3 appear twice each but only once in the list.
    EXPECT_EQ(CounterCheck::Judge({1, 2, 2, 3, 3}, 9, false).duplicates, (std::vector<int>{2, 3}));
}

TEST(CounterCheck, DuplicatedOrdersAreReportedAndLeftAsTheyAre) {
    MaintenanceSite site(2);
    auto orders = xb::Table::open(site.path("KATZLEC.DBF"));
    // Appending a copy of record 1 gives a second order with the same ID_ZL.
    xb::Record copy = orders->read(1);
    const int id = static_cast<int>(copy.number("ID_ZL"));
    orders->append(copy);
    // The handle is released before CounterCheck runs.
    orders.reset();
    ScriptedPrompter prompter;
    RecordingWait wait;
    CounterResult result = CounterCheck(site.yearDir(), 2026, prompter, wait).Run();
    EXPECT_EQ(result, CounterResult::Wrong);
    EXPECT_EQ(CounterCheck::ResultLine(result), "Pozostały niepoprawne liczniki !");
    // Duplicated orders produce one warning naming the id and no repair, so the result stays
    // Wrong.
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].title, "Uwaga !");
    EXPECT_EQ(prompter.entries()[0].text,
              "Zdublowane są liczniki zleceń:\n       " + std::to_string(id) +
                  ",  \n\nProszę powiadomić administratora systemu !\n"
                  "Dalsza praca z systemem może spowodować błędną deklarację zleceń !");
    EXPECT_TRUE(wait.Said("Trwa kontrola liczników zleceń - proszę czekać ... "));
}

TEST(CounterCheck, CountersBehindTheDataAreRaisedAndSickLeavesRenumbered) {
    MaintenanceSite site(2);
    const double orders = site.Counter("ZLECENIA");
    site.SetCounter("ZLECENIA", 1);
    // Four sick-leave ids with a duplicate 2, checked against a counter of 3: as in the rule's {1,
    // 2, 2, 5} case, the second 2 becomes 6 and the counter 7.
    site.Append(site.path("Zwoln.dbf"),
                {{{"ID_ZW", 1}}, {{"ID_ZW", 2}}, {{"ID_ZW", 2}}, {{"ID_ZW", 5}}});
    site.SetCounter("ZWOLNIENIA", 3);
    // A SprLicz.dbf is planted so the test can show the check deletes it.
    testsupport::writeFile(site.yearDir() + "SprLicz.dbf", "x");
    ScriptedPrompter prompter;
    RecordingWait wait;
    CounterResult result = CounterCheck(site.yearDir(), 2026, prompter, wait).Run();
    EXPECT_EQ(result, CounterResult::Repaired);
    EXPECT_EQ(CounterCheck::ResultLine(result), "Naprawiono wszystkie liczniki.");
    EXPECT_EQ(site.Counter("ZLECENIA"), orders); // the demo's counter is one past its orders
    EXPECT_EQ(site.Counter("ZWOLNIENIA"), 7);
    std::vector<int> ids;
    {
        auto sick = xb::Table::open(site.path("Zwoln.dbf"));
        for (uint32_t r = 1; r <= sick->recordCount(); ++r)
            ids.push_back(int(sick->read(r).number("ID_ZW")));
    }
    // Record order is kept; only the third record's id changes.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 6, 5}));
    EXPECT_FALSE(std::filesystem::exists(site.yearDir() + "SprLicz.dbf"));
    // Repairs are silent: no prompt is shown.
    EXPECT_TRUE(prompter.entries().empty());

    // A second run over the repaired year finds nothing to fix.
    EXPECT_EQ(CounterCheck(site.yearDir(), 2026, prompter, wait).Run(), CounterResult::Correct);
    EXPECT_EQ(CounterCheck::ResultLine(CounterResult::Correct), "Wszystkie liczniki są poprawne !");
}
