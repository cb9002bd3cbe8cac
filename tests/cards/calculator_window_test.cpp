// The time calculator under the offscreen platform: times typed as a clerk types them,
// "&Przepisz" and "&Rezygnuj", whole hours when minutes are not kept.
#include "../shell/WidgetDriving.h"
#include "ElapsedTime.h"
#include "TEdGodzMin.h"
#include "TKalkForm.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace ewidor;

class CalculatorWindowTest : public QObject {
    Q_OBJECT

    static void enter(tv::TEdGodzMin* edit, const QString& hours, const QString& minutes) {
        for (auto [part, text] :
             {std::pair{edit->hoursEdit(), hours}, std::pair{edit->minutesEdit(), minutes}}) {
            if (text.isEmpty()) continue;
            part->setFocus();
            part->selectAll();
            QTest::keyClick(part, Qt::Key_Delete);
            QTest::keyClicks(part, text);
        }
    }
    // Answers the modal calculator once it is shown.
    static void answerWith(TKalkForm& form, const char* button) {
        QTimer::singleShot(0, &form, [&form, button] { widgetdriving::click(&form, button); });
    }

private slots:
    void theRule() {
        QCOMPARE(ElapsedMinutes(6 * 60, 14 * 60), 8 * 60);
        QCOMPARE(ElapsedMinutes(22 * 60, 6 * 60), 8 * 60);
        QCOMPARE(ElapsedMinutes(23 * 60 + 30, 15), 45);
        QCOMPARE(ElapsedMinutes(600, 600), 0);
    }

    void acrossMidnightAcceptedWithPrzepisz() {
        TKalkForm form(true);
        form.show();
        enter(form.OdGodz, "23", "30");
        enter(form.DoGodz, "0", "15");
        QCOMPARE(form.Result(), 45);
        answerWith(form, "PcPrzepisz");
        std::optional<int> result = form.Calculate(QStringLiteral("Godziny nadliczbowe 50%"));
        QVERIFY(result);
        QCOMPARE(*result, 45);
        QCOMPARE(form.windowTitle(), QStringLiteral("    Godziny nadliczbowe 50%"));
        // The times stay for the next use; cancelling hands nothing over.
        answerWith(form, "PcRezygnuj");
        QVERIFY(!form.Calculate(QStringLiteral("Praca")));
        QCOMPARE(form.OdGodz->ileMinut(), 23 * 60 + 30);
    }

    void wholeHoursWithoutMinutes() {
        TKalkForm form(false);
        form.show();
        QVERIFY(!form.OdGodz->minutesEdit()->isVisible());
        enter(form.OdGodz, "7", "");
        enter(form.DoGodz, "15", "");
        QCOMPARE(form.Result(), 8 * 60);
    }
};

QTEST_MAIN(CalculatorWindowTest)
#include "calculator_window_test.moc"
