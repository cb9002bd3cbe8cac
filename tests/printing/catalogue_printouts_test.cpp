// The reports of the catalogue that the other printout tests do not read back: sick leaves,
// the employee list and the vacation balances, the overtime register, the amounts, the event
// log and the overtime balance of the loads window. Each is rendered to PDF from a real site
// and read back with pdftotext: its title and owner line, each name with its own figures on
// its line, totals worked out by hand from the fixture, rows of other groups and months left
// out. Then the months without data: the message instead of an empty page. Then the drawn
// reports of a large group: rows never cut, a legend never alone on the last page.
#include "AbsenceReport.h"
#include "Amounts.h"
#include "DiagramReport.h"
#include "EventLog.h"
#include "LoadsPrintout.h"
#include "LogAdmin.h"
#include "LogReport.h"
#include "OvertimeCommands.h"
#include "OvertimeRegister.h"
#include "OvertimeReports.h"
#include "Paths.h"
#include "PeriodLoads.h"
#include "PrintCommands.h"
#include "ReportEngine.h"
#include "ScheduleReport.h"
#include "StaffReports.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TableCatalogue.h"
#include "UsersReport.h"

#include "../month/MonthSite.h"
#include "../reports/LoadsSite.h"
#include "Dataset.h"
#include "PdfText.h"
#include "PrintDriving.h"

#include <QtTest>
#include <cmath>
#include <filesystem>
#include <functional>

using namespace ewidor;
using monthtest::MonthSite;
using printingtest::lineAndNext;
using printingtest::PagesWith;
using printingtest::PdfPages;
using printingtest::printFromMenu;
using printingtest::said;
using xb::Value;

namespace {

// Builds the catalogue's reports from a CatalogueSite fixture, renders each with
// ReportEngine::SavePdf into a temporary folder and reads it back with PdfPages. The content cases
// are data: each pairs a build function with the expected report name, help topic, orientation,
// texts on the page, cells on the lines of given anchors, an order of names and texts that must be
// absent, and one loop runs them all on a fresh site each. Other tests empty one table, run the
// main window's print command and expect a message with no preview, or page a long schedule and
// user list and check that no row is cut. kToday is the print date every report gets.
const xb::Date kToday{2026, 5, 4};
const char* const kOwner = "Huta \"Łabędy\" S.A.";

// These three make xb::Value cells for fixture rows: a number, a text and a date in 2026.
Value n(double v) {
    return v;
}
Value t(const char* v) {
    return std::string(v);
}
Value d(int month, int day) {
    return xb::Date{2026, month, day};
}

// The catalogue's table `name` made anew in `dir` with these rows.
void remake(const MonthSite& site, const std::string& name, const std::string& dir,
            const std::vector<ewidor::test::Row>& rows = {}) {
    // Both the table file and its .cdx index are removed, found without regard to case, so the
    // fixture writes a fresh table instead of adding to the old rows.
    const std::string file = TableCatalogue().site(name).fileName;
    for (const std::string& each : {file, file.substr(0, file.rfind('.')) + ".cdx"})
        if (auto path = findNoCase(dir, each)) std::filesystem::remove(*path);
    site.fx.table(name, dir, rows);
}

// Group 7 of MonthSite in April 2026 (package 704) with, besides its three employees:
//   KOS     Śliwa Ewa (11) home 50100/010/100101, 100:00 of vacation left (12,5 days);
//           Lis Adam (13) half time, 20:30 left (2,5625 days); Łukasik Jan (12) none left.
//   Zwoln   Śliwa 14-17.04 4 days (2 in hospital, 80 %), Lis 27-30.04 4 days; Łukasik in
//           May's package.
//   Godziny Lis 10.03 2:30 of overtime, all to take; Śliwa 02.04 3:00, 1:00 left to take,
//           20.04 2:00 taken; a deleted record of Lis and overtime of group 12.
//   Kwoty   Śliwa 15.04 250,50 on 50100/100101; Lis 30.04 1000,00 on 50200; May's amount.
//   Log     a sign-in and sign-out of the clerk on 2 April, a break-in on 3 April.
struct CatalogueSite {
    MonthSite site{false};
    TDane data;

    // Four user rights and two settings are turned on before the tables are filled, so each report
    // below may open; the order of the fill steps does not matter as each writes its own tables.
    CatalogueSite() {
        Session& s = site.session;
        s.params.Wlasciciel = kOwner;
        auto& r = s.Users[0].rights;
        r.MozeUrlopy = r.MozePremie = r.Kontrup = r.EdycjaKwotBox = true;
        s.settings.EdycjaKwot = true;
        s.settings.EwidencjaNadpracowanych = true;
        staff();
        sickLeaves();
        overtime();
        amounts();
        events();
    }

    void staff() const {
        xb::Dataset kos(pathNoCase(site.root, "KOS.DBF"));
        kos.open();
        // Walks every KOS record and edits only employees 11 and 13; NR_EW is read as a double, so
        // it is rounded before comparing.
        for (bool more = kos.first(); more; more = kos.next()) {
            const long nr = std::lround(kos.number("NR_EW"));
            if (nr != 11 && nr != 13) continue;
            kos.edit();
            if (nr == 11) {
                kos.set("ST_KOSZ", t("50100"));
                kos.set("ODDZIAL", t("010"));
                kos.set("ZLECENIE", t("100101"));
                kos.set("ZL_ID", n(1));
                // G_URLOP holds whole hours: 100 gives 100:00, 6000 minutes, 12,5 days of 480.
                kos.set("G_URLOP", n(100));
            } else {
                kos.set("ETAT", n(50));
                // 20 hours and 30 minutes are 1230 minutes, 2,5625 days of 480, printed 2,56; ETAT
                // 50 prints as 50,00.
                kos.set("G_URLOP", n(20));
                kos.set("M_URLOP", n(30));
            }
            kos.post();
        }
    }

    void sickLeaves() const {
        site.fx.table("KodyUZ", site.year,
                      {{{"KOD", t("01")}, {"ZNACZENIE", t("Urlop wypoczynkowy")}},
                       {{"KOD", t("1")}, {"ZNACZENIE", t("Choroba")}}});
        site.fx.table("RodZW", site.year);
        auto leave = [](int id, int numer, int nr, const char* name, xb::Date from, xb::Date to,
                        int days, int hospital, const char* percent) {
            return ewidor::test::Row{{"ID_ZW", n(id)},        {"NUMER", n(numer)},
                                     {"NR_EW", n(nr)},        {"KOD", t("1")},
                                     {"DATA_OD", from},       {"DATA_DO", to},
                                     {"DNI", n(days)},        {"SZPITAL", n(hospital)},
                                     {"OPIS_OBIEK", t(name)}, {"PROC", t(percent)}};
        };
        // The two April leaves give 4 + 4 = 8 days in the report's total.
        remake(site, "ZWOLN", site.year,
               {leave(1, 704, 11, "Śliwa Ewa", {2026, 4, 14}, {2026, 4, 17}, 4, 2, "80"),
                leave(2, 704, 13, "Lis Adam", {2026, 4, 27}, {2026, 4, 30}, 4, 0, ""),
                leave(3, 705, 12, "Łukasik Jan", {2026, 5, 4}, {2026, 5, 8}, 5, 0, "")});
        site.setAbsenceHeader("Nag_ZW.dbf", "Z", 2);
    }

    void overtime() const {
        // Minutes are split into the stored hour and minute fields: 150 → 2 and 30, 180 → 3 and 0.
        auto hours = [](int nr, const char* name, Value overtimeDay, int overtime, int balance,
                        Value takenDay, int taken, int group, const char* status) {
            return ewidor::test::Row{{"NR_EW", n(nr)},
                                     {"NAZWISKO", t(name)},
                                     {"NADPRAC_DN", overtimeDay},
                                     {"G_NADPRAC", n(overtime / 60)},
                                     {"M_NADPRAC", n(overtime % 60)},
                                     {"G_DOWYBRAN", n(balance / 60)},
                                     {"M_DOWYBRAN", n(balance % 60)},
                                     {"WYBRANO_DN", takenDay},
                                     {"G_WYBRAN", n(taken / 60)},
                                     {"M_WYBRAN", n(taken % 60)},
                                     {"JEDN", n(group)},
                                     {"STATUS", t(status)},
                                     {"KOLEJNY", n(1)}};
        };
        // Godziny lives in the site root, not the year folder; status U marks the deleted record,
        // and JEDN 12 the other group, both to be absent from the register.
        site.fx.table("Godziny", site.root,
                      {hours(13, "Lis Adam", d(3, 10), 150, 150, {}, 0, 7, "N"),
                       hours(11, "Śliwa Ewa", d(4, 2), 180, 60, {}, 0, 7, "N"),
                       hours(11, "Śliwa Ewa", {}, 0, 0, d(4, 20), 120, 7, "N"),
                       hours(13, "Lis Adam", d(3, 12), 600, 600, {}, 0, 7, "U"),
                       hours(21, "Obcy Piotr", d(4, 7), 300, 300, {}, 0, 12, "N")});
    }

    void amounts() const {
        site.fx.table("STAKOSZ", site.year,
                      {{{"KOD", t("50100")}, {"NAZWA", t("Walcownia")}},
                       {{"KOD", t("50200")}, {"NAZWA", t("Wykańczalnia")}}});
        site.fx.table("Oddzialy", site.year,
                      {{{"NR_ODDZ", t("010")}, {"NAZWA_ODDZ", t("Oddział główny")}}});
        auto amount = [](int numer, int nr, const char* name, Value day, double kwota,
                         const char* centre, const char* order, int orderId) {
            return ewidor::test::Row{{"NUMER", n(numer)},       {"NR_EW", n(nr)},
                                     {"NAZWISKO", t(name)},     {"Z_DNIA", day},
                                     {"KWOTA", n(kwota)},       {"POLE", t("KWOTA")},
                                     {"ST_KOSZTOW", t(centre)}, {"ZLECENIE", t(order)},
                                     {"ZL_ID", n(orderId)},     {"ODDZIAL", t("010")}};
        };
        // April's two amounts total 250,50 + 1000,00 = 1250,50; the package 705 amount of 77 stays
        // out.
        remake(site, "Kwoty", site.year,
               {amount(704, 11, "Śliwa Ewa", d(4, 15), 250.5, "50100", "100101", 1),
                amount(704, 13, "Lis Adam", d(4, 30), 1000, "50200", "", 0),
                amount(705, 12, "Łukasik Jan", d(5, 5), 77, "50100", "", 0)});
    }

    void events() const {
        using namespace std::chrono;
        // Each event carries its own time, so the report's order is known: it lists 22:10 of 3
        // April first, then 15:30 and 08:05 of 2 April.
        EventLog log(site.root);
        log.WriteEvent("Krystyna Kadrowa", EventKind::SignIn, {year{2026} / April / 2, 8, 5});
        log.WriteEvent("Krystyna Kadrowa", EventKind::SignOut, {year{2026} / April / 2, 15, 30});
        log.WriteEvent("Intruz", EventKind::BreakIn, {year{2026} / April / 3, 22, 10});
    }
};

// What a report's single page must show: on the line holding `anchor`, every text of
// `with`; on the line after it, every text of `next`.
struct Line {
    QString anchor;
    // next defaults to empty, so most lines check only their own cells.
    QStringList with, next = {};
};

struct ContentCase {
    const char* name;
    // build gives nullopt when the rules refuse, which the loop treats as a failure.
    std::function<std::optional<Report>(CatalogueSite&)> build;
    const char* reportName;
    int help;
    bool landscape;
    QStringList onPage; // title, owner line, criteria
    std::vector<Line> lines;
    QStringList inOrder; // these names in this order down the page
    QStringList absent;  // rows of other groups, months, deleted records
};

// Opens the register in review mode, applies criteria only when given, and builds the report dated
// kToday; nullopt when the register may not open.
std::optional<Report> overtimeRegister(CatalogueSite& s,
                                       const std::optional<OvertimeCriteria>& criteria) {
    OvertimeRegister rules(s.site.session, s.site.prompter);
    if (!rules.MayOpen()) return std::nullopt;
    rules.Open(RegisterMode::Review);
    if (criteria) rules.ApplyCriteria(*criteria);
    return OvertimeReports::Overtime(rules, kToday);
}

std::optional<Report> amountsReport(CatalogueSite& s) {
    Amounts rules(s.site.session, s.site.prompter);
    // Both the right to open for printing and MayPrint must pass before the report is built.
    if (!rules.MayOpen(AmountsMode::Printing)) return std::nullopt;
    rules.Open(AmountsMode::Printing);
    if (!rules.MayPrint()) return std::nullopt;
    return OvertimeReports::Amounts(rules, kToday);
}

std::optional<Report> logReport(CatalogueSite& s) {
    LogAdmin rules(s.site.session, s.site.prompter);
    if (!rules.Open()) return std::nullopt;
    return LogReport::Build(rules, "Dnia 4 maja 2026 r.");
}

const std::vector<ContentCase>& contentCases() {
    // Built once on first call and kept, so every run reads the same cases.
    static const std::vector<ContentCase> cases = {
        {"sick leaves",
         [](CatalogueSite& s) {
             return AbsenceReport::SickLeaves(s.site.session, s.site.prompter, s.site.categories,
                                              kToday);
         },
         "RaportZwolnien",
         460,
         true,
         {"Wydział siódmy - zwolnienia lekarskie za Kwiecień 2026 r.",
          "Huta \"Łabędy\" S.A. - Wydział siódmy", "Paczka zamknięta",
          "Sporządził(a): Krystyna Kadrowa"},
         {{"Śliwa Ewa", {"11", "Choroba", "14.04.2026", "17.04.2026", "80"}},
          {"Lis Adam", {"13", "Choroba", "27.04.2026", "30.04.2026"}},
          {"RAZEM", {"8"}}},
         {"Lis Adam", "Śliwa Ewa", "RAZEM"},
         {"Łukasik"}},
        {"employees of the group",
         [](CatalogueSite& s) {
             return StaffReports::Employees(s.site.session, s.data, s.site.prompter, kToday);
         },
         "RaportPracownikow",
         470,
         true,
         {"Wydział siódmy - spis pracowników", "Huta \"Łabędy\" S.A. - Wydział siódmy",
          "ilość pracowników : 3"},
         {{"Śliwa Ewa", {"11", "100,00", "50100", "010", "100101"}},
          {"Lis Adam", {"13", "50,00"}},
          {"Łukasik Jan", {"12", "100,00"}}},
         {"Lis Adam", "Łukasik Jan", "Śliwa Ewa"},
         {"Obcy"}},
        {"vacation balances",
         [](CatalogueSite& s) {
             return StaffReports::VacationBalances(s.site.session, s.data, s.site.prompter, kToday);
         },
         "RaportStanUrlopow",
         470,
         false,
         {"Stan urlopów wypoczynkowych na dzień 4 maja 2026 r.",
          "Huta \"Łabędy\" S.A. - Wydział siódmy"},
         // 6000 minutes are 12,5 days of 480; 1230 minutes 2,5625 days.
         {{"Śliwa Ewa", {"11", "100:00", "12,50"}},
          {"Lis Adam", {"13", "20:30", "2,56"}},
          {"Łukasik Jan", {"12", "0,00"}}},
         {"Lis Adam", "Łukasik Jan", "Śliwa Ewa"},
         {"Obcy"}},
        {"overtime register, every row",
         [](CatalogueSite& s) { return overtimeRegister(s, std::nullopt); },
         "RaportNadpracowan",
         404,
         true,
         {"Wydział siódmy - zestawienie godzin nadpracowanych",
          "Huta \"Łabędy\" S.A. - Wydział siódmy", "Nadpracowane w okresie dowolnym",
          "Wybrane w okresie dowolnym lub wcale", "Sporządził(a): Krystyna Kadrowa"},
         // 2:30 + 3:00 of overtime, 2:30 + 1:00 still to take, 2:00 taken.
         {{"10.03.2026", {"Lis Adam", "13", "2:30"}},
          {"02.04.2026", {"Śliwa Ewa", "11", "3:00", "1:00"}},
          {"20.04.2026", {"Śliwa Ewa", "2:00"}},
          {"RAZEM", {"5:30", "3:30", "2:00"}}},
         {"Lis Adam", "Śliwa Ewa", "RAZEM"},
         {"Obcy", "10:00", "12.03.2026"}},
        {"overtime register, April's overtime",
         [](CatalogueSite& s) {
             // Limiting overtime to April keeps only employee 11's record of 2 April: the March
             // record and the 20 April taking, which has no overtime date, drop out, so the total
             // is 3:00 with 1:00 to take.
             OvertimeCriteria c;
             c.overtimePeriod = Period{{2026, 4, 1}, {2026, 4, 30}};
             return overtimeRegister(s, c);
         },
         "RaportNadpracowan",
         404,
         true,
         {"Nadpracowane w okresie od 1 kwietnia 2026 r. do 30 kwietnia 2026 r."},
         {{"02.04.2026", {"Śliwa Ewa", "3:00", "1:00"}}, {"RAZEM", {"3:00", "1:00"}}},
         {"Śliwa Ewa", "RAZEM"},
         {"Lis Adam", "20.04.2026", "Nadpracowane w okresie dowolnym"}},
        {"amounts of the month",
         [](CatalogueSite& s) { return amountsReport(s); },
         "RaportKwot",
         485,
         true,
         {"Wydział siódmy - zestawienie kwot w m-cu: Kwiecień 2026 r.",
          "Huta \"Łabędy\" S.A. - Wydział siódmy", "Miesiąc otwarty",
          "Sporządził(a): Krystyna Kadrowa"},
         {{"Śliwa Ewa", {"11", "15.04.2026", "250,50", "50100", "100101", "010"}},
          {"Lis Adam", {"13", "30.04.2026", "1000,00", "50200"}},
          {"RAZEM", {"1250,50"}}},
         {"RAZEM"},
         {"Łukasik", "77,00"}},
        {"event log",
         [](CatalogueSite& s) { return logReport(s); },
         "RaportZdarzen",
         404,
         false,
         {"Zdarzenia zarejestrowane w Systemie Ewidencji Czasu Pracy",
          "Huta \"Łabędy\" S.A. - Wydział siódmy",
          "Wybrane kryteria: Wszystkie zdarzenia,  Wszyscy użytkownicy,  Zapisane w okresie "
          "dowolnym",
          "Sporządził(a): Krystyna Kadrowa"},
         {{"22:10", {"03.04.2026", "Intruz", "Próba włamania"}},
          {"15:30", {"02.04.2026", "Krystyna Kadrowa", "Wyjście z systemu"}},
          {"08:05", {"02.04.2026", "Krystyna Kadrowa", "Wejście do systemu"}}},
         {"22:10", "15:30", "08:05"},
         {}},
    };
    return cases;
}

// Every text of `texts` in `page`, in the order given.
bool inOrder(const QString& page, const QStringList& texts) {
    // Each search starts just past the previous find, so a repeated text must occur again further
    // down; an empty list passes.
    qsizetype at = -1;
    for (const QString& text : texts) {
        const qsizetype found = page.indexOf(text, at + 1);
        if (found < 0) return false;
        at = found;
    }
    return true;
}

// The cells of a line as pdftotext lays them out, split at runs of blanks.
QStringList cells(const QString& line) {
    // Splitting at two or more blanks keeps a two-word name in one cell; empty pieces left by the
    // split are removed.
    QStringList out = line.trimmed().split(QRegularExpression("\\s{2,}"));
    out.removeAll(QString());
    return out;
}

} // namespace

class CataloguePrintoutsTest : public QObject {
    Q_OBJECT

private slots:
    void reportsShowTheirRowsAndTotals() {
        for (const ContentCase& c : contentCases()) {
            // A fresh site per case, so nothing one case builds reaches the next.
            CatalogueSite s;
            const std::optional<Report> report = c.build(s);
            QVERIFY2(report.has_value(), c.name);
            // No case may tell the user anything on the way.
            QCOMPARE(said(s.site.prompter), std::vector<std::string>{});
            QCOMPARE(report->name, std::string(c.reportName));
            QCOMPARE(report->helpTopic, c.help);
            QCOMPARE(report->landscape, c.landscape);
            QCOMPARE(report->param(kKtoSporzadzil), std::string("Krystyna Kadrowa"));
            testsupport::TempDir dir;
            const std::string pdf = dir.file(std::string(c.reportName) + ".pdf");
            // SavePdf returns the page count; each catalogue case must fit one page.
            QCOMPARE(ReportEngine::SavePdf(*report, pdf), 1);
            const QStringList pages = PdfPages(pdf);
            QCOMPARE(pages.size(), 1);
            const QString& page = pages[0];
            QVERIFY2(page.contains("Strona 1"), c.name);
            // pdftotext gives the blanks between words as one.
            for (const QString& text : c.onPage)
                QVERIFY2(page.simplified().contains(text.simplified()),
                         qPrintable(QString(c.name) + ": " + text));
            for (const Line& l : c.lines) {
                const auto [line, next] = lineAndNext(page, l.anchor);
                for (const QString& text : l.with)
                    QVERIFY2(cells(line).contains(text) || line.contains(" " + text + " "),
                             qPrintable(QString(c.name) + ": " + text + " in: " + line));
                for (const QString& text : l.next)
                    QVERIFY2(next.contains(text), qPrintable(QString(c.name) + ": " + next));
            }
            QVERIFY2(inOrder(page, c.inOrder), c.name);
            for (const QString& text : c.absent)
                QVERIFY2(!page.contains(text), qPrintable(QString(c.name) + ": " + text));
        }
    }

    // The loads window's overtime balance on the hand-worked period of LoadsSite: Łoś 1:30 of
    // overtime at 50 % (not emergency); Lis 1:30 taken off at 1,5 for 1, which uses up 1:00 of
    // overtime, so she is 1:00 short; Żak neither.
    void overtimeBalanceOfThePeriod() {
        reviewtest::LoadsSite site;
        // LoadsSite's period and figures are worked out in the comment above; the owner and the
        // user's names feed the owner and signature lines.
        site.session.params.TrybNadgodzinAwaryjnych = 1;
        site.session.params.Wlasciciel = kOwner;
        site.session.Users[0].FirstName = "Krystyna";
        site.session.Users[0].Surname = "Kadrowa";
        ScriptedPrompter prompter;
        std::optional<PeriodLoads> loads = PeriodLoads::Open(site.session, prompter, site.Period());
        QVERIFY(loads.has_value());
        const Report report =
            LoadsPrintout::Balance(site.session, *loads, BalanceFilter::All, kToday);
        // The loads are closed before the PDF is written, so the report must already carry every
        // figure.
        loads->Close();
        QCOMPARE(report.name, std::string("RaportRoznic"));
        QCOMPARE(report.helpTopic, 450);
        testsupport::TempDir dir;
        const std::string pdf = dir.file("RaportRoznic.pdf");
        QCOMPARE(ReportEngine::SavePdf(report, pdf), 1);
        const QString page = PdfPages(pdf).value(0);
        QVERIFY(page.contains("Warsztat - suma godzin w okresie 15.01 - 31.03.2026 r."));
        QVERIFY(page.contains("Huta \"Łabędy\" S.A. - Warsztat"));
        QVERIFY(page.contains("Wszyscy pracownicy"));
        QVERIFY(page.contains("Strona 1"));
        QVERIFY(inOrder(page, {"Lis Ewa", "Łoś Adam", "Żak Ewa"}));
        // Emergency, other and all overtime; taken off 1 for 1, 1,5 for 1, together and as
        // overtime; the difference: hours and minutes each.
        const struct {
            const char* name;
            QString figures;
        } rows[] = {
            {"Lis Ewa", "102 0 0 0 0 0 0 0 0 1 30 1 30 1 0 -1 0"},
            {"Łoś Adam", "101 0 0 1 30 1 30 0 0 0 0 0 0 0 0 1 30"},
            {"Żak Ewa", "103 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        };
        // Each row's whole line, blanks simplified, must equal the name, the employee number and
        // sixteen figures in column order; Lis Ewa's −1 0 is the hour short.
        for (const auto& r : rows) {
            const QString line = lineAndNext(page, r.name).first.simplified();
            QCOMPARE(line, QString(r.name) + " " + r.figures);
        }
    }

    void monthsWithoutDataGiveTheMessages() {
        // Each case empties one source and runs a print command; no preview may open (-1) and
        // exactly one message is told, title and text joined by a bar.
        const struct {
            const char* command;
            std::function<void(CatalogueSite&)> empty;
            std::string message;
        } cases[] = {
            {"DrukUrlopow", [](CatalogueSite&) {}, // the codes are there, no vacation is
             "Uwaga !|Na Kwiecień 2026 r. nie zapisano żadnego urlopu !"},
            {"DrukZwolnien", [](CatalogueSite& s) { remake(s.site, "ZWOLN", s.site.year); },
             "Uwaga !|Na Kwiecień 2026 r. nie zapisano żadnego zwolnienia lekarskiego !"},
            {"DrukKwot",
             [](CatalogueSite& s) {
                 // Only a package 705 amount remains, so April has none to print.
                 remake(s.site, "Kwoty", s.site.year,
                        {{{"NUMER", n(705)}, {"NR_EW", n(12)}, {"KWOTA", n(77)}}});
             },
             "Wydział siódmy|Kwiecień 2026 r. -  nie zapisano żadnych kwot !"},
            {"DrukSpisPracownikow", [](CatalogueSite& s) { remake(s.site, "KOS", s.site.root); },
             "Uwaga !|Wydział siódmy nie ma zapisanego żadnego pracownika !"},
            {"DrukStanUrlopow", [](CatalogueSite& s) { remake(s.site, "KOS", s.site.root); },
             "Uwaga !|Wydział siódmy nie ma zapisanego żadnego pracownika !"},
        };
        for (const auto& c : cases) {
            CatalogueSite s;
            c.empty(s);
            TGlowny main(s.site.session, s.data, s.site.prompter);
            // Both the print and the overtime commands are added, so every command name in the
            // cases resolves.
            AddPrintCommands(main);
            OvertimeCommands::AddTo(main);
            main.UpdateMenus();
            testsupport::TempDir dir;
            QCOMPARE(printFromMenu(main, c.command, dir.file("x.pdf")), -1);
            QCOMPARE(said(s.site.prompter), std::vector<std::string>{c.message});
        }
    }

    // However many employees, the legend stays under the table: the last page never holds
    // the legend alone, and every row is on exactly one page.
    void scheduleLegendNeverStandsAlone() {
        MonthSite site(false);
        // 120 employees with long names in Polish letters; every prefix of the list, 1 to 120
        // rows, is paged.
        for (int i = 0; i < 120; ++i)
            site.addSchedule(7000 + i, QString::asprintf("Źdźbło-Wąs %03d", i).toStdString(), 480);
        const std::optional<std::vector<HarmonRow>> all =
            ScheduleReport::Load(site.session, site.prompter);
        QVERIFY(all.has_value());
        int multiPage = 0;
        for (size_t count = 1; count <= all->size(); ++count) {
            const std::vector<HarmonRow> rows(all->begin(), all->begin() + long(count));
            const Report report = ScheduleReport::Build(site.session, rows, kToday);
            const std::vector<PageSpan> pages = ReportEngine::Pages(report);
            QCOMPARE(pages.front().begin, size_t(0));
            // Pages cover the rows plus one legend item end to end: the first starts at 0, each
            // starts where the one before ended, and the last ends at count + 1.
            QCOMPARE(pages.back().end, count + 1); // the legend last
            for (size_t p = 1; p < pages.size(); ++p)
                QCOMPARE(pages[p].begin, pages[p - 1].end);
            // The last page holds two or more items, so the legend shares it with at least one
            // row.
            QVERIFY2(pages.back().end - pages.back().begin >= 2,
                     qPrintable(QString::number(count)));
            if (pages.size() > 1) ++multiPage;
        }
        // More than 60 of the 120 counts needed a second page.
        QVERIFY(multiPage > 60); // the rule was met on many page breaks, not one page
    }

    void usersOfALargeSiteAreNeverCut() {
        MonthSite site(false);
        std::vector<UserRecord> users;
        for (int i = 0; i < 150; ++i) {
            UserRecord u;
            u.FirstName = "Anna";
            u.Surname = QString::asprintf("Żbikowska-Ąę %03d", i).toStdString();
            // The groups string is long enough that its last group wraps to a second line in the
            // report.
            u.Groups =
                "/001/002/003/004/005/006/" + QString::asprintf("%03d", 100 + i).toStdString();
            u.rights.EdycjaZbior = true;
            u.ValidFrom = std::chrono::year{2026} / 1 / 1;
            users.push_back(u);
        }
        const Report report = UsersReport::Build(site.session, users, kToday);
        testsupport::TempDir dir;
        const std::string pdf = dir.file("uzytkownicy.pdf");
        const int count = ReportEngine::SavePdf(report, pdf);
        const QStringList pages = PdfPages(pdf);
        // The page count SavePdf reports must match what pdftotext reads, at least three pages,
        // each with its own page number, the title and Konfiguracja.
        QCOMPARE(pages.size(), count);
        QVERIFY(count >= 3);
        for (int p = 1; p <= count; ++p) {
            QVERIFY(pages[p - 1].contains(QStringLiteral("Strona %1").arg(p)));
            QVERIFY(pages[p - 1].contains("Lista użytkowników Systemu Ewidencji Czasu Pracy"));
            QVERIFY(pages[p - 1].contains("Konfiguracja"));
        }
        // Each user once; the second line of his groups under his name on the same page.
        for (int i = 0; i < 150; ++i) {
            const QString name = QString::asprintf("Anna Żbikowska-Ąę %03d", i);
            const QList<int> on = PagesWith(pages, name);
            // Each user appears on exactly one page; the user's line holds the ordinal i + 1 and
            // the valid-from date, and the next line only the last group, so a wrapped user never
            // straddles a page break.
            QCOMPARE(on.size(), 1);
            const auto [line, next] = lineAndNext(pages[on[0] - 1], name);
            QVERIFY2(line.contains(QString::asprintf("%03d", i + 1)) && line.contains("1.01.2026"),
                     qPrintable(line));
            QVERIFY2(next.trimmed() == QString::asprintf("%03d", 100 + i), qPrintable(next));
        }
    }

    void diagramOfEveryLengthOfMonthIsOnePage() {
        const struct {
            int year, month, days;
            const char* lastDay;
        } cases[] = {{2026, 2, 28, "28 so"},
                     {2028, 2, 29, "29 wt"},
                     {2026, 4, 30, "30 cz"},
                     {2026, 3, 31, "31 wt"}};
        for (const auto& c : cases) {
            MonthSite site(false);
            site.session.SelectedYear = c.year;
            site.session.SelectedMonth = c.month;
            site.session.holidays.SetYear(c.year);
            const Report report = DiagramReport::Build(site.session, kToday);
            // One row per day of the month.
            QCOMPARE(int(report.rows.size()), c.days);
            testsupport::TempDir dir;
            QCOMPARE(ReportEngine::SavePdf(report, dir.file("d.pdf")), 1);
            const QString page = PdfPages(dir.file("d.pdf")).value(0);
            // The last day's label must begin a line, and every month length fits one page.
            QVERIFY2(page.contains(QRegularExpression(QString("^\\s*") + c.lastDay,
                                                      QRegularExpression::MultilineOption)),
                     c.lastDay);
            QVERIFY(page.contains("Stanowisko kosztów"));
            QVERIFY(page.contains("Strona 1"));
        }
    }
};

QTEST_MAIN(CataloguePrintoutsTest)
#include "catalogue_printouts_test.moc"
