// Closing, opening and the archive on a real site: every refusal with its exact message and
// nothing written, the monthly cards and the header a closing writes, the settlement report,
// and cards moved whole between the current and the archive file.
#include "CardArchive.h"
#include "MonthClosing.h"
#include "MonthOpening.h"

#include "MonthSite.h"

#include <gtest/gtest.h>

#include <functional>

namespace monthtest {
namespace {

using ewidor::ScriptedPrompter;
using Rows = std::vector<std::vector<std::string>>;

// Every closing in this file runs on this date; ClosingWritesMonthlyCardsAmountsAndTheHeader
// expects it back in the header as DATA_MODYF=20260504.
const xb::Date kToday{2026, 5, 4};

// Flattens every prompter entry, in the order it was shown, into "title|text", so the tests
// compare title and text together as one string.
std::vector<std::string> texts(const ScriptedPrompter& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries())
        out.push_back(e.title + "|" + e.text);
    return out;
}

// What was said since the last call.
std::vector<std::string> since(const ScriptedPrompter& p, size_t& seen) {
    // seen is both input and output: the entries from index seen onwards are returned and seen
    // moves to the total. With seen 2 and three entries, one is returned and seen becomes 3. seen
    // must not be larger than the entry count.
    auto all = texts(p);
    std::vector<std::string> fresh(all.begin() + static_cast<long>(seen), all.end());
    seen = all.size();
    return fresh;
}

// MayOpen runs first and Run only when it passes, because && stops early. A refused precondition
// therefore never reaches Run, and the result is true only when both pass.
bool close(MonthSite& site) {
    ewidor::MonthClosing closing(site.session, site.categories, site.prompter);
    return closing.MayOpen() && closing.Run(kToday);
}

// One way a closing can be refused. setup changes a fresh site before the closing, message is the
// last "title|text" expected, and answers are queued in order for the questions the closing asks.
struct Refusal {
    const char* what;
    std::function<void(MonthSite&)> setup;
    std::string message; // title|text
    // Each false declines one question. The loop below checks that every queued answer was used,
    // so the refusal must come after the question.
    std::vector<bool> answers = {};
};

// Each case runs on its own fresh site, so no setup leaks into the next case.
TEST(MonthClosingTest, RefusalsLeaveTheMonthOpenWithTheirMessage) {
    // Group name and month label, as they appear inside the expected messages.
    const std::string g = "Wydział siódmy", l = "Kwiecień 2026";
    const std::vector<Refusal> cases = {
        {"vacations open", [](MonthSite& s) { s.setAbsenceHeader("Nag_UR.dbf", "O", 0); },
         "Zamknięcie miesiąca niemożliwe !|Najpierw należy zamknąć urlopy za " + l + " r. !"},
        {"vacations counted wrong", [](MonthSite& s) { s.setAbsenceHeader("Nag_UR.dbf", "W", 2); },
         "Zamknięcie miesiąca niemożliwe !|" + g + " - paczka urlopów za " + l +
             " r. zawiera 0 url. \n    Natomiast w jej nagłówku zapisano, że jest ich 2 !\n\n"
             "Należy otworzyć urlopy za " +
             l + " r. i ponownie je zamknąć !"},
        {"sick leaves open", [](MonthSite& s) { s.setAbsenceHeader("Nag_ZW.dbf", "O", 0); },
         "Zamknięcie miesiąca niemożliwe !|Najpierw należy zamknąć zwolnienia lekarskie za " + l +
             " r. !"},
        {"sick leaves counted wrong",
         [](MonthSite& s) { s.setAbsenceHeader("Nag_ZW.dbf", "Z", 1); },
         "Zamknięcie miesiąca niemożliwe !|" + g + " - paczka zwolnień lekarskich za " + l +
             " r. zawiera 0 zwoln. \n     Natomiast w jej nagłówku zapisano, że jest ich 1 !\n\n"
             "Należy otworzyć zwolnienia lekarskie za " +
             l + " r. i ponownie je zamknąć !"},
        {"bonus package open", [](MonthSite& s) { s.addBonus(11, 100); },
         g + "|Najpierw należy zamknąć paczkę premii za " + l +
             " r. !\n          Anulowano zamykanie miesiąca."},
        {"no bonuses refused",
         [](MonthSite& s) { s.session.settings.Premia = true; },
         g + "|Zatem proszę wprowadzić premie za " + l + " r. !",
         {false}},
        {"card of an employee who left",
         [](MonthSite& s) {
             // Employee 21 gets a card on day 7. The expected message shows he is not in the
             // group's staff catalogue, and that alone blocks the closing.
             s.addCard(21, 7, {{"50100", 1, "010", 60}});
         },
         "Nie jest możliwe zamknięcie miesiąca " + l +
             " r. !|W tym miesiącu były zapisane między "
             "innymi karty pracy pracowników:\n      Obcy Piotr - Nr ewid.: 21\nOni już nie "
             "figurują w "
             "katalogu pracowników grupy: " +
             g + ".\n\n" + l +
             " r.  można zamknąć dopiero po "
             "ponownym \nprzyjęciu do ewidencji w/w pracowników.\n\n" +
             l + " r. pozostał OTWARTY !"},
        {"schedule off the norm refused",
         [](MonthSite& s) {
             // A new employee whose schedule of 470 differs from the norm. SprawdzacHarmonogramy
             // makes the closing ask, and the queued false refuses.
             s.addEmployee({14, "Nowy", "Jan"});
             s.addSchedule(14, "Nowy Jan", 470);
         },
         "Nowy Jan|Zatem należy pracownikowi poprawić harmonogram !\n\n        " + l +
             " r. pozostał OTWARTY !",
         {false}},
        {"balance one minute short",
         [](MonthSite& s) {
             // A card with minus one minute of work leaves Lis at 167 h 59 min against 168 h in
             // his schedule. One minute short is already refused.
             s.addCard(13, 7, {}, 1, -1, {{"PRACY_R", -1}});
         },
         g + " - " + l +
             " r.|           Lis Adam - ma zapisanych  167 godz. 59 min.  pracy,\n"
             "natomiast wg harmonogramu  powinien mieć w tym miesiącu 168 godz. pracy  !\n\n      "
             "Należy skorygować jego karty pracy lub harmonogram !\n\n        " +
             l + " r. pozostał OTWARTY !"},
        {"employee without cards",
         [](MonthSite& s) {
             // An employee in the catalogue with no card at all for the month.
             s.addEmployee({15, "Ąbel", "Ola"});
         },
         l + " r.|Ąbel Ola - brak kart pracy !\n\n         Nie zamknięto miesiąca !"},
        {"overtime limit blocked",
         [](MonthSite& s) {
             // With the block on, the limit is not a question: the closing refuses outright.
             s.session.settings.BlokadaPonad120 = true;
             s.addMonthlyCard(703, 12, "Łukasik Jan", {{"N50_N", 7000}, {"PRACY_R", 7000}});
             // 7000 minutes from the earlier monthly card plus 200 here gives 7200, exactly 120
             // hours, and that is already refused. OvertimeJustUnderTheLimitCloses shows that 7199
             // passes.
             s.addCard(12, 7, {}, 1, -1, {{"N100_N", 200}, {"PRACY_R", 200}}); // 7200 in all
         },
         "Przekroczenie limitu 120 godzin !|Łukasik Jan ma zapisanych łącznie ponad 120 godzin "
         "nadliczbowych !\n         (suma godzin nadliczbowych nieawaryjnych od początku roku)\n\n"
         "                        " +
             l + " r. pozostał OTWARTY !"},
        {"overtime limit refused",
         [](MonthSite& s) {
             // With the block off, reaching the limit becomes a question, and the queued false
             // refuses.
             s.session.settings.BlokadaPonad120 = false;
             // 7200 minutes in the N100S_N column alone reach the limit.
             s.addMonthlyCard(701, 12, "Łukasik Jan", {{"N100S_N", 7200}});
         },
         "Łukasik Jan|W takim razie proszę skorygować jego godziny nadliczbowe  !\n\n        " + l +
             " r. pozostał OTWARTY !",
         {false}},
        {"more than 200 combinations",
         [](MonthSite& s) {
             // 200 cards, each on its own cost centre C0 to C199, plus what employee 11 already
             // works on, pass the limit of 200 cost centre and order combinations.
             for (int i = 0; i < 200; ++i)
                 s.addCard(11, 7, {{"C" + std::to_string(i), 0, "", 1}}, 1);
         },
         "Przekroczone ograniczenia systemu !  Powiadom serwis !|         Śliwa Ewa\n\n pracował w "
         "miesiącu na więcej niż 200 stanowiskach kosztów / zleceniach\n\nW tej sytuacji " +
             l + " r. nie może być zamknięty !"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        MonthSite site;
        // Premia off, so no bonus question is asked unless a case's setup turns it back on.
        site.session.settings.Premia = false;
        // Turns the schedule check on, which the schedule case relies on.
        site.session.settings.SprawdzacHarmonogramy = true;
        c.setup(site);
        for (bool a : c.answers)
            site.prompter.AnswerAsk(a);
        EXPECT_FALSE(close(site));
        EXPECT_EQ(texts(site.prompter).back(), c.message);
        // A refusal must leave the session's state 'O', with no monthly cards in PACZKI.DBF and
        // the header either missing or still open.
        EXPECT_EQ(site.session.MonthStates.at(kMonth), 'O');
        EXPECT_EQ(site.count("PACZKI.DBF", kPackage), 0);
        auto header = site.rows("NAG_PACZ.DBF", kPackage, {"STAN"});
        EXPECT_TRUE(header.empty() || header[0][0] == "STAN=O");
        // Zero pending answers proves the closing asked every question the case expected before it
        // refused.
        EXPECT_EQ(site.prompter.pendingAnswers(), 0u);
    }
}

// Checks the two checks MayOpen makes before Run: the month must not already be closed, and
// schedules must exist.
TEST(MonthClosingTest, PreconditionsOfTheCommand) {
    MonthSite site;
    // Any state other than 'O' counts as closed here; 'A' (archived) gets the "already closed"
    // message.
    site.session.MonthStates.set(kMonth, 'A');
    EXPECT_FALSE(ewidor::MonthClosing(site.session, site.categories, site.prompter).MayOpen());
    // As the expected message shows, this site has no schedules for the month.
    MonthSite empty(false);
    EXPECT_FALSE(ewidor::MonthClosing(empty.session, empty.categories, empty.prompter).MayOpen());
    EXPECT_EQ(texts(site.prompter),
              std::vector<std::string>{"Uwaga !|Kwiecień 2026 r. jest już zamknięty !"});
    EXPECT_EQ(
        texts(empty.prompter),
        std::vector<std::string>{"Uwaga !|   Brak harmonogramów pracy na Kwiecień 2026 r. !\n\n"
                                 "Nie można zamknąć miesiąca bez wprowadzonych harmonogramów !"});
}

// A full successful closing. Premia is on, so the first thing said is the question about no
// bonuses.
TEST(MonthClosingTest, ClosingWritesMonthlyCardsAmountsAndTheHeader) {
    MonthSite site;
    site.session.settings.Premia = true;
    // Accepts the missing bonuses; texts().at(0) below checks that this question comes first.
    site.prompter.AnswerAsk(true); // no bonuses accepted
    // Lis: an hour of overtime on another order, and half an hour on a second line of a card
    // whose first line is empty (other cards' first lines have hours, so the scan goes on).
    site.addCard(13, 7, {{"50200", 2, "020", 60}}, 1, -1, {{"N50_N", 60}, {"PRACY_R", 60}});
    // Day 8 has a 0-hour line on 50200 and 30 minutes on 50300. The 30 minutes show up as MIN2 on
    // the third cost centre of Lis's monthly card.
    site.addCard(13, 8, {{"50200", 2, "020", 0}, {"50300", 0, "030", 30}}, 1);
    // Twelve amounts, 10 to 21, for employee 12. They fill KWOTA to KWOTA9 of one record (10 to
    // 19), and the rest starts a second record at KWOTA=20.
    for (int i = 0; i < 12; ++i)
        site.addAmount(12, "Łukasik Jan", 10 + i, "5" + std::to_string(1000 + i), i % 2);
    // An open header plus a stale monthly card. The count of 5 below proves the closing replaces
    // the stale card instead of adding to it.
    site.setHeader(kPackage, "O");
    site.addMonthlyCard(kPackage, 11, "Stara karta", {}); // left by an earlier closing
    ASSERT_TRUE(close(site)) << ::testing::PrintToString(texts(site.prompter));
    EXPECT_EQ(texts(site.prompter).at(0), "Wydział siódmy - Kwiecień 2026 r.|Czy akceptujesz brak "
                                          "premii dla wszystkich pracowników ?");
    EXPECT_EQ(texts(site.prompter).back(), "Sukces !|Kwiecień 2026 r. został zamknięty !");
    EXPECT_EQ(site.session.MonthStates.at(kMonth), 'Z');
    EXPECT_EQ(
        site.rows("NAG_PACZ.DBF", kPackage,
                  {"STAN", "LICZBA_DOK", "OPIS", "NAZWISKO", "MC_BIEZ", "ID_LISTY", "DATA_MODYF"}),
        (Rows{{"STAN=Z", "LICZBA_DOK=5", "OPIS=Wydział siódmy", "NAZWISKO=Kadrowa Krystyna",
               "MC_BIEZ=04", "ID_LISTY=S07", "DATA_MODYF=20260504"}}));
    // Records in name order of the staff: Lis, Łukasik, Śliwa, then the amount records.
    Rows cards = site.rows("PACZKI.DBF", kPackage,
                           {"NR_EW", "GPRACY_R", "MPRACY_R", "GN50_N", "GUWYP_U", "GODZ",
                            "ST_KOSZT", "ZLECENIE", "GODZ1", "MIN1", "ST_KOSZT1", "ZLECENIE1",
                            "GODZ2", "MIN2", "ST_KOSZT2", "KWOTA", "KWOTA9"});
    ASSERT_EQ(cards.size(), 5u);
    // Lis: 168 schedule hours on 50100, plus 1 overtime hour on 50200 (GPRACY_R=169, GN50_N=1),
    // plus 30 minutes on 50300.
    EXPECT_EQ(cards[0], (std::vector<std::string>{
                            "NR_EW=13", "GPRACY_R=169", "MPRACY_R=0", "GN50_N=1", "GUWYP_U=0",
                            "GODZ=168", "ST_KOSZT=50100", "ZLECENIE=100101", "GODZ1=1", "MIN1=0",
                            "ST_KOSZT1=50200", "ZLECENIE1=200202", "GODZ2=0", "MIN2=30",
                            "ST_KOSZT2=50300", "KWOTA=0", "KWOTA9=0"}));
    EXPECT_EQ(cards[1][0], "NR_EW=12");
    EXPECT_EQ(cards[2][0], "NR_EW=11");
    EXPECT_EQ(cards[2][1], "GPRACY_R=168");
    EXPECT_EQ(cards[3][0], "NR_EW=12");
    EXPECT_EQ(cards[3][15], "KWOTA=10");
    EXPECT_EQ(cards[3][16], "KWOTA9=19");
    EXPECT_EQ(cards[4][15], "KWOTA=20");
}

// A schedule 2 minutes off the norm closes silently; 3 minutes off needs the user to accept it.
TEST(MonthClosingTest, TwoMinutesOffTheNormPassTheScheduleCheckAndThreeAsk) {
    for (int off : {2, 3}) {
        SCOPED_TRACE(off);
        MonthSite site;
        site.session.settings.Premia = false;
        site.addEmployee({14, "Nowy", "Jan"});
        // Every day is 480 minutes except the last, which is 480 - off. The cards below follow the
        // schedule exactly, so only the norm check can react.
        site.addSchedule(14, "Nowy Jan", 480, 480 - off);
        for (int day : WorkingDays())
            site.addCard(14, day, {{"50100", 1, "010", day == 30 ? 480 - off : 480}});
        if (off == 3) site.prompter.AnswerAsk(true);
        ASSERT_TRUE(close(site)) << ::testing::PrintToString(texts(site.prompter));
        auto said = texts(site.prompter);
        // One message (success) at 2 minutes off; at 3 minutes off the question comes first.
        ASSERT_EQ(said.size(), off == 3 ? 2u : 1u);
        if (off == 3) {
            EXPECT_EQ(said[0],
                      "Proszę zdecydować ...|            Kwiecień 2026 r. miał 168 godz.  "
                      "roboczych , natomiast\nNowy Jan - w harmonogramach ma zapisanych 167 "
                      "godz. 57 min. normy !\n\n                              Czy akceptujesz "
                      "tę rozbieżność ?");
        }
    }
}

TEST(MonthClosingTest, OvertimeJustUnderTheLimitCloses) {
    MonthSite site;
    site.session.settings.Premia = false;
    site.session.settings.BlokadaPonad120 = true;
    site.addMonthlyCard(703, 12, "Łukasik Jan", {{"N50_N", 7000}});
    site.addMonthlyCard(705, 12, "Łukasik Jan", {{"N50_N", 7000}}); // a later month does not count
    site.addMonthlyCard(603, 12, "Łukasik Jan", {{"N50_N", 7000}}); // nor another group's
    // 7000 from month 703 plus 199 here is 7199 minutes, just under the 7200 that blocks. Months
    // 705 (later) and 603 (another group) are left out of the sum.
    site.addCard(12, 7, {}, 1, -1, {{"N100_N", 199}, {"PRACY_R", 199}}); // 7199 in all
    EXPECT_TRUE(close(site)) << ::testing::PrintToString(texts(site.prompter));
}

// A category with period control 'K' and ileMcy 0 is checked over one month, with a separate note
// listing its employees.
TEST(MonthClosingTest, SettlementReportTakesOneMonthForAPeriodOfZeroMonths) {
    MonthSite site;
    site.session.settings.Premia = false;
    ewidor::TDaneGrupy categories;
    ewidor::Category k;
    k.id = 1;
    k.name = "Kierowcy";
    k.kontrola = 'K';
    // Zero months; the report falls back to one month, April to April.
    k.ileMcy = 0;
    categories.add(k);
    site.categories = categories;
    ASSERT_TRUE(close(site)) << ::testing::PrintToString(texts(site.prompter));
    auto said = texts(site.prompter);
    // Three messages; the tests check the second and third.
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[1], " Wydział siódmy|Pracownicy rozliczani kilkumiesięcznie:\n"
                       "    Lis Adam - w okresie: Kwiecień - Kwiecień 2026 r.\n"
                       "    Łukasik Jan - w okresie: Kwiecień - Kwiecień 2026 r.\n"
                       "    Śliwa Ewa - w okresie: Kwiecień - Kwiecień 2026 r.\n"
                       "posiadają poprawny bilans czasu pracy.");
    EXPECT_EQ(said[2], " Wydział siódmy|Kategoria rozliczana kilkumiesięcznie nie ma podanej "
                       "długości okresu rozliczeniowego (0 miesięcy).\nSprawdzono bilans za jeden "
                       "miesiąc:\n    Lis Adam (kategoria: Kierowcy)\n    Łukasik Jan (kategoria: "
                       "Kierowcy)\n    Śliwa Ewa (kategoria: Kierowcy)");
}

// A two-month period makes March and April one settlement period; March must be closed ('Z') so
// its monthly cards count.
TEST(MonthClosingTest, SettlementPeriodWithAnOpenMonthAndAShortBalance) {
    MonthSite site;
    site.session.settings.Premia = false;
    ewidor::TDaneGrupy categories;
    ewidor::Category k;
    k.id = 1;
    k.name = "Kwartalni";
    k.kontrola = 'K';
    k.ileMcy = 2;
    categories.add(k);
    site.categories = categories;
    site.session.MonthStates.set(3, 'Z');
    // March 2026: 22 working days; Lis has 10 minutes too few.
    site.addMonthlyCard(703, 13, "Lis Adam", {{"PRACY_R", 22 * 480 - 10}});
    site.addMonthlyCard(703, 12, "Łukasik Jan", {{"PRACY_R", 22 * 480}});
    site.addMonthlyCard(703, 11, "Śliwa Ewa", {{"PRACY_R", 22 * 480}});
    // A short balance over the period only warns: the closing still succeeds, and Lis is left out
    // of the list of correct balances.
    ASSERT_TRUE(close(site));
    auto said = texts(site.prompter);
    ASSERT_EQ(said.size(), 3u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[1], "Ostrzeżenie !|W okresie rozliczeniowym (Marzec - Kwiecień 2026 r.)  było "
                       "344 godz.  roboczych,\n  natomiast Lis Adam - ma zapisanych w tym okresie "
                       "343 godz. 50 min. pracy !");
    EXPECT_EQ(said[2], " Wydział siódmy|Pracownicy rozliczani kilkumiesięcznie:\n"
                       "    Łukasik Jan - w okresie: Marzec - Kwiecień 2026 r.\n"
                       "    Śliwa Ewa - w okresie: Marzec - Kwiecień 2026 r.\n"
                       "posiadają poprawny bilans czasu pracy.");
}

TEST(MonthOpeningTest, RefusalsAndOpening) {
    MonthSite site;
    site.session.settings.Premia = false;
    ASSERT_TRUE(close(site));
    // After the closing: one monthly card per employee and no amount records.
    const int before = site.count("PACZKI.DBF", kPackage);
    EXPECT_EQ(before, 3);
    size_t seen = texts(site.prompter).size();
    {
        // A catalogued employee with no work in the month blocks opening, as the message below
        // says.
        site.addEmployee({15, "Nowak", "Ola"});
        ewidor::MonthOpening opening(site.session, site.prompter);
        ASSERT_TRUE(opening.MayOpen());
        EXPECT_FALSE(opening.Run());
        EXPECT_EQ(since(site.prompter, seen),
                  std::vector<std::string>{
                      "Uwaga !|Kwiecień 2026 r. jest zablokowany do otwarcia !\n\nW katalogu "
                      "pracowników grupy: Wydział siódmy\n są zapisani pracownicy:\n      Ola "
                      "Nowak - Nr ewid.: 15\nOni nie pracowali w tym miesiącu !\n\nKwiecień 2026 "
                      "r.  można ewentualnie otworzyć dopiero po \nusunięciu z ewidencji w/w "
                      "pracowników.\n\nKwiecień 2026 pozostał ZAMKNIĘTY !"});
        // The refused opening changed nothing: same cards, header still closed.
        EXPECT_EQ(site.count("PACZKI.DBF", kPackage), before);
        EXPECT_EQ(site.rows("NAG_PACZ.DBF", kPackage, {"STAN"}), (Rows{{"STAN=Z"}}));
    }
    // Created before employee 15 is removed. Run repeats its checks, so the same object now
    // succeeds.
    ewidor::MonthOpening opening(site.session, site.prompter);
    // Employee 15 leaves again; the month opens.
    {
        // Removes employee 15 straight from the staff file KOS.DBF in the site root.
        xb::Dataset kos(site.root + "KOS.DBF");
        kos.open();
        ASSERT_TRUE(kos.locate({{"NR_EW", 15.0}}));
        kos.remove();
    }
    ASSERT_TRUE(opening.Run());
    EXPECT_EQ(since(site.prompter, seen),
              std::vector<std::string>{"Uwaga !|Kwiecień 2026 r. został otwarty !"});
    // Opening deletes the monthly cards and resets the header to open, zero documents and
    // SPRAWDZONA false.
    EXPECT_EQ(site.count("PACZKI.DBF", kPackage), 0);
    EXPECT_EQ(site.rows("NAG_PACZ.DBF", kPackage, {"STAN", "LICZBA_DOK", "SPRAWDZONA"}),
              (Rows{{"STAN=O", "LICZBA_DOK=0", "SPRAWDZONA=F"}}));
    EXPECT_EQ(site.session.MonthStates.at(kMonth), 'O');
    // The month is now 'O', so MayOpen refuses with "already open".
    EXPECT_FALSE(ewidor::MonthOpening(site.session, site.prompter).MayOpen());
    // The session still shows 'Z' but the header says open. Run rereads the header, refuses with
    // "another user opened it" and updates the session to 'O'.
    site.session.MonthStates.set(kMonth, 'Z'); // stale: another desktop opened it
    EXPECT_FALSE(ewidor::MonthOpening(site.session, site.prompter).Run());
    EXPECT_EQ(
        since(site.prompter, seen),
        (std::vector<std::string>{"Uwaga !|Kwiecień 2026 r. jest już otwarty !",
                                  "Uwaga !|Inny użytkownik już otworzył Kwiecień 2026 r. !"}));
    EXPECT_EQ(site.session.MonthStates.at(kMonth), 'O');
}

TEST(MonthOpeningTest, AnEmployeeWhoLeftBlocksOpening) {
    MonthSite site;
    site.session.settings.Premia = false;
    ASSERT_TRUE(close(site));
    size_t seen = texts(site.prompter).size();
    {
        xb::Dataset kos(site.root + "KOS.DBF");
        kos.open();
        ASSERT_TRUE(kos.locate({{"NR_EW", 12.0}}));
        // Setting JEDN to 12 moves employee 12 out of the group, so his monthly card belongs to
        // someone the catalogue no longer lists.
        kos.edit();
        kos.set("JEDN", 12.0);
        kos.post();
    }
    EXPECT_FALSE(ewidor::MonthOpening(site.session, site.prompter).Run());
    EXPECT_EQ(since(site.prompter, seen).at(0),
              "Uwaga !|Kwiecień 2026 r. jest zablokowany do otwarcia !\n\nW tym miesiącu były "
              "zapisane między innymi karty pracy pracowników:\n      Łukasik Jan - Nr ewid.: 12\n"
              "Oni już nie figurują w katalogu pracowników grupy: Wydział siódmy.\n\nKwiecień 2026 "
              "r.  można ewentualnie otworzyć dopiero po ponownym \nwpisaniu do ewidencji w/w "
              "pracowników.\n\nKwiecień 2026 r. pozostał ZAMKNIĘTY !");
    // The refused opening left all three monthly cards.
    EXPECT_EQ(site.count("PACZKI.DBF", kPackage), 3);
}

// Archiving moves every April card to ARCHIWDZ.DBF; running the same command again moves them
// back.
TEST(CardArchiveTest, ArchivingAndBackMoveEveryCardOnce) {
    MonthSite site;
    site.session.settings.Premia = false;
    site.addCard(11, 7, {{"50200", 2, "020", 0}}, 1);
    // A card for month 705 (May). It must stay in the current file through archiving.
    site.addCard(11, 7, {{"50100", 1, "010", 480}}, 0, 480, {}, 705); // May stays
    ewidor::CardArchive refused(site.session, site.prompter);
    // The month is still open, so archiving is refused.
    EXPECT_FALSE(refused.MayOpen());
    ASSERT_TRUE(close(site));
    const auto before = site.cardKeys("KARTYDZ.DBF");
    // Three employees on each working day plus the extra 0-hour card of employee 11 on day 7. The
    // May card is not counted.
    ASSERT_EQ(before.size(), 3u * kWorkingDays + 1);
    size_t seen = texts(site.prompter).size();
    ewidor::CardArchive archive(site.session, site.prompter);
    ASSERT_TRUE(archive.MayOpen());
    // The month is closed, so this run archives rather than de-archives.
    EXPECT_TRUE(archive.Archiving());
    ASSERT_TRUE(archive.Run());
    EXPECT_TRUE(site.cardKeys("KARTYDZ.DBF").empty());
    EXPECT_EQ(site.cardKeys("ARCHIWDZ.DBF"), before);
    EXPECT_EQ(site.cardKeys("KARTYDZ.DBF", 705).size(), 1u);
    EXPECT_EQ(site.rows("NAG_PACZ.DBF", kPackage, {"STAN", "SPRAWDZONA"}),
              (Rows{{"STAN=A", "SPRAWDZONA=T"}}));
    EXPECT_EQ(site.session.MonthStates.at(kMonth), 'A');
    // A desktop that still shows "Z" asks to archive: the header's "A" turns it into de-archiving.
    site.session.MonthStates.set(kMonth, 'Z');
    // Run rereads the header. Its 'A' turns the request into moving the cards back, and the
    // session ends at 'Z'.
    ASSERT_TRUE(ewidor::CardArchive(site.session, site.prompter).Run());
    EXPECT_EQ(site.cardKeys("KARTYDZ.DBF"), before);
    EXPECT_TRUE(site.cardKeys("ARCHIWDZ.DBF").empty());
    EXPECT_EQ(site.session.MonthStates.at(kMonth), 'Z');
    EXPECT_EQ(since(site.prompter, seen),
              (std::vector<std::string>{
                  "Uwaga !|Wszystkie dzienne karty pracy za Kwiecień 2026 r. zostały przeniesione "
                  "do kartoteki archiwalnej.\n\nAby przyspieszyć działanie systemu należałoby przy "
                  "najbliższej okazji wykonać \"Renowację systemu\" z menu \"System\".",
                  "Uwaga !|Wszystkie dzienne karty pracy za Kwiecień 2026 r. zostały przeniesione "
                  "do kartoteki bieżącej.\n\nAby przyspieszyć działanie systemu należałoby przy "
                  "najbliższej okazji wykonać \"Renowację systemu\" z menu \"System\"."}));
}

TEST(CardArchiveTest, ALockedCardMovesNothing) {
    MonthSite site;
    site.session.settings.Premia = false;
    ASSERT_TRUE(close(site));
    size_t seen = texts(site.prompter).size();
    // A second handle on the current card file, kept open until the test ends so its lock stays.
    auto other = xb::Table::open(site.year + "KARTYDZ.DBF");
    // Locks record 5. Run refuses before moving any card, so both files and the header stay as
    // they were.
    other->lock(5); // another desktop holds a card of the month
    EXPECT_FALSE(ewidor::CardArchive(site.session, site.prompter).Run());
    EXPECT_EQ(since(site.prompter, seen),
              std::vector<std::string>{
                  "Uwaga !|Inny użytkownik wykonuje operacje na miesiącu: Kwiecień 2026 r. !"});
    EXPECT_EQ(site.cardKeys("KARTYDZ.DBF").size(), 3u * kWorkingDays);
    EXPECT_TRUE(site.cardKeys("ARCHIWDZ.DBF").empty());
    EXPECT_EQ(site.rows("NAG_PACZ.DBF", kPackage, {"STAN"}), (Rows{{"STAN=Z"}}));
    EXPECT_EQ(site.session.MonthStates.at(kMonth), 'Z');
}

TEST(CardArchiveTest, CardsInBothFilesAreNotMovedAgain) {
    MonthSite site;
    site.session.settings.Premia = false;
    ASSERT_TRUE(close(site));
    size_t seen = texts(site.prompter).size();
    {
        auto archive = xb::Table::open(site.year + "ARCHIWDZ.DBF");
        auto current = xb::Table::open(site.year + "KARTYDZ.DBF");
        // Copies record 1 of the current file into the archive, so one April card is in both
        // files.
        archive->append(xb::Record(archive->schemaPtr(), current->read(1).bytes()));
    }
    // Refused as an inconsistency; neither file changes, the archive keeps its single copied card.
    EXPECT_FALSE(ewidor::CardArchive(site.session, site.prompter).Run());
    EXPECT_EQ(
        since(site.prompter, seen),
        std::vector<std::string>{"Powiadom serwis !|Operacja niemożliwa !\n\nNiespójność "
                                 "zbiorów !\n\nDzienne karty pracy za Kwiecień 2026 r. są "
                                 "zapisane zarówno w kartotece bieżącej, jak i w archiwalnej."});
    EXPECT_EQ(site.cardKeys("KARTYDZ.DBF").size(), 3u * kWorkingDays);
    EXPECT_EQ(site.cardKeys("ARCHIWDZ.DBF").size(), 1u);
    EXPECT_EQ(site.rows("NAG_PACZ.DBF", kPackage, {"STAN"}), (Rows{{"STAN=Z"}}));
}

TEST(CardArchiveTest, NoHeaderIsAnInconsistency) {
    MonthSite site;
    // The session says closed but no closing ever wrote a header. Run finds no header and reports
    // an inconsistency of the files.
    site.session.MonthStates.set(kMonth, 'Z');
    EXPECT_FALSE(ewidor::CardArchive(site.session, site.prompter).Run());
    EXPECT_EQ(texts(site.prompter),
              std::vector<std::string>{
                  "Powiadom serwis !|Operacja niemożliwa !\n\nNiespójność zbiorów !"});
}

} // namespace
} // namespace monthtest
