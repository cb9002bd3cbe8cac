// The printouts rendered to PDF on a real site and read back with pdftotext: the texts,
// names and totals on the pages where they belong, the messages instead of empty pages, rows
// never cut between pages, and the preview window's keys.
#include "Access.h"
#include "DiagramReport.h"
#include "HarmonTable.h"
#include "MonthlyCards.h"
#include "MonthlyCardsReport.h"
#include "Paths.h"
#include "PrintCommands.h"
#include "ReportEngine.h"
#include "ReportStart.h"
#include "ScheduleReport.h"
#include "TDane.h"
#include "TFormMyPreview.h"
#include "TGlowny.h"
#include "TableCatalogue.h"
#include "UsersReport.h"

#include "../month/MonthSite.h"
#include "../shell/WidgetDriving.h"
#include "PdfText.h"
#include "PrintDriving.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <filesystem>

using namespace ewidor;
using namespace widgetdriving;
using monthtest::MonthSite;
using printingtest::lineAndNext;
using printingtest::PagesWith;
using printingtest::PdfPages;
using printingtest::printFromMenu;
using printingtest::said;

namespace {

// A fixed date passed to each Build, so the printed dates, such as 2026.05.04 on the diagram, come
// out the same on every run.
const xb::Date kToday{2026, 5, 4};

// A closed April with monthly cards of the three employees of the site.
void closedMonth(MonthSite& site) {
    // The session's month state and the package header get the same marker. The open-month test
    // skips this helper and gets the message instead of a printout.
    site.session.MonthStates.set(monthtest::kMonth, 'Z');
    site.setHeader(monthtest::kPackage, "Z");
    // Card values are minutes: 170 * 60 + 30 prints as 170:30 and 150 prints as 2:30, the figures
    // checked on Łukasik's line.
    site.addMonthlyCard(monthtest::kPackage, 11, "Śliwa Ewa",
                        {{"PRACY_R", 168 * 60}, {"UWYP_U", 16 * 60}});
    site.addMonthlyCard(monthtest::kPackage, 12, "Łukasik Jan",
                        {{"PRACY_R", 170 * 60 + 30}, {"N50_N", 150}});
    site.addMonthlyCard(monthtest::kPackage, 13, "Lis Adam",
                        {{"PRACY_R", 160 * 60}, {"ROBCHOR", 8 * 60}});
}

// `count` employees with a monthly card each, named so that no name contains another.
void manyCards(MonthSite& site, int count) {
    site.session.MonthStates.set(monthtest::kMonth, 'Z');
    for (int i = 0; i < count; ++i) {
        char name[40];
        // The number is zero-padded to three digits, so every name has the same length and none
        // can be found inside another. PagesWith relies on this to find each name on exactly one
        // page.
        std::snprintf(name, sizeof name, "Żółtowski X%03d", i);
        // Adding i minutes to 168 hours makes each row's hours distinct: i = 75 gives 10155
        // minutes, printed as 169:15.
        site.addMonthlyCard(monthtest::kPackage, 5000 + i, name, {{"PRACY_R", 168 * 60 + i}});
    }
}

// Every row's name on exactly one page, and the row's second line (number, totals) on the
// same page right under it: no row was cut between pages.
void everyRowWhole(const QStringList& pages, int rows, const std::function<QString(int)>& name,
                   const std::function<QString(int)>& secondLine) {
    for (int i = 0; i < rows; ++i) {
        // Page numbers come back counted from 1, hence the on[0] - 1 index below.
        const QList<int> on = PagesWith(pages, name(i));
        // A row cut between pages, or printed twice, would show its name on two pages.
        QCOMPARE(on.size(), 1);
        // lineAndNext gives the line with the name and the line after it. The row's second line
        // must sit right under the name on the same page, which fails if the page ended after the
        // row's first line.
        const auto [line, next] = lineAndNext(pages[on[0] - 1], name(i));
        QVERIFY2(next.contains(secondLine(i)), qPrintable(name(i) + " | " + next));
    }
    // Footers must number the pages 1, 2, 3 and so on in the order pdftotext returns them.
    for (int p = 1; p <= pages.size(); ++p)
        QVERIFY(pages[p - 1].contains(QStringLiteral("Strona %1").arg(p)));
}

// The catalogue's table `name` made anew in `dir` with these rows.
void remake(const MonthSite& site, const std::string& name, const std::string& dir,
            const std::vector<ewidor::test::Row>& rows = {}) {
    // The catalogue's file name and the .cdx file named after the same stem are both removed,
    // found without regard to case, before fx.table writes them anew. A name with no dot keeps its
    // whole text before .cdx, since rfind then returns npos.
    const std::string file = TableCatalogue().site(name).fileName;
    for (const std::string& each : {file, file.substr(0, file.rfind('.')) + ".cdx"})
        if (auto path = findNoCase(dir, each)) std::filesystem::remove(*path);
    // With the default empty rows the table is made empty; the no-data test uses that.
    site.fx.table(name, dir, rows);
}

} // namespace

// Each private slot is one test that builds its own MonthSite, so nothing carries over from one
// slot to the next.
class PrintoutsTest : public QObject {
    Q_OBJECT

private slots:
    // The dash appears only when both parts are non-empty; either part alone comes back unchanged,
    // and two empty parts give an empty string.
    void ownerLineHasNoDashWithoutOwnerOrGroup() {
        QCOMPARE(OwnerLine("Huta", "Wydział siódmy"), std::string("Huta - Wydział siódmy"));
        QCOMPARE(OwnerLine("", "Wydział siódmy"), std::string("Wydział siódmy"));
        QCOMPARE(OwnerLine("Huta", ""), std::string("Huta"));
        QCOMPARE(OwnerLine("", ""), std::string());
    }

    // Every menu-driven test keeps this order: build the main window, add the print commands,
    // update the menus, then print through a named action into a PDF file.
    void monthlyCardsFromTheMenu() {
        MonthSite site(false);
        site.session.params.Wlasciciel = "Huta \"Łabędy\" S.A.";
        closedMonth(site);
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddPrintCommands(main);
        main.UpdateMenus();
        testsupport::TempDir dir;
        const std::string pdf = dir.file("karty.pdf");
        // The result is 1 here, matching the single page checked below; the tests that end in a
        // message get -1.
        QCOMPARE(printFromMenu(main, "DrukMiesiecznych", pdf), 1);
        // An empty list means the print raised no message on the prompter.
        QCOMPARE(said(site.prompter), std::vector<std::string>{});
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString& page = pages[0];
        // The owner set above is joined by OwnerLine to the site's group name.
        QVERIFY(page.contains("Huta \"Łabędy\" S.A. - Wydział siódmy"));
        QVERIFY(page.contains(
            "Wydział siódmy - zestawienie miesięcznych kart pracy za Kwiecień 2026 r."));
        QVERIFY(page.contains("Strona 1"));
        QVERIFY(page.contains("Sporządził(a): Krystyna Kadrowa"));
        // Polish order of names, and each employee's hours on the line of his name.
        const int lis = page.indexOf("Lis Adam"), lukasik = page.indexOf("Łukasik Jan"),
                  sliwa = page.indexOf("Śliwa Ewa");
        // lis > 0 also catches a missing name, since indexOf returns -1. L sorts before Ł and Ł
        // before Ś, as in the Polish alphabet.
        QVERIFY(lis > 0 && lis < lukasik && lukasik < sliwa);
        const QStringList lines = page.split('\n');
        // lineWith returns the first line that contains the text, or an empty string, so a missing
        // name fails the contains checks that follow.
        auto lineWith = [&](const QString& what) {
            for (const QString& l : lines)
                if (l.contains(what)) return l;
            return QString();
        };
        QVERIFY(lineWith("Łukasik Jan").contains("170:30"));
        QVERIFY(lineWith("Łukasik Jan").contains("2:30"));
        QVERIFY(lineWith("Śliwa Ewa").contains("168:00"));
        // Totals: 168:00 + 170:30 + 160:00 of work; 16 hours of vacation, 8 of sick leave.
        QVERIFY(lineWith("RAZEM").contains("498:30"));
        QVERIFY(lineWith("RAZEM").contains("2:30"));
        // The vacation and sick-leave totals are looked for on the RAZEM line and the five lines
        // after it, not on the RAZEM line alone.
        const int razem = lines.indexOf(lineWith("RAZEM"));
        QVERIFY(lines.mid(razem, 6).join('\n').contains("16:00"));
        QVERIFY(lines.mid(razem, 6).join('\n').contains("8:00"));
    }

    // Without closedMonth the month is left open, so the command prints nothing and returns -1. It
    // records one message whose two parts are joined by '|'.
    void monthlyCardsOfAnOpenMonthGiveTheMessage() {
        MonthSite site(false);
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddPrintCommands(main);
        main.UpdateMenus();
        testsupport::TempDir dir;
        QCOMPARE(printFromMenu(main, "DrukMiesiecznych", dir.file("x.pdf")), -1);
        QCOMPARE(said(site.prompter),
                 std::vector<std::string>{"Uwaga !|Brak miesięcznych kart pracy !\n\n"
                                          "Kwiecień 2026 r. jest otwarty !"});
    }

    // This test skips the menu: the cards are loaded directly and the report is built and saved
    // with SavePdf. SavePdf returns its page count, which must equal the pages pdftotext reads
    // back.
    void monthlyCardsOfManyEmployeesAreNeverCut() {
        MonthSite site(false);
        manyCards(site, 150);
        MonthlyCards cards(site.session, site.prompter);
        QVERIFY(cards.MayOpen() && cards.Load());
        const Report report = MonthlyCardsReport::Build(site.session, cards.Cards(), kToday);
        testsupport::TempDir dir;
        const std::string pdf = dir.file("karty.pdf");
        const int count = ReportEngine::SavePdf(report, pdf);
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), count);
        // More than two pages makes sure at least two page breaks were exercised.
        QVERIFY(count > 2);
        for (int p = 1; p <= count; ++p) {
            QVERIFY(pages[p - 1].contains(QStringLiteral("Strona %1").arg(p)));
            QVERIFY(pages[p - 1].contains("Pracownik")); // the headings on every page
        }
        // Every employee once, with his number and hours on the page of his name.
        for (int i = 0; i < 150; ++i) {
            const QString name = QString::asprintf("Żółtowski X%03d", i);
            const QList<int> on = PagesWith(pages, name);
            QCOMPARE(on.size(), 1);
            const QStringList lines = pages[on[0] - 1].split('\n');
            // at ends on the last line holding the name; the name itself was already found on
            // exactly one page.
            int at = -1;
            for (int l = 0; l < lines.size(); ++l)
                if (lines[l].contains(name)) at = l;
            // The expected hours mirror manyCards: i = 75 gives 169:15.
            const QString hours = QString::asprintf("%d:%02d", 168 + i / 60, i % 60);
            QVERIFY2(lines[at].contains(hours), qPrintable(lines[at]));
            // The employee number must be on the line right under the name, the row's second line.
            QVERIFY2(at + 1 < lines.size() && lines[at + 1].contains(QString::number(5000 + i)),
                     qPrintable(name));
        }
    }

    void schedulesOfManyEmployeesAreNeverCut() {
        MonthSite site(false);
        for (int i = 0; i < 150; ++i)
            site.addSchedule(7000 + i, QString::asprintf("Źdźbło-Wąs %03d", i).toStdString(), 480);
        auto rows = ScheduleReport::Load(site.session, site.prompter);
        QVERIFY(rows.has_value());
        const Report report = ScheduleReport::Build(site.session, *rows, kToday);
        testsupport::TempDir dir;
        const std::string pdf = dir.file("harmonogramy.pdf");
        const int count = ReportEngine::SavePdf(report, pdf);
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), count);
        // At least three pages, so the first page, a middle page and the last page are all
        // covered.
        QVERIFY(count >= 3);
        QVERIFY(pages[0].contains("Harmonogram pracy pracowników na Kwiecień 2026"));
        QVERIFY(pages[0].contains("Dnia 4 maja 2026 r."));
        for (const QString& page : pages)
            QVERIFY(page.contains("Nazwisko i imię"));
        // 21 working days of 8 hours: the month's total beside the number.
        everyRowWhole(
            pages, 150, [](int i) { return QString::asprintf("Źdźbło-Wąs %03d", i); },
            [](int i) { return QString::number(7000 + i); });
        QVERIFY(lineAndNext(pages[0], "Źdźbło-Wąs 000").second.contains("168:00"));
        // The legend appears only on the last page, which is the tail that pagination keeps
        // together with rows.
        QCOMPARE(PagesWith(pages, "Objaśnienia:"), QList<int>{count});
        QCOMPARE(PagesWith(pages, "W - dzień wolny"), QList<int>{count});
    }

    void schedulesHaveAColumnForEachDayOfTheMonth() {
        const struct {
            int year, month, days;
        } cases[] = {{2026, 2, 28}, {2028, 2, 29}, {2026, 4, 30}, {2026, 3, 31}};
        for (const auto& c : cases) {
            MonthSite site(false);
            site.session.SelectedYear = c.year;
            site.session.SelectedMonth = c.month;
            HarmonRow row;
            row.nrEw = 11;
            row.name = "Śliwa Ewa";
            const Report report = ScheduleReport::Build(site.session, {row}, kToday);
            // There are days + 2 columns. The column at index days starts with the last day's
            // number, so one column comes before day 1 and one after the last day. For February
            // 2028 there are 31 columns, and columns[29] starts with "29\n".
            QCOMPARE(int(report.columns.size()), c.days + 2);
            QVERIFY(
                report.columns[size_t(c.days)].heading.starts_with(std::to_string(c.days) + "\n"));
            QCOMPARE(int(report.rows.at(0).cells.size()), c.days + 2);
        }
    }

    void schedulesMissingGiveTheMessages() {
        MonthSite site(false);
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddPrintCommands(main);
        main.UpdateMenus();
        testsupport::TempDir dir;
        // The first call finds the year's schedule table without entries for the month. Removing
        // the file afterwards makes the second call hit the year message, so the removal must come
        // between the two calls.
        QCOMPARE(printFromMenu(main, "DrukHarmonogramow", dir.file("h.pdf")), -1);
        const auto path = HarmonTable::PathIn(site.year);
        QVERIFY(path.has_value());
        std::filesystem::remove(*path);
        QCOMPARE(printFromMenu(main, "DrukHarmonogramow", dir.file("h.pdf")), -1);
        QCOMPARE(said(site.prompter),
                 (std::vector<std::string>{
                     "Wydział siódmy|Na Kwiecień 2026 r. nie zapisano harmonogramów !",
                     "Uwaga !|W roku 2026 nie zapisano żadnego harmonogramu !"}));
    }

    void diagramOfAMonth() {
        MonthSite site(false);
        const Report report = DiagramReport::Build(site.session, kToday);
        // One row per day of April's 30.
        QCOMPARE(int(report.rows.size()), 30);
        // Saturday 4, Sunday 5 and Easter Monday 6 April in red, Tuesday 7 not.
        for (int day : {4, 5, 6, 11, 12})
            QVERIFY(report.rows[size_t(day - 1)].redCells.count(0));
        // redCells holds the indices of the cells printed in red; working days leave it empty.
        for (int day : {1, 3, 7, 30})
            QVERIFY(report.rows[size_t(day - 1)].redCells.empty());
        testsupport::TempDir dir;
        QCOMPARE(ReportEngine::SavePdf(report, dir.file("d.pdf")), 1);
        const QStringList pages = PdfPages(dir.file("d.pdf"));
        QVERIFY(pages[0].contains(
            "Diagram pracownika ..................................... na Kwiecień 2026 r."));
        QVERIFY(pages[0].contains("2026.05.04"));
        QVERIFY(pages[0].contains("30 cz"));
        // No line starts with "31 ", so April gets no 31st day.
        QVERIFY(
            !pages[0].contains(QRegularExpression("^31 ", QRegularExpression::MultilineOption)));
        QVERIFY(pages[0].contains("bezpł."));
        QVERIFY(pages[0].contains("Stanowisko kosztów"));
    }

    void usersWithTheirRights() {
        MonthSite site(false);
        site.session.params.Wlasciciel = "Huta \"Łabędy\" S.A.";
        UserRecord boss;
        boss.FirstName = "Adam";
        boss.Surname = "Żurawski";
        boss.Groups = "/001/007/012";
        boss.rights.Kontrup = boss.rights.Konfig = true;
        boss.ValidFrom = std::chrono::year{2026} / 4 / 1;
        boss.ValidTo = std::chrono::year{2027} / 3 / 31;
        boss.HasEndDate = true;
        // The session's users are copied and the new user is added, so the list has two lines.
        std::vector<UserRecord> users = site.session.Users;
        users.push_back(boss);
        const Report report = UsersReport::Build(site.session, users, kToday);
        testsupport::TempDir dir;
        QCOMPARE(ReportEngine::SavePdf(report, dir.file("u.pdf")), 1);
        const QString page = PdfPages(dir.file("u.pdf")).value(0);
        QVERIFY(page.contains("Lista użytkowników Systemu Ewidencji Czasu Pracy"));
        QVERIFY(page.contains("Huta \"Łabędy\" S.A."));
        const QString first = lineAndNext(page, "Krystyna Kadrowa").first;
        const QString second = lineAndNext(page, "Adam Żurawski").first;
        // Group /001 and a single Tak are expected on the first user's line; boss's two rights
        // give two Tak on his.
        QVERIFY(first.contains("001") && first.count("Tak") == 1); // EdycjaZbior only
        QVERIFY(second.contains("002") && second.count("Tak") == 2);
        QVERIFY(second.contains("1.04.2026") && second.contains("31.03.2027"));
        // The slash-separated groups print joined by commas, and the dates print without a leading
        // zero on the day.
        QVERIFY(second.contains("001, 007, 012"));
    }

    void usersListNeedsTheRight() {
        MonthSite site(false); // the clerk does not hold Kontrup: no list, however reached
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddPrintCommands(main);
        main.UpdateMenus();
        testsupport::TempDir dir;
        // -1 means nothing was printed; the messages are not checked here.
        QCOMPARE(printFromMenu(main, "UzytkownicyWydruk", dir.file("u.pdf")), -1);
    }

    void listsOfTheMonthFromTheMenu() {
        MonthSite site(false);
        using xb::Value;
        // n, t and d wrap numbers, texts and April days as table values for the rows below.
        auto n = [](double v) { return Value(v); };
        auto t = [](const char* v) { return Value(std::string(v)); };
        auto d = [](int day) { return Value(xb::Date{2026, 4, day}); };
        // The same two rights are granted in the no-data test, which still prints nothing and gets
        // messages instead.
        site.session.Users[0].rights.MozeUrlopy = site.session.Users[0].rights.MozePremie = true;
        // The code table gives "01" the meaning printed on Śliwa's vacation line.
        site.fx.table("KodyUZ", site.year,
                      {{{"KOD", t("01")}, {"ZNACZENIE", t("Urlop wypoczynkowy")}},
                       {{"KOD", t("A")}, {"ZNACZENIE", t("Zwolnienie chorobowe")}}});
        site.fx.table("RodZW", site.year);
        // Two vacations belong to package 704 and one to 705, dated 4 May; only the first two
        // print, totalling 24:00 + 8:00 = 32:00.
        remake(site, "URLOPY", site.year,
               {{{"ID_UR", n(1)},
                 {"NUMER", n(704)},
                 {"NR_EW", n(11)},
                 {"KOD", t("01")},
                 {"OD_DNIA", d(7)},
                 {"DO_DNIA", d(9)},
                 {"DNI", n(3)},
                 {"OPIS_OBIEK", t("Śliwa Ewa")},
                 {"GODZIN", n(24)},
                 {"MINUT", n(0)}},
                {{"ID_UR", n(2)},
                 {"NUMER", n(704)},
                 {"NR_EW", n(13)},
                 {"KOD", t("01")},
                 {"OD_DNIA", d(20)},
                 {"DO_DNIA", d(20)},
                 {"DNI", n(1)},
                 {"OPIS_OBIEK", t("Lis Adam")},
                 {"GODZIN", n(8)},
                 {"MINUT", n(0)}},
                {{"ID_UR", n(3)},
                 {"NUMER", n(705)},
                 {"NR_EW", n(12)},
                 {"KOD", t("01")},
                 {"OD_DNIA", Value(xb::Date{2026, 5, 4})},
                 {"DO_DNIA", Value(xb::Date{2026, 5, 4})},
                 {"DNI", n(1)},
                 {"OPIS_OBIEK", t("Łukasik Jan")},
                 {"GODZIN", n(8)},
                 {"MINUT", n(0)}}});
        // Łukasik's two bonuses are summed on one line, 100.5 + 50 = 150,50, and the total is
        // 150,50 + 20,00 = 170,50. Amounts print with a decimal comma.
        remake(site, "PREMIE", site.year,
               {{{"NUMER", n(704)},
                 {"NR_EW", n(12)},
                 {"PREMIA", n(100.5)},
                 {"OPIS_OBIEK", t("Łukasik Jan")}},
                {{"NUMER", n(704)},
                 {"NR_EW", n(12)},
                 {"PREMIA", n(50)},
                 {"OPIS_OBIEK", t("Łukasik Jan")}},
                {{"NUMER", n(704)},
                 {"NR_EW", n(13)},
                 {"PREMIA", n(20)},
                 {"OPIS_OBIEK", t("Lis Adam")}}});
        // Of the three orders only 100101 and 200202 print; 300303 is left out although its year
        // flags match 200202's.
        remake(site, "KATZLEC", site.year,
               {{{"ID_ZL", n(1)},
                 {"NR_ZLEC", t("100101")},
                 {"NAZWA_ZL", t("Remont walcarki")},
                 {"JEDNOSTKA", n(7)},
                 {"POCZ_ROKU", Value(true)},
                 {"KONC_ROKU", Value(false)}},
                {{"ID_ZL", n(2)},
                 {"NR_ZLEC", t("200202")},
                 {"NAZWA_ZL", t("Usługi centralne")},
                 {"JEDNOSTKA", n(999)},
                 {"POCZ_ROKU", Value(true)},
                 {"KONC_ROKU", Value(true)}},
                {{"ID_ZL", n(3)},
                 {"NR_ZLEC", t("300303")},
                 {"NAZWA_ZL", t("Obce zlecenie")},
                 {"JEDNOSTKA", n(12)},
                 {"POCZ_ROKU", Value(true)},
                 {"KONC_ROKU", Value(true)}}});
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddPrintCommands(main);
        main.UpdateMenus();
        testsupport::TempDir dir;
        // print returns the first page's text, or an empty string when printFromMenu did not
        // report exactly one page, so a failed print shows up as an empty page text.
        auto print = [&](const char* command) {
            const std::string pdf = dir.file(std::string(command) + ".pdf");
            if (printFromMenu(main, command, pdf) != 1) return QString();
            return PdfPages(pdf).value(0);
        };

        const QString vacations = print("DrukUrlopow");
        QVERIFY(vacations.contains("Wydział siódmy - urlopy za Kwiecień 2026 r."));
        QVERIFY(vacations.indexOf("Lis Adam") < vacations.indexOf("Śliwa Ewa"));
        // Łukasik's only vacation is in package 705, so his name must be absent.
        QVERIFY(!vacations.contains("Łukasik")); // May's vacation is another package
        const QString sliwa = lineAndNext(vacations, "Śliwa Ewa").first;
        QVERIFY(sliwa.contains("07.04.2026") && sliwa.contains("09.04.2026") &&
                sliwa.contains("24:00"));
        QVERIFY(sliwa.contains("Urlop wypoczynkowy"));
        QVERIFY(lineAndNext(vacations, "RAZEM").first.contains("32:00"));

        const QString bonuses = print("PremieWydruk");
        QVERIFY(bonuses.contains("Wydział siódmy - zestawienie premii za Kwiecień 2026 r."));
        QVERIFY(lineAndNext(bonuses, "Łukasik Jan").first.contains("150,50"));
        QVERIFY(lineAndNext(bonuses, "Lis Adam").first.contains("20,00"));
        QVERIFY(lineAndNext(bonuses, "RAZEM").first.contains("170,50"));
        QVERIFY(bonuses.indexOf("Lis Adam") < bonuses.indexOf("Łukasik Jan"));

        const QString employees = print("DrukSpisPracownikow");
        QVERIFY(employees.contains("Wydział siódmy - spis pracowników"));
        // The count is the three employees of the site's group.
        QVERIFY(employees.contains("ilość pracowników : 3"));
        QVERIFY(!employees.contains("Obcy Piotr")); // of another group
        QVERIFY(employees.indexOf("Lis Adam") < employees.indexOf("Łukasik Jan") &&
                employees.indexOf("Łukasik Jan") < employees.indexOf("Śliwa Ewa"));

        const QString orders = print("DrukSpisZlecen");
        QVERIFY(orders.contains("Wydział siódmy - spis zleceń na rok 2026"));
        QVERIFY(lineAndNext(orders, "100101").first.contains("Remont walcarki"));
        QVERIFY(lineAndNext(orders, "200202").first.contains("centralne"));
        QVERIFY(!orders.contains("300303"));

        const QString balances = print("DrukStanUrlopow");
        QVERIFY(balances.contains("Stan urlopów wypoczynkowych na dzień "));
        QVERIFY(balances.contains("Śliwa Ewa"));

        // Sick leaves: none in the package, the message instead of an empty page.
        QCOMPARE(print("DrukZwolnien"), QString());
        // said collects every message of the test. Only this one is expected, so the five other
        // prints raised none.
        QCOMPARE(said(site.prompter),
                 std::vector<std::string>{
                     "Uwaga !|Na Kwiecień 2026 r. nie zapisano żadnego zwolnienia lekarskiego !"});
    }

    void listsWithoutDataGiveTheMessages() {
        MonthSite site(false);
        site.session.Users[0].rights.MozeUrlopy = site.session.Users[0].rights.MozePremie = true;
        // KATZLEC is remade empty in the year directory and KOS in the root.
        remake(site, "KATZLEC", site.year);
        remake(site, "KOS", site.root);
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        AddPrintCommands(main);
        main.UpdateMenus();
        testsupport::TempDir dir;
        // Each of the six commands must print nothing. Their messages are recorded in the same
        // order as the commands run, and both employee lists give the same text.
        for (const char* command : {"DrukUrlopow", "DrukZwolnien", "PremieWydruk",
                                    "DrukSpisPracownikow", "DrukStanUrlopow", "DrukSpisZlecen"})
            QCOMPARE(printFromMenu(main, command, dir.file("x.pdf")), -1);
        QCOMPARE(said(site.prompter),
                 (std::vector<std::string>{
                     "Uwaga !|Wydruk urlopów z 2026 roku jest niemożliwy,\n"
                     "              dopóki nie WCZYTASZ zbiorów z centrali.\n"
                     "Proszę wybrać \"Kopiowanie zbiorów z centrali\" z menu \"System\"  !",
                     "Uwaga !|Wydruk zwolnień lekarskich z 2026 roku jest niemożliwy,\n"
                     "              dopóki nie WCZYTASZ zbiorów z centrali.\n"
                     "Proszę wybrać \"Kopiowanie zbiorów z centrali\" z menu \"System\"  !",
                     "Uwaga !|   W m-cu: Kwiecień 2026 r. nie zapisano żadnej premii !",
                     "Uwaga !|Wydział siódmy nie ma zapisanego żadnego pracownika !",
                     "Uwaga !|Wydział siódmy nie ma zapisanego żadnego pracownika !",
                     "Uwaga !|Brak zleceń na rok 2026 !\nProszę wykonać \"Wczytanie zbiorów z "
                     "centrali\" !"}));
    }

    void previewKeysTurnPages() {
        Report report;
        report.params[kTytulRaportu] = "Próba";
        report.columns = {{"Lp.", 1, Align::Right}, {"Tekst", 5, Align::Left}};
        // 120 short rows fill at least three pages, so there is a middle page for the keys to move
        // through.
        for (int i = 0; i < 120; ++i)
            report.rows.push_back({{std::to_string(i + 1), "wiersz"}, false, {}});
        TFormMyPreview preview(report);
        preview.show();
        QVERIFY(preview.PageCount() >= 3);
        const int last = preview.PageCount();
        // The EtStrona label shows the current page, checked after the move to page 2.
        auto label = [&] { return child<QLabel>(&preview, "EtStrona")->text(); };
        QCOMPARE(preview.CurrentPage(), 1);
        QTest::keyClick(&preview, Qt::Key_P); // nothing before the first page
        QCOMPARE(preview.CurrentPage(), 1);
        QTest::keyClick(&preview, Qt::Key_N);
        QCOMPARE(preview.CurrentPage(), 2);
        QCOMPARE(label(), QStringLiteral("Strona 2"));
        QTest::keyClick(&preview, Qt::Key_O);
        QCOMPARE(preview.CurrentPage(), last);
        QTest::keyClick(&preview, Qt::Key_N); // nothing after the last
        QCOMPARE(preview.CurrentPage(), last);
        QTest::keyClick(&preview, Qt::Key_X); // swallowed
        QCOMPARE(preview.CurrentPage(), last);
        QTest::keyClick(&preview, Qt::Key_W);
        QCOMPARE(preview.CurrentPage(), 1);
        QTest::keyClick(&preview, Qt::Key_End);
        QCOMPARE(preview.CurrentPage(), last);
        QTest::keyClick(&preview, Qt::Key_Home);
        QCOMPARE(preview.CurrentPage(), 1);
        // The PcNastepna button moves forward like N.
        click(&preview, "PcNastepna");
        QCOMPARE(preview.CurrentPage(), 2);
        QVERIFY(preview.isVisible());
        QTest::keyClick(&preview, Qt::Key_Z);
        // Z hides the preview window rather than leaving it on screen.
        QVERIFY(!preview.isVisible());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(PrintoutsTest)
#include "printouts_test.moc"
