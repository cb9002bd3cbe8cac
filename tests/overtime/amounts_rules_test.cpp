// The amounts rules on a real site: the checks of saving in order with their
// messages, the month-open requirement, the home booking of a picked employee, the
// lists offered, deletion and the printing check.
#include "Amounts.h"

#include "BonusSite.h"

#include <gtest/gtest.h>

using namespace ewidor;
using overtimetest::BonusSite;
using overtimetest::kPackage;

namespace {

// Turns the prompter's entries into Message pairs so the whole exchange can be compared at once.
std::vector<Message> messages(const ScriptedPrompter& p) {
    std::vector<Message> out;
    for (const auto& e : p.entries())
        out.push_back({e.title, e.text});
    return out;
}

// A draft that passes every check: Śliwa on 15 April, inside the selected month, with her home
// cost centre, order and department; each case below spoils a single part of it.
AmountDraft complete() {
    AmountDraft d;
    d.nrEw = 11;
    d.name = "Śliwa Ewa";
    d.day = xb::Date{2026, 4, 15};
    d.kwota = 250;
    d.costCentre = "50100";
    d.order = "100101";
    d.orderId = 1;
    d.department = "010";
    return d;
}

TEST(AmountsTest, SavingChecksInOrder) {
    struct Case {
        const char* name;
        std::function<void(AmountDraft&)> spoil;
        const char* expected;
    };
    // The cases are in checking order; the last one spoils both the amount and the department and
    // gets only the amount message, so saving stops at the first failed check.
    const Case cases[] = {
        {"no employee", [](AmountDraft& d) { d = AmountDraft{}; }, "Proszę wybrać pracownika !"},
        {"no day", [](AmountDraft& d) { d.day.reset(); }, "Proszę określić dzień !"},
        {"day before the month",
         [](AmountDraft& d) {
             // 31 March is outside April and fails just as a missing day does; 1 May fails the
             // same way.
             d.day = xb::Date{2026, 3, 31};
         },
         "Proszę określić dzień !"},
        {"day after the month",
         [](AmountDraft& d) {
             d.day = xb::Date{2026, 5, 1};
         },
         "Proszę określić dzień !"},
        {"no amount", [](AmountDraft& d) { d.kwota.reset(); }, "Proszę podać kwotę !"},
        {"amount 0", [](AmountDraft& d) { d.kwota = 0; }, "Proszę podać kwotę !"},
        {"amount too large", [](AmountDraft& d) { d.kwota = 1e10; }, "Proszę podać kwotę !"},
        {"no cost centre", [](AmountDraft& d) { d.costCentre = " "; },
         "Proszę określić stanowisko kosztów !"},
        {"no order", [](AmountDraft& d) { d.orderId = 0; }, "Proszę określić zlecenie !"},
        {"no department", [](AmountDraft& d) { d.department.clear(); },
         "Proszę określić oddział !"},
        {"amount and department missing", [](AmountDraft& d) { d.kwota = 0, d.department.clear(); },
         "Proszę podać kwotę !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh site for each case, so no row or message leaks into the next case.
        BonusSite site;
        Amounts amounts(site.session, site.prompter);
        amounts.Open(AmountsMode::Editing);
        AmountDraft d = complete();
        c.spoil(d);
        EXPECT_FALSE(amounts.Save(d));
        EXPECT_EQ(messages(site.prompter), (std::vector<Message>{{"Uwaga ...", c.expected}}));
        // Reload rereads the table; it stays empty, showing that a refused save writes nothing.
        amounts.Reload();
        EXPECT_TRUE(amounts.Rows().empty());
    }
}

TEST(AmountsTest, ANewAmountIsStoredWithItsPackageAndKind) {
    BonusSite site;
    Amounts amounts(site.session, site.prompter);
    amounts.Open(AmountsMode::Editing);
    ASSERT_TRUE(amounts.Save(complete()));
    ASSERT_EQ(amounts.Rows().size(), 1u);
    const AmountRow& r = amounts.Rows()[0];
    EXPECT_EQ(r.pole, "KWOTA");
    // "50100" is kept whole at five characters.
    EXPECT_EQ(r.costCentre, "50100"); // five characters: a cost centre is never cut
    EXPECT_EQ(r.order, "100101");
    EXPECT_EQ(r.orderId, 1);
    EXPECT_EQ(r.day, (xb::Date{2026, 4, 15}));
    EXPECT_DOUBLE_EQ(r.kwota, 250);
    EXPECT_TRUE(site.prompter.entries().empty());
    // April 2026 maps to package 704.
    EXPECT_EQ(amounts.Number(), kPackage);
}

TEST(AmountsTest, PickingAnEmployeeBooksOnHisHomeCostCentreOrderAndDepartment) {
    BonusSite site;
    Amounts amounts(site.session, site.prompter);
    amounts.Open(AmountsMode::Editing);
    // Group 7 only, in Polish order.
    ASSERT_EQ(amounts.Employees().size(), 3u);
    EXPECT_EQ(amounts.Employees()[1].name, "Łukasik Jan");
    AmountDraft d = amounts.NewDraft();
    // A new draft's day defaults to the first day of the selected month.
    EXPECT_EQ(d.day, (xb::Date{2026, 4, 1}));
    Amounts::ChooseEmployee(d, amounts.Employees()[1]);
    EXPECT_EQ(d.nrEw, 12);
    EXPECT_EQ(d.costCentre, "50200");
    EXPECT_EQ(d.order, "200202");
    EXPECT_EQ(d.orderId, 2);
    EXPECT_EQ(d.department, "020");
    // Picking an order replaces both its number and its id: order 1 gives "100101" and 1.
    Amounts::ChooseOrder(d, amounts.Orders()[0]);
    EXPECT_EQ(d.order, "100101");
    EXPECT_EQ(d.orderId, 1);
}

TEST(AmountsTest, OrdersAndDepartmentsFollowTheTimeOfYear) {
    struct Case {
        int month;
        bool aprilEndsYear;
        std::vector<std::string> orders, departments;
    };
    // The expected lists follow the fixture's POCZ_ROKU and KONC_ROKU flags for each month and
    // setting; order 4, owned by group 12, is in none of them.
    const Case cases[] = {
        {4, true, {"100101", "200202"}, {"010", "020"}},
        {5, true, {"100101", "300303"}, {"010"}},
        {5, false, {"100101", "200202", "300303"}, {"010"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        BonusSite site;
        site.session.SelectedMonth = c.month;
        site.session.settings.KwiecienKoncemRoku = c.aprilEndsYear;
        Amounts amounts(site.session, site.prompter);
        amounts.Open(AmountsMode::Review);
        std::vector<std::string> orders, departments;
        for (const auto& o : amounts.Orders())
            orders.push_back(o.number);
        for (const auto& d : amounts.Departments())
            departments.push_back(d.code);
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(departments, c.departments);
    }
}

TEST(AmountsTest, AClosedMonthIsReviewedAndPrintedButNotEdited) {
    // Both 'Z' and 'A' block editing; the message appears once, from the Editing check, while
    // Review and Printing are allowed without a message.
    for (char state : {'Z', 'A'}) {
        SCOPED_TRACE(state);
        BonusSite site;
        site.session.MonthStates.set(4, state);
        Amounts amounts(site.session, site.prompter);
        EXPECT_FALSE(amounts.MayOpen(AmountsMode::Editing));
        EXPECT_TRUE(amounts.MayOpen(AmountsMode::Review));
        EXPECT_TRUE(amounts.MayOpen(AmountsMode::Printing));
        EXPECT_EQ(
            messages(site.prompter),
            (std::vector<Message>{
                {"Uwaga !",
                 "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć Kwiecień 2026 !"}}));
    }
}

// Open saw an open month; NAG_PACZ is then set to "Z" behind its back, so Save checks the month
// state again, gives the row up and marks the object abandoned.
TEST(AmountsTest, SavingAfterTheMonthWasClosedElsewhereGivesTheRowUp) {
    BonusSite site;
    Amounts amounts(site.session, site.prompter);
    amounts.Open(AmountsMode::Editing);
    site.setMonthState("Z");
    EXPECT_FALSE(amounts.Save(complete()));
    EXPECT_TRUE(amounts.Abandoned());
    EXPECT_TRUE(amounts.Rows().empty());
    EXPECT_EQ(messages(site.prompter),
              (std::vector<Message>{
                  {"Uwaga !",
                   "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć Kwiecień 2026 !"}}));
}

// Each variant removes one requirement: the amounts right, a year that is not in Years (2007), or
// the amounts setting. All three give the same rights message.
TEST(AmountsTest, CommandsNeedTheRightTheYearAndTheSetting) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        BonusSite site;
        if (variant == 0) site.session.Users[0].rights.EdycjaKwotBox = false;
        if (variant == 1) site.session.SelectedYear = 2007;
        if (variant == 2) site.session.settings.EdycjaKwot = false;
        EXPECT_FALSE(Amounts(site.session, site.prompter).MayOpen(AmountsMode::Review));
        EXPECT_EQ(messages(site.prompter),
                  (std::vector<Message>{{"Uwaga !", "Nie masz uprawnień do kwot tej grupy !"}}));
    }
}

// first holds row 0 through BeginEdit; second, with its own prompter, must be refused both editing
// and deleting the row while first holds it.
TEST(AmountsTest, EditingAndDeletingARowLockedElsewhereAreRefused) {
    BonusSite site;
    Amounts first(site.session, site.prompter);
    first.Open(AmountsMode::Editing);
    ASSERT_TRUE(first.Save(complete()));
    ASSERT_TRUE(first.BeginEdit(0));

    ScriptedPrompter otherPrompter;
    Amounts second(site.session, otherPrompter);
    second.Open(AmountsMode::Editing);
    const Message locked{
        "Operacja niemożliwa",
        "Inny użytkownik modyfikuje ten rekord !\n\nProszę spróbować za chwilę ..."};
    EXPECT_FALSE(second.BeginEdit(0));
    otherPrompter.AnswerAsk(true);
    EXPECT_FALSE(second.Delete(0));
    // Three entries: the lock message, the delete question (titled with the row's employee), then
    // the lock message again after the answer Yes.
    EXPECT_EQ(otherPrompter.entries().size(), 3u);
    EXPECT_EQ(otherPrompter.entries()[1].title, "Śliwa Ewa");
    EXPECT_EQ(otherPrompter.entries()[1].text, "Czy na pewno chcesz usunąć zaznaczony wiersz  ?");
    EXPECT_EQ(messages(otherPrompter)[0], locked);
    EXPECT_EQ(messages(otherPrompter)[2], locked);

    AmountDraft changed = first.DraftOf(0);
    changed.kwota = 300;
    // Once first has saved, second sees the amount of 300 and can delete the row, so saving ends
    // first's hold on it.
    ASSERT_TRUE(first.Save(changed));
    second.Reload();
    EXPECT_DOUBLE_EQ(second.Rows()[0].kwota, 300);
    otherPrompter.AnswerAsk(false);
    EXPECT_FALSE(second.Delete(0)); // No keeps the row
    otherPrompter.AnswerAsk(true);
    EXPECT_TRUE(second.Delete(0));
    EXPECT_TRUE(second.Rows().empty());
}

TEST(AmountsTest, PrintingWithoutRowsWarnsAndBeeps) {
    BonusSite site;
    int beeps = 0;
    // The third argument is the beep callback; counting its calls checks that the warning beeps
    // exactly once.
    Amounts amounts(site.session, site.prompter, [&] { ++beeps; });
    amounts.Open(AmountsMode::Printing);
    EXPECT_FALSE(amounts.MayPrint());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages(site.prompter),
              (std::vector<Message>{
                  {"Wydział siódmy", "Kwiecień 2026 r. -  nie zapisano żadnych kwot !"}}));
    // The report parameters are still built without rows: the title with group and month, the
    // month state, and the current user's first name and surname.
    auto params = amounts.ReportParameters();
    EXPECT_EQ(params[0].second, "Wydział siódmy - zestawienie kwot w m-cu: Kwiecień 2026 r.");
    EXPECT_EQ(params[1].second, "Otwarty");
    EXPECT_EQ(params[2].second, "Krystyna Kadrowa");
}

} // namespace
