// The event log: creation with its password, what independent readers see, the
// filters of the log window, archiving, and two processes appending at once.
#include "Error.h"
#include "LogAdmin.h"
#include "ScriptedPrompter.h"
#include "SignIn.h"
#include "Table.h"
#include "UsersSite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace ewidor;
using namespace userstest;
using namespace std::chrono;
using testsupport::runCommand;
using testsupport::shellQuote;

namespace {

// The log is declared after the site because its initializer reads site.dataRoot().
struct LogTest : ::testing::Test {
    UsersSite site;
    EventLog log{site.dataRoot()};
    void write(const std::string& user, int kind, year_month_day day, int hour = 10) {
        log.WriteEvent(user, static_cast<EventKind>(kind), at(day, hour, 0));
    }
    // Kowalski: 3 events, Nowak: 2, an intruder: 1, over October to December; the
    // log's administrator signed in.
    void fill() {
        // The only signed-in user holds the Kontrup right. The six events span October to
        // December, all at 10:00 except one sign-out at 15:00 on 2 October.
        UserRecord boss = makeUser("SZ", "SZEF01");
        boss.rights.Kontrup = true;
        site.setUsers({boss});
        site.signIn(0);
        write("Jan Kowalski", 1, year{2026} / October / 2);
        write("Jan Kowalski", 2, year{2026} / October / 2, 15);
        write("Anna Nowak", 1, year{2026} / November / 20);
        write("Intruz jako Q'X", 3, year{2026} / December / 1);
        write("Anna Nowak", 2, year{2026} / December / 10);
        write("Jan Kowalski", 1, year{2026} / December / 11);
    }
    // Kind 0 and an empty user stand for "every".
    static LogCriteria criteria(int kind, const std::string& user,
                                std::optional<year_month_day> from = {},
                                std::optional<year_month_day> to = {}) {
        LogCriteria c;
        // Only a non-zero kind and a non-empty user are set, so leaving them out widens the
        // filter; the dates are passed on as given.
        if (kind) c.kind = kind;
        if (!user.empty()) c.user = user;
        c.from = from;
        c.to = to;
        return c;
    }
    static std::vector<std::string> shownUsers(LogAdmin& admin) {
        std::vector<std::string> out;
        // Walks the query from first() while next() finds a row, giving "time user" per row in the
        // query's order.
        for (bool more = admin.QLog().first(); more; more = admin.QLog().next())
            out.push_back(admin.QLog().text("CZAS") + " " + admin.QLog().text("UZYTKOWNIK"));
        return out;
    }
    static std::string python(const std::string& script) {
        std::string out;
        // stderr is merged into the output so a failed import or error shows in the assertion
        // message; the exit status is not checked.
        runCommand("/usr/bin/python3 -c " + shellQuote(script) + " 2>&1", &out);
        return out;
    }
};

} // namespace

TEST_F(LogTest, FirstSignInCreatesTheLogThatOnlyThePasswordOpens) {
    site.setUsers({makeUser("AA", "HASLO1")});
    site.session().Users[0].Surname = "Szczebrzeszyński";
    ScriptedPrompter prompter;
    SignIn signIn(site.session(), prompter);
    // The log does not exist until the first successful sign-in, which creates it and writes one
    // event.
    ASSERT_FALSE(log.Exists());
    signIn.Open();
    ASSERT_EQ(signIn.Confirm("AA", "HASLO1", at(kToday), {}), SignIn::Outcome::SignedIn);
    ASSERT_TRUE(log.Exists());
    EXPECT_EQ(site.events().size(), 1u);
    std::string path = log.Path();
    // Opening the log without its password throws.
    EXPECT_THROW(xb::Table::open(path), xb::Error);
    // Independent readers see the structure but not the names.
    std::string dbfread =
        python("import dbfread\nfor r in dbfread.DBF('" + path + "', raw=True): print(dict(r))");
    // Python quotes the bytes with " when the ciphertext holds a ' .
    EXPECT_NE(dbfread.find("'UZYTKOWNIK': b"), std::string::npos) << dbfread;
    // Neither the surname nor the "Imi" prefix of the first name that makeUser builds may appear
    // in what dbfread reads or in the raw bytes, while the field name UZYTKOWNIK stays readable in
    // the header.
    EXPECT_EQ(dbfread.find("Szczebrzeszy"), std::string::npos) << dbfread;
    EXPECT_EQ(dbfread.find("Imi"), std::string::npos) << dbfread;
    std::string bytes = testsupport::readFile(path);
    EXPECT_EQ(bytes.find("Szczebrzeszy"), std::string::npos);
    EXPECT_NE(bytes.find("UZYTKOWNIK"), std::string::npos);
}

TEST_F(LogTest, SecondLineAndCriteriaTexts) {
    LogCriteria all;
    LogCriteria some =
        criteria(3, "Intruz jako Q'X", year{2026} / August / 11, year{2026} / December / 11);
    // Even with no criteria the filter keeps ID_ZD>0.
    EXPECT_EQ(LogFilter::SecondLine(all), "where (ID_ZD>0)");
    // The apostrophe in the user name is doubled inside the SQL literal, and dates are written in
    // ISO form.
    EXPECT_EQ(LogFilter::SecondLine(some),
              "where (ID_ZD=3) AND (Uzytkownik='Intruz jako Q''X') AND "
              "((DNIA>='2026-08-11') AND (DNIA<='2026-12-11'))");
    EXPECT_EQ(LogFilter::Sql(all),
              "SELECT * FROM \"Log.vq\"\nwhere (ID_ZD>0)\nORDER BY DNIA DESC, CZAS DESC");
    EXPECT_EQ(LogFilter::Texts(all),
              (std::array<std::string, 3>{"Wszystkie zdarzenia", "Wszyscy użytkownicy",
                                          "Zapisane w okresie dowolnym"}));
    EXPECT_EQ(LogFilter::Texts(some),
              (std::array<std::string, 3>{"Tylko zdarzenia: Próba włamania",
                                          "Użytkownik: Intruz jako Q'X",
                                          "Zapisane w okresie od 11.08.2026 r. do 11.12.2026 r."}));
}

TEST_F(LogTest, FiltersMatchTheStoredUserTextNewestFirst) {
    fill();
    ScriptedPrompter prompter;
    LogAdmin admin(site.session(), prompter);
    admin.Open();
    EXPECT_TRUE(admin.LogHasEvents());
    // All six events are shown, newest first, so the first row is the 11 December sign-in.
    EXPECT_EQ(admin.QLog().rowCount(), 6u);
    EXPECT_EQ(admin.QLog().first() ? admin.QLog().text("UZYTKOWNIK") : "", "Jan Kowalski");
    auto users = admin.Users();
    EXPECT_EQ(std::set<std::string>(users.begin(), users.end()),
              (std::set<std::string>{"Jan Kowalski", "Anna Nowak", "Intruz jako Q'X"}));
    struct Case {
        LogCriteria criteria;
        std::vector<std::string> shown;
    };
    // "Anna Nowa" matches nothing, so the user filter is exact. A range from 3 October drops both
    // 2 October events, leaving the 11 December sign-in; a one-day range on 2 October with kind 2
    // finds the 15:00 sign-out, so both ends are inclusive.
    const std::vector<Case> cases = {
        {criteria(0, "Anna Nowak"), {"10:00 Anna Nowak", "10:00 Anna Nowak"}},
        {criteria(0, "Anna Nowa"), {}},
        {criteria(3, "Intruz jako Q'X"), {"10:00 Intruz jako Q'X"}},
        {criteria(1, "Jan Kowalski", year{2026} / October / 3, year{2026} / December / 11),
         {"10:00 Jan Kowalski"}},
        {criteria(2, "", year{2026} / October / 2, year{2026} / October / 2),
         {"15:00 Jan Kowalski"}},
    };
    for (const Case& c : cases) {
        admin.Apply(c.criteria);
        EXPECT_EQ(shownUsers(admin), c.shown) << LogFilter::SecondLine(c.criteria);
        EXPECT_EQ(admin.ShownEvents(), !c.shown.empty());
    }
    // Clearing the filter brings back all six rows.
    admin.ClearFilter();
    EXPECT_EQ(admin.QLog().rowCount(), 6u);
}

TEST_F(LogTest, ArchivingTwiceAppendsToTheReadableArchive) {
    fill();
    ScriptedPrompter prompter;
    LogAdmin admin(site.session(), prompter);
    admin.Apply(criteria(0, "Jan Kowalski"));
    // Answering No writes no archive file. Each Yes then moves the filtered rows out of the log,
    // so the view empties. The second round, kind 1 with any user, moves the one remaining
    // sign-in.
    prompter.AnswerAsk(false);
    EXPECT_FALSE(admin.Archive());
    EXPECT_FALSE(std::filesystem::exists(admin.ArchivePath()));
    prompter.AnswerAsk(true);
    ASSERT_TRUE(admin.Archive());
    EXPECT_EQ(admin.QLog().rowCount(), 0u);
    admin.Apply(criteria(1, ""));
    prompter.AnswerAsk(true);
    ASSERT_TRUE(admin.Archive());
    EXPECT_FALSE(std::filesystem::exists(admin.WorkPath()));
    EXPECT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[1].title, "Sukces !");
    EXPECT_EQ(prompter.messages()[1].text, "Pomyślnie zarchiwowano wybrane zdarzenia !");
    EXPECT_EQ(prompter.entries()[0].title, "Proszę zdecydować !");
    // Left in the log: Kowalski's none, Nowak's sign-out, the intruder.
    auto left = site.events();
    // Two events are left, in file order: the break-in attempt and the 10 December sign-out.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].user, "Intruz jako Q'X");
    EXPECT_EQ(left[1], (LoggedEvent{"2026-12-10", "10:00", "Anna Nowak", 2}));
    // The archive is a plain table that independent readers read.
    std::string rows = python("import dbfread\nfor r in dbfread.DBF('" + admin.ArchivePath() +
                              "', encoding='cp852'): print(r['DNIA'], r['CZAS'], r['UZYTKOWNIK'], "
                              "int(r['ID_ZD']), r['ZDARZENIE'])");
    // The first batch appears newest first as the view showed it, and the second batch is appended
    // after it.
    EXPECT_EQ(rows, "2026-12-11 10:00 Jan Kowalski 1 Wejście do systemu\n"
                    "2026-10-02 15:00 Jan Kowalski 2 Wyjście z systemu\n"
                    "2026-10-02 10:00 Jan Kowalski 1 Wejście do systemu\n"
                    "2026-11-20 10:00 Anna Nowak 1 Wejście do systemu\n");
    std::string perl;
    runCommand("perl -MXBase -e " +
                   shellQuote("my $t = XBase->new(shift) or die; print $t->last_record + 1, ' ', "
                              "join(',', $t->field_names), \"\\n\"") +
                   " " + shellQuote(admin.ArchivePath()) + " 2>&1",
               &perl);
    // last_record is zero-based, so adding 1 gives the record count, 4, followed by the five field
    // names.
    EXPECT_EQ(perl, "4 DNIA,CZAS,UZYTKOWNIK,ID_ZD,ZDARZENIE\n");
}

TEST_F(LogTest, ArchivingReportsAFailureAndLeavesTheLogWhole) {
    fill();
    ScriptedPrompter prompter;
    LogAdmin admin(site.session(), prompter);
    admin.Open();
    // A file that is not a table in the archive's place makes archiving fail.
    testsupport::writeFile(admin.ArchivePath(), "not a table");
    prompter.AnswerAsk(true);
    EXPECT_FALSE(admin.Archive());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, "Błąd !");
    EXPECT_EQ(prompter.messages()[0].text,
              "Nie udało się zarchiwizować LOG-u - prawdopodobnie pracują inni użytkownicy !");
    // After the failure the log still holds all six events, the work file is gone and the view
    // still shows six rows.
    EXPECT_EQ(site.events().size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(admin.WorkPath()));
    EXPECT_EQ(admin.QLog().rowCount(), 6u);
}

TEST_F(LogTest, TwoProcessesAppendingAtOnceLoseNoEvent) {
    const int each = 150;
    std::string helper = shellQuote(EVENTLOG_HELPER);
    std::string root = shellQuote(site.dataRoot());
    // Two helper processes append 150 events each at once; "wait %1 || exit 1" turns a failure of
    // the first into a non-zero status.
    std::string command = "(" + helper + " " + root + " " + std::to_string(each) + " A & " +
                          helper + " " + root + " " + std::to_string(each) +
                          " B & wait %1 || exit 1; wait %2)";
    ASSERT_EQ(runCommand(command), 0);
    auto events = site.events();
    std::set<std::string> users;
    for (const auto& e : events)
        users.insert(e.user);
    EXPECT_EQ(events.size(), 2u * each);
    // As many distinct users as events means no append was lost or overwritten; A-1 and B-150
    // stand for the first name of one helper and the last of the other.
    EXPECT_EQ(users.size(), 2u * each);
    EXPECT_TRUE(users.count("A-1") && users.count("B-150"));
}
