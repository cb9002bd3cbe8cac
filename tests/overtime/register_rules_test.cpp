// The overtime register's rules that need no table: balances by multiplier, sequence
// numbers, the checks of each save, which actions are offered and the list's filter.
#include "OvertimeRules.h"

#include <gtest/gtest.h>

using namespace ewidor;

namespace {

// BalanceOf gives overtime minus taken for One, 1.5 times the overtime minus taken for OneAndHalf,
// and the typed balance for Other; 120 min at 1.5 with 60 taken gives 180 - 60 = 120, and 63 min
// gives 94.5, kept as 94.
TEST(OvertimeBalanceTest, MultiplierGivesTheBalance) {
    struct Case {
        Multiplier m;
        int overtime, taken, typed, balance;
    } cases[] = {
        {Multiplier::One, 130, 0, 0, 130},
        {Multiplier::OneAndHalf, 130, 0, 0, 195}, // 2 h 10 min give 3 h 15 min
        {Multiplier::OneAndHalf, 3, 0, 0, 4},     // 4.5: the half goes to the even minute
        {Multiplier::OneAndHalf, 5, 0, 0, 8},     // 7.5
        {Multiplier::OneAndHalf, 1, 0, 0, 2},     // 1.5
        {Multiplier::OneAndHalf, 63, 0, 0, 94},   // 94.5
        {Multiplier::OneAndHalf, 120, 60, 0, 120},
        {Multiplier::One, 60, 90, 0, -30},
        {Multiplier::Other, 60, 0, 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overtime);
        EXPECT_EQ(BalanceOf(c.m, c.overtime, c.taken, c.typed), c.balance);
    }
}

TEST(OvertimeBalanceTest, StoredRecordShowsItsMultiplier) {
    struct Case {
        int overtime, balance, taken;
        Multiplier shown;
    } cases[] = {
        {130, 130, 0, Multiplier::One},         {130, 195, 0, Multiplier::OneAndHalf},
        {130, 95, 100, Multiplier::OneAndHalf}, {120, 60, 60, Multiplier::One},
        {120, 100, 0, Multiplier::Other},       {0, -120, 120, Multiplier::One},
        {3, 4, 0, Multiplier::OneAndHalf},      {3, 5, 0, Multiplier::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.overtime) + "/" + std::to_string(c.balance));
        EXPECT_EQ(MultiplierOf(c.overtime, c.balance, c.taken), c.shown);
    }
}

TEST(OvertimeBalanceTest, TypingFollowsTheMultiplierOrTheTimeTaken) {
    OvertimeDraft d;
    d.kind = OvertimeEdit::NewOvertime;
    SetOvertime(d, 130);
    EXPECT_EQ(d.balance, 130);
    SetMultiplier(d, Multiplier::OneAndHalf);
    EXPECT_EQ(d.balance, 195);
    // Overtime is capped at 720 minutes and the balance follows the capped value: 720 x 1.5 =
    // 1080.
    SetOvertime(d, 900); // more than the control allows
    EXPECT_EQ(d.overtime, 720);
    EXPECT_EQ(d.balance, 1080);
    SetMultiplier(d, Multiplier::Other);
    SetOvertime(d, 60); // "inny": the typed balance stays
    EXPECT_EQ(d.balance, 1080);
    // With Other chosen, only SetBalance changes the balance.
    SetBalance(d, 50);
    EXPECT_EQ(d.balance, 50);

    // Time off: the balance is what was left when opened minus what is typed, and no more
    // than the record holds can be taken.
    OvertimeDraft off;
    off.kind = OvertimeEdit::TakeOff;
    // balanceBase is the balance when the record was opened and takenMax the cap; taken is clamped
    // to 0..takenMax, so 500 gives 180 and a balance of 180 - 180 = 0, and -5 gives 0.
    off.balanceBase = off.takenMax = 180;
    SetTaken(off, 60);
    EXPECT_EQ(off.balance, 120);
    SetTaken(off, 500);
    EXPECT_EQ(off.taken, 180);
    EXPECT_EQ(off.balance, 0);
    SetTaken(off, -5);
    EXPECT_EQ(off.taken, 0);
}

TEST(OvertimeSequenceTest, NinthIsTheLastNumberOfADay) {
    // NextSequence takes the largest number already used on the day and returns the next one,
    // refusing from 9 upward, so a day already past the limit is not numbered again.
    EXPECT_EQ(NextSequence(0), 1);
    EXPECT_EQ(NextSequence(1), 2);
    EXPECT_EQ(NextSequence(8), 9);
    EXPECT_EQ(NextSequence(9), std::nullopt);
    EXPECT_EQ(NextSequence(12), std::nullopt);
    EXPECT_EQ(SequenceRefusal(),
              (Message{"Przekroczone ograniczenia systemu !",
                       "Pracownik może mieć maks. 9 rekordów z jednego dnia !\n\n"
                       "Proszę się skontaktować z serwisem !"}));
}

// Baseline draft that passes the checks for every kind used below; each case spoils only the
// fields it names.
OvertimeDraft draft(OvertimeEdit kind) {
    OvertimeDraft d;
    d.kind = kind;
    d.nrEw = 13;
    d.name = "Lis Adam";
    d.overtimeDay = xb::Date{2026, 4, 10};
    d.overtime = d.balance = 60;
    d.takenDay = xb::Date{2026, 4, 20};
    d.taken = d.takenMax = 60;
    return d;
}

// Cases that clear two fields show which check runs first: the expected message is the earlier
// check's.
TEST(OvertimeChecksTest, EachSaveRefusesInTheGivenOrder) {
    using K = OvertimeEdit;
    struct Case {
        const char* what;
        K kind;
        void (*spoil)(OvertimeDraft&);
        const char* text; // nullptr: saved
    } cases[] = {
        {"new, complete", K::NewOvertime, [](OvertimeDraft&) {}, nullptr},
        {"new, no employee", K::NewOvertime,
         [](OvertimeDraft& d) {
             // Employee and day both missing: the employee message wins, so the employee is
             // checked before the day.
             d.nrEw = 0;
             d.overtimeDay.reset();
         },
         "Proszę wybrać pracownika !"},
        {"new, no day", K::NewOvertime,
         [](OvertimeDraft& d) {
             // The day is checked before the amount of overtime.
             d.overtimeDay.reset();
             d.overtime = 0;
         },
         "Proszę określić dzień nadpracowania godzin !"},
        {"new, no overtime", K::NewOvertime, [](OvertimeDraft& d) { d.overtime = 0; },
         "Proszę określić czas nadpracowany !"},
        {"new, balance below overtime", K::NewOvertime, [](OvertimeDraft& d) { d.balance = 59; },
         "Czas do wybrania nie może być mniejszy, niż nadpracowany !"},
        {"edit, no overtime", K::EditOvertime, [](OvertimeDraft& d) { d.overtime = 0; },
         "Proszę określić czas nadpracowany !"},
        {"edit, balance below overtime is allowed", K::EditOvertime,
         [](OvertimeDraft& d) { d.balance = -30; }, nullptr},
        {"take, nothing", K::TakeOff,
         [](OvertimeDraft& d) {
             // For time off the amount is checked before the day.
             d.taken = 0;
             d.takenDay.reset();
         },
         "Proszę określić ilość wybranych godzin !"},
        {"take, no day", K::TakeOff, [](OvertimeDraft& d) { d.takenDay.reset(); },
         "Proszę określić dzień wybrania godzin !"},
        {"take, more than is left", K::TakeOff, [](OvertimeDraft& d) { d.taken = 61; },
         "Nie można wybrać więcej godzin, niż pozostało do wybrania !"},
        {"change, no day", K::ChangeOff, [](OvertimeDraft& d) { d.takenDay.reset(); },
         "Proszę określić dzień wybrania godzin !"},
        {"advance, no employee", K::Advance,
         [](OvertimeDraft& d) {
             d.nrEw = 0;
             d.taken = 0;
         },
         "Proszę wybrać pracownika !"},
        {"advance, nothing", K::Advance, [](OvertimeDraft& d) { d.taken = 0; },
         "Proszę określić ilość wybranych godzin !"},
        {"work off, no day", K::WorkOff,
         [](OvertimeDraft& d) {
             // Work off checks the day first, then the overtime, with its own wording for the
             // latter.
             d.overtimeDay.reset();
             d.overtime = 0;
         },
         "Proszę określić dzień nadpracowania godzin !"},
        {"work off, no overtime", K::WorkOff, [](OvertimeDraft& d) { d.overtime = 0; },
         "Proszę określić ilość godzin nadpracowanych !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OvertimeDraft d = draft(c.kind);
        c.spoil(d);
        // CheckDraft returns nullopt when the draft may be saved; a new record needs a balance of
        // at least its overtime, while an edited one may hold a negative balance, as after time
        // was taken.
        auto refusal = CheckDraft(d);
        if (!c.text) {
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        // Every refusal has the same title; only the text tells the checks apart.
        EXPECT_EQ(*refusal, (Message{"Uwaga ...", c.text}));
    }
}

// The caption turns feminine when the name's last non-space character is 'a'; trailing spaces are
// ignored and an empty name gets the masculine form.
TEST(OvertimeCaptionsTest, FeminineNamesEndInA) {
    EXPECT_EQ(OvertimeCaption("Śliwa Ewa"), "Nadpracowała :");
    EXPECT_EQ(OvertimeCaption("Lis Adam"), "Nadpracował");
    EXPECT_EQ(TakenCaption("Kowalska Anna   "), "wybrała");
    EXPECT_EQ(TakenCaption("Łukasik Jan"), "wybrał");
    EXPECT_EQ(TakenCaption(""), "wybrał");
}

TEST(OvertimeActionsTest, OfferedByStateAndCurrentRecord) {
    // Builds the current row; only overtime, balance, taken and numer vary between cases.
    auto row = [](int overtime, int balance, int taken, int numer) {
        OvertimeRow r;
        r.overtime = overtime;
        r.balance = balance;
        r.taken = taken;
        r.numer = numer;
        return std::optional<OvertimeRow>(r);
    };
    // Expected as letters: N nowe, E edytuj, O odpracowanie, W wybierz, M zmień,
    // P przed nadprac., U usuń, Z zapisz, A anuluj, K kryteria, X koniec, D do wysłania,
    // R drukuj.
    struct Case {
        const char* what;
        // As the cases use it: a mode flag that is false for review, editing in progress, the
        // criteria panel open, and the current row if any.
        RegisterState state;
        const char* offered;
    } cases[] = {
        {"empty list", {true, false, false, std::nullopt}, "NPKX"},
        {"overtime left to take", {true, false, false, row(120, 120, 0, 0)}, "NEWPUKX"},
        {"all taken, delivered", {true, false, false, row(120, 0, 120, 260704)}, "NEMPUKXD"},
        {"taken in advance", {true, false, false, row(0, -60, 60, 0)}, "NOMPUKX"},
        {"editing", {true, true, false, row(120, 120, 0, 0)}, "ZA"},
        {"criteria open", {true, false, true, row(120, 120, 0, 0)}, "X"},
        {"review", {false, false, false, row(120, 120, 0, 0)}, "KXR"},
        {"review, empty", {false, false, false, std::nullopt}, "KX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From the cases: no row leaves N, P, K, X; any row adds U; a positive balance adds E and
        // W, a zero one E and M, a negative one O and M; a non-zero numer adds D; editing offers
        // only saving and cancelling, open criteria only X, review only K, X and R with a row.
        RegisterActions a = ActionsFor(c.state);
        std::string offered;
        // Letters are appended in this fixed order, which is the order of the expected strings.
        for (auto [on, letter] : {std::pair{a.nowe, 'N'},
                                  {a.edytuj, 'E'},
                                  {a.odpracowanie, 'O'},
                                  {a.wybierz, 'W'},
                                  {a.zmien, 'M'},
                                  {a.przedNadprac, 'P'},
                                  {a.usun, 'U'},
                                  {a.zapisz, 'Z'},
                                  {a.anuluj, 'A'},
                                  {a.kryteria, 'K'},
                                  {a.koniec, 'X'},
                                  {a.doWyslania, 'D'},
                                  {a.drukuj, 'R'}})
            if (on) offered += letter;
        EXPECT_EQ(offered, c.offered);
    }
}

TEST(OvertimeCriteriaTest, FilterLineJoinsTheChosenConditions) {
    // FilterLine appends " AND (...)" to this base for each condition set, in the order employee,
    // overtime period, taken period, rows to take or work off; periods are bound through named
    // parameters, not written in.
    const std::string base = "where (JEDN=:NrJ) and (STATUS<>'U')";
    Period april{{2026, 4, 1}, {2026, 4, 30}};
    struct Case {
        OvertimeCriteria c;
        std::string line;
    } cases[] = {
        {{}, base},
        {{13, std::nullopt, std::nullopt, OnlyRows::All}, base + " AND (NR_EW=13)"},
        {{std::nullopt, april, april, OnlyRows::All},
         base + " AND ((NADPRAC_DN>=:OdN) AND (NADPRAC_DN<=:DoN)) AND ((WYBRANO_DN>=:OdW) AND "
                "(WYBRANO_DN<=:DoW))"},
        {{std::nullopt, std::nullopt, std::nullopt, OnlyRows::ToTake},
         base + " AND (G_DOWYBRAN+M_DOWYBRAN>0)"},
        {{12, april, std::nullopt, OnlyRows::ToWorkOff},
         base + " AND (NR_EW=12) AND ((NADPRAC_DN>=:OdN) AND (NADPRAC_DN<=:DoN)) AND "
                "(G_DOWYBRAN+M_DOWYBRAN<0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterLine(c.c), c.line);
}

TEST(OvertimeCriteriaTest, AStartAfterTheEndMovesTheOtherEnd) {
    // WithStart moves the end up to a new start that lies after it and keeps it otherwise; WithEnd
    // does the same for the start.
    Period p{{2026, 1, 1}, {2026, 4, 30}};
    EXPECT_EQ(WithStart(p, {2026, 5, 10}).to, (xb::Date{2026, 5, 10}));
    EXPECT_EQ(WithStart(p, {2026, 2, 10}).to, (xb::Date{2026, 4, 30}));
    EXPECT_EQ(WithEnd(p, {2025, 12, 24}).from, (xb::Date{2025, 12, 24}));
    EXPECT_EQ(WithEnd(p, {2026, 3, 1}).from, (xb::Date{2026, 1, 1}));
}

} // namespace
