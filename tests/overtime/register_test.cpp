// The overtime register on a real site: what each action writes to Godziny, the
// sequence numbers of one employee's day, the splits, deletion and delivery marks,
// locks held by another desktop, rights and criteria.
#include "OvertimeRegister.h"

#include "Dataset.h"
#include "Paths.h"
#include "RegisterSite.h"

#include <gtest/gtest.h>

#include <map>

using namespace ewidor;
using overtimetest::Hours;
using overtimetest::RegisterSite;

namespace {

// Passed to each Begin call as today's date; a time off draft takes it as its taken day by
// default.
constexpr xb::Date kToday{2026, 4, 20};

class RegisterTest : public ::testing::Test {
protected:
    // Declared before reg so the site's session and prompter exist when reg is built, as members
    // are constructed in declaration order.
    RegisterSite site;
    OvertimeRegister reg{site.session, site.prompter};

    // Every fixture test starts with the register open for editing; the review and refusal tests
    // build their own registers.
    void SetUp() override { reg.Open(RegisterMode::Editing); }

    // The latest message as title|text, or empty when none was shown; used to explain failed
    // assertions.
    std::string lastMessage() const {
        auto m = site.prompter.messages();
        return m.empty() ? std::string() : m.back().title + "|" + m.back().text;
    }
    // "&Nowe" for Lis Adam on `day`: `overtime` minutes at `multiplier`.
    bool addOvertime(const xb::Date& day, int overtime, Multiplier multiplier = Multiplier::One) {
        // Stops at BeginNew's refusal, so a rights or mode failure reports false without touching
        // the draft; the first listed employee is used.
        if (!reg.BeginNew(kToday)) return false;
        reg.ChooseEmployee(reg.Employees().at(0));
        reg.Draft().overtimeDay = day;
        SetMultiplier(reg.Draft(), multiplier);
        SetOvertime(reg.Draft(), overtime);
        return reg.Save();
    }
    // value() throws when the record is not in Rows(), failing the test rather than using a wrong
    // index.
    size_t indexOf(uint32_t recno) const { return reg.IndexOf(recno).value(); }
};

TEST_F(RegisterTest, NewOvertimeWrittenWithItsNumberAndMarkedForDelivery) {
    ASSERT_EQ(reg.Employees().front().name, "Lis Adam"); // Polish order: Lis, Łukasik, Śliwa
    ASSERT_TRUE(addOvertime({2026, 4, 10}, 130, Multiplier::OneAndHalf)) << lastMessage();
    auto rows = site.all();
    ASSERT_EQ(rows.size(), 1u);
    const Hours& h = rows[0];
    EXPECT_EQ(h.nrEw, 13);
    EXPECT_EQ(h.name, "Lis Adam");
    EXPECT_EQ(h.overtimeDay, (xb::Date{2026, 4, 10}));
    EXPECT_EQ(h.overtime, 130);
    EXPECT_EQ(h.balance, 195); // 2 h 10 min x 1.5 = 3 h 15 min
    EXPECT_TRUE(h.takenDay.blank());
    EXPECT_EQ(h.group, 7);
    EXPECT_EQ(h.status, "N");
    // The first record of the day gets kolejny 1; kolWyb stays 0 since nothing was taken, and
    // numer 0 leaves it waiting for delivery.
    EXPECT_EQ(h.kolejny, 1);
    EXPECT_EQ(h.kolWyb, 0);
    EXPECT_EQ(h.numer, 0);
    ASSERT_EQ(reg.Rows().size(), 1u);
    // LastSaved gives the record number of the saved record, which matches the new list row.
    EXPECT_EQ(reg.LastSaved(), reg.Rows()[0].recno);
}

TEST_F(RegisterTest, TheTenthRecordOfADayIsRefusedAndDeletedOnesKeepTheirNumbers) {
    // A deleted record keeps its number until delivered: the headquarters knows it by it.
    site.add(
        {.overtimeDay = {2026, 4, 10}, .overtime = 60, .balance = 60, .status = "U", .kolejny = 1});
    // With kolejny 1 held by a deleted record, eight saves fill numbers 2 to 9 and the next is
    // refused.
    for (int i = 2; i <= 9; ++i)
        ASSERT_TRUE(addOvertime({2026, 4, 10}, 30)) << i << lastMessage();
    EXPECT_FALSE(addOvertime({2026, 4, 10}, 30));
    EXPECT_EQ(lastMessage(), "Przekroczone ograniczenia systemu !|Pracownik może mieć maks. 9 "
                             "rekordów z jednego dnia !\n\nProszę się skontaktować z serwisem !");
    EXPECT_TRUE(reg.Editing()); // the clerk may still cancel or change the day
    reg.Draft().overtimeDay = xb::Date{2026, 4, 11};
    // Moved to another day, the same draft saves and is numbered 1 there.
    ASSERT_TRUE(reg.Save());
    std::vector<int> numbers;
    for (const Hours& h : site.all())
        numbers.push_back(h.overtimeDay == xb::Date{2026, 4, 10} ? h.kolejny : -h.kolejny);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
}

// Numbering counts only this employee's records in this group on that day: the 4 on 10 April gives
// 5, while another employee's 7 and another group's 8 on 11 April leave that day at 1.
TEST_F(RegisterTest, NumbersCountPerGroupEmployeeAndDay) {
    site.add({.overtimeDay = {2026, 4, 10}, .overtime = 60, .balance = 60, .kolejny = 4});
    site.add({.nrEw = 12,
              .name = "Łukasik Jan",
              .overtimeDay = {2026, 4, 11},
              .overtime = 60,
              .balance = 60,
              .kolejny = 7});
    site.add(
        {.overtimeDay = {2026, 4, 11}, .overtime = 60, .balance = 60, .group = 12, .kolejny = 8});
    // Records added straight to the table are seen only after Reload.
    reg.Reload();
    ASSERT_TRUE(addOvertime({2026, 4, 10}, 30));
    ASSERT_TRUE(addOvertime({2026, 4, 11}, 30));
    auto rows = site.all();
    // Indices 3 and 4 are the two records saved after the three prepared ones.
    EXPECT_EQ(rows[3].kolejny, 5);
    EXPECT_EQ(rows[4].kolejny, 1);
}

TEST_F(RegisterTest, TakingTwiceSplitsTheRecord) {
    ASSERT_TRUE(addOvertime({2026, 4, 10}, 180));
    ASSERT_TRUE(reg.BeginTakeOff(0, kToday));
    EXPECT_EQ(reg.Draft().taken, 180); // the whole balance by default
    EXPECT_EQ(reg.Draft().takenDay, kToday);
    SetTaken(reg.Draft(), 60);
    EXPECT_EQ(reg.Draft().balance, 120);
    ASSERT_TRUE(reg.Save()) << lastMessage();
    auto rows = site.all();
    ASSERT_EQ(rows.size(), 1u);
    // The first take on an untouched record is written into it, with status W.
    EXPECT_EQ(rows[0].status, "W");
    EXPECT_EQ(rows[0].taken, 60);
    EXPECT_EQ(rows[0].balance, 120);

    // A second take on a partly taken record splits it before the draft opens: 180 worked and 60
    // taken leave the old record at 60 overtime, 0 balance, 60 taken, and a new record of the same
    // day holds 120 overtime with status N and the next kolejny, 2.
    ASSERT_TRUE(reg.BeginTakeOff(0, {2026, 4, 22})) << lastMessage();
    // Saved at once: the old record keeps only what was taken, the rest is a new record.
    rows = site.all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].overtime, 60);
    EXPECT_EQ(rows[0].balance, 0);
    EXPECT_EQ(rows[0].taken, 60);
    EXPECT_EQ(rows[0].kolejny, 1);
    EXPECT_EQ(rows[1].overtime, 120);
    EXPECT_EQ(rows[1].balance, 120);
    EXPECT_EQ(rows[1].taken, 0);
    EXPECT_EQ(rows[1].overtimeDay, (xb::Date{2026, 4, 10}));
    EXPECT_EQ(rows[1].status, "N");
    EXPECT_EQ(rows[1].kolejny, 2);
    // The draft now belongs to the new record, so its limit is that record's 120.
    EXPECT_EQ(reg.Draft().takenMax, 120);
    EXPECT_EQ(reg.Draft().taken, 120);
    SetTaken(reg.Draft(), 500); // no more than the new record holds
    EXPECT_EQ(reg.Draft().taken, 120);
    ASSERT_TRUE(reg.Save());
    rows = site.all();
    EXPECT_EQ(rows[1].taken, 120);
    EXPECT_EQ(rows[1].balance, 0);
    EXPECT_EQ(rows[1].takenDay, (xb::Date{2026, 4, 22}));
    EXPECT_EQ(rows[1].status, "W");
    // The split never gives away more than was worked.
    int balance = 0, taken = 0;
    for (const Hours& h : rows) {
        balance += h.balance;
        taken += h.taken;
    }
    // 0 + 60 + 0 + 120 = 180, the minutes worked.
    EXPECT_EQ(balance + taken, 180);
}

// Nine records fill the day and the first is partly taken, so splitting it would need a tenth
// number.
TEST_F(RegisterTest, ASplitOfAFullDayIsRefusedWholly) {
    uint32_t partly = 0;
    for (int k = 1; k <= 9; ++k) {
        uint32_t recno = site.add({.overtimeDay = {2026, 4, 10},
                                   .overtime = 60,
                                   .balance = k == 1 ? 30 : 60,
                                   .takenDay = k == 1 ? xb::Date{2026, 4, 15} : xb::Date{},
                                   .taken = k == 1 ? 30 : 0,
                                   .kolejny = k});
        if (k == 1) partly = recno;
    }
    reg.Reload();
    auto before = site.all();
    ASSERT_FALSE(reg.BeginTakeOff(indexOf(partly), kToday));
    // The first 35 characters are the refusal's title, so only the title is compared.
    EXPECT_EQ(lastMessage().substr(0, 35), "Przekroczone ograniczenia systemu !");
    auto after = site.all();
    // Refused as a whole: no new record is added and the partly taken one keeps its values.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].overtime, 60);
    EXPECT_EQ(after[0].balance, 30);
    EXPECT_FALSE(reg.Editing());
    // The record is not left locked: it can be opened again.
    EXPECT_TRUE(reg.BeginEdit(indexOf(partly)));
}

TEST_F(RegisterTest, TimeTakenInAdvanceIsWorkedOffOnTheSameRecord) {
    ASSERT_TRUE(reg.BeginAdvance({2026, 4, 3}));
    reg.ChooseEmployee(reg.Employees().at(2)); // Śliwa Ewa
    SetTaken(reg.Draft(), 600);                // a day at most
    EXPECT_EQ(reg.Draft().taken, 480);
    SetTaken(reg.Draft(), 135);
    ASSERT_TRUE(reg.Save()) << lastMessage();
    auto rows = site.all();
    ASSERT_EQ(rows.size(), 1u);
    // Time taken in advance has no overtime day, a balance of minus what was taken, no kolejny and
    // kolWyb 1.
    EXPECT_TRUE(rows[0].overtimeDay.blank());
    EXPECT_EQ(rows[0].balance, -135);
    EXPECT_EQ(rows[0].taken, 135);
    EXPECT_EQ(rows[0].status, "W");
    EXPECT_EQ(rows[0].kolejny, 0);
    EXPECT_EQ(rows[0].kolWyb, 1);

    // BeginWorkOff fills the overtime with the debt, 135, so the balance drops to 0 with
    // multiplier One.
    ASSERT_TRUE(reg.BeginWorkOff(0, kToday));
    EXPECT_EQ(reg.Draft().overtime, 135);
    EXPECT_EQ(reg.Draft().balance, 0);
    EXPECT_EQ(reg.Draft().multiplier, Multiplier::One);
    reg.Draft().overtimeDay = xb::Date{2026, 4, 18};
    ASSERT_TRUE(reg.Save());
    rows = site.all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].overtimeDay, (xb::Date{2026, 4, 18}));
    EXPECT_EQ(rows[0].overtime, 135);
    EXPECT_EQ(rows[0].balance, 0);
    EXPECT_EQ(rows[0].takenDay, (xb::Date{2026, 4, 3}));
    // Once the overtime day is set the record is numbered on that day; its taken day and kolWyb
    // stay.
    EXPECT_EQ(rows[0].kolejny, 1);
    EXPECT_EQ(rows[0].kolWyb, 1);
}

TEST_F(RegisterTest, WorkingOffADebtOfARecordWithOvertimeMovesTheDebt) {
    // 3 h worked, 2 h taken, then the overtime corrected to 1 h: 1 h is owed.
    uint32_t recno = site.add({.overtimeDay = {2026, 4, 1},
                               .overtime = 60,
                               .balance = -60,
                               .takenDay = {2026, 4, 9},
                               .taken = 120,
                               .status = "E",
                               .kolejny = 1});
    reg.Reload();
    // BeginWorkOff splits at once: the original keeps what its 60 min of overtime covers, and the
    // 60 min debt moves to a new advance record with the same taken day, blank overtime day,
    // kolejny 0, kolWyb 1 and status N.
    ASSERT_TRUE(reg.BeginWorkOff(indexOf(recno), kToday));
    auto rows = site.all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].taken, 60); // what its overtime covers
    EXPECT_EQ(rows[0].balance, 0);
    EXPECT_EQ(rows[1].taken, 60); // the debt, taken in advance on the same day
    EXPECT_EQ(rows[1].balance, -60);
    EXPECT_EQ(rows[1].takenDay, (xb::Date{2026, 4, 9}));
    EXPECT_TRUE(rows[1].overtimeDay.blank());
    EXPECT_EQ(rows[1].kolejny, 0);
    EXPECT_EQ(rows[1].kolWyb, 1);
    EXPECT_EQ(rows[1].status, "N");
    // The draft opened is the work off of the new debt record, prefilled with the 60 owed.
    EXPECT_EQ(reg.Draft().kind, OvertimeEdit::WorkOff);
    EXPECT_EQ(reg.Draft().overtime, 60);
    ASSERT_TRUE(reg.Save());
    rows = site.all();
    // The overtime day comes from the date passed to BeginWorkOff, since the draft left it
    // unchanged.
    EXPECT_EQ(rows[1].overtimeDay, kToday);
    EXPECT_EQ(rows[1].overtime, 60);
    EXPECT_EQ(rows[1].balance, 0);
    EXPECT_EQ(rows[1].kolejny, 1);
    EXPECT_EQ(rows[0].taken + rows[1].taken, 120); // nothing taken is lost
}

TEST_F(RegisterTest, WorkingOffAOneAndAHalfRecordKeepsEveryMinuteTaken) {
    // 1 h at x 1.5 (90 min to take), 2 h taken: 30 min owed.
    uint32_t recno = site.add({.overtimeDay = {2026, 4, 1},
                               .overtime = 60,
                               .balance = -30,
                               .takenDay = {2026, 4, 9},
                               .taken = 120,
                               .kolejny = 1});
    reg.Reload();
    ASSERT_TRUE(reg.BeginWorkOff(indexOf(recno), kToday));
    auto rows = site.all();
    // 60 min at 1.5 covers 90 of the 120 taken, so the original keeps 90 and the debt record holds
    // 30.
    EXPECT_EQ(rows[0].taken, 90);
    EXPECT_EQ(rows[1].taken, 30);
    EXPECT_EQ(rows[1].balance, -30);
}

TEST_F(RegisterTest, ChangingTimeOffStaysWithinWhatWasWorked) {
    uint32_t worked = site.add({.overtimeDay = {2026, 4, 1},
                                .overtime = 120,
                                .balance = 60,
                                .takenDay = {2026, 4, 9},
                                .taken = 60,
                                .status = "W",
                                .kolejny = 1,
                                .numer = 260704});
    uint32_t advance = site.add(
        {.balance = -60, .takenDay = {2026, 4, 2}, .taken = 60, .status = "W", .kolWyb = 1});
    reg.Reload();
    // For a record with overtime takenMax is balance plus taken, 60 + 60 = 120, so 300 typed is
    // cut to 120 and the balance becomes 0.
    ASSERT_TRUE(reg.BeginChangeOff(indexOf(worked)));
    EXPECT_EQ(reg.Draft().takenMax, 120);
    SetTaken(reg.Draft(), 300);
    EXPECT_EQ(reg.Draft().balance, 0);
    ASSERT_TRUE(reg.Save());
    ASSERT_TRUE(reg.BeginChangeOff(indexOf(advance)));
    // An advance record has no overtime to bound it, so its limit is a day, 480 min.
    EXPECT_EQ(reg.Draft().takenMax, 480);
    SetTaken(reg.Draft(), 600);
    EXPECT_EQ(reg.Draft().balance, -480);
    ASSERT_TRUE(reg.Save());
    auto rows = site.all();
    EXPECT_EQ(rows[0].taken, 120);
    EXPECT_EQ(rows[0].numer, 0); // changed, so delivered again
    // Changing the amount keeps the taken day.
    EXPECT_EQ(rows[0].takenDay, (xb::Date{2026, 4, 9}));
    EXPECT_EQ(rows[1].taken, 480);
    EXPECT_EQ(rows[1].balance, -480);
}

TEST_F(RegisterTest, EditingOfferingTheMultiplierOrTheBalance) {
    uint32_t open =
        site.add({.overtimeDay = {2026, 4, 1}, .overtime = 120, .balance = 180, .kolejny = 1});
    uint32_t used = site.add({.overtimeDay = {2026, 4, 2},
                              .overtime = 60,
                              .balance = 0,
                              .takenDay = {2026, 4, 5},
                              .taken = 90,
                              .kolejny = 1});
    reg.Reload();
    // Nothing taken and 180 = 1.5 x 120, so the multiplier reads as OneAndHalf and may be changed;
    // 130 then gives 195.
    ASSERT_TRUE(reg.BeginEdit(indexOf(open)));
    EXPECT_EQ(reg.Draft().multiplier, Multiplier::OneAndHalf);
    EXPECT_TRUE(reg.Draft().multiplierOffered);
    SetOvertime(reg.Draft(), 130);
    EXPECT_EQ(reg.Draft().balance, 195);
    ASSERT_TRUE(reg.Save());
    ASSERT_TRUE(reg.BeginEdit(indexOf(used)));
    // A record with time taken does not offer the multiplier.
    EXPECT_FALSE(reg.Draft().multiplierOffered);
    SetOvertime(reg.Draft(), 0);
    // The refused save leaves the draft open until Cancel, which writes nothing.
    EXPECT_FALSE(reg.Save());
    EXPECT_EQ(lastMessage(), "Uwaga ...|Proszę określić czas nadpracowany !");
    reg.Cancel();
    auto rows = site.all();
    // A record edited and saved gets status E.
    EXPECT_EQ(rows[0].status, "E");
    EXPECT_EQ(rows[0].balance, 195);
    EXPECT_EQ(rows[0].kolejny, 1); // the day and its number stay
    EXPECT_EQ(rows[1].overtime, 60);
}

TEST_F(RegisterTest, DeletedRecordsStayToBeDeliveredButAreNotListed) {
    uint32_t recno = site.add({.overtimeDay = {2026, 4, 1},
                               .overtime = 60,
                               .balance = 60,
                               .kolejny = 1,
                               .numer = 260704});
    reg.Reload();
    // The first Delete is declined at the question and changes nothing.
    site.prompter.AnswerAsk(false);
    EXPECT_FALSE(reg.Delete(0));
    site.prompter.AnswerAsk(true);
    EXPECT_TRUE(reg.Delete(0));
    auto asked = site.prompter.entries();
    ASSERT_EQ(asked.size(), 2u);
    // The confirmation is titled with the employee's name.
    EXPECT_EQ(asked[1].title, "Lis Adam");
    EXPECT_EQ(asked[1].text, "Czy na pewno chcesz usunąć te godziny  ?");
    EXPECT_TRUE(reg.Rows().empty());
    auto rows = site.all();
    ASSERT_EQ(rows.size(), 1u);
    // Deletion keeps the record with status U and numer 0, so it is still delivered, but Rows no
    // longer lists it.
    EXPECT_EQ(rows[0].status, "U");
    EXPECT_EQ(rows[0].numer, 0);
    (void)recno;
}

TEST_F(RegisterTest, ADeliveredRecordCanBeMarkedForDeliveryAgain) {
    site.add({.overtimeDay = {2026, 4, 1},
              .overtime = 60,
              .balance = 60,
              .kolejny = 1,
              .numer = 260704});
    reg.Reload();
    site.prompter.AnswerAsk(true);
    // Asks first, then resets numer to 0 and status to N.
    EXPECT_TRUE(reg.MarkForDelivery(0));
    EXPECT_EQ(site.prompter.entries().back().text,
              "Czy na pewno chcesz powtórnie wysłać ten wiersz  ?");
    auto rows = site.all();
    EXPECT_EQ(rows[0].numer, 0);
    EXPECT_EQ(rows[0].status, "N");
}

TEST_F(RegisterTest, ARecordAnotherDesktopEditsIsNotOpened) {
    uint32_t recno =
        site.add({.overtimeDay = {2026, 4, 1}, .overtime = 60, .balance = 60, .kolejny = 1});
    reg.Reload();
    // A second dataset on the same file plays the other desktop; its edit() holds the record.
    xb::Dataset other(pathNoCase(site.fx.root(), "Godziny.dbf"));
    other.open();
    ASSERT_TRUE(other.go(recno));
    other.edit();
    EXPECT_FALSE(reg.BeginEdit(0));
    EXPECT_EQ(lastMessage(), "Operacja niemożliwa|Inny użytkownik modyfikuje ten rekord !\n\n"
                             "Proszę spróbować za chwilę ...");
    site.prompter.AnswerAsk(true);
    // Delete is refused by the lock even with the confirmation answered yes.
    EXPECT_FALSE(reg.Delete(0));
    other.cancel();
    EXPECT_EQ(site.all()[0].status, "N");
    // And the other way round: a record in our panels is locked for the other desktop.
    ASSERT_TRUE(reg.BeginTakeOff(0, kToday));
    // While the time off draft is open the register holds the record, so the other desktop's edit
    // throws until Cancel releases it.
    EXPECT_THROW(other.edit(), xb::Error);
    reg.Cancel();
    EXPECT_NO_THROW(other.edit());
    other.cancel();
}

TEST_F(RegisterTest, RightsAndModeAreCheckedWhenActing) {
    struct Case {
        const char* what;
        void (*spoil)(Session&);
        const char* message;
    } cases[] = {
        {"no right", [](Session& s) { s.Users[0].rights.EdycjaZbior = false; },
         "Uwaga !|Brak uprawnienia : "},
        {"rights expired", [](Session& s) { s.RightsValid = false; },
         "Uwaga !|Minął okres Twoich uprawnień !"},
        {"register not kept", [](Session& s) { s.settings.EwidencjaNadpracowanych = false; },
         "Uwaga !|Ewidencja godzin nadpracowanych jest wyłączona !"},
        {"no group", [](Session& s) { s.GroupNumber = 0; },
         "Uwaga !|Należy najpierw wybrać grupę pracowników !"},
        {"signed out", [](Session& s) { s.CurrentUser = -2; }, "Uwaga !|Należy najpierw wejść"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh site per case keeps the spoiled session away from the fixture's.
        RegisterSite other;
        c.spoil(other.session);
        OvertimeRegister refused(other.session, other.prompter);
        EXPECT_FALSE(refused.MayOpen());
        refused.Open(RegisterMode::Editing);
        EXPECT_FALSE(refused.BeginNew(kToday));
        auto messages = other.prompter.messages();
        // Two messages per case; the second is the refusal, compared by prefix since some texts go
        // on past the checked part.
        ASSERT_EQ(messages.size(), 2u);
        std::string seen = messages[1].title + "|" + messages[1].text;
        EXPECT_EQ(seen.substr(0, std::string(c.message).size()), c.message);
    }
    // Review changes nothing, without a word.
    OvertimeRegister review(site.session, site.prompter);
    EXPECT_TRUE(review.MayOpen());
    review.Open(RegisterMode::Review);
    EXPECT_FALSE(review.BeginNew(kToday));
    EXPECT_FALSE(review.BeginAdvance(kToday));
    EXPECT_TRUE(site.prompter.messages().empty());
}

TEST_F(RegisterTest, CriteriaChooseTheRowsAndTheReportSaysWhich) {
    site.add({.overtimeDay = {2026, 4, 1}, .overtime = 60, .balance = 60, .kolejny = 1});
    site.add({.overtimeDay = {2026, 1, 5},
              .overtime = 60,
              .balance = 0,
              .takenDay = {2026, 2, 1},
              .taken = 60,
              .kolejny = 1});
    site.add({.nrEw = 11,
              .name = "Śliwa Ewa",
              .balance = -60,
              .takenDay = {2026, 4, 2},
              .taken = 60,
              .status = "W",
              .kolWyb = 1});
    site.add({.nrEw = 12,
              .name = "Łukasik Jan",
              .overtimeDay = {2026, 3, 3},
              .overtime = 30,
              .balance = 30,
              .kolejny = 1});
    site.add({.nrEw = 21,
              .name = "Obcy Piotr",
              .overtimeDay = {2026, 4, 1},
              .overtime = 30,
              .balance = 30,
              .group = 12,
              .kolejny = 1});
    reg.Reload();
    // Lists each row as name and ISO overtime day; advance records show an empty day.
    auto names = [&] {
        std::string seen;
        for (const auto& r : reg.Rows())
            seen += r.name + " " + r.overtimeDay.iso() + ";";
        return seen;
    };
    // The record of group 12 is not listed, and the employee list holds the three with records in
    // this group.
    EXPECT_EQ(names(), "Lis Adam 2026-04-01;Lis Adam 2026-01-05;Łukasik Jan 2026-03-03;"
                       "Śliwa Ewa ;");
    auto people = reg.EmployeesWithRecords();
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[1].name, "Łukasik Jan");

    OvertimeCriteria c;
    c.only = OnlyRows::ToTake;
    c.takenPeriod = Period{{2026, 1, 1}, {2026, 1, 2}}; // unlocked away: rows to take have none
    reg.ApplyCriteria(c);
    // Only rows with a positive balance are left; the taken period does not exclude them, though
    // neither has a taken day.
    EXPECT_EQ(names(), "Lis Adam 2026-04-01;Łukasik Jan 2026-03-03;");
    c = {};
    c.employee = 13;
    c.overtimePeriod = Period{{2026, 1, 1}, {2026, 1, 31}};
    // Employee 13 with January overtime leaves the single January record.
    reg.ApplyCriteria(c);
    EXPECT_EQ(names(), "Lis Adam 2026-01-05;");
    c = {};
    c.only = OnlyRows::ToWorkOff;
    // ToWorkOff keeps negative balances, here only the advance record.
    reg.ApplyCriteria(c);
    EXPECT_EQ(names(), "Śliwa Ewa ;");
    c = {};
    c.overtimePeriod = Period{{2026, 3, 1}, {2026, 4, 30}};
    c.takenPeriod = Period{{2026, 3, 7}, {2026, 5, 1}};
    reg.ApplyCriteria(c);
    // ReportParameters describes the current criteria in words; with no only-filter
    // TylkoDoWybrania is empty.
    auto p = reg.ReportParameters();
    std::map<std::string, std::string> params(p.begin(), p.end());
    EXPECT_EQ(params["TytulRaportu"], "Wydział siódmy - zestawienie godzin nadpracowanych");
    EXPECT_EQ(params["OkresNadP"],
              "Nadpracowane w okresie od 1 marca 2026 r. do 30 kwietnia 2026 r.");
    EXPECT_EQ(params["OkresWybran"], "Wybrane w okresie od 7 marca 2026 r. do 1 maja 2026 r.");
    EXPECT_EQ(params["TylkoDoWybrania"], "");
    EXPECT_EQ(params["KtoSporzadzil"], "Krystyna Kadrowa");
    // Clearing the criteria restores all four rows of the group and the any-period wording.
    reg.ClearCriteria();
    p = reg.ReportParameters();
    params = {p.begin(), p.end()};
    EXPECT_EQ(params["OkresNadP"], "Nadpracowane w okresie dowolnym ");
    EXPECT_EQ(params["OkresWybran"], "Wybrane w okresie dowolnym lub wcale");
    EXPECT_EQ(reg.Rows().size(), 4u);
}

// With no records at all, asking for the employees with records says so in a single message.
TEST(RegisterEmptyTest, NoEmployeeWithRecordsIsSaid) {
    RegisterSite site;
    OvertimeRegister reg(site.session, site.prompter);
    reg.Open(RegisterMode::Review);
    EXPECT_TRUE(reg.EmployeesWithRecords().empty());
    ASSERT_EQ(site.prompter.messages().size(), 1u);
    EXPECT_EQ(site.prompter.messages()[0].text,
              "Nie zapisano godzin nadpracowanych żadnego pracownika.");
}

} // namespace
