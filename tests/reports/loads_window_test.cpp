// The loads window under the offscreen platform on the hand-worked period of LoadsSite.h:
// the filter, the people and days behind a load, the class lists, the charts saved as PNG
// and printed, the overtime page of the emergency mode, and the working tables gone after.
#include "../shell/WidgetDriving.h"
#include "Access.h"
#include "LoadCharts.h"
#include "LoadsSite.h"
#include "ReportEngine.h"
#include "ScriptedPrompter.h"
#include "TPrzegObc.h"
#include "TempDir.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>

using namespace ewidor;

namespace {

// Flattens a table widget into text, one line per row with the cells joined by '|'. A cell with no
// item prints as empty, so every row keeps all its columns and a whole grid can be compared with
// one string.
QString rows(const QTableWidget* t) {
    QString all;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        all += cells.join('|') + '\n';
    }
    return all;
}

// Builds the loads fixture and shows the loads window on it. The emergency flag goes on the
// session before the period is computed and the loads are opened, because both read that session.
// The loads are moved into the window, so the window holds the only copy.
struct Shown {
    reviewtest::LoadsSite site;
    ScriptedPrompter prompter;
    PeriodResult period;
    std::unique_ptr<TPrzegObc> w;
    explicit Shown(bool emergency = false) {
        site.session.params.TrybNadgodzinAwaryjnych = emergency ? 1 : 0;
        period = site.Period();
        auto loads = PeriodLoads::Open(site.session, prompter, period);
        // An empty result from Open would otherwise be dereferenced; throwing makes the test fail
        // with a readable reason.
        if (!loads) throw std::runtime_error("not opened");
        w = std::make_unique<TPrzegObc>(site.session, std::move(*loads), prompter,
                                        xb::Date{2026, 4, 2});
        w->show();
    }
    // Working tables are created in the year directory, so a bare table name is resolved against
    // site.dir.
    bool exists(const std::string& name) const {
        return std::filesystem::exists(site.dir + "/" + name);
    }
};

} // namespace

class LoadsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // With only SK="ST001" the single 24:00 row remains. Every ST001 line in the fixture carries
    // order 1, so adding ZLID=0 leaves no load and no people. Dropping SK leaves ZLID=0, which
    // matches the ST002 lines that have no order. Closing the panel clears the whole filter and
    // brings both loads back.
    void theFilterNarrowsTheLoadsAndItsToggleTellsItsState() {
        Shown s;
        TPrzegObc& w = *s.w;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QString("Warsztat"));
        QCOMPARE(w.EtTytul->text(),
                 QString("Suma godzin w okresie od 15 stycznia 2026 r. do 31 marca 2026 r."));
        QCOMPARE(w.Strony->tabText(0), QString("&Obciążenie stanow. kosztów"));
        QCOMPARE(w.SiatkaObc->rowCount(), 2);
        QVERIFY(!w.PanelFiltr->isVisible());
        // The filter panel stays hidden until this toggle, whose caption switches between
        // "Zastosuj" and "Likwiduj".
        widgetdriving::click(&w, "PcFiltr");
        QVERIFY(w.PanelFiltr->isVisible());
        QCOMPARE(w.PcFiltr->text(), QString("Likwiduj &Filtr"));
        QCOMPARE(w.ListaZL->itemText(0), QString(" dowolne"));
        // Index 0 of each list is its "any" entry, so the first cost centre is at index 1.
        w.ChooseInFilter(w.ListaSK, 1); // ST001
        QCOMPARE(w.Filter().Text(), std::string("SK=\"ST001\""));
        QCOMPARE(rows(w.SiatkaObc),
                 QString("ST001|Montaż|O01 - Oddział główny|130101|Remont hali|24|0\n"));
        // Any choice in either list rebuilds the filter text from both lists, so the two
        // conditions are joined with AND.
        w.ChooseInFilter(w.ListaZL, 1); // the empty number: lines without an order
        QCOMPARE(w.Filter().Text(), std::string("SK=\"ST001\" AND ZLID=0"));
        QCOMPARE(w.SiatkaObc->rowCount(), 0);
        QCOMPARE(w.SiatkaLud->rowCount(), 0);
        w.ChooseInFilter(w.ListaSK, 0); // "dowolne" clears its condition
        QCOMPARE(w.Filter().Text(), std::string("ZLID=0"));
        // The loads that remain are those without an order, so ST002 is the first row.
        QCOMPARE(w.SiatkaObc->item(0, 0)->text(), QString("ST002"));
        widgetdriving::click(&w, "PcFiltr");
        QVERIFY(!w.PanelFiltr->isVisible());
        QCOMPARE(w.PcFiltr->text(), QString("Zastosuj &Filtr"));
        QCOMPARE(w.Filter().Text(), std::string());
        QCOMPARE(w.SiatkaObc->rowCount(), 2);
    }

    // The first load, ST001, is selected when the window opens, and its people follow it. Łoś has
    // 2:00 + 8:00 + 6:00 = 16:00. Żak has 8:00 only from 20 January, because the 14 January card
    // falls before the period start of 15 January.
    void aLoadListsItsPeopleAndTheirDaysColouredByKind() {
        Shown s;
        TPrzegObc& w = *s.w;
        QCOMPARE(w.EtNaSK->text(),
                 QString("Na st. kosztów ST001 i  zleceniu 130101 oddziale O01 pracowali :"));
        QCOMPARE(rows(w.SiatkaLud), QString("Łoś Adam|101|16|0\nŻak Ewa|103|8|0\n"));
        QCOMPARE(w.EtPrzepracowal->text(), QString("Łoś Adam przepracował :"));
        QCOMPARE(rows(w.SiatkaKiedy),
                 QString("8 lutego 2026|2|0\n2 marca 2026|8|0\n3 marca 2026|6|0\n"));
        // 8 February 2026 is a Sunday and is shown in red, while the two working days in March
        // share one colour.
        QCOMPARE(w.SiatkaKiedy->item(0, 0)->foreground().color(), QColor(Qt::red)); // a Sunday
        QCOMPARE(w.SiatkaKiedy->item(1, 0)->foreground().color(),
                 w.SiatkaKiedy->item(2, 0)->foreground().color());
        // Choosing another person refills the days grid. Żak's two 4:00 lines of 20 January are
        // added together into one 8:00 day.
        w.SiatkaLud->setCurrentCell(1, 0);
        QCOMPARE(w.EtPrzepracowal->text(), QString("Żak Ewa przepracowała :"));
        QCOMPARE(rows(w.SiatkaKiedy), QString("20 stycznia 2026|8|0\n")); // both lines counted
        // Selecting the ST002 load refills the people grid in Polish alphabetical order. Lis has
        // 7:45, Łoś has 1:30 + 2:05 = 3:35, and Żak has 8:00 from 1 February.
        w.SiatkaObc->setCurrentCell(1, 0);
        QCOMPARE(rows(w.SiatkaLud),
                 QString("Lis Ewa|102|7|45\nŁoś Adam|101|3|35\nŻak Ewa|103|8|0\n"));
    }

    // On the sums page, a class with no hours in the period has its button hidden. The fixture has
    // night hours but no Saturday hours, so PcNOC shows and PcSob does not.
    void classesOfNoHoursAreHiddenAndAClassListsItsPeople() {
        Shown s;
        TPrzegObc& w = *s.w;
        w.Strony->setCurrentWidget(w.StrSuma);
        QCOMPARE(w.HelpTopic(), 369);
        QCOMPARE(w.EtKlasa->text(), QString("Godzin pracy")); // the lists start with work
        auto* night = w.findChild<QPushButton*>("PcNOC");
        auto* saturday = w.findChild<QPushButton*>("PcSob");
        QVERIFY(night && saturday);
        QVERIFY(night->isVisible());
        QVERIFY(!saturday->isVisible());
        night->click();
        QCOMPARE(w.EtKlasa->text(), QString("Godzin nocnych"));
        // Night hours are Łoś's 1:30 on 8 February and Żak's 3:00 on 1 February. The first person
        // is selected at once, so their days are shown without a click.
        QCOMPARE(rows(w.SiatkaKto), QString("Łoś Adam|101|1|30\nŻak Ewa|103|3|0\n"));
        QCOMPARE(w.EtKto->text(), QString("Łoś Adam"));
        QCOMPARE(rows(w.SiatkaGodKiedy), QString("8 lutego 2026|1|30\n"));
        // Row 2 of the three employees is Żak, and the chart title changes to her name and the
        // period dates.
        w.Strony->setCurrentWidget(w.StrPrac);
        QCOMPARE(w.ListaPrac->count(), 3);
        w.ListaPrac->setCurrentRow(2);
        QVERIFY(w.WykresPrac->chart()->title().startsWith("Żak Ewa - suma godzin"));
        QVERIFY(w.WykresPrac->chart()->title().endsWith("od 15.01.2026 r. do 31.03.2026 r."));
    }

    // SaveCharts derives two PNG names from one stem, "-slupki" and "-miesiace", and each image is
    // 1200 by 700. The loads report carries three pictures and three rows: the two loads and a
    // bold totals row.
    void chartsAreSavedAsPngAndPrintedAfterTheLoads() {
        Shown s;
        TPrzegObc& w = *s.w;
        testsupport::TempDir tmp;
        const std::string stem = tmp.file("wykres");
        QVERIFY(w.SaveCharts(stem));
        QImage bars(QString::fromStdString(stem + "-slupki.png"));
        QImage months(QString::fromStdString(stem + "-miesiace.png"));
        QCOMPARE(bars.size(), QSize(1200, 700));
        QCOMPARE(months.size(), QSize(1200, 700));
        // A chart draws something besides its white background.
        QVERIFY(bars.pixelColor(600, 350) != QColor(Qt::white) ||
                bars.pixelColor(400, 500) != QColor(Qt::white));
        Report report = w.LoadsReport();
        QCOMPARE(report.pictures.size(), size_t(3));
        QCOMPARE(report.rows.size(), size_t(3)); // two loads and the totals
        QVERIFY(report.rows.back().bold);
        QCOMPARE(report.title(), std::string("Warsztat - obciążenie stanowisk kosztów i zleceń za "
                                             "okres od dnia 15 stycznia 2026 r. do dnia 31 marca "
                                             "2026 r."));
        // The loads report from above is written to PDF, and SavePdf is expected to return 4.
        QCOMPARE(ReportEngine::SavePdf(report, tmp.file("obciazenia.pdf")), 4);
        // A folder that cannot be written says so.
        QVERIFY(!w.SaveCharts("/nonexistent-dir/wykres"));
        // The message names the -slupki.png file built from the stem, so the failure is reported
        // against the bars chart file.
        QCOMPARE(s.prompter.messages().back().text,
                 std::string("Nie można zapisać pliku /nonexistent-dir/wykres-slupki.png !"));
    }

    // Chart labels follow the Polish locale. The group separator is read from QLocale instead of
    // being written into the test.
    void chartFiguresArePolishAndReadable() {
        using namespace ewidor::loadcharts;
        const QString group(QLocale(QLocale::Polish, QLocale::Poland).groupSeparator());
        std::unique_ptr<QChart> pie(Pie({{"NORMALNE", "Normalne", 1824240}, {"URLOP", "Urlop", 480}}, "Warsztat"));
        auto* slices = static_cast<QPieSeries*>(pie->series().at(0));
        QCOMPARE(slices->slices().at(0)->label(), "Normalne: 1" + group + "824" + group + "240");
        QCOMPARE(slices->slices().at(1)->label(), QString("Urlop: 480"));

        const std::vector<ChartPoint> months = {
            {"Styczeń", 60},   {"Luty", 90},      {"Marzec", 0},   {"Kwiecień", 0},
            {"Maj", 0},        {"Czerwiec", 0},   {"Lipiec", 0},   {"Sierpień", 0},
            {"Wrzesień", 0},   {"Pażdziernik", 0}, {"Listopad", 0}, {"Grudzień", 0}};
        const auto categories = [](QChart* c) {
            return static_cast<QBarCategoryAxis*>(c->axes(Qt::Horizontal).at(0))->categories();
        };
        std::unique_ptr<QChart> year(Line(months, "rok"));
        // Positions 8 and 9 are the ninth and tenth months. A twelve-month chart cuts the names to
        // three letters, so "Wrzesień" and "Pażdziernik" become "Wrz" and "Paż".
        QCOMPARE(categories(year.get()).mid(8, 2), QStringList({"Wrz", "Paż"}));
        QVERIFY(year->localizeNumbers());
        QCOMPARE(year->locale().decimalPoint(), QString(","));
        // With only three months the categories keep their full names.
        std::unique_ptr<QChart> quarter(Line({months.begin(), months.begin() + 3}, "kwartał"));
        QCOMPARE(categories(quarter.get()), QStringList({"Styczeń", "Luty", "Marzec"}));

        // With two bars, the value labels sit outside the bar ends in black, so they stay readable
        // against the chart background.
        std::unique_ptr<QChart> few(Bars({{"50100", 90}, {"50200", 30}}, "stanowiska"));
        auto* bars = static_cast<QBarSeries*>(few->series().at(0));
        QVERIFY(bars->isLabelsVisible());
        QCOMPARE(bars->labelsPosition(), QAbstractBarSeries::LabelsOutsideEnd);
        QCOMPARE(bars->barSets().at(0)->labelColor(), QColor(Qt::black)); // not white on white
        std::vector<ChartPoint> orders;
        // Thirteen orders, 100100 to 100112, are enough that Bars hides the value labels.
        for (int i = 0; i < 13; ++i) orders.push_back({std::to_string(100100 + i), 60});
        std::unique_ptr<QChart> many(Bars(orders, "zlecenia"));
        QVERIFY(!static_cast<QBarSeries*>(many->series().at(0))->isLabelsVisible());
    }

    // The emergency mode adds a sixth page, "&Nadliczbowe". Its grid is only filled when the page
    // is first shown. The time-off filter keeps Lis alone: her 1:30 taken at 1.5:1 converts to
    // 1:00 against no overtime, which gives -1 in column 16. The overtime filter keeps Łoś, who
    // has 1:30 of overtime.
    void theEmergencyModeShowsTheBalanceWithItsFilters() {
        Shown s(true);
        TPrzegObc& w = *s.w;
        QCOMPARE(w.Strony->count(), 6);
        QCOMPARE(w.Strony->tabText(5), QString("&Nadliczbowe"));
        QCOMPARE(w.SiatkaNadg->rowCount(), 0); // read when the page is first shown
        w.Strony->setCurrentWidget(w.StrNadl);
        QCOMPARE(w.HelpTopic(), 378);
        QCOMPARE(w.SiatkaNadg->rowCount(), 3);
        w.RbOdbierane->click();
        QCOMPARE(w.SiatkaNadg->rowCount(), 1);
        QCOMPARE(w.SiatkaNadg->item(0, 0)->text(), QString("Lis Ewa"));
        QCOMPARE(w.SiatkaNadg->item(0, 16)->text(), QString("-1"));
        Report r = w.BalanceReport();
        QCOMPARE(r.name, std::string("RaportRoznic"));
        QCOMPARE(r.param("KtorzyPracownicy"),
                 std::string("Pracownicy z nadwyżką godzin odbieranych"));
        QCOMPARE(r.title(), std::string("Warsztat - suma godzin w okresie 15.01 - 31.03.2026 r."));
        w.RbNadliczbowe->click();
        QCOMPARE(w.SiatkaNadg->item(0, 0)->text(), QString("Łoś Adam"));
        // This second window is built on its own fixture without the emergency flag and so has one
        // page fewer.
        Shown plain;
        QCOMPARE(plain.w->Strony->count(), 5); // no overtime page outside the mode
    }

    // The statistics table only appears once a statistics page is first shown, and the help topic
    // follows the current page. Printing with no valid user gives exactly one sign-in message.
    // Closing the window removes the statistics, load and sum tables.
    void closingDeletesTheWorkingTablesAndActingNeedsASignedInUser() {
        Shown s;
        TPrzegObc& w = *s.w;
        QCOMPARE(w.HelpTopic(), 363);
        const std::string stat = w.Loads().StatTable();
        QVERIFY(!s.exists(stat)); // made when a statistics page is first shown
        w.Strony->setCurrentWidget(w.StrGrupa);
        QCOMPARE(w.HelpTopic(), 372);
        QVERIFY(s.exists(stat) && s.exists(s.period.PeriodLoadTable));
        QVERIFY(w.WykresGrupy->chart()->title().startsWith("Warsztat - suma zapisanych godzin"));
        // Users holds only index 0, so -2 names no signed-in user.
        s.site.session.CurrentUser = -2;
        w.Strony->setCurrentWidget(w.StrWykresy);
        widgetdriving::click(&w, "PcWydrukObc");
        QCOMPARE(s.prompter.messages().size(), size_t(1));
        QCOMPARE(s.prompter.messages()[0].text, std::string(Access::kSignInFirst));
        widgetdriving::click(&w, "PcKoniec");
        QVERIFY(!w.isVisible());
        // If a file remains, its name is printed with the failure.
        for (const auto& name : {stat, s.period.PeriodLoadTable, s.period.PeriodSumTable})
            QVERIFY2(!s.exists(name), name.c_str());
    }
};

// QTEST_MAIN supplies main, creates the Qt application and runs every private slot of the class.
QTEST_MAIN(LoadsWindowTest)
#include "loads_window_test.moc"
