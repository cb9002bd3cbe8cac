// The monthly cards of a 500-employee group rendered to a PDF file: each employee's card has
// the month's hour classes and three cost-centre/order bookings. Times reading the package's
// monthly cards, building the report and writing the PDF; leaves DIR/karty.pdf to look at.
//   print_bench DIR [EMPLOYEES]     (DIR is emptied and reused)
#include "MonthlyCards.h"
#include "MonthlyCardsReport.h"
#include "PackageNumber.h"
#include "ReportEngine.h"
#include "ScriptedPrompter.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace ewidor;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGroup = 1, kMonth = 3;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void monthlyCards(const std::string& yearDir, int employees) {
    // The PACZKI table is created in the year directory, and every card is written under package
    // NUMER Encode(1, 3).
    auto table = xb::Table::open(TableFactory::Create(TableCatalogue().site("PACZKI"), yearDir));
    const int numer = PackageNumber::Encode(kGroup, kMonth);
    for (int e = 0; e < employees; ++e) {
        MonthSums sums;
        // The values vary with e: G50 runs from 0 to 180 in steps of 30, Urlop is 0, 480 or 960,
        // and Nocne runs from 0 to 240. For example, e = 61 gives Praca 10081.
        sums[HourClass::Praca] = 168 * 60 + e % 60;
        sums[HourClass::G50] = (e % 7) * 30;
        sums[HourClass::Urlop] = (e % 3) * 480;
        sums[HourClass::Nocne] = (e % 5) * 60;
        std::vector<BreakdownEntry> entries;
        // Three bookings per employee, k = 0 to 2, each with 56 * 60 = 3360; the first is "50100",
        // 1, "100100", "010".
        for (int k = 0; k < 3; ++k)
            entries.push_back(
                {"5010" + std::to_string(k), k + 1, "10010" + std::to_string(k), "010", 56 * 60});
        char name[64];
        // The UTF-8 name fits well within 64 bytes; snprintf would truncate a longer one. %03d
        // pads e to three digits.
        std::snprintf(name, sizeof name, "Żółkiewski-Ślązak %03d Łucja", e);
        // Every record that EmployeeRecords produces for one employee is written with the same
        // package number and appended one at a time.
        for (const MonthlyCardRecord& r : EmployeeRecords(1000 + e, name, sums, entries)) {
            xb::Record out = table->blankRecord();
            WriteMonthlyCard(r, numer, out);
            table->append(out);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "print_bench DIR [EMPLOYEES]\n");
        return 2;
    }
    // The platform must be set before QGuiApplication is constructed so that it runs without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::filesystem::path dir = std::filesystem::absolute(argv[1]);
    const int employees = argc > 2 ? std::stoi(argv[2]) : 500;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Rok2026");
    Session session;
    session.YearDir = (dir / "Rok2026").string() + "/";
    session.SelectedYear = 2026;
    session.SelectedMonth = kMonth;
    session.MonthLabel = "Marzec 2026";
    session.GroupNumber = kGroup;
    session.GroupName = "Wydział Mechaniczny";
    session.params.Wlasciciel = "Zakład Mechaniczny \"Przykład\" S.A.";
    session.MonthStates.set(kMonth, 'Z');
    UserRecord user;
    user.FirstName = "Krystyna";
    user.Surname = "Kadrowa";
    session.Users = {user};
    session.CurrentUser = 0;
    monthlyCards(session.YearDir, employees);

    ScriptedPrompter prompter;
    // start is the basis for the printed total, which therefore covers reading, building and
    // writing the PDF.
    auto start = Clock::now();
    MonthlyCards cards(session, prompter);
    // Returns 1 without printing anything if opening is refused or loading fails.
    if (!cards.MayOpen() || !cards.Load()) return 1;
    const double read = seconds(start);
    auto built = Clock::now();
    const Report report = MonthlyCardsReport::Build(session, cards.Cards(), {2026, 4, 2});
    const double build = seconds(built);
    auto written = Clock::now();
    const std::string pdf = (dir / "karty.pdf").string();
    // SavePdf returns the page count, and a count that is not positive makes the exit code 1.
    const int pages = ReportEngine::SavePdf(report, pdf);
    const double write = seconds(written);
    std::printf("monthly cards of %d employees: read %.3f s, report %.3f s, PDF %d pages %.3f s; "
                "total %.3f s\n",
                employees, read, build, pages, write, seconds(start));
    std::printf("written: %s (%ju bytes)\n", pdf.c_str(),
                static_cast<uintmax_t>(std::filesystem::file_size(pdf)));
    return pages > 0 ? 0 : 1;
}
