// "&Uzupełnienie katalogu zleceń" on a real site with the previous year's catalogue:
// what is carried over and what not, the counter, the re-linking of home orders,
// twice in a row adding nothing the second time, and each refusal with its message.
#include "CatalogueSite.h"
#include "OrderCarryOver.h"

#include "Dataset.h"
#include "Paths.h"
#include "Table.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ewidor;
using namespace cataloguetest;

namespace {

using ewidor::test::Row;

// Unlike the site's builder, POCZ_ROKU is always true here and only KONC_ROKU can be cleared.
Row order(int id, const char* number, const char* name, int unit, bool late = true) {
    return {{"ID_ZL", xb::Value(double(id))},
            {"NR_ZLEC", xb::Value(std::string(number))},
            {"NAZWA_ZL", xb::Value(std::string(name))},
            {"JEDNOSTKA", xb::Value(double(unit))},
            {"POCZ_ROKU", xb::Value(true)},
            {"KONC_ROKU", xb::Value(late)}};
}

// Appends one record with the given fields; any field not named stays as blankRecord left it.
void append(const std::string& path, const Row& row) {
    auto t = xb::Table::open(path);
    xb::Record r = t->blankRecord();
    for (const auto& [f, v] : row)
        r.set(f, v);
    t->append(r);
}

// The site of 2026 (counter 20) with 2025's catalogue beside it.
struct CarrySite {
    CatalogueSite site;
    std::string previous;
    // yearDir(2025) gives the previous year's directory, where the 2025 catalogue is written
    // beside 2026.
    CarrySite() : previous(site.fx.yearDir(2025)) {
        site.fx.table(
            "KATZLEC", previous,
            {order(5, "000005", "Pod licznikiem", 7),            // not above the counter
             order(21, "005555", "Przechodzi", 7),               // carried
             order(22, "001023", "Jest już centralne", 999),     // same number and owner exist
             order(23, "006000", "Tylko do kwietnia", 7, false), // not valid May to December
             order(25, "007777", "Obcej grupy", 12),             // carried: another group's own
             order(26, "008888", "Numer zajęty", 7), // carried, but 26 is taken this year
             order(30, "", "Bez numeru", 7)});       // no number: not read
        // Takes id 26 in 2026 under a different number, so the 2025 order 26 cannot keep its id
        // when carried.
        append(pathNoCase(site.year, "KATZLEC.DBF"), order(26, "009999", "Dopisane ręcznie", 7));
        // Employees whose home order numbers are looked up again.
        append(pathNoCase(site.root, "KOS.DBF"), {{"NR_EW", xb::Value(108.0)},
                                                  {"NAZWISKO", xb::Value(std::string("Bąk"))},
                                                  {"JEDN", xb::Value(7.0)},
                                                  {"ZLECENIE", xb::Value(std::string("005555"))},
                                                  {"ZL_ID", xb::Value(99.0)}});
        // Cis, in group 7, has 004500, which in 2026 is only group 12's order, with a stale ZL_ID
        // of 98.
        append(pathNoCase(site.root, "KOS.DBF"), {{"NR_EW", xb::Value(109.0)},
                                                  {"NAZWISKO", xb::Value(std::string("Cis"))},
                                                  {"JEDN", xb::Value(7.0)},
                                                  {"ZLECENIE", xb::Value(std::string("004500"))},
                                                  {"ZL_ID", xb::Value(98.0)}});
        site.session.SelectedMonth = 1;
    }
    std::vector<std::vector<std::string>> orders() const {
        return readTable(pathNoCase(site.year, "KATZLEC.DBF"),
                         {"ID_ZL", "NR_ZLEC", "JEDNOSTKA", "POCZ_ROKU", "KONC_ROKU"});
    }
    // Looks the employee up by NR_EW as text, e.g. "108"; returns an empty string when no live row
    // has that number.
    std::string homeOrderId(int nrEw) const {
        for (const auto& r : readTable(pathNoCase(site.root, "KOS.DBF"), {"NR_EW", "ZL_ID"}))
            if (r[0] == std::to_string(nrEw)) return r[1];
        return "";
    }
};

} // namespace

TEST(OrderCarryOver, CarriesOnceRelinksAndTwiceAddsNothing) {
    CarrySite c;
    OrderCarryOver carry(c.site.session, c.site.data, c.site.prompter, c.site.wait, 2026);
    ASSERT_TRUE(carry.Run());
    // Traced from a counter of 20: 2025's order 5 is not above it, 22 matches an existing number
    // and owner, 23 is not valid May to December and 30 has no number. That leaves 21, 25 and 26;
    // 26 is taken, so it enters as 27, and the counter then stands at 28.
    EXPECT_EQ(carry.Result().inserted, (std::vector<int>{21, 25, 27}));
    EXPECT_EQ(c.site.counter(), 28);
    auto rows = c.orders();
    // Nine rows stood before the run: the site's eight plus the hand-added 26. The three new ones
    // follow them in the order they were inserted.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[9], (std::vector<std::string>{"21", "005555", "7", "T", "T"}));
    EXPECT_EQ(rows[10], (std::vector<std::string>{"25", "007777", "12", "T", "T"}));
    EXPECT_EQ(rows[11], (std::vector<std::string>{"27", "008888", "7", "T", "T"}));
    // Bąk's 005555 is now order 21; Cis's 004500 belongs to group 12 only, so it stays.
    EXPECT_EQ(c.homeOrderId(108), "21");
    EXPECT_EQ(c.homeOrderId(109), "98");
    EXPECT_EQ(c.homeOrderId(101), "7");
    // Only Bąk is relinked; Kowalski's 003300 already points at order 7.
    EXPECT_EQ(carry.Result().relinked, 1);
    EXPECT_EQ(c.site.shown(), std::vector<std::string>{
                                  "Uwaga !|Po zakończonym uzupełnianiu zleceń proszę uruchomić "
                                  "\"Konserwację systemu\" !"});
    // The wait window showed one text and is hidden again once the run ends.
    EXPECT_EQ(c.site.wait.texts, std::vector<std::string>{"Trwa uzupełnianie ..."});
    EXPECT_FALSE(c.site.wait.shown);

    // The second run finds nothing above the counter: nothing added, the counter one up.
    OrderCarryOver again(c.site.session, c.site.data, c.site.prompter, c.site.wait, 2026);
    ASSERT_TRUE(again.Run());
    EXPECT_TRUE(again.Result().inserted.empty());
    EXPECT_EQ(c.orders().size(), 12u);
    EXPECT_EQ(c.site.counter(), 29);
    EXPECT_EQ(again.Result().relinked, 0);
}

TEST(OrderCarryOver, HomeOrderPrefersACentralOrderFirstInTableOrder) {
    CarrySite c;
    // 003300 exists as group 7's order 7; a central 003300 appended after it does not win,
    // a central one first in table order does (here: 001023 central first, then group 7's).
    append(pathNoCase(c.site.year, "KATZLEC.DBF"), order(40, "003300", "Centralne drugie", 999));
    // Group 7's own 001023, id 41, placed after the central order 1 in table order.
    append(pathNoCase(c.site.year, "KATZLEC.DBF"), order(41, "001023", "Własne drugie", 7));
    // Employee 110 holds 001023 under ZL_ID 41, the later of its two matches.
    append(pathNoCase(c.site.root, "KOS.DBF"), {{"NR_EW", xb::Value(110.0)},
                                                {"JEDN", xb::Value(7.0)},
                                                {"ZLECENIE", xb::Value(std::string("001023"))},
                                                {"ZL_ID", xb::Value(41.0)}});
    OrderCarryOver carry(c.site.session, c.site.data, c.site.prompter, c.site.wait, 2026);
    ASSERT_TRUE(carry.Run());
    // Kowalski keeps 7, because the group's own 003300 comes before the central one in the table.
    EXPECT_EQ(c.homeOrderId(101), "7");
    // Employee 110 gets 1, because the central 001023 comes first in the table.
    EXPECT_EQ(c.homeOrderId(110), "1");
}

TEST(OrderCarryOver, RefusalsWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(CarrySite&)> setup;
        int currentYear;
        std::string message;
    };
    // With no 2027 directory the year counts as not opened; with one, but 2026 selected in the
    // session, the run asks for the current year instead.
    const Case cases[] = {
        {"year not opened", [](CarrySite&) {}, 2027,
         "Rok 2027 nie został jeszcze otwarty !|Proszę najpierw wykonać \"Otwarcie roku\" !"},
        {"another year selected", [](CarrySite& c) { c.site.fx.yearDir(2027); }, 2027,
         "Uwaga !|Aby uzupełnić katalog zleceń należy wybrać bieżący rok !"},
        {"no previous catalogue",
         [](CarrySite& c) { std::filesystem::remove(pathNoCase(c.previous, "KATZLEC.DBF")); }, 2026,
         "Uwaga !|Brak katalogu zleceń z roku poprzedniego !"},
        {"no catalogue this year",
         [](CarrySite& c) { std::filesystem::remove(pathNoCase(c.site.year, "KATZLEC.DBF")); },
         2026, "Uwaga !|Najpierw należy pobrać i wczytać zbiory centrali z roku 2026 !"},
        {"without the right",
         [](CarrySite& c) { c.site.session.Users[0].rights.EdycjaZbior = false; }, 2026,
         "Uwaga !|Brak uprawnienia \"Edycja kart pracy, katalogów, Otw./Zam. miesięcy\" !"},
    };
    // Each case starts from a fresh site and changes one thing. A refusal must show exactly one
    // message and leave the counter at kCounter.
    for (const Case& k : cases) {
        CarrySite c;
        k.setup(c);
        OrderCarryOver carry(c.site.session, c.site.data, c.site.prompter, c.site.wait,
                             k.currentYear);
        EXPECT_FALSE(carry.Run()) << k.what;
        EXPECT_EQ(c.site.shown(), std::vector<std::string>{k.message}) << k.what;
        EXPECT_EQ(c.site.counter(), kCounter) << k.what;
    }
}

TEST(OrderCarryOver, OtherUsersWorkingRefuseAndChangeNothing) {
    // Either table held open by another dataset is enough to refuse the whole run.
    for (const char* held : {"KATZLEC.DBF", "Licznik.dbf"}) {
        CarrySite c;
        xb::Dataset other(pathNoCase(c.site.year, held));
        other.open(); // a desktop working with the table
        OrderCarryOver carry(c.site.session, c.site.data, c.site.prompter, c.site.wait, 2026);
        EXPECT_FALSE(carry.Run()) << held;
        EXPECT_EQ(
            c.site.shown(),
            std::vector<std::string>{"Brak możliwości uzupełnienia !|Pracują inni użytkownicy "
                                     "\nProszę spróbować po ich wyjściu z programu !"})
            << held;
        other.close();
        // After the refusal the catalogue still has its nine rows and the counter its 20.
        EXPECT_EQ(c.orders().size(), 9u);
        EXPECT_EQ(c.site.counter(), kCounter);
    }
}
