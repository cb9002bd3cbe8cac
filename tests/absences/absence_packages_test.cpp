// Package states and documents of the vacation and sick-leave packages.
#include "AbsencePackages.h"

#include "../data/Fixture.h"

#include <gtest/gtest.h>

namespace {

using ewidor::AbsenceKind;
using ewidor::AbsencePackages;
using ewidor::test::Fixture;

// Builds an xb::Date by brace initialisation from year, month and day, so the tables below can be
// filled with dates.
xb::Date date(int y, int m, int d) {
    return {y, m, d};
}

// Each test gets a fresh Fixture, and year is the 2026 year directory of that fixture; the
// AbsencePackages calls read their tables from there.
class AbsencePackagesTest : public ::testing::Test {
protected:
    Fixture fx;
    std::string year = fx.yearDir(2026);
};

// Nag_UR holds packages 703 ('W') and 704 ('Z'), while Nag_ZW holds only 703 ('O', two documents).
// The state of a package therefore depends only on the table of its own kind.
TEST_F(AbsencePackagesTest, PackageWithoutHeaderIsOpenAndSentBlocksLikeClosed) {
    fx.table("Nag_UR", year,
             {{{"NUMER", 703.0}, {"STAN", std::string("W")}},
              {{"NUMER", 704.0}, {"STAN", std::string("Z")}}});
    fx.table("Nag_ZW", year, {{{"NUMER", 703.0}, {"STAN", std::string("O")}, {"LICZBA_DOK", 2.0}}});
    struct Case {
        AbsenceKind kind;
        int numer;
        char state;
        bool blocks;
    };
    // Vacation 702 has no header and reads as 'O'. Sick leave 704 also reads 'O', even though
    // Nag_UR has a closed 704, because each kind keeps its own header table.
    for (const Case& c :
         {Case{AbsenceKind::Vacation, 702, 'O', false}, Case{AbsenceKind::Vacation, 703, 'W', true},
          Case{AbsenceKind::Vacation, 704, 'Z', true},
          Case{AbsenceKind::SickLeave, 703, 'O', false},
          Case{AbsenceKind::SickLeave, 704, 'O', false}}) {
        SCOPED_TRACE(c.numer);
        // Blocks is judged on the returned state alone, so a sent package ('W') blocks exactly as
        // a closed one ('Z') does.
        char state = AbsencePackages::State(year, c.kind, c.numer);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(AbsencePackages::Blocks(state), c.blocks);
    }
    // LICZBA_DOK is stored as 2.0 and comes back as the integer 2 in liczbaDok.
    EXPECT_EQ(AbsencePackages::Header(year, AbsenceKind::SickLeave, 703)->liczbaDok, 2);
    // With no header record for 702, Header returns an empty result rather than a default open
    // header.
    EXPECT_FALSE(AbsencePackages::Header(year, AbsenceKind::Vacation, 702));
    EXPECT_EQ(AbsencePackages::StateLabel('W'), "wysłana");
    EXPECT_EQ(AbsencePackages::StateLabel('Z'), "zamknięta");
    EXPECT_EQ(AbsencePackages::StateLabel('O'), "otwarta");
}

// The year directory has no tables at all. The expected results are an open state, a count of zero
// and an empty list, not an error.
TEST_F(AbsencePackagesTest, YearWithoutTablesHasOpenEmptyPackages) {
    EXPECT_EQ(AbsencePackages::State(year, AbsenceKind::Vacation, 703), 'O');
    EXPECT_EQ(AbsencePackages::CountDocuments(year, AbsenceKind::SickLeave, 703), 0);
    EXPECT_TRUE(AbsencePackages::Documents(year, AbsenceKind::Vacation, 703).empty());
}

// Vacation documents use the fields OD_DNIA/DO_DNIA and sick-leave documents use DATA_OD/DATA_DO.
// Documents maps both pairs onto from/to.
TEST_F(AbsencePackagesTest, DocumentsOfOnePackageWithTheirDays) {
    fx.table("URLOPY", year,
             {{{"NUMER", 703.0},
               {"NR_EW", 11.0},
               {"KOD", std::string("UW")},
               {"OD_DNIA", date(2026, 3, 2)},
               {"DO_DNIA", date(2026, 3, 4)}},
              {{"NUMER", 704.0},
               {"NR_EW", 11.0},
               {"KOD", std::string("UW")},
               {"OD_DNIA", date(2026, 4, 2)},
               {"DO_DNIA", date(2026, 4, 2)}},
              {{"NUMER", 703.0},
               {"NR_EW", 12.0},
               {"KOD", std::string("UB")},
               {"OD_DNIA", date(2026, 3, 9)},
               {"DO_DNIA", date(2026, 3, 9)}}});
    fx.table("ZWOLN", year,
             {{{"NUMER", 703.0},
               {"NR_EW", 13.0},
               {"KOD", std::string("1")},
               {"DATA_OD", date(2026, 3, 20)},
               {"DATA_DO", date(2026, 3, 31)}}});
    // Two of the three URLOPY records belong to 703; the 704 record is left out.
    EXPECT_EQ(AbsencePackages::CountDocuments(year, AbsenceKind::Vacation, 703), 2);
    auto docs = AbsencePackages::Documents(year, AbsenceKind::Vacation, 703);
    ASSERT_EQ(docs.size(), 2u);
    // The documents come back in record order: docs[0] is employee 11 (2–4 March) and docs[1] is
    // employee 12.
    EXPECT_EQ(docs[1].nrEw, 12);
    EXPECT_EQ(docs[1].kod, "UB");
    EXPECT_EQ(docs[0].to, date(2026, 3, 4));
    auto sick = AbsencePackages::Documents(year, AbsenceKind::SickLeave, 703);
    ASSERT_EQ(sick.size(), 1u);
    EXPECT_EQ(sick[0].from, date(2026, 3, 20));
    EXPECT_EQ(sick[0].to, date(2026, 3, 31));
}

// UW is tied to the field GUWYP_U and UE to EWIDENCJA. Only UE, the code whose NAZ_POLA is
// EWIDENCJA, is expected back.
TEST_F(AbsencePackagesTest, RecordOnlyVacationCodes) {
    fx.table("KodyUZ", year,
             {{{"KOD", std::string("UW")}, {"NAZ_POLA", std::string("GUWYP_U")}},
              {{"KOD", std::string("UE")}, {"NAZ_POLA", std::string("EWIDENCJA")}}});
    EXPECT_EQ(AbsencePackages::RecordOnlyVacationCodes(year), std::vector<std::string>{"UE"});
}

} // namespace
