// The bonus package and list rules on a real site: closing and opening with their
// messages, the month-open requirement, totals in both modes, typed bonuses, saving
// against another desktop's close, filling the list.
#include "BonusList.h"
#include "BonusPackage.h"
#include "Dataset.h"

#include "BonusSite.h"

#include <gtest/gtest.h>

using namespace ewidor;
using overtimetest::BonusSite;
using overtimetest::kPackage;

namespace {

// Fixed date passed to Close: with 3 May 2026 the messages and header name April 2026, the month
// before, and the header lines give 03.05.2026 as the closing day.
const xb::Date kToday{2026, 5, 3};

// Reduces the recorded entries to title and text so cases compare them as Message values; kind and
// the default-button flag are dropped here, and only the opening test checks those.
std::vector<Message> messages(const ScriptedPrompter& p) {
    std::vector<Message> out;
    for (const auto& e : p.entries())
        out.push_back({e.title, e.text});
    return out;
}

// Four rows are added but only two count. The zero bonus is skipped and the 999 row belongs to the
// next package, so liczba is 2 (150.5 and 20). The header stores the signed-in clerk and two-digit
// year and month strings, and HeaderLines turns it into three display lines.
TEST(BonusPackageTest, ClosingWritesOneHeaderCountingOnlyNonZeroBonuses) {
    BonusSite site;
    site.addBonus(11, "Śliwa Ewa", 150.5);
    site.addBonus(12, "Łukasik Jan", 0);
    site.addBonus(13, "Lis Adam", 20);
    site.addBonus(11, "Śliwa Ewa", 999, kPackage + 1); // May's row counts for May only
    BonusPackage package(site.session, site.prompter);
    ASSERT_TRUE(package.Close(kToday));
    EXPECT_EQ(
        messages(site.prompter),
        (std::vector<Message>{{"Wydział siódmy", "Zamknięto paczkę premii za Kwiecień 2026 r."}}));
    auto headers = site.headers();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].stan, "Z");
    EXPECT_EQ(headers[0].liczba, 2);
    EXPECT_EQ(headers[0].nazwisko, "Kadrowa Krystyna");
    EXPECT_EQ(headers[0].opis, "04.2026 Wydział siódmy");
    EXPECT_EQ(headers[0].rok, "26");
    EXPECT_EQ(headers[0].mc, "04");
    EXPECT_EQ(BonusPackage::HeaderLines(package.Header()),
              (std::vector<std::string>{"Paczka nr 704",
                                        "Zamknięta dnia 03.05.2026 przez Kadrowa Krystyna",
                                        "Liczba dokumentów: 2 (niezerowych premii)"}));
}

// One refusal of Close: the header state seeded beforehand, whether a bonus row exists, the single
// message expected and the header state left afterwards.
struct CloseCase {
    const char* name;
    const char* headerState; // "" for no header
    bool withRows;
    Message expected;
    const char* stateAfter; // "" for no header
};

// Close refuses without rows, and treats both a closed ("Z") and a sent ("W") header as already
// closed. No refusal adds a header or changes an existing one's state.
TEST(BonusPackageTest, ClosingRefusals) {
    const CloseCase cases[] = {
        {"no rows",
         "",
         false,
         {"Uwaga !", "   W m-cu: Kwiecień 2026 r. nie zapisano żadnej premii !"},
         ""},
        {"closed",
         "Z",
         true,
         {"Wydział siódmy", "Paczka premii za Kwiecień 2026 r. jest już zamknięta !"},
         "Z"},
        {"sent",
         "W",
         true,
         {"Wydział siódmy", "Paczka premii za Kwiecień 2026 r. jest już zamknięta !"},
         "W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BonusSite site;
        if (c.withRows) site.addBonus(11, "Śliwa Ewa", 10);
        // An empty headerState string seeds no header row; the signature text only fills the
        // record.
        if (*c.headerState) site.addHeader(c.headerState, "Kadrowa 02.05.2026");
        EXPECT_FALSE(BonusPackage(site.session, site.prompter).Close(kToday));
        EXPECT_EQ(messages(site.prompter), std::vector<Message>{c.expected});
        auto headers = site.headers();
        // One header remains when one was seeded and none otherwise, so a refused close never
        // creates one.
        EXPECT_EQ(headers.size(), *c.stateAfter ? 1u : 0u);
        if (!headers.empty()) {
            EXPECT_EQ(headers[0].stan, c.stateAfter);
        }
    }
}

// One Open scenario: seeded header and month states, the scripted answer to the question (empty
// when none is asked), the full ordered prompter entries, and the header state and signature
// expected afterwards.
struct OpenCase {
    const char* name;
    const char* headerState;
    const char* monthState; // NAG_PACZ; "" for none
    std::optional<bool> answer;
    std::vector<ScriptedPrompter::Entry> expected;
    const char* stateAfter;
    const char* podpisAfter;
};

// A closed header opens at once. A sent one first asks, with No as the default, and only Yes opens
// it. A month in state "Z" or "A" blocks opening before any question. A missing or already open
// header only gets the still-open message. A successful open sets state "O" and empties the
// signature, while each refusal keeps the signature as seeded.
TEST(BonusPackageTest, OpeningAsksForASentPackageAndNeedsAnOpenMonth) {
    using K = ScriptedPrompter::Kind;
    const std::string asked =
        "Paczka premii za Kwiecień 2026 r. została już wysłana do centrali\n"
        " przez Nowak 04.05.2026 10:12  .\n\nCzy na pewno chcesz ją otworzyć  ?";
    const std::string opened = "Otwarto paczkę premii za Kwiecień 2026 r.";
    const std::string monthClosed =
        "Kwiecień 2026 r. jest zamknięty !\n\n"
        "Otwarcie paczki z premiami można wykonać dopiero po otwarciu miesiąca.";
    const OpenCase cases[] = {
        {"no header",
         "",
         "",
         std::nullopt,
         {{K::Message, "Wydział siódmy", "Paczka premii za Kwiecień 2026 r. jest wciąż otwarta !"}},
         "",
         ""},
        {"open header",
         "O",
         "",
         std::nullopt,
         {{K::Message, "Wydział siódmy", "Paczka premii za Kwiecień 2026 r. jest wciąż otwarta !"}},
         "O",
         "Nowak 04.05.2026 10:12"},
        {"closed", "Z", "O", std::nullopt, {{K::Message, "Wydział siódmy", opened}}, "O", ""},
        {"sent, No",
         "W",
         "",
         false,
         {{K::Question, "Wydział siódmy", asked, true}},
         "W",
         "Nowak 04.05.2026 10:12"},
        {"sent, Yes",
         "W",
         "",
         true,
         {{K::Question, "Wydział siódmy", asked, true}, {K::Message, "Wydział siódmy", opened}},
         "O",
         ""},
        {"month closed",
         "Z",
         "Z",
         std::nullopt,
         {{K::Message, "Uwaga !", monthClosed}},
         "Z",
         "Nowak 04.05.2026 10:12"},
        {"month archived",
         "W",
         "A",
         std::nullopt,
         {{K::Message, "Uwaga !", monthClosed}},
         "W",
         "Nowak 04.05.2026 10:12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BonusSite site;
        if (*c.headerState) site.addHeader(c.headerState, "Nowak 04.05.2026 10:12");
        // An empty month state keeps the site's own, under which the sent case still opens after
        // Yes.
        if (*c.monthState) site.setMonthState(c.monthState);
        // The answer is queued before Open so a question, when asked, is answered from the script;
        // cases that never ask queue nothing.
        if (c.answer) site.prompter.AnswerAsk(*c.answer);
        bool done = BonusPackage(site.session, site.prompter).Open();
        // Open reports success exactly when the last expected entry is the opened message, so the
        // result need not be listed per case.
        EXPECT_EQ(done, c.expected.back().text == opened);
        const auto& got = site.prompter.entries();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.expected[i].kind);
            EXPECT_EQ(got[i].title, c.expected[i].title);
            EXPECT_EQ(got[i].text, c.expected[i].text);
            // Each question asked here must default to No, so a reflexive Enter keeps a sent
            // package closed.
            if (got[i].kind == K::Question) {
                EXPECT_TRUE(got[i].defaultNo);
            }
        }
        auto headers = site.headers();
        ASSERT_EQ(headers.size(), *c.stateAfter ? 1u : 0u);
        if (!headers.empty()) {
            EXPECT_EQ(headers[0].stan, c.stateAfter);
            EXPECT_EQ(headers[0].podpis, c.podpisAfter);
        }
    }
}

// Reclosing after a reopen updates the same header instead of adding one, and the count is taken
// again: the row added while open makes liczba 2.
TEST(BonusPackageTest, ClosedReopenedAndClosedAgainKeepsOneHeader) {
    BonusSite site;
    site.addBonus(11, "Śliwa Ewa", 10);
    BonusPackage package(site.session, site.prompter);
    ASSERT_TRUE(package.Close(kToday));
    ASSERT_TRUE(package.Open());
    site.addBonus(12, "Łukasik Jan", 5);
    ASSERT_TRUE(package.Close(kToday));
    auto headers = site.headers();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].stan, "Z");
    EXPECT_EQ(headers[0].liczba, 2);
}

// Variant 0 removes the first user's bonus right, 1 turns off the bonus setting, 2 marks the
// rights as not valid. Each alone makes Close refuse with the same rights message and write no
// header.
TEST(BonusPackageTest, NeitherCloseNorOpenWithoutTheRightOrTheSetting) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        BonusSite site;
        site.addBonus(11, "Śliwa Ewa", 10);
        if (variant == 0) site.session.Users[0].rights.MozePremie = false;
        if (variant == 1) site.session.settings.Premia = false;
        if (variant == 2) site.session.RightsValid = false;
        EXPECT_FALSE(BonusPackage(site.session, site.prompter).Close(kToday));
        EXPECT_EQ(messages(site.prompter),
                  (std::vector<Message>{{"Uwaga !", "Nie masz uprawnień do premii tej grupy !"}}));
        EXPECT_TRUE(site.headers().empty());
    }
}

// Editing needs the month in state "O" and a group with employees. "Z" asks to open the month, "A"
// asks to unarchive and open it, and group 9 gets the no-employee message. MayEdit returns true
// exactly when no message is expected.
TEST(BonusListTest, EditingNeedsAnOpenMonthAndStaff) {
    struct Case {
        char month;
        int group;
        std::optional<Message> expected;
    };
    const Case cases[] = {
        {'O', 7, std::nullopt},
        {'Z', 7,
         Message{"Uwaga !",
                 "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć Kwiecień 2026 !"}},
        {'A', 7,
         Message{"Uwaga !", "Aby dokonać zmian w tym miesiącu, należy najpierw \"odarchiwować\" i "
                            "otworzyć Kwiecień 2026 !"}},
        {'O', 9, Message{"Uwaga !", "Wydział siódmy\n\nnie ma zapisanego żadnego pracownika !"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.month) + std::to_string(c.group));
        BonusSite site;
        site.session.MonthStates.set(4, c.month);
        site.session.GroupNumber = c.group;
        EXPECT_EQ(BonusList(site.session, site.prompter).MayEdit(), !c.expected);
        EXPECT_EQ(messages(site.prompter),
                  c.expected ? std::vector<Message>{*c.expected} : std::vector<Message>{});
    }
}

// An empty site cannot be reviewed. With a closed header, asking for Editing yields Review and
// BeginEdit fails, and the two calls produce a single message between them.
TEST(BonusListTest, ReviewNeedsRowsAndEditingAClosedPackageTurnsIntoReview) {
    BonusSite site;
    EXPECT_FALSE(BonusList(site.session, site.prompter).MayReview());
    EXPECT_EQ(messages(site.prompter),
              (std::vector<Message>{
                  {"Uwaga !", "   W m-cu: Kwiecień 2026 r. nie zapisano żadnej premii !"}}));

    BonusSite closed;
    closed.addBonus(11, "Śliwa Ewa", 10);
    closed.addHeader("Z");
    BonusList list(closed.session, closed.prompter);
    EXPECT_EQ(list.Open(BonusMode::Editing), BonusMode::Review);
    EXPECT_FALSE(list.BeginEdit(0));
    EXPECT_EQ(messages(closed.prompter),
              (std::vector<Message>{{"Uwaga !",
                                     "Paczka premii za Kwiecień 2026 r. została już zamknięta !\n"
                                     "Można ją tylko przeglądać."}}));
}

// Percent mode changes only the value column's title, unit and text. The total still sums the same
// numbers in zł: 1234.5 + 0 + 120.5 = 1355, with the 7 from the next package left out. Amounts use
// a space between thousands and a decimal comma.
TEST(BonusListTest, TotalsAndValuesInBothModes) {
    struct Case {
        bool percent;
        std::string title, unit, value, total;
    };
    const Case cases[] = {{false, "Premia", "zł", "1 234,50 zł", "1 355,00 zł"},
                          {true, "Procent", "%", "1 234,50 %", "1 355,00 zł"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        BonusSite site;
        site.session.params.PremieProcentowo = c.percent;
        site.addBonus(11, "Śliwa Ewa", 1234.5);
        site.addBonus(12, "Łukasik Jan", 0);
        site.addBonus(13, "Lis Adam", 120.5);
        site.addBonus(11, "Śliwa Ewa", 7, kPackage + 1);
        BonusList list(site.session, site.prompter);
        list.Open(BonusMode::Review);
        EXPECT_EQ(list.ValueTitle(), c.title);
        EXPECT_EQ(list.Unit(), c.unit);
        EXPECT_DOUBLE_EQ(list.Total(), 1355);
        EXPECT_EQ(list.TotalText(), c.total);
        // The zero bonus stays listed; only the other package's row is excluded.
        ASSERT_EQ(list.Rows().size(), 3u);
        // Polish order: Lis, Łukasik, Śliwa.
        EXPECT_EQ(list.Rows()[0].name, "Lis Adam");
        EXPECT_EQ(list.Rows()[1].name, "Łukasik Jan");
        // Row 2 is Śliwa, whose 1234.5 is formatted with the mode's unit.
        EXPECT_EQ(list.ValueText(list.Rows()[2].premia), c.value);
    }
}

// CheckTyped gives the message for typed text and ParseValue the number it reads. Empty text reads
// as 0 without complaint. 999999 passes, while 999999,99 and 1000000 are refused as too large yet
// still parse. A lone minus is refused as negative but parses to nothing, and "1,2,3" neither
// warns nor parses.
TEST(BonusListTest, TypedBonusChecks) {
    struct Case {
        const char* text;
        std::optional<Message> expected;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"", std::nullopt, 0.0},
        {"150,5", std::nullopt, 150.5},
        {"999999", std::nullopt, 999999.0},
        {"999999,99", Message{"Błąd !", "Zbyt wielka kwota premii !"}, 999999.99},
        {"1000000", Message{"Błąd !", "Zbyt wielka kwota premii !"}, 1000000.0},
        {"-", Message{"Uwaga !", "Kwota premii nie może być ujemna !"}, std::nullopt},
        {"-5", Message{"Uwaga !", "Kwota premii nie może być ujemna !"}, -5.0},
        {"1,2,3", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BonusList::CheckTyped(c.text), c.expected);
        EXPECT_EQ(BonusList::ParseValue(c.text), c.value);
    }
}

// The list holds row 0 in edit while a second prompter stands for another desktop, whose Close
// still succeeds. Save then fails, ends editing, tells the first desktop that another user closed
// the package, and leaves the stored bonus at 10.
TEST(BonusListTest, SavingAfterAnotherDesktopClosedThePackagePostsNothing) {
    BonusSite site;
    site.addBonus(11, "Śliwa Ewa", 10);
    BonusList list(site.session, site.prompter);
    list.Open(BonusMode::Editing);
    ASSERT_TRUE(list.BeginEdit(0));
    ScriptedPrompter other;
    ASSERT_TRUE(BonusPackage(site.session, other).Close(kToday));
    EXPECT_FALSE(list.Save("55"));
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(messages(site.prompter),
              (std::vector<Message>{{"Uwaga !",
                                     "Zapisanie zmian jest niemożliwe !\n\n"
                                     "Inny użytkownik już zamknął premie za Kwiecień 2026 r. !"}}));
    EXPECT_DOUBLE_EQ(site.bonusOf(11), 10);
}

// BeginEdit(1) picks Śliwa after Lis. Saving "250,75" writes 250.75 to employee 11, and the total
// read again is 250.75 + 5 = 255.75, with no message shown.
TEST(BonusListTest, SavingPostsTheBonusAndReadsTheTotalAgain) {
    BonusSite site;
    site.addBonus(11, "Śliwa Ewa", 10);
    site.addBonus(13, "Lis Adam", 5);
    BonusList list(site.session, site.prompter);
    list.Open(BonusMode::Editing);
    ASSERT_TRUE(list.BeginEdit(1)); // Śliwa, second in Polish order
    ASSERT_TRUE(list.Save("250,75"));
    EXPECT_DOUBLE_EQ(site.bonusOf(11), 250.75);
    EXPECT_DOUBLE_EQ(list.Total(), 255.75);
    EXPECT_TRUE(site.prompter.entries().empty());
}

// While the first list keeps row 0 in edit, a second list on the same data is refused with a
// network-conflict message. Cancel on the first releases the row, after which the second may edit
// it.
TEST(BonusListTest, ARowChangedOnAnotherDesktopIsRefused) {
    BonusSite site;
    site.addBonus(11, "Śliwa Ewa", 10);
    BonusList first(site.session, site.prompter);
    first.Open(BonusMode::Editing);
    ASSERT_TRUE(first.BeginEdit(0));
    ScriptedPrompter otherPrompter;
    BonusList second(site.session, otherPrompter);
    second.Open(BonusMode::Editing);
    EXPECT_FALSE(second.BeginEdit(0));
    EXPECT_EQ(messages(otherPrompter),
              (std::vector<Message>{
                  {"Konflikt sieciowy",
                   "Operacja chwilowo niemożliwa - inny użytkownik edytuje tę premię !"}}));
    first.Cancel();
    EXPECT_TRUE(second.BeginEdit(0));
}

// Starting from Lis alone with 40, filling appends Łukasik and Śliwa with zero bonuses in name
// order and leaves Lis's 40 untouched. A second fill finds no one missing, shows that message,
// returns false and adds no rows.
TEST(BonusListTest, FillingAppendsTheMissingEmployeesOnce) {
    BonusSite site;
    site.addBonus(13, "Lis Adam", 40);
    BonusList list(site.session, site.prompter);
    list.Open(BonusMode::Editing);
    ASSERT_TRUE(list.FillEmployees());
    ASSERT_EQ(list.Rows().size(), 3u);
    EXPECT_EQ(list.Rows()[1].name, "Łukasik Jan");
    EXPECT_EQ(list.Rows()[2].name, "Śliwa Ewa");
    EXPECT_DOUBLE_EQ(list.Rows()[2].premia, 0);
    EXPECT_DOUBLE_EQ(site.bonusOf(13), 40);
    EXPECT_FALSE(list.FillEmployees());
    EXPECT_EQ(messages(site.prompter),
              (std::vector<Message>{
                  {"Wydział siódmy", "Na liście premiowej są wszyscy uprawnieni pracownicy !"}}));
    EXPECT_EQ(list.Rows().size(), 3u);
}

// The raw dataset opens the bonus header file and puts its first record, the open package's
// header, into edit. FillEmployees then gives up with a retry message and adds nothing. Once the
// edit is cancelled, the same call fills in all three employees.
TEST(BonusListTest, FillingWaitsForThePackageHeldElsewhereThenGivesUp) {
    BonusSite site;
    site.addHeader("O");
    xb::Dataset other(site.year + "Nag_prem.dbf"); // another desktop closing the package
    other.open();
    ASSERT_TRUE(other.first());
    other.edit();
    BonusList list(site.session, site.prompter);
    list.Open(BonusMode::Editing);
    EXPECT_FALSE(list.FillEmployees());
    EXPECT_EQ(messages(site.prompter),
              (std::vector<Message>{
                  {"Konflikt sieciowy !",
                   "Operacja chwilowo niemożliwa !\n\nProszę za chwilę powtórzyć operację !"}}));
    EXPECT_TRUE(list.Rows().empty());
    other.cancel();
    EXPECT_TRUE(list.FillEmployees());
    EXPECT_EQ(list.Rows().size(), 3u);
}

// Find matches the start of a name, ignoring case also for Polish letters, and returns the row
// index. "ł" finds Łukasik at 1, "śLI" finds Śliwa at 2, "li" finds Lis at 0 and not Śliwa, and
// "lx" finds none.
TEST(BonusListTest, IncrementalSearchIgnoresCaseOfPolishLetters) {
    BonusSite site;
    for (auto [nr, name] : {std::pair{11L, "Śliwa Ewa"}, {12L, "Łukasik Jan"}, {13L, "Lis Adam"}})
        site.addBonus(nr, name, 0);
    BonusList list(site.session, site.prompter);
    list.Open(BonusMode::Review);
    EXPECT_EQ(list.Find("ł"), std::optional<size_t>(1));
    EXPECT_EQ(list.Find("śLI"), std::optional<size_t>(2));
    EXPECT_EQ(list.Find("li"), std::optional<size_t>(0));
    EXPECT_EQ(list.Find("lx"), std::nullopt);
}

} // namespace
