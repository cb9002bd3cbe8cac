/*
 * Tests a CSV import of daily cards. Each test writes a file with a header row into the site's
 * directory, runs a fresh import over the site's entry, cards, references and staff, and then
 * reads back both the report and the saved cards. Rows of one employee and day are combined into a
 * single day. Such a day may grow into supplementary cards, and it is written whole or refused
 * whole. Each refused row's message is prefixed with its row number, and the header counts as row
 * 1. A file that cannot be read throws before anything is written.
 */
#include "CardImport.h"
#include "CardSite.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ewidor {
namespace {

using cardtest::CardEntrySite;
using cardtest::H;

class CardImportTest : public ::testing::Test {
protected:
    // Every test in this fixture runs with the entry's guard switched off.
    CardImportTest() { site.entry->guard().setEnabled(false); }

    // The header ends in CRLF and the body keeps its own line ends; binary mode stops the stream
    // from translating either. Each call overwrites the same import.csv.
    std::string csv(const std::string& body, const std::string& header = CardImport::kHeader) {
        std::string path = site.dir + "import.csv";
        std::ofstream(path, std::ios::binary) << header << "\r\n" << body;
        return path;
    }
    // A new import is built on every call, so no state is shared between runs inside one test.
    ImportReport run(const std::string& body) {
        CardImport import(*site.entry, *site.cards, site.references, site.staff());
        return import.Run(csv(body));
    }

    CardEntrySite site;
};

TEST_F(CardImportTest, EachInvalidCardIsReportedWithTheWindowsMessageAndNotWritten) {
    // This card on 20 March is what row 10 runs into.
    ASSERT_FALSE(site.cards->SaveMainCard(site.card(site.kowalski, 20, 8 * H)).refusal);
    uint32_t before = site.records();
    // Rows 2 and 3 fall on the same day, so they make one card of 5 + 3 = 8 hours. Row 14 falls on
    // the same day as the refused row 9, so it goes down with it and produces no message of its
    // own.
    ImportReport report = run("101,2026-03-02,54000,O01,,5,0\n"       // 2: written with row 3
                              "101,2026-03-02,54000,O01,,3,0\n"       // 3
                              "999,2026-03-02,54000,O01,,8,0\n"       // 4: unknown employee
                              "101,2026-03-04,50100,O01,999999,8,0\n" // 5: unknown order
                              "101,2026-03-05,54000,O01,,25,0\n"      // 6: hours over the limit
                              "101,2026-04-01,54000,O01,,8,0\n"       // 7: outside the month
                              "abc,2026-03-06,54000,O01,,8,0\n"       // 8: malformed
                              "101,2026-03-09,54000,O01,,8\n"   // 9: malformed, the 9th refused
                              "101,2026-03-20,54000,O01,,8,0\n" // 10: a card exists
                              "101,2026-03-11,54000,O01,,8,0\n" // 11: vacation
                              "101,2026-03-23,54000,O01,,7,0\n" // 12: balance
                              "101,2026-03-06,50100,O01,130101,8,0\n" // 13: written
                              "101,2026-03-09,54000,O01,,8,0\n"); // 14: its card refused by row 9
    // written counts days, not rows: the 2 March card from rows 2 and 3 and the 6 March card from
    // row 13. refused counts the nine messages for rows 4 to 12.
    EXPECT_EQ(report.written, 2);
    EXPECT_EQ(report.refused, 9);
    const std::vector<std::string> expected = {
        "4: Proszę wybrać pracownika !",
        "5: Proszę wprowadzić poprawne zlecenie na stanowisku kosztów 5010 !",
        "6: Nie może być więcej niż 24 godziny pracy !",
        "7: Dzień 1 kwietnia 2026 r. nie należy do miesiąca Marzec 2026 r. !",
        "8: Błędny wiersz: wymagane są pola NR_EW,DZIEN,ST_KOSZT,ODDZIAL,NR_ZLEC,GODZ,MIN (dzień "
        "jako "
        "RRRR-MM-DD, godziny i minuty liczbami całkowitymi) !",
        "9: Błędny wiersz: wymagane są pola NR_EW,DZIEN,ST_KOSZT,ODDZIAL,NR_ZLEC,GODZ,MIN (dzień "
        "jako "
        "RRRR-MM-DD, godziny i minuty liczbami całkowitymi) !",
        "10: Kowalski Jan ma już zapisaną kartę na dzień 20 marca 2026 r. !",
        "11: W tym dniu Kowalski Jan ma urlop !",
        "12: Kowalski Jan Bilans godzin niezgodny z normą czasu pracy na dzień 23 marca 2026 r. (8 "
        "godz. "
        "0 min.) ! Możesz resztę godzin zapisać w karcie uzupełniajacej !",
    };
    EXPECT_EQ(report.refusals, expected);
    // Exactly two records are added, one for each written day, with no supplementary card between
    // them.
    EXPECT_EQ(site.records(), before + 2);
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 2}));
    EXPECT_TRUE(site.cards->MainCard(101, {2026, 3, 6}));
    EXPECT_FALSE(site.cards->MainCard(101, {2026, 3, 9}));
    // Both rows of 2 March add up into the one card's PRACY_R: 5 h + 3 h = 8 h.
    EXPECT_EQ(CardLayout::Pair(site.cards->MainCard(101, {2026, 3, 2})->record, "PRACY_R"), 8 * H);
}

// Eight lines of 1:30 make 12 h. The six slots of the main card take 9 h, and the remaining two
// lines (3 h) go onto a single supplementary card.
TEST_F(CardImportTest, RowsBeyondSixLinesGoToSupplementaryCardsAndTheClassesMatchTheWindow) {
    std::string body;
    for (int i = 0; i < 8; ++i)
        body += "101,2026-03-03,54000,O01,,1,30\n"; // 12:00 on a working day
    ImportReport report = run(body);
    ASSERT_EQ(report.written, 1) << (report.refusals.empty() ? "" : report.refusals[0]);
    auto main = site.cards->MainCard(101, {2026, 3, 3});
    ASSERT_TRUE(main);
    auto extra = site.cards->SupplementaryCards(101, {2026, 3, 3});
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(CardLayout::LinesMinutes(main->record), 9 * H);
    EXPECT_EQ(CardLayout::LinesMinutes(extra[0].record), 3 * H);

    // What the window computes for the same card.
    xb::Record window = main->record;
    ClassBounds bounds;
    // A copy of the main card is classified the way the window does it, with the supplementary
    // card's 3 h passed in, so the import's classes can be compared with the window's.
    site.entry->Classify(window, site.kowalski, 3 * H, true, bounds);
    EXPECT_EQ(CardClasses::Read(main->record), CardClasses::Read(window));
    EXPECT_EQ(CardLayout::Pair(main->record, "PRACY_R"), 12 * H);
    EXPECT_EQ(CardLayout::Pair(main->record, "N50_N"), 2 * H);
    EXPECT_EQ(CardLayout::Pair(main->record, "N100_N"), 2 * H);
    // The worked time and its classes are held only on the main card; the supplementary card keeps
    // a PRACY_R of zero.
    EXPECT_EQ(CardLayout::Pair(extra[0].record, "PRACY_R"), 0);
}

// The seventh row of the day has no cost centre. Because of it the whole day is refused, including
// the six valid rows before it, and no record is written at all.
TEST_F(CardImportTest, ADayIsWrittenWholeOrNotAtAll) {
    std::string body;
    for (int i = 0; i < 6; ++i)
        body += "101,2026-03-03,54000,O01,,1,30\n";
    body += "101,2026-03-03,,O01,,3,0\n"; // a supplementary line without a cost centre
    ImportReport report = run(body);
    EXPECT_EQ(report.written, 0);
    ASSERT_EQ(report.refusals.size(), 1u);
    EXPECT_EQ(report.refusals[0], "2: Proszę określić stanowisko kosztów !");
    EXPECT_EQ(site.records(), 0u);
}

// With czyKilka cleared the category allows only the main card, so a seventh line for the day gets
// one refusal message for the whole day.
TEST_F(CardImportTest, MoreThanSixLinesNeedACategoryWithSeveralCards) {
    site.kowalski.category.czyKilka = false;
    std::string body;
    for (int i = 0; i < 7; ++i)
        body += "101,2026-03-03,54000,O01,,1,0\n";
    ImportReport report = run(body);
    ASSERT_EQ(report.refusals.size(), 1u);
    EXPECT_EQ(report.refusals[0], "2: Kowalski Jan nie może mieć kart uzupełniających: na karcie "
                                  "dziennej mieści się 6 pozycji !");
}

// A missing file, a wrong header and an unterminated quote each throw ImportError, and none of
// them writes a record. A header that starts with a UTF-8 byte-order mark and is in lower case
// still matches.
TEST_F(CardImportTest, AFileThatCannotBeReadStopsBeforeAnythingIsWritten) {
    CardImport import(*site.entry, *site.cards, site.references, site.staff());
    EXPECT_THROW(import.Run(site.dir + "missing.csv"), ImportError);
    EXPECT_THROW(import.Run(csv("101,2026-03-02,54000,O01,,8,0\n", "NR,DZIEN")), ImportError);
    EXPECT_THROW(import.Run(csv("101,\"2026-03-02,54000\n")), ImportError); // unterminated quote
    EXPECT_EQ(site.records(), 0u);
    // A header with a byte-order mark and lower case is accepted.
    ImportReport report =
        import.Run(csv("101,2026-03-02,54000,O01,,8,0\n",
                       "\xEF\xBB\xBFnr_ew,dzien,st_koszt,oddzial,nr_zlec,godz,min"));
    EXPECT_EQ(report.written, 1);
}

} // namespace
} // namespace ewidor
