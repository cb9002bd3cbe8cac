// The demo site's deliveries to the headquarters: every closed month but the last one went over
// the local network, so the headquarters' tables hold its packages as the site holds them, and
// the previous month's bonuses went signed.
#include "DemoRulesSite.h"

#include "DemoSession.h"
#include "PackageExport.h"
#include "PackageFile.h"
#include "PackageNumber.h"
#include "PackageRows.h"
#include "PackageTables.h"
#include "Paths.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ewidor;
using namespace demorules;

namespace {

std::string hqYearDir(int year) {
    return SiteRoot() + "BAZY_CT/Rok" + std::to_string(year) + "/";
}

// The package's rows of `table` in `dir`, each as the headquarters' `layout` carries it (the
// fields both have), sorted: what a delivery must bring over unchanged.
std::vector<std::string> rowsAs(const std::string& dir, const char* table, int numer,
                                const xb::Table& layout) {
    auto source = xb::Table::open(pathNoCase(dir, table));
    std::vector<std::string> out;
    for (const auto& row : RecordsOfPackage(*source, numer)) {
        const xb::Record copy = CopyByName(row.record, layout);
        std::string raw;
        for (int i = 0; i < copy.schema().fieldCount(); ++i)
            raw += std::string(copy.raw(i)) + "|";
        out.push_back(raw);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Delivered {
    const char* local;
    const char* hq;
};

// The detail tables of a monthly delivery, the site's and the headquarters' of each.
std::vector<Delivered> monthlyTables() {
    std::vector<Delivered> out;
    for (PackageKind kind : {PackageKind::Cards, PackageKind::Vacations, PackageKind::SickLeaves})
        out.push_back({TablesOf(kind).localDetail, TablesOf(kind).hqDetail});
    out.push_back({kScheduleTable, kScheduleTable});
    return out;
}

} // namespace

// The headquarters hold a header and the very rows of every sent month: cards, vacations, sick
// leaves and schedules; the last closed month is not there yet.
TEST(DemoSending, SentMonthsAreInTheHeadquartersAsTheSiteHoldsThem) {
    const std::vector<YearMonth> closed = ClosedMonths();
    for (int group : demo::GroupNumbers()) {
        for (const YearMonth& m : closed) {
            const bool sent = &m != &closed.back();
            const int numer = PackageNumber::Encode(group, m.month);
            auto headers = xb::Table::open(pathNoCase(hqYearDir(m.year), "Ke01.dbf"));
            const auto header = RecordsOfPackage(*headers, numer);
            ASSERT_EQ(header.size(), sent ? 1u : 0u) << m.year << " " << numer;
            if (!sent) continue;
            EXPECT_EQ(header.front().record.text("STAN"), "N");
            EXPECT_EQ(header.front().record.text("ROK_BIEZ"), std::to_string(m.year).substr(2));
            for (const Delivered& t : monthlyTables()) {
                auto hq = xb::Table::open(pathNoCase(hqYearDir(m.year), t.hq));
                const std::vector<std::string> there = rowsAs(hqYearDir(m.year), t.hq, numer, *hq);
                EXPECT_EQ(there, rowsAs(YearDir(m.year), t.local, numer, *hq))
                    << m.year << " " << numer << " " << t.hq;
                if (std::string(t.hq) == "Ke02.dbf") {
                    EXPECT_FALSE(there.empty()) << numer;
                }
            }
        }
    }
}

// The previous month's bonus package: signed and marked sent at the site, its rows at the
// headquarters.
TEST(DemoSending, TheBonusPackageWentSigned) {
    const int numer = PackageNumber::Encode(demo::GroupNumbers().front(), 4);
    const PackageTables& t = TablesOf(PackageKind::Bonuses);
    auto local = xb::Table::open(pathNoCase(YearDir(), t.localHeader));
    const auto header = RecordsOfPackage(*local, numer);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header.front().record.text("STAN"), "W");
    EXPECT_EQ(header.front().record.text("PODPIS"), "Kadrowa Krystyna  05.05.2026 14:30:00");
    auto hqHeaders = xb::Table::open(pathNoCase(hqYearDir(kYear), t.hqHeader));
    EXPECT_EQ(RecordsOfPackage(*hqHeaders, numer).size(), 1u);
    auto hq = xb::Table::open(pathNoCase(hqYearDir(kYear), t.hqDetail));
    const std::vector<std::string> there = rowsAs(hqYearDir(kYear), t.hqDetail, numer, *hq);
    EXPECT_FALSE(there.empty());
    EXPECT_EQ(there, rowsAs(YearDir(), t.localDetail, numer, *hq));
}

// A sent month packed into a package file reads back whole (every table's checksum and the
// file's) and holds the rows the headquarters received.
TEST(DemoSending, ASentMonthMakesAWholePackageFile) {
    const fs::path work =
        fs::temp_directory_path() / ("ewidor-demo-package-" + std::to_string(::getpid()));
    fs::remove_all(work);
    for (const YearMonth& m : {YearMonth{kPrevious, 12}, YearMonth{kYear, 2}}) {
        const int group = demo::GroupNumbers().front();
        ExportRequest request{0, group, m.month, SiteRoot() + "BAZY_K/", YearDir(m.year)};
        const fs::path cut = work / ("cut" + std::to_string(m.year));
        fs::create_directories(cut);
        const fs::path file = work / ("paczka" + std::to_string(m.year) + ".zvq");
        PackageFile::Write(file.string(), {{"RODZAJ", "0"}}, ExportPackage(request, cut.string()));
        const fs::path read = work / ("read" + std::to_string(m.year));
        fs::create_directories(read);
        const PackageManifest manifest = PackageFile::Read(file.string(), read.string());
        EXPECT_EQ(manifest.entries.size(), 7u);
        const int numer = PackageNumber::Encode(group, m.month);
        auto hq = xb::Table::open(pathNoCase(hqYearDir(m.year), "Ke02.dbf"));
        const std::vector<std::string> inFile = rowsAs(read.string(), "Paczki.dbf", numer, *hq);
        EXPECT_FALSE(inFile.empty());
        EXPECT_EQ(inFile, rowsAs(hqYearDir(m.year), "Ke02.dbf", numer, *hq)) << m.year;
    }
    fs::remove_all(work);
}

// The previous month's overtime register went to the headquarters and carries its delivery
// number; the current month's waits to be sent.
TEST(DemoSending, ThePreviousMonthsOvertimeWentAndTheCurrentWaits) {
    const int group = demo::GroupNumbers().front();
    const long delivered = PackageNumber::DeliveryNumber(kYear, group, 4);
    auto local = xb::Table::open(pathNoCase(SiteRoot() + "BAZY_K/", kOvertimeTable));
    auto hq = xb::Table::open(pathNoCase(SiteRoot() + "BAZY_CT/", kHqOvertimeTable));
    // A row as both tables carry it, but for the delivery number only the site keeps.
    auto rowText = [&](const xb::Record& row) {
        const xb::Record copy = CopyByName(row, *hq);
        std::string raw;
        for (int i = 0; i < copy.schema().fieldCount(); ++i)
            if (copy.schema().fields()[static_cast<size_t>(i)].name != "NUMER")
                raw += std::string(copy.raw(i)) + "|";
        return raw;
    };
    std::vector<std::string> sent, there;
    int waiting = 0;
    for (const auto& row : RecordsWhere(*local, [](const xb::Record&) { return true; })) {
        const xb::Date day = row.record.date("NADPRAC_DN").blank() ? row.record.date("WYBRANO_DN")
                                                                   : row.record.date("NADPRAC_DN");
        const long numer = NumberOf(row.record, "NUMER");
        EXPECT_EQ(numer, day.month == 4 ? delivered : 0) << day.iso();
        if (numer == delivered) sent.push_back(rowText(row.record));
        waiting += numer == 0;
    }
    for (const auto& row : RecordsWhere(*hq, [](const xb::Record&) { return true; }))
        there.push_back(rowText(row.record));
    std::sort(sent.begin(), sent.end());
    std::sort(there.begin(), there.end());
    EXPECT_FALSE(sent.empty());
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(there, sent);
}
