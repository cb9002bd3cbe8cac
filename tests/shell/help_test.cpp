// The help pages as the program carries them in its resources, and the help window as the
// windows open it: by F1, by their "Pomoc" button and by the search over the pages.
#include "GroupList.h"
#include "Help.h"
#include "HelpPages.h"
#include "HelpTopics.h"
#include "HelpWindow.h"
#include "PasswordChange.h"
#include "ScriptedPrompter.h"
#include "SignIn.h"
#include "TFormMyPreview.h"
#include "TLoguj.h"
#include "TWybJedQ.h"
#include "TZmianaHasla.h"
#include "UsersSite.h"
#include "WidgetDriving.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTextBrowser>
#include <QtTest>

using namespace ewidor;
using namespace userstest;
using namespace widgetdriving;

namespace {

const HelpPages& book() {
    static const HelpPages pages(QString::fromLatin1(kHelpPagesRoot));
    return pages;
}

const QString kContents = QString::fromStdString(HelpPageOf(HelpContext::SpisTresci));

// The help window that `window` opened, if any.
HelpWindow* helpOf(QWidget* window) {
    return window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void pressF1(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F1);
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    // Every context a window can ask for leads to a page of its own number, and every page
    // of the book is reachable from the contents.
    void everyContextHasAReachablePage() {
        QSet<int> numbers;
        for (const HelpTopic& t : HelpTopics()) {
            const int number = static_cast<int>(t.context);
            QVERIFY2(!numbers.contains(number),
                     qPrintable(QString("context %1 twice").arg(number)));
            numbers.insert(number);
            const HelpPage* page = book().Find(QString::fromLatin1(t.page));
            QVERIFY2(page, qPrintable(QString("context %1: no page %2").arg(number).arg(t.page)));
            QVERIFY2(!page->title.isEmpty(), t.page);
        }
        QVERIFY(book().Pages().size() > 1);
        QCOMPARE(book().Unreachable(kContents), QStringList());
    }

    void pagesLinkOnlyToPages() { QCOMPARE(book().BrokenLinks(), QStringList()); }

    // A word or two of a message the window shows finds the page of that window.
    void searchFindsThePageOfAMessage() {
        struct Case {
            const char* query;
            const char* page;
        };
        const Case cases[] = {
            {"Przykro mi - nie znasz hasła", "logowanie.md"},
            {"Inny użytkownik konfiguruje system", "konfiguracja.md"},
            {"Czy na pewno usunąć ten urlop", "urlopy.md"},
            {"DOPUSZALNE", "konfiguracja-lokalne.md"}, // letter case aside
            {"zarchiwowano", "log-administracja.md"},
            {"rozna od pierwszej", "zmiana-hasla.md"}, // "różna": diacritics aside
            {"wylogowany", "logowanie.md"},
            {"Badania kontrolne", "zwolnienia.md"},
            {"nie zaznaczono zadnej kategorii", "uzupelnianie-kart.md"},
            {"Niespójność zbiorów", "miesiac.md"},
            {"Do tej karty nie ma zapisanej żadnej uzupełniającej karty pracy",
             "przeglad-karty.md"},
            {"Za ten okres nie ma zapisanej żadnej dziennej karty pracy",
             "wydruk-kart-dziennych.md"},
            {"Za ten okres nie ma żadnej dziennej karty pracy", "sumy-kart.md"},
            {"Aby ją obejrzeć otwórz", "przeglad-kart.md"},
            {"Likwiduj Filtr", "obciazenia.md"},
            {"z nadwyżką odbieranych", "bilans-nadliczbowych.md"},
            {"Teraz można wczytać zbiory Centrali tylko z roku", "wczytanie-zbiorow.md"},
            {"To nie jest plik ze zbiorami Centrali", "pobranie-zbiorow.md"},
            {"NALEŻY POWTÓRZYĆ WYSYŁKĘ", "wysylka.md"},
            {"Brak możliwości pobrania nowej wersji systemu", "aktualizacja.md"},
            {"Czy akceptujesz brak zwolnień lekarskich", "paczki-urlopow-i-zwolnien.md"},
            {"Urlopy w roku już są otwarte", "otwarcie-urlopow.md"},
            {"Zdublowane są liczniki zleceń", "renowacja-kontrole.md"},
            {"Umożliwiono korzystanie z ftp", "konfiguracja-ftp.md"},
            {"Niedostępny lokalnie", "konfiguracja-katalogi.md"},
            {"nie zapisano żadnego harmonogramu", "wydruk-harmonogramow.md"},
            {"Brak zleceń na rok", "wydruk-zlecen.md"},
            {"dzień po trzeciej zmianie jako wolnym", "rotacja-czterobrygadowa.md"},
        };
        for (const Case& c : cases) {
            const auto found = book().Search(QString::fromUtf8(c.query));
            QVERIFY2(!found.empty(), c.query);
            QCOMPARE(found.front()->file, QString::fromLatin1(c.page));
        }
        QVERIFY(book().Search("hasła nieistniejącesłowo").empty()); // every word must occur
        QVERIFY(book().Search(" - ").empty());
    }

    // The page's text is shown, and the caption names it, for each context.
    void everyContextOpensItsPage() {
        HelpWindow window(book());
        for (const HelpTopic& t : HelpTopics()) {
            window.Open(t.context);
            QCOMPARE(window.CurrentPage(), QString::fromLatin1(t.page));
            const QString title = book().Find(window.CurrentPage())->title;
            QCOMPARE(window.windowTitle(), "Pomoc - " + title);
            QVERIFY(child<QTextBrowser>(&window, "Strona")->toPlainText().startsWith(title));
        }
    }

    // F1 in three windows opens each one's page; a second F1 reuses the window's help.
    void f1OpensThePageOfTheWindow() {
        UsersSite site;
        site.setUsers({makeUser("AB", "HASLO1")});
        site.session().CurrentUser = 0;
        ScriptedPrompter prompter;
        SignIn signIn(site.session(), prompter);
        PasswordChange passwords(site.session(), prompter);

        TLoguj login(signIn, passwords, site.session());
        login.Open();
        TZmianaHasla change(passwords, site.session().Users[0], false, nullptr);
        TWybJedQ groups({{1, "Mechanicy"}, {17, "Elektrycy"}}, 17);
        struct Case {
            QWidget* window;
            const char* page;
        };
        const Case cases[] = {
            {&login, "logowanie.md"}, {&change, "zmiana-hasla.md"}, {&groups, "wybor-grupy.md"}};
        for (const Case& c : cases) {
            pressF1(c.window);
            HelpWindow* help = helpOf(c.window);
            QVERIFY2(help, c.page);
            QVERIFY(help->isVisible());
            QCOMPARE(help->CurrentPage(), QString::fromLatin1(c.page));
            c.window->hide();
        }
        pressF1(&groups);
        QCOMPARE(groups.findChildren<HelpWindow*>().size(), 1);
        QVERIFY(prompter.messages().empty());
    }

    // The preview opens the page of its report's topic, by F1 and by its "Pomoc"; a report
    // without a topic opens the page of the printouts.
    void previewOpensThePageOfItsReport() {
        struct Case {
            int topic;
            const char* page;
        };
        const Case cases[] = {
            {450, "wydruk-urlopow.md"}, {366, "obciazenia.md"}, {0, "wydruki.md"}};
        for (const Case& c : cases) {
            Report report;
            report.name = "RaportUrlopow";
            report.helpTopic = c.topic;
            report.columns = {{"Pracownik"}};
            report.rows = {{{"Kowalski Jan"}}};
            TFormMyPreview preview(report);
            pressF1(&preview);
            QVERIFY(helpOf(&preview));
            QCOMPARE(helpOf(&preview)->CurrentPage(), QString::fromLatin1(c.page));
            helpOf(&preview)->OpenPage(kContents);
            click(&preview, "PcPomoc");
            QCOMPARE(helpOf(&preview)->CurrentPage(), QString::fromLatin1(c.page));
        }
    }

    void helpButtonOpensThePage() {
        TWybJedQ groups({{1, "Mechanicy"}}, 1);
        groups.show();
        click(&groups, "PcPomoc");
        QVERIFY(helpOf(&groups));
        QCOMPARE(helpOf(&groups)->CurrentPage(), QString("wybor-grupy.md"));
    }

    // Typing a message's word in the window lists its page; choosing it shows the page, and
    // the contents and back buttons move between the pages seen.
    void searchInTheWindowOpensTheFoundPage() {
        HelpWindow window(book());
        window.Open(HelpContext::SpisTresci);
        window.show();
        type(&window, "EdSzukaj", "intruz");
        QTest::keyClick(child<QLineEdit>(&window, "EdSzukaj"), Qt::Key_Return);
        auto* list = child<QListWidget>(&window, "ListaStron");
        QStringList titles;
        for (int i = 0; i < list->count(); ++i)
            titles << list->item(i)->text();
        QVERIFY(titles.contains(book().Find("logowanie.md")->title));
        QVERIFY(titles.contains(book().Find("log-administracja.md")->title));
        QCOMPARE(titles.size(), int(book().Search("intruz").size()));
        const auto items = list->findItems(book().Find("logowanie.md")->title, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        QCOMPARE(window.CurrentPage(), QString("logowanie.md"));
        click(&window, "PcWstecz");
        QCOMPARE(window.CurrentPage(), kContents);
        click(&window, "PcDalej");
        QCOMPARE(window.CurrentPage(), QString("logowanie.md"));

        type(&window, "EdSzukaj", "xyzzy");
        click(&window, "PcSzukaj");
        QCOMPARE(list->count(), 0);
        QCOMPARE(child<QLabel>(&window, "EtWynik")->text(),
                 QString("Żadna strona pomocy nie zawiera tych słów."));
    }

    // A link of a page opens the page it names.
    void linksMoveBetweenPages() {
        HelpWindow window(book());
        window.Open(HelpContext::SpisTresci);
        auto* view = child<QTextBrowser>(&window, "Strona");
        view->setSource(view->source().resolved(QUrl("konfiguracja.md")));
        QCOMPARE(window.CurrentPage(), QString("konfiguracja.md"));
        QVERIFY(view->toPlainText().contains("BAZY_K"));
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
