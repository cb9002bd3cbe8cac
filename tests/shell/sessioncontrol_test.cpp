// Group, year and month selection, the month states and the small shared services.
#include "Access.h"
#include "MainServices.h"
#include "SessionControl.h"
#include "SessionSite.h"

#include <gtest/gtest.h>

using namespace ewidor;
using namespace sessiontest;
using namespace std::chrono;

TEST(SessionControl, YearGroupAndMonthFillTheSession) {
    SessionSite site;
    // One row in the year's Dni_GS table, 10 November 2026, which the year selection turns into an
    // extra day off.
    site.fx.table("Dni_GS", site.year,
                  {{{"DZIEN", xb::Date{2026, 11, 10}}, {"RODZAJ", std::string("DW")}}});
    // Barborka is switched on in both the settings and the holiday calendar; its day off shows up
    // in December further down.
    site.session.settings.Barborka = true;
    site.session.holidays.SetBarborka(true);
    // Set before the year is chosen, so the month label after SelectYear reads February.
    site.session.SelectedMonth = 2;
    SessionControl control(site.session, site.data, site.prompter, site.wait);
    ASSERT_TRUE(control.SelectYear(2026, false));
    const Session& s = site.session;
    EXPECT_EQ(s.YearText, "2026");
    EXPECT_EQ(s.YearDir, site.year);
    EXPECT_TRUE(s.MapaPresent);
    EXPECT_EQ(site.data.TabStakosz.directory(), site.year);
    EXPECT_EQ(s.MonthLabel, "Luty 2026");
    EXPECT_TRUE(s.holidays.IsHoliday(2026y / April / 6d)); // Easter Monday 2026
    EXPECT_TRUE(s.extraDays.IsExtraDayOff(2026y / November / 10d));
    // February 2026 starts on a Sunday, so its Saturdays and Sundays give 1, 7-8, 14-15, 21-22 and
    // 28.
    EXPECT_EQ(s.DaysOffOfMonth, (std::vector<int>{1, 7, 8, 14, 15, 21, 22, 28}));
    EXPECT_EQ(s.MonthStates.text(), "OOOOOOOOOOOO"); // no group yet

    // Month states of group 7 come with the group: March closed, October archived.
    site.session.StaffCheckOk = true;
    site.session.LastYear = 2027; // keeps the staff check out of this test
    ASSERT_TRUE(control.SelectGroup({7, "Wydział siódmy", "L07", "01"}));
    // One letter per month: the third, Z, is March, closed; the tenth, A, is October, archived.
    EXPECT_EQ(s.MonthStates.text(), "OOZOOOOOOAOO");
    EXPECT_EQ(s.GroupLow(), 7);
    EXPECT_EQ(s.GroupListId, "L07");
    control.SelectMonth(3, true);
    EXPECT_EQ(s.MonthLabel, "Marzec 2026");
    EXPECT_EQ(control.MonthStateLabel(), "Zamknięty");
    // A closed month refuses changes with a message that names the month and asks to open it
    // first.
    EXPECT_EQ(
        *MainServices::MonthStateRefusal(s),
        (Message{"Uwaga !",
                 "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć Marzec 2026 !"}));
    control.SelectMonth(10, true);
    EXPECT_EQ(control.MonthStateLabel(), "Archiwowany");
    EXPECT_EQ(MainServices::MonthStateRefusal(s)->text,
              "Aby dokonać zmian w tym miesiącu, należy najpierw \"odarchiwować\" i otworzyć "
              "Pażdziernik 2026 !");
    control.SelectMonth(12, true);
    EXPECT_EQ(control.MonthStateLabel(), "Otwarty");
    EXPECT_FALSE(MainServices::MonthStateRefusal(s));
    // 4 December 2026 is a Friday; with Barborka on, it comes before the weekend of the 5th and
    // 6th.
    EXPECT_EQ(s.DaysOffOfMonth.front(), 4); // Barborka
    EXPECT_TRUE(site.prompter.messages().empty());
}

TEST(SessionControl, GroupNumberFromFiveHundredIsRefused) {
    SessionSite site;
    SessionControl control(site.session, site.data, site.prompter, site.wait);
    control.SelectYear(2026, false);
    // A group numbered 500 or more is refused: nothing is selected, and the message names the
    // number.
    EXPECT_FALSE(control.SelectGroup({512, "Za duża", "L", "01"}));
    EXPECT_EQ(site.session.GroupNumber, 0);
    ASSERT_EQ(site.prompter.messages().size(), 1u);
    EXPECT_NE(site.prompter.messages()[0].text.find("512"), std::string::npos);
}

TEST(SessionControl, OnlyASignedInUserTakesOnlyHisOwnGroups) {
    SessionSite site;
    SessionControl control(site.session, site.data, site.prompter, site.wait);
    control.SelectYear(2026, false);
    // The first user may take only group 12, written as three digits after a slash, so group 7 is
    // refused.
    site.session.Users[0].Groups = "/012";
    EXPECT_FALSE(control.SelectGroup({7, "Wydział siódmy", "L07", "01"}));
    // -2 is the value a sign-out leaves, as the sign-in tests show; with nobody signed in, even
    // group 12 is refused, with the sign-in request.
    site.session.CurrentUser = -2;
    EXPECT_FALSE(control.SelectGroup({12, "Grupa pusta", "L12", "01"}));
    EXPECT_EQ(site.session.GroupNumber, 0);
    std::vector<std::string> texts;
    for (const auto& m : site.prompter.messages())
        texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{SessionControl::NotAllowedText("Wydział siódmy"),
                                               Access::kSignInFirst}));
}

TEST(SessionControl, SignOutDropsTheGroupAndKeepsThePeriod) {
    SessionSite site;
    SessionControl control(site.session, site.data, site.prompter, site.wait);
    site.session.LastYear = 2027;
    control.SelectYear(2026, false);
    control.SelectGroup({7, "Wydział siódmy", "L07", "01"});
    // Signing out clears the group but leaves the chosen year and month as they were.
    control.SignedOut();
    EXPECT_EQ(site.session.GroupNumber, 0);
    EXPECT_EQ(site.session.GroupName, "");
    EXPECT_EQ(site.session.SelectedYear, 2026);
    EXPECT_EQ(site.session.SelectedMonth, 4);
}

TEST(MainServices, AskTableBusy) {
    ScriptedPrompter p;
    p.AnswerAsk(true);
    p.AnswerAsk(false);
    EXPECT_FALSE(MainServices::AskTableBusy(p, "Karty dzienne"));
    EXPECT_TRUE(MainServices::AskTableBusy(p, "Karty dzienne"));
    // The question is titled as a network conflict and names the busy table in quotes.
    EXPECT_EQ(p.entries()[0].title, "Konflikt sieciowy !");
    EXPECT_EQ(p.entries()[0].text,
              "Tabela \"Karty dzienne\" jest otwarta przez innego użytkownika !\n\n"
              "        Czy próbować jeszcze raz  ?");
}

TEST(MainServices, CheckMailSettings) {
    struct Case {
        std::string address, out, in;
        MailDirection direction;
        const char* problem; // nullptr: allowed
    } cases[] = {
        {"", "smtp.x.pl", "pop3.x.pl", MailDirection::Sending,
         "Nie określono adresu skrzynki pocztowej !"},
        {"biuro@", "smtp.x.pl", "pop3.x.pl", MailDirection::Fetching,
         "Adres skrzynki pocztowej jest niepoprawny !"},
        {"biuro@x.pl", "", "pop3.x.pl", MailDirection::Sending,
         "Nie określono serwera poczty wychodzącej !"},
        {"biuro@x.pl", "", "pop3.x.pl", MailDirection::Fetching, nullptr},
        {"biuro@x.pl", "smtp.x.pl", "", MailDirection::Fetching,
         "Nie określono serwera poczty przychodzącej !"},
        {"biuro@x.pl", "smtp.x.pl", "pop3.x.pl", MailDirection::Sending, nullptr},
    };
    // Each case gets fresh settings and a fresh prompter, so exactly one message is expected when
    // the settings are refused. The address is checked first. An outgoing server is needed only
    // for sending and an incoming one only for fetching, which is why the fetching case without an
    // outgoing server passes.
    for (const Case& c : cases) {
        Settings settings;
        settings.EMailSkrzynki = c.address;
        settings.SerwerPocztyWychodzacej = c.out;
        settings.SerwerPocztyPrzychodzacej = c.in;
        ScriptedPrompter p;
        EXPECT_EQ(MainServices::CheckMailSettings(settings, c.direction, p), c.problem == nullptr)
            << c.address;
        if (!c.problem) continue;
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_EQ(p.messages()[0].text, c.problem);
        // The title tells which way the mail was to go.
        EXPECT_EQ(p.messages()[0].title, c.direction == MailDirection::Sending
                                             ? "Wysyłka przez Internet niemożliwa !"
                                             : "Pobranie zbiorów przez Internet niemożliwe !");
    }
}
