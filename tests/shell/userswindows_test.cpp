// The sign-in, password, users and log windows under the offscreen platform,
// driven with keys and clicks on a small site, and sign-in from the main window
// of a demo site.
#include "Access.h"
#include "DemoBuilder.h"
#include "KonfigRules.h"
#include "LogAdmin.h"
#include "ScriptedPrompter.h"
#include "Startup.h"
#include "TGlowny.h"
#include "TKonfig.h"
#include "TLogAdmF.h"
#include "TLoguj.h"
#include "TUsersF.h"
#include "TZmianaHasla.h"
#include "UsersFile.h"
#include "UsersSite.h"
#include "UsersStart.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>

using namespace ewidor;
using namespace userstest;
using namespace widgetdriving;

// Each private slot is a separate QtTest case run by QTEST_MAIN; each builds its own site,
// prompter and windows.
class UsersWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The users window, the log window and the configuration dialog opened straight from
    // code, as a shortcut or another window could: each refuses and shows nothing.
    void windowsOpenedDirectlyRefuseWithoutTheRight() {
        UsersSite site;
        site.setUsers({makeUser("KL", "KLERK1")}); // a clerk: cards and catalogues only
        site.session().State = InstallState::Configured;
        site.session().RightsValid = true;
        struct Who {
            const char* what;
            int user;
            std::vector<std::string> texts;
        };
        // CurrentUser -2 stands for nobody signed in, the same value the main window sets after a
        // cancelled sign-in. Messages come in window order: users, log, configuration. The users
        // and log windows need Kontrup; the configuration dialog needs Konfig.
        const Who cases[] = {
            {"nobody signed in", -2, std::vector<std::string>(3, Access::kSignInFirst)},
            {"a clerk",
             0,
             {Access::NoRightText(&Rights::Kontrup), Access::NoRightText(&Rights::Kontrup),
              Access::NoRightText(&Rights::Konfig)}},
        };
        for (const Who& who : cases) {
            site.session().CurrentUser = who.user;
            ScriptedPrompter prompter;
            UsersAdmin users(site.session(), prompter);
            TUsersF usersWindow(users);
            QVERIFY2(!usersWindow.Open(), who.what);
            LogAdmin log(site.session(), prompter);
            TLogAdmF logWindow(log, prompter);
            QVERIFY2(!logWindow.Open(), who.what);
            KonfigRules konfig(site.session(), prompter);
            TKonfig konfigWindow(konfig);
            QVERIFY2(!konfigWindow.Open(), who.what);
            // A refusing Open must also leave the window hidden, not merely return false.
            QVERIFY(!usersWindow.isVisible() && !logWindow.isVisible() &&
                    !konfigWindow.isVisible());
            std::vector<std::string> texts;
            for (const auto& m : prompter.messages()) {
                QCOMPARE(m.title, std::string("Uwaga !"));
                texts.push_back(m.text);
            }
            QCOMPARE(texts, who.texts);
        }
        // Pins the exact text NoRightText builds for Kontrup, so the comparison above is checked
        // against a literal as well.
        QCOMPARE(Access::NoRightText(&Rights::Kontrup),
                 std::string("Brak uprawnienia : \"Kontrola uprawnień użytkowników\" !\n\n"
                             "Należy zwrócić się do administratora systemu."));
    }

    void signInTypesUpperCaseAndStopsAfterThreeFailures() {
        UsersSite site;
        site.setUsers({makeUser("AB", "HASLO1")});
        ScriptedPrompter prompter;
        SignIn rules(site.session(), prompter);
        PasswordChange passwords(site.session(), prompter);
        TLoguj window(rules, passwords, site.session());
        window.Open();
        window.show();
        QCOMPARE(window.windowTitle(), QString("Proszę się przedstawić ..."));
        // The password field's maximum length depends on the typed sign: 8 at first, 9 once "zvk"
        // is in the sign field.
        QCOMPARE(child<QLineEdit>(&window, "PoleHasla")->maxLength(), 8);
        type(&window, "EdZnak", "zvk");
        QCOMPARE(child<QLineEdit>(&window, "PoleHasla")->maxLength(), 9);
        // The sign field accepts at most three characters, so "abcd" is cut to "abc".
        type(&window, "EdZnak", "abcd");
        QCOMPARE(child<QLineEdit>(&window, "EdZnak")->text(), QString("abc"));
        type(&window, "EdZnak", "ab");
        type(&window, "PoleHasla", "haslo1");
        // Lowercase input is shown in upper case, matching the stored password HASLO1.
        QCOMPARE(child<QLineEdit>(&window, "PoleHasla")->text(), QString("HASLO1"));
        click(&window, "PcOK");
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(site.session().CurrentUser, 0);
        // A successful sign-in sets the current user to index 0 and clears the password field.
        QVERIFY(child<QLineEdit>(&window, "PoleHasla")->text().isEmpty());

        TLoguj again(rules, passwords, site.session());
        again.Open();
        again.show();
        type(&again, "EdZnak", "ab");
        // Three wrong passwords in a row end the dialog with kStop instead of Accepted, after a
        // final warning.
        for (const char* wrong : {"X1", "X2", "X3"}) {
            type(&again, "PoleHasla", wrong);
            click(&again, "PcOK");
        }
        QCOMPARE(again.result(), TLoguj::kStop);
        QCOMPARE(prompter.messages().back().text, std::string("Przykro mi - nie znasz hasła !"));
    }

    // The true argument opens the forced form. Rejecting it asks first, and answering No keeps it
    // open. The old password typed in lowercase matches HASLO1, and the new one is stored
    // upper-cased as NOWE22.
    void passwordChangeWritesTheNewPassword() {
        UsersSite site;
        site.setUsers({makeUser("AB", "HASLO1")});
        site.session().CurrentUser = 0;
        ScriptedPrompter prompter;
        PasswordChange rules(site.session(), prompter);
        TZmianaHasla window(rules, site.session().Users[0], true, nullptr);
        window.show();
        QCOMPARE(child<QLabel>(&window, "EtUzytkownik")->text(), QString("ImięAB NazwiskoAB"));
        prompter.AnswerAsk(false);
        window.reject(); // the forced form asks, and No keeps it open
        QVERIFY(window.isVisible());
        type(&window, "StareHaslo", "haslo1");
        type(&window, "NoweHaslo1", "nowe22");
        type(&window, "NoweHaslo2", "nowe22");
        click(&window, "PcOK");
        QVERIFY(window.Changed());
        std::vector<UserRecord> stored;
        QVERIFY(UsersFile::LoadUsers(site.usersPath(), stored, kToday));
        QCOMPARE(stored[0].Password, std::string("NOWE22"));
    }

    void usersWindowAddsAUserAndGuardsTheLastAdministrator() {
        UsersSite site;
        UserRecord boss = makeUser("SZ", "SZEF01", "/001");
        boss.rights.Kontrup = true;
        site.setUsers({boss});
        site.signIn(0);
        ScriptedPrompter prompter;
        UsersAdmin rules(site.session(), prompter);
        TUsersF window(rules);
        QVERIFY(window.Open());
        window.show();
        QCOMPARE(window.windowTitle(), QString("Kontrola uprawnień użytkowników systemu"));
        // L1 lists the signed-in user's allowed groups (001), and L2 the other two of the site's
        // three groups.
        QCOMPARE(child<QListWidget>(&window, "L1")->count(), 1);
        QCOMPARE(child<QListWidget>(&window, "L2")->count(), 2);
        click(&window, "PcZmien");
        // Editing the last Kontrup holder disables the Kontrup box but leaves Konfig editable.
        QVERIFY(!child<QCheckBox>(&window, "Kontrup")->isEnabled());
        QVERIFY(child<QCheckBox>(&window, "Konfig")->isEnabled());
        // Closing is ignored while editing; PcAnuluj returns to browse mode.
        window.reject(); // only browse mode closes
        QVERIFY(window.isVisible());
        click(&window, "PcAnuluj");

        click(&window, "PcNowy");
        // The user chooser is disabled while a new user is being entered, so the draft cannot be
        // switched away from.
        QVERIFY(!child<QComboBox>(&window, "Lista")->isEnabled());
        type(&window, "EdImie", "ewa");
        type(&window, "EdNazw", "Nowak");
        type(&window, "EdZnak", "en");
        type(&window, "EdHaslo", "tajne");
        // With every field filled but no group allowed, the save is refused with the groups
        // message.
        click(&window, "PcZapisz"); // no group yet
        QCOMPARE(prompter.messages().back().text,
                 std::string("Należy użytkownikowi nadać uprawnienia\n co najmniej do jednej "
                             "grupy, lub go usunąć !"));
        // Moving all groups to L1 makes three allowed groups, stored in name order as
        // /023/017/001.
        click(&window, "PcWszystkieDoL1");
        QCOMPARE(child<QListWidget>(&window, "L1")->count(), 3);
        QTest::mouseClick(child<QCheckBox>(&window, "Kontrup"), Qt::LeftButton);
        click(&window, "PcZapisz");
        QVERIFY(!window.Editing());
        // After the save the window is back in browse mode, and the chooser shows both users with
        // the new one current and its first name capitalised.
        QCOMPARE(child<QComboBox>(&window, "Lista")->count(), 2);
        QCOMPARE(child<QComboBox>(&window, "Lista")->currentText(), QString("Ewa Nowak"));
        std::vector<UserRecord> stored;
        QVERIFY(UsersFile::LoadUsers(site.usersPath(), stored, kToday));
        QCOMPARE(stored[1].Sign, std::string("EN"));
        QCOMPARE(stored[1].Groups, std::string("/023/017/001"));
        QVERIFY(stored[1].rights.Kontrup);
    }

    // Three events are written before the window opens. The grid shows them newest first, so row 0
    // is the 15:00 sign-out.
    void logWindowFiltersAndArchives() {
        UsersSite site;
        EventLog log(site.dataRoot());
        log.WriteEvent("Jan Kowalski", EventKind::SignIn, at(kToday, 8, 0));
        log.WriteEvent("Anna Nowak", EventKind::SignIn, at(kToday, 9, 0));
        log.WriteEvent("Jan Kowalski", EventKind::SignOut, at(kToday, 15, 0));
        UserRecord boss = makeUser("SZ", "SZEF01", "/001");
        boss.rights.Kontrup = true;
        site.setUsers({boss});
        site.signIn(0);
        ScriptedPrompter prompter;
        LogAdmin rules(site.session(), prompter);
        TLogAdmF window(rules, prompter);
        window.Open();
        window.show();
        auto* grid = child<QTableWidget>(&window, "Siatka");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(0, 1)->text(), QString("15:00"));
        QCOMPARE(grid->item(0, 3)->text(), QString("Wyjście z systemu"));
        QCOMPARE(child<QLabel>(&window, "EtUzytk")->text(), QString("Wszyscy użytkownicy"));
        click(&window, "PcKryteria");
        // Archiving is disabled at first, after the criteria button is clicked.
        QVERIFY(!child<QPushButton>(&window, "PcArchiwizuj")->isEnabled());
        QTest::mouseClick(child<QRadioButton>(&window, "RbUzytkownik"), Qt::LeftButton);
        child<QComboBox>(&window, "ListaUzytk")->setCurrentText("Jan Kowalski");
        // Filtering by Jan Kowalski leaves his two events and updates the label.
        click(&window, "PcFiltr");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(child<QLabel>(&window, "EtUzytk")->text(), QString("Użytkownik: Jan Kowalski"));
        prompter.AnswerAsk(true);
        // Archiving with Yes moves only the filtered rows to the archive file. The grid empties,
        // and the log keeps Anna Nowak's single event.
        click(&window, "PcArchiwizuj");
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(site.events().size(), size_t{1});
        QVERIFY(std::filesystem::exists(rules.ArchivePath()));
    }

    // Builds a demo site in a temporary directory named after the process id. It runs the startup
    // steps in order: main window state, data module, then users, which finds two. It then signs
    // in and out through the main window.
    void mainWindowSignsInAndOut() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("ewidor-signin-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DemoOptions options;
        options.employees = 6;
        DemoBuilder(options).Build(dir.string());
        Session session;
        ScriptedPrompter prompter;
        TDane data;
        std::chrono::year_month_day today{std::chrono::year{2026} / std::chrono::December / 11};
        Startup startup(session, prompter);
        QVERIFY(startup.CreateMainWindowState(dir.string() + "/", today));
        QVERIFY(startup.CreateDataModule(data));
        QVERIFY(UsersStart::Load(session, prompter, false, today));
        QCOMPARE(session.Users.size(), size_t{2});
        TGlowny window(session, data, prompter);
        window.show();
        startup.FirstShow(data, today);
        window.UpdateMenus();
        // SignInWindow shows a modal dialog and blocks, so a zero-delay timer drives it from
        // inside that dialog's event loop. A failed QVERIFY here returns only from the lambda.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            type(dialog, "EdZnak", "kl");
            type(dialog, "PoleHasla", "klerk1");
            click(dialog, "PcOK");
        });
        window.SignInWindow();
        // Signing in as KL sets the title to that user's name and the session to three groups.
        // Commands follow the menu rules for a clerk.
        QCOMPARE(window.windowTitle(), QString(" Użytkownik : Krystyna Kadrowa"));
        QCOMPARE(session.GroupCount, 3);
        QVERIFY(window.Command("ZmianaHasla")->isEnabled());
        QVERIFY(!window.Command("Uzytkownicy")->isEnabled());
        QVERIFY(!window.Command("Renowacja")->isEnabled());
        // Cancelling the second sign-in signs the user out (CurrentUser -2). Renovation turns back
        // on and editing off, as with nobody signed in.
        QTimer::singleShot(0, [] { click(QApplication::activeModalWidget(), "PcAnuluj"); });
        window.SignInWindow();
        QCOMPARE(session.CurrentUser, -2);
        QVERIFY(window.Command("Renowacja")->isEnabled());
        QVERIFY(!window.Command("Edycja")->isEnabled());
        std::filesystem::remove_all(dir);
    }
};

QTEST_MAIN(UsersWindowsTest)
#include "userswindows_test.moc"
