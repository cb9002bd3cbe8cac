// The printouts rendered to PDF on a real site and read back with pdftotext: the texts,
// names and totals on the pages where they belong, the messages instead of empty pages, rows
// never cut between pages, and the preview window's keys.
#include "MonthlyCards.h"
#include "MonthlyCardsReport.h"
#include "PrintCommands.h"
#include "ReportEngine.h"
#include "TDane.h"
#include "TFormMyPreview.h"
#include "TGlowny.h"

#include "../month/MonthSite.h"
#include "../shell/WidgetDriving.h"
#include "PdfText.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using namespace widgetdriving;
using monthtest::MonthSite;
using printingtest::PagesWith;
using printingtest::PdfPages;

namespace {

const xb::Date kToday{2026, 5, 4};

std::vector<std::string> said(const ScriptedPrompter& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries())
        out.push_back(e.title + "|" + e.text);
    return out;
}

// Triggers a main-window command; when it opens the preview, saves the report it shows as
// `pdf` and closes the preview with Esc. The number of pages the preview showed; -1 when no
// preview opened.
int printFromMenu(TGlowny& main, const char* command, const std::string& pdf) {
    int pages = -1;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<TFormMyPreview*>(QApplication::activeModalWidget());
        if (!preview) return;
        look.stop();
        pages = preview->PageCount();
        preview->SavePdfTo(QString::fromStdString(pdf));
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    look.start(5);
    main.Command(command)->trigger();
    return pages;
}

// A closed April with monthly cards of the three employees of the site.
void closedMonth(MonthSite& site) {
    site.session.MonthStates.set(monthtest::kMonth, 'Z');
    site.setHeader(monthtest::kPackage, "Z");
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
        std::snprintf(name, sizeof name, "Żółtowski X%03d", i);
        site.addMonthlyCard(monthtest::kPackage, 5000 + i, name, {{"PRACY_R", 168 * 60 + i}});
    }
}

} // namespace

class PrintoutsTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(printFromMenu(main, "DrukMiesiecznych", pdf), 1);
        QCOMPARE(said(site.prompter), std::vector<std::string>{});
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QString& page = pages[0];
        QVERIFY(page.contains("Huta \"Łabędy\" S.A. - Wydział siódmy"));
        QVERIFY(page.contains(
            "Wydział siódmy - zestawienie miesięcznych kart pracy za Kwiecień 2026 r."));
        QVERIFY(page.contains("Strona 1"));
        QVERIFY(page.contains("Sporządził(a): Krystyna Kadrowa"));
        // Polish order of names, and each employee's hours on the line of his name.
        const int lis = page.indexOf("Lis Adam"), lukasik = page.indexOf("Łukasik Jan"),
                  sliwa = page.indexOf("Śliwa Ewa");
        QVERIFY(lis > 0 && lis < lukasik && lukasik < sliwa);
        const QStringList lines = page.split('\n');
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
        const int razem = lines.indexOf(lineWith("RAZEM"));
        QVERIFY(lines.mid(razem, 6).join('\n').contains("16:00"));
        QVERIFY(lines.mid(razem, 6).join('\n').contains("8:00"));
    }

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
            int at = -1;
            for (int l = 0; l < lines.size(); ++l)
                if (lines[l].contains(name)) at = l;
            const QString hours = QString::asprintf("%d:%02d", 168 + i / 60, i % 60);
            QVERIFY2(lines[at].contains(hours), qPrintable(lines[at]));
            QVERIFY2(at + 1 < lines.size() && lines[at + 1].contains(QString::number(5000 + i)),
                     qPrintable(name));
        }
    }

    void previewKeysTurnPages() {
        Report report;
        report.params[kTytulRaportu] = "Próba";
        report.columns = {{"Lp.", 1, Align::Right}, {"Tekst", 5, Align::Left}};
        for (int i = 0; i < 120; ++i)
            report.rows.push_back({{std::to_string(i + 1), "wiersz"}, false, {}});
        TFormMyPreview preview(report);
        preview.show();
        QVERIFY(preview.PageCount() >= 3);
        const int last = preview.PageCount();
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
        click(&preview, "PcNastepna");
        QCOMPARE(preview.CurrentPage(), 2);
        QVERIFY(preview.isVisible());
        QTest::keyClick(&preview, Qt::Key_Z);
        QVERIFY(!preview.isVisible());
    }
};

QTEST_MAIN(PrintoutsTest)
#include "printouts_test.moc"
