// The bonus and amounts windows under the offscreen platform, driven as a clerk
// drives them, and the main window's commands that open them.
#include "OvertimeCommands.h"
#include "TDane.h"
#include "TGlowny.h"
#include "TKwotF.h"
#include "TPremieF.h"
#include "TVQ_TabeliDatyPicker.h"

#include "../shell/WidgetDriving.h"
#include "BonusSite.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace ewidor;
using namespace widgetdriving;
using overtimetest::BonusSite;

// Each slot builds a fresh site, drives one window through widget object names with the shared
// driving helpers, and checks both what the window shows and what the rules or data files hold.
class OvertimeWindowsTest : public QObject {
    Q_OBJECT

    static QString cell(QWidget* w, int row, int column) {
        // Column 1 of the grid holds the name and column 2 the formatted value.
        return child<QTableWidget>(w, "Siatka")->item(row, column)->text();
    }
    // Message texts only, so checks compare what the clerk was told without titles.
    static std::vector<std::string> texts(const ScriptedPrompter& p) {
        std::vector<std::string> out;
        for (const auto& e : p.messages()) out.push_back(e.text);
        return out;
    }
    static bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    static bool enabled(QWidget* w, const char* name) { return child<QWidget>(w, name)->isEnabled(); }

private slots:
    // Row 1 after Lis is Śliwa, employee 11. Edit disables leaving, creating and editing again.
    // Typing "-" is refused at once and clears the field. Saving 250,5 updates the cell, the total
    // (250.5 + 20 = 270,50 zł) and the stored bonus, and PcTworz then inserts Łukasik at row 1.
    void bonusTypedCheckedSavedAndTotalled() {
        BonusSite site;
        site.addBonus(11, "Śliwa Ewa", 100);
        site.addBonus(13, "Lis Adam", 20);
        BonusList rules(site.session, site.prompter);
        TPremieF window(rules);
        window.Open(BonusMode::Editing);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Wydział siódmy - premie za Kwiecień 2026 r."));
        QCOMPARE(cell(&window, 0, 1), QStringLiteral("Lis Adam"));
        // 100 + 20, shown with a decimal comma and the unit.
        QCOMPARE(child<QLabel>(&window, "EtSuma")->text(), QStringLiteral("120,00 zł"));
        QVERIFY(!shown(&window, "PanelNaglowka"));
        QVERIFY(enabled(&window, "PcEd") && !enabled(&window, "PcZap") && enabled(&window, "PcTworz"));

        child<QTableWidget>(&window, "Siatka")->setCurrentCell(1, 1);
        click(&window, "PcEd");
        QVERIFY(enabled(&window, "PcZap") && enabled(&window, "PcAnul"));
        QVERIFY(!enabled(&window, "PcKoniec") && !enabled(&window, "PcTworz") && !enabled(&window, "PcEd"));
        type(&window, "EKwota", "-");
        QCOMPARE(texts(site.prompter), std::vector<std::string>{"Kwota premii nie może być ujemna !"});
        QCOMPARE(child<QLineEdit>(&window, "EKwota")->text(), QString());
        window.reject();  // Esc while typing drops the change; the window stays
        QVERIFY(window.isVisible());
        QVERIFY(!rules.Editing());

        click(&window, "PcEd");
        type(&window, "EKwota", "250,5");
        click(&window, "PcZap");
        QCOMPARE(cell(&window, 1, 2), QStringLiteral("250,50 zł"));
        QCOMPARE(child<QLabel>(&window, "EtSuma")->text(), QStringLiteral("270,50 zł"));
        QCOMPARE(site.bonusOf(11), 250.5);

        click(&window, "PcTworz");
        QCOMPARE(child<QTableWidget>(&window, "Siatka")->rowCount(), 3);
        QCOMPARE(cell(&window, 1, 1), QStringLiteral("Łukasik Jan"));
        click(&window, "PcKoniec");
        QVERIFY(!window.isVisible());
    }

    // A sent header turns the requested Editing into Review with one message. Percent mode titles
    // the value column "Procent" and hides the total. Review hides each editing button, and the
    // header panel shows the package number and who sent it.
    void percentagesHideTheTotalAndAClosedPackageIsOnlyReviewed() {
        BonusSite site;
        site.session.params.PremieProcentowo = true;
        site.addBonus(11, "Śliwa Ewa", 12.5);
        site.addHeader("W", "Nowak 04.05.2026");
        BonusList rules(site.session, site.prompter);
        TPremieF window(rules);
        window.Open(BonusMode::Editing);
        window.show();
        QCOMPARE(texts(site.prompter),
                 std::vector<std::string>{"Paczka premii za Kwiecień 2026 r. została już zamknięta !\n"
                                          "Można ją tylko przeglądać."});
        auto* grid = child<QTableWidget>(&window, "Siatka");
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Procent"));
        QCOMPARE(cell(&window, 0, 2), QStringLiteral("12,50 %"));
        QVERIFY(!shown(&window, "EtRazem") && !shown(&window, "EtSuma"));
        for (const char* name : {"PcEd", "PcZap", "PcAnul", "PcTworz"}) QVERIFY(!shown(&window, name));
        QVERIFY(shown(&window, "PcKoniec"));
        QVERIFY(shown(&window, "PanelNaglowka"));
        QCOMPARE(child<QLabel>(&window, "EtPaczka")->text(), QStringLiteral("Paczka nr 704"));
        QCOMPARE(child<QLabel>(&window, "EtWyslana")->text(), QStringLiteral("Wysłana przez Nowak 04.05.2026"));
    }

    // Before Add, only adding is possible. Add starts at the first day of April and caps the
    // picker at its last day. Choosing employee 1 fills the cost place, order and branch lists
    // with that employee's values. An amount of 0 is refused and the save button stays usable.
    // 1250,4 saves one row without another message and enables edit, delete and print.
    void amountPickedCheckedAndSaved() {
        BonusSite site;
        Amounts rules(site.session, site.prompter);
        TKwotF window(rules);
        window.Open(AmountsMode::Editing);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Wydział siódmy - kwoty w m-cu: Kwiecień 2026 r."));
        QVERIFY(!enabled(&window, "PcEdytuj") && !enabled(&window, "PcDrukuj") && enabled(&window, "PcDodaj"));
        QVERIFY(!enabled(&window, "EdKwota") && !enabled(&window, "ListaPrac"));
        click(&window, "PcDodaj");
        auto* day = child<tv::TVQ_TabeliDatyPicker>(&window, "DniaKwota");
        QCOMPARE(day->date(), QDate(2026, 4, 1));
        QCOMPARE(day->maximumDate(), QDate(2026, 4, 30));
        QVERIFY(day->minimumDate() >= QDate(2026, 3, 31));  // the day before stands for no day
        auto* employees = child<QComboBox>(&window, "ListaPrac");
        employees->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it to run the window's reaction.
        emit employees->activated(1);
        QCOMPARE(child<QComboBox>(&window, "ListaStK")->currentData().toString(), QStringLiteral("50200"));
        QCOMPARE(child<QComboBox>(&window, "ListaZlec")->currentData().toString(), QStringLiteral("200202"));
        QCOMPARE(child<QComboBox>(&window, "ListaOddz")->currentData().toString(), QStringLiteral("020"));
        type(&window, "EdKwota", "0");
        click(&window, "PcZapisz");
        QCOMPARE(texts(site.prompter), std::vector<std::string>{"Proszę podać kwotę !"});
        QVERIFY(enabled(&window, "PcZapisz"));
        type(&window, "EdKwota", "1250,4");
        click(&window, "PcZapisz");
        QCOMPARE(site.prompter.messages().size(), size_t{1});
        QCOMPARE(child<QTableWidget>(&window, "Siatka")->rowCount(), 1);
        QCOMPARE(cell(&window, 0, 0), QStringLiteral("Łukasik Jan"));
        QCOMPARE(cell(&window, 0, 1), QStringLiteral("01.04.2026"));
        QCOMPARE(cell(&window, 0, 2), QStringLiteral("1 250,40 zł"));
        QVERIFY(enabled(&window, "PcEdytuj") && enabled(&window, "PcUsun") && enabled(&window, "PcDrukuj"));
    }

    // Review hides adding, editing, deleting, saving, cancelling and the edit panel, but keeps
    // print and close.
    void reviewHidesTheEditingButtons() {
        BonusSite site;
        Amounts rules(site.session, site.prompter);
        TKwotF window(rules);
        window.Open(AmountsMode::Review);
        window.show();
        for (const char* name : {"PcDodaj", "PcEdytuj", "PcUsun", "PcZapisz", "PcAnuluj", "PanelEdycji"})
            QVERIFY(!shown(&window, name));
        QVERIFY(shown(&window, "PcDrukuj") && shown(&window, "PcKoniec"));
    }

    // Each command must open its window modally. Closing the package and printing amounts then
    // only show their messages, and the header ends in state "Z".
    void mainWindowCommandsOpenTheWindows() {
        BonusSite site;
        site.addBonus(11, "Śliwa Ewa", 100);
        TDane data;
        TGlowny main(site.session, data, site.prompter);
        OvertimeCommands::AddTo(main);
        main.UpdateMenus();
        QVERIFY(main.Command("PremieEdycja")->isEnabled());
        QVERIFY(main.Command("EdycjaKwot")->isVisible());
        for (auto [command, window] : {std::pair{"PremieEdycja", "PremieF"}, {"PremiePrzeglad", "PremieF"},
                                       {"EdycjaKwot", "KwotF"}, {"PrzegladKwot", "KwotF"}}) {
            QString opened;
            // Armed before trigger because trigger does not return while the modal window is open.
            // The zero-delay timer fires inside that window's event loop, records its object name
            // and clicks close.
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                if (!dialog) return;
                opened = dialog->objectName();
                click(dialog, "PcKoniec");
            });
            main.Command(command)->trigger();
            QCOMPARE(opened, QString(window));
        }
        main.Command("PremieZamknij")->trigger();
        main.Command("DrukKwot")->trigger();  // no amounts: warned, nothing opens
        QCOMPARE(texts(site.prompter), (std::vector<std::string>{"Zamknięto paczkę premii za Kwiecień 2026 r.",
                                                                 "Kwiecień 2026 r. -  nie zapisano żadnych kwot !"}));
        QCOMPARE(site.headers().at(0).stan, std::string("Z"));
    }
};

// QTEST_MAIN supplies main with an application object, and the moc include provides the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_MAIN(OvertimeWindowsTest)
#include "overtime_windows_test.moc"
