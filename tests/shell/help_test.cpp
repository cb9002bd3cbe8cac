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
#include "TKonfig.h"
#include "TLoguj.h"
#include "TWybJedQ.h"
#include "TZmianaHasla.h"
#include "TempDir.h"
#include "UsersSite.h"
#include "WidgetDriving.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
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

// The repository's root, found from this file's own place. The compiler may have been given
// the file relative to the build directory, which is an ancestor of the test's directory.
QString sourceRoot() {
    const QString self = QString::fromUtf8(__FILE__);
    QStringList bases{QString()};
    if (QDir::isRelativePath(self))
        for (QDir d = QDir::current(); bases.size() < 12; d.cdUp()) {
            bases << d.absolutePath() + '/';
            if (d.isRoot()) break;
        }
    for (const QString& base : bases) {
        const QFileInfo f(base + self);
        if (f.isFile() && f.isAbsolute()) return QDir(f.absolutePath() + "/../..").canonicalPath();
    }
    return {};
}

struct SourceFile {
    QString path; // relative to the root
    QString text;
};

// The program's own sources: every folder of the root but the tests, fuzzing, benchmarks and
// builds, without the help itself.
std::vector<SourceFile> programSources(const QString& root) {
    std::vector<SourceFile> files;
    const QSet<QString> skipped{"tests", "fuzz", "bench"};
    for (const QString& top : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(top) || top.startsWith("build")) continue;
        QDirIterator it(root + '/' + top, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(root).relativeFilePath(it.next());
            if (path.startsWith("shell/help/")) continue;
            QFile f(it.filePath());
            if (f.open(QIODevice::ReadOnly))
                files.push_back({path, QString::fromUtf8(f.readAll())});
        }
    }
    return files;
}

const HelpTopic* topicNamed(const QString& name) {
    for (const HelpTopic& t : HelpTopics())
        if (name == QLatin1String(t.name)) return &t;
    return nullptr;
}

// "what: why" for a page that is missing or cannot be reached from the contents.
QString pageProblem(const QString& what, const char* page) {
    const HelpPage* p = book().Find(QString::fromLatin1(page));
    if (!p) return what + ": no page " + page;
    if (book().Unreachable(kContents).contains(p->file))
        return what + ": " + page + " is not reachable from the contents";
    return {};
}

// Every window with a "Pomoc" button or a help context, and every report's help topic,
// leads to a page of its own context that the contents reach; a "Pomoc" button that
// shows a message box instead of the help counts as not wired.
void checkWindowsAndReports() {
    const QString root = sourceRoot();
    QVERIFY2(!root.isEmpty() && QFileInfo::exists(root + "/shell/help/HelpTopics.h"),
             "the program's sources were not found");
    const auto files = programSources(root);
    QVERIFY(files.size() > 50);

    static const QRegularExpression helpButton(
        QStringLiteral(R"re((button|Button|tool)\(.*"&?P&?o&?m&?o&?c")re"));
    static const QRegularExpression contextName(QStringLiteral(R"(HelpContext::(\w+))"));
    static const QRegularExpression topicNumbers(
        QStringLiteral(R"(\bk\w*Help\w*(?:\[\])?\s*=\s*\{?([\d,\s]+)\}?)"));
    static const QRegularExpression reportArgument(QStringLiteral(R"(\bk[A-Z]\w*,\s*(\d{3})\s*,)"));
    QStringList problems;
    QSet<QString> windowsWithButton, contextsUsed;
    QSet<int> reportTopics;
    for (const SourceFile& f : files) {
        const bool wired = f.text.contains("ConnectHelp(") || f.text.contains("ShowHelp(") ||
                           f.text.contains("InstallHelpKey(");
        if (f.path.endsWith(".cpp") && helpButton.match(f.text).hasMatch()) {
            windowsWithButton.insert(f.path);
            if (!wired || f.text.contains("ShowMessage(\" Pomoc\""))
                problems << f.path + ": its \"Pomoc\" button does not open the help";
        }
        for (auto m = contextName.globalMatch(f.text); m.hasNext();) {
            const QString name = m.next().captured(1);
            contextsUsed.insert(name);
            const HelpTopic* t = topicNamed(name);
            if (!t)
                problems << f.path + ": no context " + name;
            else if (QString p = pageProblem(f.path + " " + name, t->page); !p.isEmpty())
                problems << p;
        }
        QStringList numbers;
        for (auto m = topicNumbers.globalMatch(f.text); m.hasNext();)
            for (const QString& n : m.next().captured(1).split(','))
                if (!n.trimmed().isEmpty()) numbers << n.trimmed();
        if (f.path.startsWith("printing/"))
            for (auto m = reportArgument.globalMatch(f.text); m.hasNext();)
                numbers << m.next().captured(1);
        for (const QString& n : numbers) {
            const int number = n.toInt();
            reportTopics.insert(number);
            const auto context = FindHelpContext(number);
            if (!context)
                problems << f.path + QString(": topic %1 has no context").arg(number);
            else if (QString p = pageProblem(f.path + " " + n, HelpPageOf(*context).c_str());
                     !p.isEmpty())
                problems << p;
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    // The scan saw the windows and reports it is there to guard.
    for (const char* window : {"reports/TDiagramKart.cpp", "reports/TPrzegObc.cpp",
                               "shell/konfig/TKonfig.cpp", "printing/TFormMyPreview.cpp"})
        QVERIFY2(windowsWithButton.contains(window), window);
    for (const char* name : {"PrzegladKarty", "SumyKart", "Logowanie"})
        QVERIFY2(contextsUsed.contains(name), name);
    for (int number : {366, 404, 410, 450, 460, 490})
        QVERIFY2(reportTopics.contains(number), qPrintable(QString::number(number)));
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
    // of the book is reachable from the contents; so does every window's "Pomoc" and every
    // report's help topic.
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
        checkWindowsAndReports();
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

    // F1 and "Pomoc" in the configuration dialog open the page of the tab shown, the update
    // tab's too when the updater is installed.
    void configurationTabsOpenTheirPages() {
        testsupport::TempDir dir;
        testsupport::writeFile(dir.file("UpdKarVQ.EXE"), "");
        Session session;
        session.dirs.SystemDir = dir.path().string() + "/";
        ScriptedPrompter prompter;
        KonfigRules rules(session, prompter);
        TKonfig dialog(rules);
        auto* tabs = child<QTabWidget>(&dialog, "Strony");
        const char* const pages[] = {"konfiguracja-katalogi.md", "konfiguracja-lokalne.md",
                                     "konfiguracja-poczta.md", "konfiguracja-ftp.md",
                                     "konfiguracja-aktualizacja.md"};
        QCOMPARE(tabs->count(), 5);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            pressF1(&dialog);
            QVERIFY(helpOf(&dialog));
            QCOMPARE(helpOf(&dialog)->CurrentPage(), QString::fromLatin1(pages[i]));
        }
        tabs->setCurrentIndex(1);
        click(&dialog, "PcPomoc");
        QCOMPARE(helpOf(&dialog)->CurrentPage(), QString("konfiguracja-lokalne.md"));
        QVERIFY(prompter.messages().empty());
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
