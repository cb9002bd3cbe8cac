// The import command on a demo site: a whole month of group 1 from a CSV, the cards
// written carrying the classes the window computes, the exit statuses 0, 1 and 2, and
// nothing written when the import stops.
#include "CardLayout.h"
#include "CardTable.h"
#include "Dataset.h"
#include "DemoBuilder.h"
#include "ImportCommand.h"
#include "MonthSchedule.h"
#include "PackageNumber.h"
#include "Table.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ewidor {
namespace {

// Group 1, March 2026; PackageNumber::Encode(kGroup, kMonth) names the month's package of cards
// and its header.
constexpr int kYear = 2026, kGroup = 1, kMonth = 3;

// The demo has no schedules of its own here: every weekday a working day of 8:00.
std::optional<ScheduleLookup> weekdays(const Session&, TDane&, int) {
    // A schedule loader that uses only the day number. Weekdays get 'R' with a norm of 480 minutes
    // (8:00) on shift 1; Saturdays and Sundays get 'W' with no norm and shift 0.
    return ScheduleLookup([](int, int day) {
        int weekday = (day - 1) % 7; // 1 March 2026 is a Sunday
        // (day - 1) % 7 is 0 on the Sundays 1, 8, 15… and 6 on the Saturdays 7, 14….
        bool working = weekday != 0 && weekday != 6;
        return ScheduleEntry{true, working ? 'R' : 'W', working ? 480 : 0, working ? 1 : 0};
    });
}

class ImportCommandTest : public ::testing::Test {
protected:
    // Builds a demo site for the current year in a fresh temporary directory; site_ ends in a
    // slash so file names append directly.
    void SetUp() override {
        site_ = tmp_.path().string() + "/";
        DemoOptions options;
        options.currentYear = kYear;
        DemoBuilder(options).Build(site_);
        yearDir_ = site_ + "BAZY_K/Rok" + std::to_string(kYear) + "/";
    }

    // A row for every weekday of March for each employee of group 1 on cost centre 54000.
    std::string monthCsv(const std::string& extra = "") {
        auto kos = xb::Table::open(site_ + "BAZY_K/KOS.DBF");
        std::ostringstream out;
        out << "NR_EW,DZIEN,ST_KOSZT,ODDZIAL,NR_ZLEC,GODZ,MIN\n";
        // Records are numbered from 1; deleted ones and employees of other groups get no rows.
        for (uint32_t r = 1; r <= kos->recordCount(); ++r) {
            xb::Record e = kos->read(r);
            if (e.deleted() || static_cast<int>(e.number("JEDN")) != kGroup) continue;
            // staff_ and cards_ count what the CSV holds, so the tests can compare written cards
            // against cards_.
            ++staff_;
            // Days 2 to 31, filtered by the same weekday test as weekdays(), so each row falls on
            // a day with an 8:00 norm.
            for (int d = 2; d <= 31; ++d)
                if ((d - 1) % 7 != 0 && (d - 1) % 7 != 6) {
                    // The 2nd gets 10 hours and every other day 8, so only the first day has
                    // overtime; NR_ZLEC stays empty.
                    out << static_cast<long>(e.number("NR_EW")) << ",2026-03-"
                        << (d < 10 ? "0" : "") << d << ",54000," << e.text("ODDZIAL") << ",,"
                        << (d == 2 ? "10" : "8") << ",0\n";
                    ++cards_;
                }
        }
        // Extra rows follow all valid ones, so the first of them is file row cards_ + 2, after the
        // header.
        out << extra;
        std::string path = site_ + "marzec.csv";
        std::ofstream(path) << out.str();
        return path;
    }
    // Clears both captured streams, so each run's output is checked on its own.
    int run(const std::string& csv, int group = kGroup) {
        ImportCommandArgs args{csv, site_, group, kYear, kMonth};
        out_.str("");
        err_.str("");
        return ImportCommand::Run(args, weekdays, out_, err_);
    }
    // Opens the card table afresh each time to count what the import wrote.
    uint32_t cards() { return xb::Table::open(yearDir_ + "KARTYDZ.DBF")->recordCount(); }

    testsupport::TempDir tmp_;
    std::string site_, yearDir_;
    std::ostringstream out_, err_;
    int staff_ = 0, cards_ = 0;
};

TEST_F(ImportCommandTest, AWholeMonthIsWrittenWithTheWindowsClasses) {
    std::string csv = monthCsv();
    // The month must hold several employees for the count checks to mean anything.
    ASSERT_GT(staff_, 5);
    EXPECT_EQ(run(csv), ImportCommand::kAllWritten) << out_.str() << err_.str();
    EXPECT_EQ(out_.str(), "Zapisano kart: " + std::to_string(cards_) + ", odrzucono: 0.\n");
    EXPECT_EQ(cards(), static_cast<uint32_t>(cards_));
    CardTable table(CardTable::PathIn(yearDir_));
    // Ordered by day then name, so the front card is from 2 March.
    auto month = table.MainCardsOfPackage(PackageNumber::Encode(kGroup, kMonth),
                                          PackageOrder::ByDayThenName);
    ASSERT_EQ(month.size(), static_cast<size_t>(cards_));
    // 2 March: 10:00 against a norm of 8:00 gives 2:00 at 50 %.
    const xb::Record& first = month.front().record;
    // 600 minutes is the 10:00 of 2 March; against the 8:00 norm, its 120 minutes of overtime fall
    // within the two hours at 50 %, none at 100 %.
    EXPECT_EQ(CardLayout::Pair(first, "PRACY_R"), 600);
    EXPECT_EQ(CardLayout::Pair(first, "N50_N"), 120);
    EXPECT_EQ(CardLayout::Pair(first, "N100_N"), 0);

    // The same file again doubles nothing: every card is reported as already there.
    EXPECT_EQ(run(csv), ImportCommand::kSomeRefused);
    EXPECT_EQ(cards(), static_cast<uint32_t>(cards_));
    EXPECT_NE(out_.str().find("ma już zapisaną kartę na dzień 2 marca 2026 r. !"),
              std::string::npos);
}

TEST_F(ImportCommandTest, InvalidRowsAreReportedAndTheRestWritten) {
    std::string csv = monthCsv("999999,2026-03-02,54000,010,,8,0\n"
                               "1,2,3\n");
    // The unknown employee and the short row are refused, and every valid row is still written.
    EXPECT_EQ(run(csv), ImportCommand::kSomeRefused);
    EXPECT_EQ(cards(), static_cast<uint32_t>(cards_));
    std::string printed = out_.str();
    int last = cards_ + 2; // the header is row 1
    EXPECT_NE(printed.find(std::to_string(last) + ": Proszę wybrać pracownika !"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find(std::to_string(last + 1) + ": Błędny wiersz"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("odrzucono: 2."), std::string::npos);
}

TEST_F(ImportCommandTest, StopsWithNothingWritten) {
    std::string csv = monthCsv();
    EXPECT_EQ(run(site_ + "brak.csv"), ImportCommand::kStopped);
    EXPECT_NE(err_.str().find("Nie można odczytać pliku"), std::string::npos);
    // An unknown group stops the run with a single error line.
    EXPECT_EQ(run(csv, 77), ImportCommand::kStopped);
    EXPECT_EQ(err_.str(), "Błąd !: Nie ma grupy 77 !\n");

    { // another desktop closes the month; the runs above may have left its header open
        const double numer = PackageNumber::Encode(kGroup, kMonth);
        xb::Dataset headers(yearDir_ + "NAG_PACZ.DBF");
        headers.open();
        // Reuses the month's header if a run left one, otherwise appends one, then sets STAN to
        // 'Z' to close the month.
        if (headers.locate({{"NUMER", numer}})) {
            headers.edit();
        } else {
            headers.append();
            headers.set("NUMER", numer);
        }
        headers.set("STAN", std::string("Z"));
        headers.post();
    }
    // A closed month stops the import.
    EXPECT_EQ(run(csv), ImportCommand::kStopped);
    EXPECT_EQ(
        err_.str(),
        "Uwaga !: Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć Marzec 2026 !\n");
    // None of the stopped runs wrote a card.
    EXPECT_EQ(cards(), 0u);
}

TEST_F(ImportCommandTest, WithoutSchedulesOfTheMonthNothingIsImported) {
    ImportCommandArgs args{monthCsv(), site_, kGroup, kYear, kMonth};
    // With the real loader the demo holds no schedules for March, so the import stops before
    // writing.
    EXPECT_EQ(ImportCommand::Run(args, LoadMonthSchedule, out_, err_), ImportCommand::kStopped);
    EXPECT_EQ(err_.str(),
              "Uwaga !: Brak harmonogramów pracy na Marzec 2026 r. ! Proszę wybrać \"Normy czasu "
              "pracy\" z menu \"Miesiąc\" !\n");
    EXPECT_EQ(cards(), 0u);
}

TEST(MonthSchedule, TheDayCodeFromTheKindFlags) {
    // The cases map schedule days to codes: 'R' with norm 480 for the working day, 'W', 'S' and
    // 'r' for the others, shift 3 kept for the night entry, and a default HarmDay gives an
    // undefined entry.
    HarmDay working{480, false, false, true, true, true, 1};
    HarmDay dayOff{0, false, true, false, true, true, 0};
    HarmDay holiday{0, false, false, false, true, true, 0};
    HarmDay notEmployed{0, false, false, false, true, false, 0};
    HarmDay night{420, true, false, true, true, true, 3};
    EXPECT_EQ(ScheduleEntryOf(working).code, 'R');
    EXPECT_EQ(ScheduleEntryOf(working).norm, 480);
    EXPECT_EQ(ScheduleEntryOf(dayOff).code, 'W');
    EXPECT_EQ(ScheduleEntryOf(holiday).code, 'S');
    EXPECT_EQ(ScheduleEntryOf(notEmployed).code, 'r');
    EXPECT_EQ(ScheduleEntryOf(night).shift, 3);
    EXPECT_FALSE(ScheduleEntryOf(HarmDay{}).defined);
}

TEST(ImportCommandArgs, ParametersAreRequiredAndChecked) {
    const char* good[] = {"--import-cards", "a.csv", "--config-dir", "d", "--group", "1",
                          "--year",         "2026",  "--month",      "3"};
    ImportCommandArgs args;
    std::string error;
    // Parse needs every option: the full ten arguments succeed, a month of 13 fails, and the file
    // alone fails.
    ASSERT_TRUE(ImportCommand::Parse(10, const_cast<char**>(good), args, error)) << error;
    EXPECT_EQ(args.file, "a.csv");
    EXPECT_EQ(args.group, 1);
    EXPECT_EQ(args.month, 3);
    const char* badMonth[] = {"--import-cards", "a.csv", "--config-dir", "d", "--group", "1",
                              "--year",         "2026",  "--month",      "13"};
    ImportCommandArgs other;
    EXPECT_FALSE(ImportCommand::Parse(10, const_cast<char**>(badMonth), other, error));
    const char* missing[] = {"--import-cards", "a.csv"};
    ImportCommandArgs third;
    EXPECT_FALSE(ImportCommand::Parse(2, const_cast<char**>(missing), third, error));
}

} // namespace
} // namespace ewidor
