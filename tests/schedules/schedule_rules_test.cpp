// The schedule editor's rules on a small site: the standard distribution, the day panel,
// copying, every check before saving with its exact message, saving, and the
// four-brigade generator across month and year boundaries.
#include "FourBrigade.h"
#include "HarmonTable.h"
#include "PackageNumber.h"
#include "ScheduleEditor.h"
#include "ScheduleSite.h"
#include "StandardDistribution.h"

#include <gtest/gtest.h>

namespace {

using namespace ewidor;
using namespace schedtest;
using Kind = ScriptedPrompter::Kind;

// Each test gets a fresh site. The editor is built with a callback that stands in for the phase
// dialog.
class ScheduleRulesTest : public ::testing::Test {
protected:
    ScheduleSite site;
    // Each phase question, with the employee's name and the date asked about.
    std::vector<std::pair<std::string, xb::Date>> asked; // phase questions
    // A positive value answers the question. Zero or less makes the callback return nullopt, as a
    // cancelled dialog would.
    int answerPhase = 1;
    std::unique_ptr<ScheduleEditor> editor;

    ScheduleEditor& open() {
        // Replacing the editor drops the previous one, so each open() starts from the tables as
        // they are now.
        editor = std::make_unique<ScheduleEditor>(
            site.session, site.data.Grupy(), site.prompter, site.wait,
            [this](const std::string& name, const xb::Date& day) {
                asked.emplace_back(name, day);
                return answerPhase > 0 ? std::optional<int>(answerPhase) : std::nullopt;
            });
        editor->Load();
        return *editor;
    }
    size_t rowOf(int nrEw) {
        auto& rows = editor->Grid().rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].nrEw == nrEw) return i;
        // Throws when the employee is not in the grid, which fails the test.
        throw std::out_of_range("no row");
    }
    ScheduleRow& row(int nrEw) { return editor->Grid().rows[rowOf(nrEw)]; }
    std::optional<HarmonRow> saved(int nrEw) {
        // Reads back from the selected year's Harmon table under group 7's package for the
        // selected month.
        return HarmonTable(site.harmonPath(site.session.SelectedYear))
            .Find(PackageNumber::Encode(7, site.session.SelectedMonth), nrEw);
    }
    std::vector<std::string> texts() {
        std::vector<std::string> t;
        for (const auto& e : site.prompter.entries())
            t.push_back(e.title + "|" + e.text);
        return t;
    }
    // Marks the row's days from..to (1-based, inclusive) as not employed.
    void notEmployed(int nrEw, int from, int to) {
        for (int d = from; d <= to; ++d)
            row(nrEw).cells[static_cast<size_t>(d - 1)].notEmployed = true;
    }
};

TEST_F(ScheduleRulesTest, StandardDistributionOfMarch) {
    open();
    ASSERT_TRUE(editor->Editing());
    editor->Fill(480);
    // Only the four-brigade employee needs a phase, and it is asked for the month's first day.
    ASSERT_EQ(asked.size(), 1u); // the four-brigade employee's phase, asked for 1 March
    EXPECT_EQ(asked[0].first, "Dudek Adam");
    EXPECT_EQ(asked[0].second, (xb::Date{2026, 3, 1}));
    ASSERT_TRUE(editor->Save());
    // 6 March is an extra day off, Saturday 14 March an extra working day, Sundays "S"
    // for a category that does not work on holidays and "W" for one that does.
    EXPECT_EQ(Kinds(*saved(Biurowa)), "SRRRRWWSRRRRRRSRRRRRWSRRRRRWSRR");
    EXPECT_EQ(Kinds(*saved(Swiateczny)), "WRRRRWWWRRRRRRWRRRRRWWRRRRRWWRR");
    EXPECT_EQ(saved(Biurowa)->day(2), (HarmonDay{'R', 480, '1'}));
    EXPECT_EQ(saved(Biurowa)->day(6), (HarmonDay{'W', 0, '0'}));
    EXPECT_EQ(saved(Biurowa)->day(14), (HarmonDay{'R', 480, '1'}));
    // A half-time employee gets 4:00 of the 8:00 norm.
    EXPECT_EQ(saved(Polowa)->day(2), (HarmonDay{'R', 240, '1'}));
    // March 2026 has 22 weekdays. Taking out 6 March and adding 14 March leaves 22 working days of
    // 240.
    EXPECT_EQ(saved(Polowa)->totalMinutes(), 22 * 240);
    // Continuous operation is not filled: every day off without a norm.
    EXPECT_EQ(Kinds(*saved(Ciagly)), std::string(31, 'W'));
    EXPECT_EQ(saved(Ciagly)->totalMinutes(), 0);
    // The four-brigade rotation from phase 1, Sundays included.
    EXPECT_EQ(Kinds(*saved(Brygadowy)).substr(0, 16), "RRRRWRRRRWRRRRWW");
    // Day 11 is phase 11, a night shift.
    EXPECT_EQ(saved(Brygadowy)->day(11), (HarmonDay{'R', 480, '3'}));
    // The session's month schedule follows the save.
    ASSERT_NE(site.session.HarmMca.Find(Polowa), nullptr);
    EXPECT_EQ(site.session.HarmMca.Find(Polowa)->monthNorm(), 22 * 240);
    EXPECT_TRUE(texts().empty());
}

TEST_F(ScheduleRulesTest, ScaledNormsRoundHalvesToEven) {
    struct Case {
        int norm;
        double etat;
        int minutes;
    } cases[] = {{480, 50, 240}, {480, 12.5, 60}, {450, 12.5, 56},
                 {455, 50, 228}, {453, 50, 226},  {480, 75, 360}};
    for (const auto& c : cases)
        EXPECT_EQ(StandardDistribution::ScaledNorm(c.norm, c.etat), c.minutes)
            << c.norm << " " << c.etat;
}

TEST_F(ScheduleRulesTest, HolidayKindsByCategory) {
    // The selected month changes to April before the editor opens.
    site.Select(2026, 4); // Easter Monday, 6 April
    open();
    // Phase 1 on 1 April makes 5 April phase 5 (a day off) and 6 April phase 6 (second shift).
    answerPhase = 1;
    editor->Fill(480);
    ASSERT_TRUE(editor->Save());
    // For a category that does not work on holidays, the holiday is 'S' with no norm.
    EXPECT_EQ(saved(Biurowa)->day(6), (HarmonDay{'S', 0, '0'}));
    // A holiday-working category gets 'W' instead.
    EXPECT_EQ(saved(Swiateczny)->day(6), (HarmonDay{'W', 0, '0'}));
    // Four brigades carry the rotation on a holiday: phase 6 is a second shift.
    EXPECT_EQ(saved(Brygadowy)->day(6), (HarmonDay{'R', 480, '2'}));
    EXPECT_EQ(saved(Brygadowy)->day(5),
              (HarmonDay{'W', 0, '0'})); // Easter Sunday, a day off of the rotation
}

TEST_F(ScheduleRulesTest, FebruaryOfACommonYearEndsWithMissingDays) {
    site.Select(2026, 2);
    open();
    // Only 28 day columns in February 2026.
    EXPECT_EQ(editor->Grid().columns.size(), 28u);
    editor->Fill(480);
    ASSERT_TRUE(editor->Save());
    auto r = *saved(Biurowa);
    for (int d = 29; d <= 31; ++d)
        EXPECT_EQ(r.day(d), (HarmonDay{'*', 0, '0'})) << d;
    // 1 February 2026 is a Sunday and the 7th a Saturday.
    EXPECT_EQ(Kinds(r, 28), "SRRRRRWSRRRRRWSRRRRRWSRRRRRW");
}

TEST_F(ScheduleRulesTest, ChecksBeforeSavingRefuseWithTheirMessages) {
    // The tail is appended to each of the three messages below.
    const std::string tail = "\n\n           Takiego harmonogramu nie można zapisać !\n"
                             " Jeśli przerwami w zwolnieniu są święta - proszę je zaznaczyć.";
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> notEmployed; // stretches of Adamska's March
        std::string message;
    } cases[] = {
        {"hired, dismissed and hired again",
         {{1, 3}, {10, 12}},
         "Adamska Ewa nie może być zwalniany i zatrudniany !" + tail},
        {"a stretch in the middle",
         {{10, 12}},
         "Adamska Ewa jeśli był zwolniony - to do końca miesiąca !" + tail},
        {"employed only in the middle",
         {{1, 9}, {20, 31}},
         "Adamska Ewa jeśli nie był zatrudniony - to od początku miesiąca !" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh prompter and a fresh editor for each case, so messages and grid state do not leak
        // between cases.
        site.prompter = ScriptedPrompter();
        open();
        editor->Fill(480);
        for (auto [from, to] : c.notEmployed)
            notEmployed(Biurowa, from, to);
        EXPECT_FALSE(editor->Save());
        // Exactly one message, titled "Błędny harmonogram !".
        EXPECT_EQ(texts(), std::vector<std::string>{"Błędny harmonogram !|" + c.message});
        // A refused save writes no record.
        EXPECT_FALSE(saved(Biurowa));
    }
}

TEST_F(ScheduleRulesTest, HiredDuringTheMonthAfterAnEmployedPreviousMonthIsRefused) {
    // February's schedule of the same group ends employed; another group's February
    // package (NUMER 302, the same NUMER mod 100) says nothing about this group.
    HarmonRow feb;
    feb.nrEw = Biurowa;
    feb.name = "Adamska Ewa";
    for (int d = 1; d <= 31; ++d)
        feb.day(d) = {d <= 28 ? 'R' : '*', d <= 28 ? 480 : 0, '1'};
    HarmonRow otherGroup = feb;
    HarmonTable table(site.harmonPath(2026));
    // Only the copy under group 3's February package exists at first.
    table.Save(PackageNumber::Encode(3, 2), {otherGroup});
    open();
    editor->Fill(480);
    notEmployed(Biurowa, 1, 4);
    // Accepted, with the general warning about unpaid not-employed days.
    ASSERT_TRUE(editor->Save()); // only the other group's February: accepted
    EXPECT_EQ(
        texts(),
        std::vector<std::string>{
            "Uwaga !|Za dni zaznaczone jako \"Niezatrudniony\" pracownicy nie otrzymają ŻADNEGO "
            "wynagrodzenia !!!\n\nJeśli tego nie akceptujesz - proszę wejść jeszcze raz do edycji "
            "harmonogramów i dokonać zmian."});
    // Not-employed days are stored in lowercase. Day 1 (Sunday) becomes 's', day 2 (Monday) 'r',
    // and day 5, employed, stays 'R'.
    EXPECT_EQ(saved(Biurowa)->day(1).kind, 's');
    EXPECT_EQ(saved(Biurowa)->day(2).kind, 'r');
    EXPECT_EQ(saved(Biurowa)->day(5).kind, 'R');

    // Saved again with February of this group in place: refused.
    table.Save(PackageNumber::Encode(7, 2), {feb});
    site.prompter = ScriptedPrompter();
    open();
    // Reloading reads the lowercase kinds back as not employed, so the save below checks the same
    // days.
    EXPECT_TRUE(row(Biurowa).cells[0].notEmployed);
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(texts(),
              std::vector<std::string>{
                  "Błędny harmonogram !|      Adamska Ewa był zatrudniony w poprzednim miesiącu !\n"
                  " Jeśli zatem został zwolniony z początkiem miesiąca, to do końca miesiąca. !\n\n"
                  "             Takiego harmonogramu nie można zapisać !"});
}

TEST_F(ScheduleRulesTest, NotEmployedAtTheEndOfThePreviousMonthIsWarnedWhenFilling) {
    HarmonRow feb;
    feb.nrEw = Polowa;
    feb.name = "Bąk Anna";
    for (int d = 1; d <= 31; ++d)
        feb.day(d) = {d <= 20 ? 'R' : (d <= 28 ? 'w' : '*'), d <= 20 ? 240 : 0, '0'};
    HarmonTable(site.harmonPath(2026)).Save(PackageNumber::Encode(7, 2), {feb});
    open();
    // The warning comes while filling, not when saving.
    editor->Fill(480);
    EXPECT_EQ(
        texts(),
        std::vector<std::string>{
            "Uwaga !|Bąk Anna nie był zatrudniony w końcu poprzedniego miesiąca !\n\n"
            "Jeżeli faktycznie został on zwolniony - należy go usunąć z katalogu pracowników\n"
            "                             PRZED zapisaniem harmonogramów !"});
}

TEST_F(ScheduleRulesTest, EmptySchedulesAreSavedOnlyWhenConfirmed) {
    const std::string question =
        "Uwaga !|Harmonogramy wszystkich pracowników na Marzec 2026 r.\n"
        "                  nie są wypełnione  !\n\n"
        "     Czy chcesz wszystkim zapisać wszystkie dni miesiąca jako wolne  ?";
    // Without Fill every row is empty, which triggers the question.
    open();
    // The first answer is "no", so the save is dropped.
    site.prompter.AnswerAsk(false);
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(texts(), std::vector<std::string>{question});
    // The question defaults to "no".
    EXPECT_TRUE(site.prompter.entries()[0].defaultNo);
    EXPECT_FALSE(saved(Biurowa));
    // Answering "yes" saves every day as free: Sundays as 'S' and all other days as 'W'.
    site.prompter.AnswerAsk(true);
    EXPECT_TRUE(editor->Save());
    EXPECT_EQ(Kinds(*saved(Biurowa)), "SWWWWWWSWWWWWWSWWWWWWSWWWWWWSWW");
}

TEST_F(ScheduleRulesTest, DayPanel) {
    site.AddCard(Biurowa, {2026, 3, 3});
    site.AddSickLeave(Biurowa, {2026, 3, 4}, {2026, 3, 4});
    site.AddVacation(Biurowa, "UW", {2026, 3, 5}, {2026, 3, 5});
    // A UE vacation is recorded but does not fix the day, unlike UW.
    site.AddVacation(Polowa, "UE", {2026, 3, 5}, {2026, 3, 5}); // recorded only: the day stays free
    open();
    DayEditing& days = editor->Days();
    // Columns in ClickCell are 0-based days, so column 2 is 3 March.
    const int adamska = static_cast<int>(rowOf(Biurowa));
    EXPECT_EQ(days.ClickCell(adamska, 2, false),
              "Adamska Ewa już ma zapisaną kartę na 3 marca 2026 r.  !\n"
              " Normę na ten dzień można zmienić dopiero po usunięciu tej karty.");
    EXPECT_EQ(days.ClickCell(adamska, 3, false),
              "Adamska Ewa już ma zapisane zwolnienie na 4 marca 2026 r.  !\n"
              " Normę na ten dzień można zmienić dopiero po usunięciu tego zwolnienia.");
    EXPECT_EQ(days.ClickCell(adamska, 4, false),
              "Adamska Ewa już ma zapisany urlop na 5 marca 2026 r.  !\n"
              " Normę na ten dzień można zmienić dopiero po usunięciu tego urlopu.");
    // False means no refusal: the panel opened for Bąk's 5 March.
    EXPECT_FALSE(days.ClickCell(static_cast<int>(rowOf(Polowa)), 4, false));

    // SHIFT adds days of the same employee and skips fixed ones.
    EXPECT_FALSE(days.ClickCell(adamska, 1, false));
    EXPECT_EQ(days.Panel().day, "2 marca 2026");
    // 3 March has a card, so the SHIFT click skips it. Adding 7 March leaves two days selected.
    days.ClickCell(adamska, 2, true);
    days.ClickCell(adamska, 6, true);
    EXPECT_EQ(days.SelectedCount(), 2);
    EXPECT_EQ(days.Panel().day, "zaznaczone dni");
    EXPECT_EQ(days.Choices(), (std::vector<std::string>{"jest dn. &Roboczym", "jest dn. &Wolnym"}));

    DayPanelState v = days.Panel();
    // Working with a zero norm is refused with an error message.
    v.choice = 0;
    v.norm = 0;
    EXPECT_FALSE(days.Apply(v, site.prompter));
    EXPECT_EQ(texts(),
              std::vector<std::string>{"Błąd !|W dniu roboczym nie może być takiej normy !"});
    v.choice = 1;
    v.norm = 90; // a day off may carry a norm
    // Shift choice 1 in the panel is stored as shift 2 in the cells.
    v.shift = 1;
    EXPECT_TRUE(days.Apply(v, site.prompter));
    EXPECT_FALSE(days.Panel().open);
    // cells[6] is 7 March.
    EXPECT_EQ(row(Biurowa).cells[6].norm, 90);
    EXPECT_TRUE(row(Biurowa).cells[6].dayOff && row(Biurowa).cells[6].changed);
    EXPECT_EQ(row(Biurowa).cells[1].shift, 2);

    // Not employed on several days: the third choice keeps kinds and norms.
    days.ClickCell(adamska, 29, false);
    days.ClickCell(adamska, 30, true);
    // Marking the selection not employed switches the choices to conditional plural wording and
    // adds a third choice.
    days.Panel().notEmployed = true;
    EXPECT_EQ(days.Choices(),
              (std::vector<std::string>{"byłyby dn. &Roboczymi", "byłyby dn. &Wolnymi",
                                        "byłyby &Takie, jak są"}));
    v = days.Panel();
    v.choice = 2;
    v.norm = 0;
    site.prompter = ScriptedPrompter();
    // Applying not-employed days warns that this employee gets no pay for them.
    EXPECT_TRUE(days.Apply(v, site.prompter));
    EXPECT_TRUE(row(Biurowa).cells[29].notEmployed);
    EXPECT_EQ(texts(), std::vector<std::string>{"Uwaga !|Za dni zaznaczone jako \"Niezatrudniony\" "
                                                "Adamska Ewa nie otrzyma ŻADNEGO wynagrodzenia !"});
    // With a single day selected the wording is singular and only two choices remain.
    days.ClickCell(adamska, 29, false);
    EXPECT_EQ(days.Choices(),
              (std::vector<std::string>{"byłby dn. &Roboczym", "byłby dn. &Wolnym"}));
}

TEST_F(ScheduleRulesTest, HeaderClickSelectsSingleShiftEmployees) {
    site.AddCard(Polowa, {2026, 3, 10});
    open();
    DayEditing& days = editor->Days();
    // Header column 9 is 10 March.
    days.ClickHeader(9); // Tuesday 10 March
    EXPECT_TRUE(days.Panel().headerMode);
    // The header applies to single-shift employees only, so the not-employed and shift controls
    // are disabled.
    EXPECT_EQ(days.Panel().employee, "Dla pracowników jednozmianowych");
    EXPECT_FALSE(days.Panel().notEmployedEnabled || days.Panel().shiftEnabled);
    EXPECT_EQ(days.SelectedCount(),
              2); // Adamska and Cichy; Bąk has a card, the others work in shifts
    // Clicking the same header again closes the panel.
    days.ClickHeader(9);
    EXPECT_FALSE(days.Panel().open);
    // On a Sunday the header opens nothing and clears the selection.
    days.ClickHeader(7); // Sunday 8 March
    EXPECT_FALSE(days.Panel().open);
    EXPECT_EQ(days.SelectedCount(), 0);
}

TEST_F(ScheduleRulesTest, CopyingBetweenContinuousOperationEmployees) {
    const char* title = "Brak możliwości kopiowania harmonogramu !|";
    site.AddCard(Ciagly2, {2026, 3, 2});
    open();
    // An empty schedule offers no targets and explains why.
    EXPECT_TRUE(editor->ClickName(rowOf(Ciagly)).empty());
    EXPECT_EQ(texts().back(),
              std::string(title) + "Zając Piotr nie ma wprowadzonego harmonogramu !");
    // Gives the source a full month of 720-minute second shifts.
    for (auto& c : row(Ciagly).cells) {
        c.norm = 720;
        c.dayOff = false;
        c.shift = 2;
    }
    // A single not-employed day blocks copying.
    row(Ciagly).cells[0].notEmployed = true;
    EXPECT_TRUE(editor->ClickName(rowOf(Ciagly)).empty());
    EXPECT_EQ(texts().back(),
              std::string(title) +
                  "Nie można kopiować harmonogramu z okresem \"Niezatrudnionym\" !");
    row(Ciagly).cells[0].notEmployed = false;
    auto targets = editor->ClickName(rowOf(Ciagly));
    // The other continuous-operation employee is the only target offered.
    ASSERT_EQ(targets, std::vector<size_t>{rowOf(Ciagly2)});
    editor->Copy(rowOf(Ciagly), targets[0]);
    // Copying warns that days with work cards are skipped.
    EXPECT_EQ(texts().back(), "Uwaga !|Zostaną skopiowane normy tylko na te dni, na które Żak Olga "
                              " nie ma już zapisanych kart pracy.");
    // cells[1] is 2 March, Żak's card day, so its norm stays 0.
    EXPECT_EQ(row(Ciagly2).cells[1].norm, 0); // the day with a card
    EXPECT_EQ(row(Ciagly2).cells[2].norm, 720);
    EXPECT_EQ(row(Ciagly2).cells[2].shift, 2);
}

TEST_F(ScheduleRulesTest, ReadOnlyWithoutRightsOrInAClosedMonth) {
    HarmonRow r;
    // 77 is not in the employee table.
    r.nrEw = 77;
    r.name = "Dawny Pracownik";
    HarmonTable(site.harmonPath(2026)).Save(PackageNumber::Encode(7, 3), {r});
    site.Select(2026, 3, 'Z');
    open();
    EXPECT_FALSE(editor->Editing());
    // A closed month shows the saved records only, so the former employee is the sole row.
    ASSERT_EQ(editor->Grid().rows.size(), 1u); // the package's records only
    EXPECT_EQ(editor->Grid().rows[0].name, "Dawny Pracownik");
    // In read-only mode Save returns true without writing.
    EXPECT_TRUE(editor->Save()); // closes freely, writes nothing
    site.Select(2026, 3, 'O');
    // Without EdycjaZbior the open month is read-only.
    site.session.Users[0].rights.EdycjaZbior = false;
    open();
    EXPECT_FALSE(editor->Editing());
    // MozeUrlopy alone also allows editing.
    site.session.Users[0].rights.MozeUrlopy = true;
    open();
    EXPECT_TRUE(editor->Editing());
}

TEST_F(ScheduleRulesTest, OpeningRefusals) {
    // 2026 with employees in group 7 gives no refusal.
    EXPECT_FALSE(ScheduleEditor::OpenRefusal(site.session, site.prompter));
    site.Select(2024, 3);
    // No Harmon table was created for 2024.
    auto refusal = ScheduleEditor::OpenRefusal(site.session, site.prompter);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "W roku 2024 nie ma zapisanych harmonogramów !");
    EXPECT_EQ(refusal->title, "Uwaga !");
    site.Select(2026, 3);
    // No employee belongs to group 9.
    site.session.GroupNumber = 9; // a group without employees
    refusal = ScheduleEditor::OpenRefusal(site.session, site.prompter);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal,
              (Message{"Brak pracowników !", "Proszę najpierw uzupełnić spis pracowników !"}));
}

// Variant 4 over November 2025 to February 2026 against the months worked out by hand
// ('1' '2' '3' shifts, '-' days off): November from the dialog's answer "drugi",
// "drugiej", "pracy"; December from November's end; January asked again (a new year has
// no previous month in its directory); February from January's end.
TEST_F(ScheduleRulesTest, FourBrigadeRotationAcrossMonthsAndYears) {
    struct Month {
        int year, month;
        // A question that was not expected is answered with nullopt, and the count check below
        // catches it.
        std::optional<int> answer; // the dialog's phase, none when it must not be asked
        std::string expected;
    } months[] = {
        {2025, 11, FourBrigade::PhaseFromAnswer(4, 1, 1, false), "222-3333--1111-2222-3333--1111"},
        {2025, 12, std::nullopt, "-2222-3333--1111-2222-3333--111"},
        {2026, 1, FourBrigade::PhaseFromAnswer(4, 0, 3, false), "1-2222-3333--1111-2222-3333--11"},
        {2026, 2, std::nullopt, "11-2222-3333--1111-2222-3333"},
    };
    for (const auto& m : months) {
        SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
        site.Select(m.year, m.month);
        asked.clear();
        // Every month starts with a fresh editor on a newly selected month.
        answerPhase = m.answer.value_or(-1);
        open();
        // Clicking the four-brigade employee's name generates the rotation for the whole month.
        editor->ClickName(rowOf(Brygadowy));
        EXPECT_EQ(asked.size(), m.answer ? 1u : 0u);
        ASSERT_TRUE(editor->Save());
        HarmonRow r = *saved(Brygadowy);
        std::string got;
        for (int d = 1; d <= static_cast<int>(m.expected.size()); ++d)
            got += r.day(d).kind == 'W' ? '-' : r.day(d).shift;
        EXPECT_EQ(got, m.expected);
        // A working first day carries the 480-minute norm.
        EXPECT_EQ(r.day(1).minutes, m.expected[0] == '-' ? 0 : 480);
    }
}

TEST_F(ScheduleRulesTest, FourBrigadeRefusalsAndOverwriteQuestion) {
    // A single card anywhere in the month blocks the generator.
    site.AddCard(Brygadowy, {2026, 3, 20});
    open();
    editor->ClickName(rowOf(Brygadowy));
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Uwaga !|Dudek Adam ma już zapisaną co najmniej jedną kartę pracy !\n\n"
                           "      W takim przypadku można tylko edytować poszczególne dni !"});
    // The refusal comes before any phase question.
    EXPECT_TRUE(asked.empty());

    // April has no cards, so the generator may run.
    site.Select(2026, 4);
    site.prompter = ScriptedPrompter();
    open();
    // A non-empty row triggers the overwrite question.
    row(Brygadowy).cells[0].norm = 60;
    site.prompter.AnswerAsk(false);
    editor->ClickName(rowOf(Brygadowy));
    EXPECT_EQ(texts(),
              std::vector<std::string>{"Uwaga !|Dudek Adam posiada już wprowadzony harmonogram.\n\n"
                                       "        Czy nadpisać go standardowym rozkładem  ?"});
    // Answering "no" keeps the existing 60 minutes untouched.
    EXPECT_EQ(row(Brygadowy).totalNorm(), 60);
}

} // namespace
