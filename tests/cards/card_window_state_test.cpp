/*
 * A table-driven test of ActionsOf: each case gives the window's mode and card facts together with
 * the exact set of CardActions flags that should be on. actions() sets only the listed flags on a
 * default-constructed CardActions and EXPECT_EQ compares the whole struct, so any flag left off a
 * case is expected off.
 */
#include "CardWindowState.h"

#include <gtest/gtest.h>

namespace ewidor {
namespace {

struct StateCase {
    const char* name;
    CardWindowFacts facts;
    CardActions expected;
};

// Fields follow CardWindowFacts' order, with every flag after the card count false unless given.
CardWindowFacts facts(CardMode mode, size_t cards, bool absence = false, bool timeOff = false,
                      bool supplementaryChanged = false, bool several = false, bool full = false) {
    return {mode, cards, absence, timeOff, supplementaryChanged, several, full};
}

// Each entry is a pointer to a bool member, so a case names its enabled actions without spelling
// out the rest.
CardActions actions(std::initializer_list<bool CardActions::*> on) {
    CardActions a;
    for (auto field : on)
        a.*field = true;
    return a;
}

using A = CardActions;
// In browsing, szukaj appears only from two cards on; in editing, anuluj drops out once a
// supplementary card has changed.
const StateCase kCases[] = {
    {"EmptyList", facts(CardMode::Browsing, 0), actions({&A::nowa, &A::koniec})},
    {"OneCard", facts(CardMode::Browsing, 1),
     actions({&A::nowa, &A::edytuj, &A::usun, &A::powiel, &A::kasuj, &A::sortuj, &A::koniec,
              &A::przewijanie})},
    {"TwoCardsMaySearch", facts(CardMode::Browsing, 2),
     actions({&A::nowa, &A::edytuj, &A::usun, &A::powiel, &A::kasuj, &A::szukaj, &A::sortuj,
              &A::koniec, &A::przewijanie})},
    {"AbsenceCardIsNotTouched", facts(CardMode::Browsing, 2, true),
     actions({&A::nowa, &A::kasuj, &A::szukaj, &A::sortuj, &A::koniec, &A::przewijanie})},
    {"TimeOffIsNotReplicated", facts(CardMode::Browsing, 1, false, true),
     actions({&A::nowa, &A::edytuj, &A::usun, &A::kasuj, &A::sortuj, &A::koniec, &A::przewijanie})},
    {"Editing", facts(CardMode::Editing, 5), actions({&A::zapisz, &A::anuluj})},
    {"InsertingFullSeveralCards", facts(CardMode::Inserting, 5, false, false, false, true, true),
     actions({&A::zapisz, &A::anuluj, &A::kartyUzup})},
    {"SupplementarySavedMustSave", facts(CardMode::Editing, 5, false, false, true, true, true),
     actions({&A::zapisz, &A::kartyUzup})},
    {"LinesNotFull", facts(CardMode::Editing, 5, false, false, false, true, false),
     actions({&A::zapisz, &A::anuluj})},
    {"Searching", facts(CardMode::Searching, 5), actions({&A::anuluj, &A::znajdz, &A::koniec})},
};

class CardWindowActions : public ::testing::TestWithParam<StateCase> {};

TEST_P(CardWindowActions, EnabledByModeAndCard) {
    EXPECT_EQ(ActionsOf(GetParam().facts), GetParam().expected);
}

// Each case's name becomes the test's name, so a failure points to the case.
INSTANTIATE_TEST_SUITE_P(States, CardWindowActions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ewidor
