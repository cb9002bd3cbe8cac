// The rules of the supplementary cards: which actions are open, the save checks with
// their messages, the main card's total work and classification following a card, the
// ninth card being the last, the closed-month guard and the lock of another desktop.
#include "CardLayout.h"
#include "CardSite.h"
#include "ScriptedPrompter.h"
#include "SupplementaryEntry.h"
#include "Table.h"

#include <gtest/gtest.h>

namespace ewidor {
namespace {

using cardtest::CardEntrySite;
using cardtest::H;

struct ActionCase {
    SupplementaryFacts facts;
    SupplementaryActions actions;
};

TEST(SupplementaryActions, FollowTheMainCardAndTheCurrentCard) {
    //  nowa  edytuj usun  zapisz anuluj powrot
    const ActionCase cases[] = {
        {{false, false, 2, true}, {false, false, false, false, false, true}}, // main card not edited
        {{true, false, 0, false}, {true, false, false, false, false, true}},  // first card
        {{true, false, 2, false}, {false, true, true, false, false, true}},   // current not full
        {{true, false, 2, true}, {true, true, true, false, false, true}},
        {{true, true, 2, true}, {false, false, false, true, true, false}}, // a card in editing
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionsOf(c.facts), c.actions) << c.facts.count << c.facts.editing << c.facts.currentFull;
}

class SupplementaryTest : public ::testing::Test {
protected:
    // Kowalski (several cards a day) has a main card of 8:00 on Monday 2 March.
    void SetUp() override {
        xb::Record main = site.card(site.kowalski, 2, 8 * H);
        ClassBounds bounds;
        ASSERT_TRUE(site.entry->Save(main, 0, &site.kowalski, bounds, prompter).saved);
    }
    xb::Record newCard(int minutes) {
        auto card = entry.New(prompter);
        EXPECT_TRUE(card);
        CardEntrySite::setLine(*card, 0, minutes, "54000");
        return *card;
    }
    int mainWork() { return CardLayout::Pair(site.cards->MainCard(101, day)->record, "PRACY_R"); }

    CardEntrySite site;
    ScriptedPrompter prompter;
    xb::Date day{2026, 3, 2};
    SupplementaryEntry entry{*site.entry, *site.cards, site.kowalski, day};
};

TEST_F(SupplementaryTest, TwoHoursMoreMakeTenHoursOfWorkAndTwoOfOvertime) {
    xb::Record card = newCard(2 * H);
    SaveOutcome out = entry.Save(card, 0, 0, 8 * H, prompter);
    ASSERT_TRUE(out.saved) << (prompter.messages().empty() ? "" : prompter.messages()[0].text);
    EXPECT_EQ(mainWork(), 10 * H);
    auto stored = entry.List();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].record.number("KTORA"), 1);
    EXPECT_EQ(CardLayout::Pair(stored[0].record, "PRACY_R"), 0); // classes stay on the main card

    // The main card reclassified with the supplementary total: 2:00 overtime at 50 %.
    xb::Record main = site.cards->MainCard(101, day)->record;
    ClassBounds bounds;
    CardClasses c = site.entry->Classify(main, site.kowalski, site.cards->SupplementaryMinutes(101, day), true,
                                         bounds)
                        .classes;
    EXPECT_EQ(c.pracy, 10 * H);
    EXPECT_EQ(c.n50, 2 * H);
}

TEST_F(SupplementaryTest, SaveChecksInOrder) {
    struct Case {
        const char* name;
        int minutes, previous, mainTotal;
        const char* title; // empty: may be stored
        const char* text;
    };
    const Case cases[] = {
        {"empty card", 0, 0, 8 * H, "Uwaga ...", "Ta karta nie zawiera żadnych godzin !"},
        // 2:00 -> 3:00 on a day of 22:00 gives 23:00; -> 5:00 gives 25:00.
        {"within the day", 3 * H, 2 * H, 22 * H, "", ""},
        {"over the day", 5 * H, 2 * H, 22 * H, "Uwaga ...", "Nie może być więcej niż 24 godziny pracy !"},
        {"over a day alone", 25 * H, 0, 0, "Uwaga ...", "Nie może być więcej niż 24 godziny pracy !"},
        {"no cost centre", 1 * H, 0, 8 * H, "Uwaga ...", "Proszę określić stanowisko kosztów !"},
    };
    for (const auto& c : cases) {
        xb::Record card = newCard(c.minutes);
        if (std::string(c.name) == "no cost centre") card.set("ST_KOSZT", std::string());
        auto refusal = entry.CheckSave(card, c.previous, c.mainTotal);
        if (*c.title == 0) {
            EXPECT_FALSE(refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message.title, c.title) << c.name;
        EXPECT_EQ(refusal->message.text, c.text) << c.name;
        EXPECT_EQ(refusal->focus.line, 0) << c.name;
    }
    EXPECT_TRUE(entry.List().empty()); // checks write nothing
}

TEST_F(SupplementaryTest, TheNinthCardIsTheLastAndNumbersStayUnique) {
    for (int i = 0; i < 9; ++i) {
        xb::Record card = newCard(10);
        ASSERT_TRUE(entry.Save(card, 0, 0, 8 * H + i * 10, prompter).saved);
    }
    EXPECT_FALSE(entry.New(prompter));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Przekroczone ograniczenia systemu !");
    EXPECT_EQ(prompter.messages()[0].text,
              "Nie można w systemie zapisać więcej niż 9 dziennych kart pracy jednemu pracownikowi !");

    // After card 3 is deleted a new card takes number 3, not a second 9.
    prompter.AnswerAsk(true);
    ASSERT_TRUE(entry.Delete(3, prompter, nullptr));
    EXPECT_EQ(mainWork(), 8 * H + 8 * 10); // the main card's total follows the delete
    xb::Record card = newCard(10);
    ASSERT_TRUE(entry.Save(card, 0, 0, 8 * H + 80, prompter).saved);
    std::vector<int> numbers;
    for (const auto& c : entry.List())
        numbers.push_back(static_cast<int>(c.record.number("KTORA")));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(SupplementaryTest, AnotherDesktopsLockAndAClosedMonthWriteNothing) {
    xb::Record card = newCard(1 * H);
    ASSERT_TRUE(entry.Save(card, 0, 0, 8 * H, prompter).saved);

    CardTable otherTable(site.cardsPath);
    auto otherEntry = site.makeEntry(otherTable);
    SupplementaryEntry other(*otherEntry, otherTable, site.kowalski, day);
    Card mine, theirs;
    ASSERT_TRUE(entry.BeginEdit(1, prompter, mine));
    ScriptedPrompter otherPrompter;
    EXPECT_FALSE(other.BeginEdit(1, otherPrompter, theirs));
    ASSERT_EQ(otherPrompter.messages().size(), 1u);
    EXPECT_EQ(otherPrompter.messages()[0].title, "Konflikt sieciowy !");
    otherPrompter.AnswerAsk(true);
    EXPECT_FALSE(other.Delete(1, otherPrompter, nullptr));
    EXPECT_EQ(otherPrompter.messages().back().title, "Konflikt sieciowy !");
    EXPECT_EQ(entry.List().size(), 1u);

    site.closeMonth('Z'); // another desktop closes March meanwhile
    CardEntrySite::setLine(mine.record, 0, 2 * H, "54000");
    SaveOutcome out = entry.Save(mine.record, mine.recno, 1 * H, 9 * H, prompter);
    EXPECT_FALSE(out.saved);
    EXPECT_TRUE(out.editCancelled);
    EXPECT_EQ(out.monthState, 'Z');
    EXPECT_EQ(prompter.messages().back().text,
              "Zapisanie zmian jest niemożliwe !\n\nInny użytkownik już zamknął Marzec 2026 r. !");
    EXPECT_EQ(CardLayout::LinesMinutes(entry.List()[0].record), 1 * H);
    EXPECT_EQ(mainWork(), 9 * H);
    // The cancelled edit released its lock: the other desktop may edit now.
    EXPECT_TRUE(other.BeginEdit(1, otherPrompter, theirs));
}

} // namespace
} // namespace ewidor
