// The program's main window on a demo site, under the offscreen platform.
#include "../shell/WidgetDriving.h"
#include "DemoBuilder.h"
#include "HelpWindow.h"
#include "ScriptedPrompter.h"
#include "Startup.h"
#include "TGlowny.h"
#include "UsersStart.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

using namespace ewidor;
namespace fs = std::filesystem;

// Runs against a demo site of 9 employees, built once in initTestCase. Each test starts a fresh
// Program. Today is fixed at 11 December 2026, so the month list shows Grudzień and commands
// offered only in January stay hidden.
class MainWindowTest : public QObject {
    Q_OBJECT

    fs::path dir_;
    std::chrono::year_month_day today_{std::chrono::year{2026} / std::chrono::December / 11};

    // The window holds references to the session, prompter and data. It is declared last, so it is
    // destroyed first, before the objects it uses.
    struct Program {
        Session session;
        ScriptedPrompter prompter;
        TDane data;
        std::unique_ptr<TGlowny> window;
    };

    // Follows the program's start-up order: main window state, data module, the users' load when
    // the configuration directory holds HasKarU, then the window, FirstShow, ShowSession and
    // UpdateMenus. It returns nullptr on any failed step, and every test checks for that with
    // QVERIFY.
    std::unique_ptr<Program> start(const std::string& configDir) {
        auto p = std::make_unique<Program>();
        // The fixed version makes the EtWer label read "ver. 1.2.3".
        p->session.ProductVersion = p->session.FileVersion = "1.2.3";
        Startup startup(p->session, p->prompter);
        if (!startup.CreateMainWindowState(configDir, today_) || !startup.CreateDataModule(p->data))
            return nullptr;
        // The users' list is loaded only on sites that have a HasKarU file; without it the window
        // starts with no user list.
        if (fs::exists(fs::path(configDir) / "HasKarU") &&
            !UsersStart::Load(p->session, p->prompter, false, today_))
            return nullptr;
        p->window = std::make_unique<TGlowny>(p->session, p->data, p->prompter);
        p->window->show();
        startup.FirstShow(p->data, today_);
        p->window->ShowSession();
        p->window->UpdateMenus();
        return p;
    }

    // Every command that can be chosen: enabled and visible, and so is every menu above it.
    static std::set<std::string> reachable(const Program& p) {
        std::set<std::string> out;
        // Children are walked even under a command that cannot be chosen; whether a parent blocks
        // a child is left to CanChoose.
        std::function<void(const std::vector<MenuItem>&)> walk =
            [&](const std::vector<MenuItem>& items) {
                for (const MenuItem& item : items) {
                    if (p.window->CanChoose(p.window->Command(item.name))) out.insert(item.name);
                    walk(item.children);
                }
            };
        walk(MainMenu::Items());
        return out;
    }

    // Runs the sign-in window: with a sign it signs in, without one it cancels. `whileOpen`
    // gets the commands that could be chosen while the window was open.
    static bool signIn(Program& p, const char* sign, const char* password,
                       std::set<std::string>* whileOpen = nullptr) {
        // The zero timer fires only once SignInWindow is running its modal loop, so the dialog is
        // the active modal widget by then. If no modal widget is active, the lambda does nothing.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            if (whileOpen) *whileOpen = reachable(p);
            if (!sign) {
                widgetdriving::click(dialog, "PcAnuluj");
                return;
            }
            widgetdriving::type(dialog, "EdZnak", sign);
            widgetdriving::type(dialog, "PoleHasla", password);
            widgetdriving::click(dialog, "PcOK");
        });
        p.window->SignInWindow();
        // The result is read from the session after the dialog has closed, not from the dialog
        // itself.
        return p.session.SignedIn();
    }

    static QStringList captions(const QList<QAction*>& actions) {
        QStringList out;
        // Separators are skipped. The captions keep their "&" accelerator markers, and the
        // expected lists compare them that way.
        for (QAction* a : actions)
            if (!a->isSeparator()) out << a->text();
        return out;
    }

private slots:
    void initTestCase() {
        // A pid-named directory keeps parallel runs of this test apart.
        dir_ = fs::temp_directory_path() / ("ewidor-window-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        DemoOptions options;
        options.employees = 9;
        DemoBuilder(options).Build(dir_.string());
    }
    void cleanupTestCase() { fs::remove_all(dir_); }

    void menuCaptionsAsTheSystemNamesThem() {
        auto p = start(dir_.string());
        QVERIFY(p);
        QMenuBar* bar = p->window->findChild<QMenuBar*>("MenuG");
        QVERIFY(bar);
        // The expected captions must match character for character, including the double space in
        // "wybór  &Grupy".
        QCOMPARE(captions(bar->actions()),
                 QStringList({"w&Ejście", "wybór  &Grupy", "&Edycja", "&Nadpracowania", "P&remie",
                              "&Przegląd", "wy&Druki", "&Miesiąc", "&Wysyłka", "ka&Talog",
                              "&System", "&Koniec pracy", "Pomoc"}));
        QCOMPARE(
            captions(p->window->Command("Edycja")->menu()->actions()),
            QStringList({"&Dziennych kart pracy", "&Urlopów", "&Zwolnień lekarskich", "&Kwot"}));
        QCOMPARE(captions(p->window->Command("PobranieZbiorow")->menu()->actions()),
                 QStringList({"z sieci &Lokalnej", "ze skrytki &Pocztowej", "z serwera &Ftp",
                              "z &Dostarczonego pliku"}));
        QCOMPARE(
            captions(p->window->Command("PremieWysylka")->menu()->actions()),
            QStringList({"siecią &Lokalną", "&Pocztą elektron.", "Protokołem &FTP", "&Do pliku"}));
        QCOMPARE(captions(p->window->Command("Pomoc")->menu()->actions()),
                 QStringList({"&Zawartość pomocy", "Korzystanie z &Pomocy", "&Informacje"}));
    }

    // The two help commands open the contents and the page on help; F1 the main window's own
    // page, in the same help window.
    void helpMenuAndF1OpenTheirPages() {
        auto p = start(dir_.string());
        QVERIFY(p);
        auto helpPage = [&] {
            // Only direct children are searched. The final count of HelpWindow children shows that
            // F1 reused the window the menu opened.
            auto* help = p->window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
            return help && help->isVisible() ? help->CurrentPage() : QString();
        };
        p->window->Command("ZawartoscPomocy")->trigger();
        QCOMPARE(helpPage(), QString("spis-tresci.md"));
        p->window->Command("KorzystaniePomocy")->trigger();
        QCOMPARE(helpPage(), QString("korzystanie-z-pomocy.md"));
        // F1 must reach the main window, so the test waits until the window is really active
        // before pressing the key.
        p->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p->window.get()));
        QTest::keyClick(p->window.get(), Qt::Key_F1);
        QCOMPARE(helpPage(), QString("okno-glowne.md"));
        QCOMPARE(p->window->findChildren<HelpWindow*>().size(), 1);
    }

    void showsTheSessionOnTheDemoSite() {
        auto p = start(dir_.string());
        QVERIFY(p);
        QVERIFY(p->prompter.entries().empty());
        // Before sign-in, the title names no user.
        QCOMPARE(p->window->windowTitle(), QString(" Użytkownik nieznany."));
        QCOMPARE(p->window->findChild<QLabel*>("EtWer")->text(), QString("ver. 1.2.3"));
        QCOMPARE(p->window->findChild<QLabel*>("EtKogoT")->text(),
                 QString("Zakład Mechaniczny \"Przykład\" S.A."));
        auto* years = p->window->findChild<QComboBox*>("ListaLat");
        QCOMPARE(years->count(), 2);
        // The month panel stays disabled until someone signs in.
        QVERIFY(!p->window->findChild<QWidget*>("PanelMies")->isEnabled());
        QCOMPARE(p->window->findChild<QComboBox*>("ListaMiesiecy")->currentText(),
                 QString("Grudzień"));
        QVERIFY(p->window->Command("Wejscie")->isEnabled());
        QVERIFY(!p->window->Command("OtwarcieUrlopow")->isVisible()); // only in January
        QVERIFY(!p->window->Command("Aktualizacja")->isVisible());    // no updater beside Konfig
    }

    void statusBarShowsTheHoveredCommandsHint() {
        auto p = start(dir_.string());
        QVERIFY(p);
        QAction* action = p->window->Command("KatalogPracownikow");
        action->showStatusText(p->window.get());
        QCOMPARE(p->window->statusBar()->currentMessage(), QString("Katalog pracowników grupy"));
        QCOMPARE(p->window->statusBar()->objectName(), QString("PasekStanu"));
    }

    void aDisabledCommandTriggeredAnywayDoesNothing() {
        auto p = start(dir_.string());
        QVERIFY(p);
        // Each of these commands is disabled before sign-in. The test checks that triggering them
        // anyway leaves no prompt and no modal dialog.
        for (const char* name :
             {"ZamkniecieMiesiaca", "Uprawnienia", "LogAdministracja", "OtwarcieRoku"})
            p->window->Command(name)->trigger();
        QVERIFY(p->prompter.entries().empty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The commands a clerk can choose at each moment of a session, on the demo site in
    // December (no January-only commands, no updater, e-mail and FTP off).
    void commandsAtEachMomentOfASession() {
        // The help commands and KoniecPracy are expected in every state; `with` adds them to each
        // expected set.
        const std::set<std::string> help = {"KoniecPracy", "Pomoc", "ZawartoscPomocy",
                                            "KorzystaniePomocy", "Informacje"};
        auto with = [&](std::set<std::string> more) {
            more.insert(help.begin(), help.end());
            return more;
        };
        // Before sign-in only Wejscie, System and Renowacja are offered. While the sign-in dialog
        // is open, only Wejscie is.
        const auto nobody = with({"Wejscie", "System", "Renowacja"});
        const auto signingIn = with({"Wejscie"});
        const auto admin =
            with({"Wejscie", "WyborGrupy", "System", "ZmianaHasla", "OtwarcieRoku", "Konfiguracja",
                  "Uzytkownicy", "Uprawnienia", "UzytkownicyWydruk", "LogAdministracja"});
        const auto clerk = with({"Wejscie", "WyborGrupy", "System", "ZmianaHasla"});

        auto p = start(dir_.string());
        QVERIFY(p);
        QCOMPARE(reachable(*p), nobody);
        std::set<std::string> whileOpen;
        QVERIFY(!signIn(*p, nullptr, nullptr, &whileOpen));
        QCOMPARE(whileOpen, signingIn);
        QCOMPARE(reachable(*p), nobody); // cancelled
        // The demo site's administrator signs in as "ad"/"admin1" and its clerk as "kl"/"klerk1".
        // Signing in as the clerk afterwards replaces the administrator.
        QVERIFY(signIn(*p, "ad", "admin1", &whileOpen));
        QCOMPARE(whileOpen, signingIn);
        QCOMPARE(reachable(*p), admin);
        QVERIFY(signIn(*p, "kl", "klerk1"));
        QCOMPARE(reachable(*p), clerk);
        QVERIFY(!signIn(*p, nullptr, nullptr)); // "&Anuluj" signs out
        QCOMPARE(reachable(*p), nobody);
        QCOMPARE(p->window->windowTitle(), QString(" Użytkownik nieznany."));
    }

    void closingAsksFirstAndStaysOnNo() {
        auto p = start(dir_.string());
        QVERIFY(p);
        // The scripted answer applies to the next question. entries().back() is the last prompt
        // recorded, and its defaultNo flag shows that "No" was the default.
        p->prompter.AnswerAsk(false);
        p->window->Command("KoniecPracy")->trigger();
        QVERIFY(p->window->isVisible());
        QCOMPARE(QString::fromStdString(p->prompter.entries().back().text),
                 QString("Czy na pewno zakończyć pracę systemu ?"));
        QVERIFY(p->prompter.entries().back().defaultNo);
        p->prompter.AnswerAsk(true);
        p->window->Command("KoniecPracy")->trigger();
        QVERIFY(!p->window->isVisible());
    }

    void notConfiguredLeavesOnlyTheWayForward() {
        // The Konfig file holds only a [Lokalne] section with CRLF line endings. Start-up still
        // succeeds, but it shows exactly one "System nieskonfigurowany !" message, and only
        // Konfiguracja is left enabled.
        fs::path empty = dir_ / "pusty";
        fs::create_directories(empty);
        std::ofstream(empty / "Konfig") << "[Lokalne]\r\nBarborka=0\r\n";
        auto p = start(empty.string());
        QVERIFY(p);
        QCOMPARE(p->prompter.messages().size(), size_t(1));
        QCOMPARE(QString::fromStdString(p->prompter.messages()[0].title),
                 QString("System nieskonfigurowany !"));
        for (const char* name : {"Wejscie", "WyborGrupy", "OtwarcieRoku", "Renowacja",
                                 "KopiowanieZbiorow", "ZawartoscPomocy", "KorzystaniePomocy"})
            QVERIFY2(!p->window->Command(name)->isEnabled(), name);
        QVERIFY(p->window->Command("Konfiguracja")->isEnabled());
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
