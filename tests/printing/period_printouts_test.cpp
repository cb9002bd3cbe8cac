// The printouts of a period, run from the main window's menu through the period window and
// the sums window, rendered to PDF and read back with pdftotext: one employee's daily cards
// with their days, classes, bookings and totals; the period's loads in general and in detail;
// the messages of an empty period; and no working table left behind on any way out.
#include "PrintCommands.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TPrzegSum.h"
#include "TWybOkres.h"

#include "../reports/ReviewSite.h"
#include "../shell/WidgetDriving.h"
#include "PdfText.h"
#include "PrintDriving.h"

#include <QDateEdit>
#include <QListWidget>
#include <QtTest>
#include <filesystem>

using namespace ewidor;
using printingtest::lineAndNext;
using printingtest::PagesWith;
using printingtest::PdfPages;
using printingtest::printFromMenu;
using printingtest::said;
using reviewtest::Line;
using reviewtest::ReviewSite;

namespace {

// pdftotext joins the spaces between a booking's parts into one.
bool holdsBooking(const QString& line, const QString& booking) {
    QString pattern = QRegularExpression::escape(booking.simplified());
    pattern.replace("\\ ", "\\s+");
    return line.contains(QRegularExpression(pattern));
}

// Names of the working tables ("Dru", "Sum", "Obc" + digits) left in the year directory.
QStringList workingTables(const std::string& dir) {
    QStringList found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (name.contains(QRegularExpression("^(Dru|Sum|Obc)\\d{5}\\.dbf$",
                                             QRegularExpression::CaseInsensitiveOption)))
            found << name;
    }
    return found;
}

void setPeriod(QWidget* window, QDate from, QDate to) {
    auto* od = widgetdriving::child<QDateEdit>(window, "OdDn");
    auto* doDn = widgetdriving::child<QDateEdit>(window, "DoDn");
    od->setDate(from);
    doDn->setDate(to);
}

// The period window: the period checked, then `employee` of the list to the preview; when
// the period has no cards the window stays, and is cancelled.
std::function<void(QWidget*)> periodWindow(QDate from, QDate to, int employee) {
    return [=](QWidget* w) {
        auto* window = qobject_cast<TWybOkres*>(w);
        QVERIFY(window);
        setPeriod(window, from, to);
        widgetdriving::click(window, "PcSprawdz");
        if (!window->ListaPrac->isVisible()) {
            widgetdriving::click(window, "PcRezygnuj");
            return;
        }
        window->ListaPrac->setCurrentRow(employee);
        widgetdriving::click(window, "PcPodglad");
        if (window->isVisible()) widgetdriving::click(window, "PcRezygnuj"); // no such row
    };
}

// The sums window in print mode: computed for the period, or cancelled when it found nothing.
std::function<void(QWidget*)> sumsWindow(QDate from, QDate to) {
    return [=](QWidget* w) {
        auto* window = qobject_cast<TPrzegSum*>(w);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Warsztat - wydruk podsumowań"));
        setPeriod(window, from, to);
        widgetdriving::click(window, "PcOblicz");
        if (!window->Result()) widgetdriving::click(window, "PcRezygnuj");
    };
}

// Łoś: 2 March (Monday) 9:30 with 1:30 of overtime at 50 %, 8:00 on ST001 and order 130101
// and 1:30 on ST002; 7 March (Saturday) 8:05 on six lines of 1:00 and a supplementary card
// of 2:05; an archived card of 27 February. Lis: 2 March 7:45 and a day of sick leave.
struct Site {
    ReviewSite site;
    ScriptedPrompter prompter;
    TDane data;
    std::unique_ptr<TGlowny> main;
    testsupport::TempDir out;

    Site() {
        site.session.Users[0].FirstName = "Krystyna";
        site.session.Users[0].Surname = "Kadrowa";
        site.session.params.Wlasciciel = "Huta \"Łabędy\" S.A.";
        site.session.GroupCount = 1;
        site.session.State = InstallState::Configured;
        site.session.RightsValid = true;
        site.session.holidays.SetYear(2026);
        site.session.MonthStates.set(2, MonthStates::kArchived);
        site.save(site.card(101, "Łoś Adam", {2026, 3, 2}, {{8 * 60, "ST001", 1}, {90, "ST002"}},
                            {{"PRACY_R", 570}, {"N50_N", 90}}));
        site.save(site.card(101, "Łoś Adam", {2026, 3, 7}, std::vector<Line>(6, {60, "ST001", 1}),
                            {{"PRACY_R", 485}, {"SOBOTY_I", 485}}));
        site.save(site.card(101, "Łoś Adam", {2026, 3, 7}, {{125, "ST002"}}), true);
        site.save(site.card(101, "Łoś Adam", {2026, 2, 27}, {{7 * 60, "ST002"}}, {{"PRACY_R", 420}},
                            true),
                  false, true);
        site.save(
            site.card(102, "Lis Ewa", {2026, 3, 2}, {{7 * 60 + 45, "ST002"}}, {{"PRACY_R", 465}}));
        site.save(site.card(102, "Lis Ewa", {2026, 3, 4}, {}, {{"ROBCHOR", 480}}));
        main = std::make_unique<TGlowny>(site.session, data, prompter);
        AddPrintCommands(*main);
        main->UpdateMenus();
    }

    // The pages of `command`'s report, the windows on the way driven by `drive`; none when no
    // preview opened.
    QStringList print(const char* command, const std::function<void(QWidget*)>& drive) {
        const std::string pdf = out.file(std::string(command) + ".pdf");
        const int count = printFromMenu(*main, command, pdf, drive);
        if (count < 0) return {};
        const QStringList pages = PdfPages(pdf);
        if (pages.size() != count)
            return {QString("page count differs: %1 %2").arg(pages.size()).arg(count)};
        return pages;
    }
};

} // namespace

class PeriodPrintoutsTest : public QObject {
    Q_OBJECT

private slots:
    void dailyCardsOfOneEmployeeFromTheMenu() {
        Site s;
        // Lis Ewa first, Łoś Adam second: the list is in Polish order.
        const QStringList pages =
            s.print("DrukKart", periodWindow(QDate(2026, 2, 1), QDate(2026, 3, 31), 1));
        QCOMPARE(said(s.prompter), std::vector<std::string>{});
        QCOMPARE(pages.size(), 1);
        const QString& page = pages[0];
        QVERIFY(page.contains("Łoś Adam - zestawienie dziennych kart pracy za okres od dnia "
                              "1 lutego 2026 r. do dnia 31 marca 2026 r."));
        QVERIFY(page.contains("Huta \"Łabędy\" S.A. - Warsztat"));
        QVERIFY(page.contains("nr ewid. 101"));
        QVERIFY(!page.contains("Lis Ewa"));
        // Days in order, the archived February card among them.
        const int feb = page.indexOf("27.02.2026"), mar2 = page.indexOf("02.03.2026"),
                  mar7 = page.indexOf("07.03.2026");
        QVERIFY(feb > 0 && feb < mar2 && mar2 < mar7);
        const auto [day2, day2next] = lineAndNext(page, "02.03.2026");
        QVERIFY2(day2.contains("podst.") && day2.contains("9:30") &&
                     holdsBooking(day2, "ST001  130101  O01  8:00"),
                 qPrintable(day2));
        QVERIFY2(day2next.contains("Poniedziałek") && day2next.contains("1:30") &&
                     holdsBooking(day2next, "ST002    O01  1:30"),
                 qPrintable(day2next));
        QVERIFY(lineAndNext(page, "07.03.2026").first.contains("8:05"));
        const QString supplementary = lineAndNext(page, "uzup. 1").first;
        QVERIFY2(holdsBooking(supplementary, "ST002    O01  2:05"), qPrintable(supplementary));
        // Totals: 7:00 + 9:30 + 8:05 of work over three days, as much booked on the lines
        // (7:00 + 9:30 + 6:00 + 2:05); 1:30 of overtime; 8:05 on a Saturday.
        const auto [sum, sumNext] = lineAndNext(page, "RAZEM");
        QVERIFY2(sum.contains("24:35") && sum.contains("1:30") && holdsBooking(sum, "razem  24:35"),
                 qPrintable(sum));
        QVERIFY2(sumNext.contains("dni: 3") && sumNext.contains("8:05"), qPrintable(sumNext));
        QVERIFY(page.contains("Sporządził(a): Krystyna Kadrowa"));
        QVERIFY(page.contains("Strona 1"));
        QCOMPARE(workingTables(s.site.dir), QStringList());
    }

    void dailyCardsOfAPeriodWithoutCardsGiveTheMessage() {
        Site s;
        QCOMPARE(s.print("DrukKart", periodWindow(QDate(2026, 5, 1), QDate(2026, 5, 31), 0)),
                 QStringList());
        QCOMPARE(said(s.prompter),
                 std::vector<std::string>{
                     "Uwaga !|Za ten okres nie ma zapisanej żadnej dziennej karty pracy !"});
        QCOMPARE(workingTables(s.site.dir), QStringList());
    }

    void dailyCardsOfALongPeriodAreNeverCut() {
        Site s;
        for (int day = 1; day <= 120; ++day) {
            const QDate d = QDate(2026, 4, 1).addDays(day - 1);
            s.site.save(s.site.card(103, "Żak Ewa", {d.year(), d.month(), d.day()},
                                    {{7 * 60 + day % 60, "ST001", 1}},
                                    {{"PRACY_R", 7 * 60 + day % 60}}));
        }
        const QStringList pages =
            s.print("DrukKart", periodWindow(QDate(2026, 4, 1), QDate(2026, 12, 31), 0));
        QVERIFY2(pages.size() >= 3, qPrintable(pages.join("\f")));
        for (int day = 1; day <= 120; ++day) {
            const QDate d = QDate(2026, 4, 1).addDays(day - 1);
            const QString date = d.toString("dd.MM.yyyy");
            const QList<int> on = PagesWith(pages, date);
            QCOMPARE(on.size(), 1);
            // The day's weekday and its booking's second half stay with it on the page.
            const auto [line, next] = lineAndNext(pages[on[0] - 1], date);
            QVERIFY2(line.contains(QString::asprintf("7:%02d", day % 60)), qPrintable(line));
            QVERIFY2(!next.trimmed().isEmpty(), qPrintable(date));
        }
        for (int p = 1; p <= pages.size(); ++p) {
            QVERIFY(pages[p - 1].contains(QStringLiteral("Strona %1").arg(p)));
            QVERIFY(pages[p - 1].contains("St. kosztów"));
        }
        QCOMPARE(PagesWith(pages, "dni: 120"), QList<int>{int(pages.size())});
    }

    void periodLoadsInGeneralAndInDetail() {
        Site s;
        const QStringList general =
            s.print("DrukObciazenOgolny", sumsWindow(QDate(2026, 3, 1), QDate(2026, 3, 31)));
        QCOMPARE(general.size(), 1);
        const QString& g = general[0];
        QVERIFY(g.contains("za okres od dnia 1 marca 2026 r. do dnia 31 marca 2026 r."));
        QVERIFY(g.contains("Warsztat - obciążenia stanowisk kosztów i zleceń, zestawienie ogólne"));
        QVERIFY(!g.contains("Łoś") && !g.contains("Lis Ewa"));
        // ST001 with order 130101: 8:00 + 6 x 1:00; ST002 without order: 1:30 + 2:05 + 7:45.
        const QString st1 = lineAndNext(g, "ST001").first;
        QVERIFY2(st1.contains("O01") && st1.contains("130101") && st1.contains("14:00"),
                 qPrintable(st1));
        QVERIFY(lineAndNext(g, "ST001").second.contains("Montaż"));
        QVERIFY(lineAndNext(g, "ST001").second.contains("Remont hali"));
        QVERIFY2(lineAndNext(g, "ST002").first.contains("11:20"), qPrintable(g));
        QVERIFY(lineAndNext(g, "RAZEM").first.contains("25:20"));
        QCOMPARE(workingTables(s.site.dir), QStringList());

        const QStringList detailed =
            s.print("DrukObciazenSzczegolowy", sumsWindow(QDate(2026, 3, 1), QDate(2026, 3, 31)));
        QCOMPARE(detailed.size(), 1);
        const QString& d = detailed[0];
        QVERIFY(d.contains("za okres od dnia 1 marca 2026 r. do dnia 31 marca 2026 r."));
        QVERIFY(d.contains("zestawienie szczegółowe"));
        QVERIFY(d.indexOf("Lis Ewa") > 0 && d.indexOf("Lis Ewa") < d.indexOf("Łoś Adam"));
        const QString los = lineAndNext(d, "Łoś Adam").first;
        QVERIFY2(los.contains("17:35") && holdsBooking(los, "ST001  130101  O01  14:00"),
                 qPrintable(los)); // 9:30 + 8:05 of work
        const QString lis = lineAndNext(d, "Lis Ewa").first;
        QVERIFY2(lis.contains("7:45") && holdsBooking(lis, "ST002    O01  7:45"), qPrintable(lis));
        QVERIFY(lineAndNext(d, "Lis Ewa").second.contains("8:00")); // the day of sick leave
        const auto [sum, sumNext] = lineAndNext(d, "RAZEM");
        QVERIFY2(sum.contains("25:20") && holdsBooking(sum, "razem  25:20"), qPrintable(sum));
        QVERIFY(sumNext.contains("pracowników: 2"));
        QCOMPARE(workingTables(s.site.dir), QStringList());
        QCOMPARE(said(s.prompter), std::vector<std::string>{});
    }

    void periodLoadsWithoutCardsGiveTheMessage() {
        Site s;
        for (const char* command : {"DrukObciazenOgolny", "DrukObciazenSzczegolowy"})
            QCOMPARE(s.print(command, sumsWindow(QDate(2026, 6, 1), QDate(2026, 6, 30))),
                     QStringList());
        const std::string message = "Uwaga !|Za ten okres nie ma żadnej dziennej karty pracy !";
        QCOMPARE(said(s.prompter), (std::vector<std::string>{message, message}));
        QCOMPARE(workingTables(s.site.dir), QStringList());
    }
};

QTEST_MAIN(PeriodPrintoutsTest)
#include "period_printouts_test.moc"
