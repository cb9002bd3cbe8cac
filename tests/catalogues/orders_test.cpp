// The orders catalogue and picker on a real site: which orders each mode lists, the
// digit rule and validity, adding with identifiers from the counter, the checks of
// saving, and the refusals to delete an order in use, each with its exact message.
#include "CatalogueSite.h"
#include "OrderCatalogue.h"

#include "Dataset.h"
#include "Paths.h"

#include <gtest/gtest.h>

using namespace ewidor;
using namespace cataloguetest;

namespace {

// Keeps the catalogue's row order, so the expected lists below also check the ordering.
std::vector<std::string> listed(const OrderCatalogue& orders) {
    std::vector<std::string> out;
    for (const auto& r : orders.Rows())
        out.push_back(r.number);
    return out;
}

// Every picker request is a CardLine for cost centre 200. Position "0" means no digit rule:
// DigitNotice gives "" and ListCondition adds no POSITION clause.
OrderPickRequest picker(const char* position, const char* digits, bool outside = false,
                        int preselected = 0) {
    OrderPickRequest r;
    r.mode = OrderMode::CardLine;
    r.digitPosition = position;
    r.digits = digits;
    r.costCentre = "200";
    r.outsideAllowed = outside;
    r.preselectedId = preselected;
    return r;
}

// Starts a new order and types its fields.
void fill(OrderCatalogue& orders, const std::string& number, const std::string& name,
          bool early = true, bool late = true) {
    // ASSERT_TRUE in a void helper leaves only fill, not the calling test, so callers go on with
    // whatever state NewOrder left.
    ASSERT_TRUE(orders.NewOrder());
    orders.Form().number = number;
    orders.Form().name = name;
    orders.Form().early = early;
    orders.Form().late = late;
}

} // namespace

// The third argument is the month. With the split on, April (4) adds POCZ_ROKU=TRUE and May (5)
// adds KONC_ROKU=TRUE. With the split off, or in Catalogue mode, no validity clause is added and
// the digits are ignored. Digits "15" at position 3 become SUBSTRING(NR_ZLEC, 3, 1) tested against
// the quoted list '"1","5"'.
TEST(OrderList, ConditionTextsOfEveryMode) {
    OrderPickRequest catalogue{OrderMode::Catalogue, "15", "3"};
    EXPECT_EQ(OrderCatalogue::ListCondition(catalogue, true, 6),
              "WHERE (JEDNOSTKA=999 OR JEDNOSTKA=:JedNr) AND (ID_ZL>0)");
    EXPECT_EQ(OrderCatalogue::ListCondition(picker("3", "15"), true, 4),
              "WHERE (JEDNOSTKA=999 OR JEDNOSTKA=:JedNr) AND (ID_ZL>0) AND "
              "(POSITION(SUBSTRING(NR_ZLEC, 3, 1) IN '\"1\",\"5\"')>0) AND POCZ_ROKU=TRUE");
    EXPECT_EQ(OrderCatalogue::ListCondition(picker("0", ""), true, 5),
              "WHERE (JEDNOSTKA=999 OR JEDNOSTKA=:JedNr) AND (ID_ZL>0) AND KONC_ROKU=TRUE");
    EXPECT_EQ(OrderCatalogue::ListCondition(picker("0", ""), false, 5),
              "WHERE (JEDNOSTKA=999 OR JEDNOSTKA=:JedNr) AND (ID_ZL>0)");
}

TEST(OrderList, PickerListsByDigitRuleAndPartOfTheYear) {
    struct Case {
        OrderMode mode;
        const char* position;
        const char* digits;
        int month;
        bool split;
        std::vector<std::string> expected;
    };
    // 003100 is listed in April but not in May, and 001500 the other way round. So each holds only
    // one part of the year, which the save and edit tests confirm for 001500.
    const Case cases[] = {
        // The catalogue lists every order of the group and the centre, whatever its validity.
        {OrderMode::Catalogue,
         "4",
         "15",
         4,
         true,
         {"001023", "001500", "002015", "002300", "003100", "003300", "003400"}},
        {OrderMode::CardLine,
         "0",
         "",
         4,
         true,
         {"001023", "002015", "002300", "003100", "003300", "003400"}},
        {OrderMode::CardLine,
         "0",
         "",
         5,
         true,
         {"001023", "001500", "002015", "002300", "003300", "003400"}},
        // Without the split of the year the validity flags do not restrict.
        {OrderMode::HomeOrder,
         "0",
         "",
         5,
         false,
         {"001023", "001500", "002015", "002300", "003100", "003300", "003400"}},
        // Fourth digit 1 or 5: 003100 in April, 001500 from May.
        {OrderMode::CardLine, "4", "15", 4, true, {"003100"}},
        {OrderMode::CardLine, "4", "15", 9, true, {"001500"}},
        // Third digit 1 only.
        {OrderMode::HomeOrder, "3", "1", 4, true, {"001023"}},
        {OrderMode::CardLine, "2", "9", 4, true, {}},
    };
    // Each case gets a fresh site, so no state leaks between cases. The month and the split are
    // set before the catalogue is built and opened. An empty prompter shows that listing raises no
    // message, even when nothing matches.
    for (const Case& c : cases) {
        CatalogueSite site;
        site.session.SelectedMonth = c.month;
        site.session.settings.KwiecienKoncemRoku = c.split;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        OrderPickRequest request = picker(c.position, c.digits);
        request.mode = c.mode;
        ASSERT_TRUE(c.mode == OrderMode::Catalogue ? orders.OpenCatalogue()
                                                   : orders.OpenPicker(request));
        EXPECT_EQ(listed(orders), c.expected)
            << c.position << "/" << c.digits << " month " << c.month;
        EXPECT_TRUE(site.prompter.entries().empty());
    }
}

// With outsideAllowed and a preselected id, opening makes kHome current. Pick returns that row's
// id, number and name. Outside returns picked false, outside true and id 0.
TEST(OrderPicker, PreselectsPicksAndWorksOutsideAnOrder) {
    CatalogueSite site;
    OrderCatalogue orders(site.session, site.data, site.prompter);
    ASSERT_TRUE(orders.OpenPicker(picker("0", "", true, kHome)));
    ASSERT_NE(orders.CurrentRow(), nullptr);
    EXPECT_EQ(orders.CurrentRow()->id, kHome);
    EXPECT_TRUE(orders.Actions().pick);
    EXPECT_TRUE(orders.Actions().outside);
    OrderPickResult picked = orders.Pick();
    EXPECT_TRUE(picked.picked);
    EXPECT_EQ(picked.id, kHome);
    EXPECT_EQ(picked.number, "003300");
    EXPECT_EQ(picked.name, "Macierzyste");
    OrderPickResult outside = orders.Outside();
    EXPECT_FALSE(outside.picked);
    EXPECT_TRUE(outside.outside);
    EXPECT_EQ(outside.id, 0);
    // Type-to-find by number: "0033" reaches 003300, "9" finds nothing.
    EXPECT_EQ(orders.Rows()[*orders.FindByPrefix("0033")].number, "003300");
    EXPECT_FALSE(orders.FindByPrefix("9"));

    // Reopening without outsideAllowed turns off both the action and what Outside() reports.
    ASSERT_TRUE(orders.OpenPicker(picker("0", "", false)));
    EXPECT_FALSE(orders.Actions().outside);
    EXPECT_FALSE(orders.Outside().outside);
}

// The notice names the position ("czwartą" for 4, "pierwszą" for 1). Several digits read "jedną z
// cyfr: "1,5"", while a single digit is quoted alone.
TEST(OrderPicker, NewOrderAnnouncesTheDigitRuleAndIsNotListedWhenItBreaksIt) {
    const std::pair<OrderPickRequest, std::string> cases[] = {
        {picker("4", "15"), "Na stanowisku kosztów 200 dostępne są tylko zlecenia o numerach \n"
                            "posiadających jako czwartą cyfrę - jedną z cyfr: \"1,5\"  !"},
        {picker("1", "7"), "Na stanowisku kosztów 200 dostępne są tylko zlecenia o numerach \n"
                           "posiadających jako pierwszą cyfrę \"7\"  !"},
    };
    for (const auto& [request, notice] : cases)
        EXPECT_EQ(OrderCatalogue::DigitNotice(request), notice);
    EXPECT_EQ(OrderCatalogue::DigitNotice(picker("0", "15")), "");

    CatalogueSite site;
    // With CyfryNumeruZlecenia at 4, "12" is saved as "0012". Its fourth digit is 2, so the
    // "4"/"15" rule excludes it from the list.
    site.session.params.CyfryNumeruZlecenia = 4;
    OrderCatalogue orders(site.session, site.data, site.prompter);
    ASSERT_TRUE(orders.OpenPicker(picker("4", "15")));
    fill(orders, "12", "Nowe na montażu");
    // The Yes is queued before Save. Save first shows the digit notice and then asks the
    // confirmation question, whose default is No.
    site.prompter.AnswerAsk(true);
    ASSERT_TRUE(orders.Save());
    EXPECT_EQ(site.shown(), (std::vector<std::string>{
                                "Uwaga !|" + cases[0].second,
                                " Proszę się upewnić !|Zlecenie nr 0012 - Nowe na montażu\n\n"
                                "Czy na pewno numer jest poprawny i chcesz je zapisać ?"}));
    EXPECT_TRUE(site.prompter.entries()[1].defaultNo);
    // Saved with the counter's identifier and padded to four digits; its fourth digit is 2,
    // so the picker does not list it.
    auto rows = readTable(pathNoCase(site.year, "KATZLEC.DBF"), {"ID_ZL", "NR_ZLEC", "JEDNOSTKA"});
    // The new row takes the counter's value as its id, and the counter moves on by exactly one.
    EXPECT_EQ(rows.back(), (std::vector<std::string>{std::to_string(kCounter), "0012", "7"}));
    EXPECT_EQ(site.counter(), kCounter + 1);
    EXPECT_EQ(listed(orders), std::vector<std::string>{"003100"});
}

TEST(OrderSave, ChecksInOrderWithTheirMessages) {
    struct Case {
        const char* number;
        const char* name;
        bool early, late;
        std::string message; // empty: saved
        OrderField field;
    };
    // Each case has one fault. On a refusal, LastFailure names the field, editing continues and
    // Cancel leaves the 8 orders. A saved case makes 9.
    const Case cases[] = {
        {"555", "", true, true, "Proszę wpisać nazwę zlecenia !", OrderField::Name},
        {"", "Bez numeru", true, true, "Proszę wpisać numer zlecenia !", OrderField::Number},
        {"555", "Bez okresu", false, false, "Proszę zaznaczyć okres kiedy obowiązuje zlecenie !",
         OrderField::Validity},
        // The central 001023 and the group's own 002015 hold their numbers all year.
        {"1023", "Jak centralne", true, false, "Zlecenie o numerze 001023 już jest zapisane !",
         OrderField::Number},
        {"002015", "Jak własne", false, true, "Zlecenie o numerze 002015 już jest zapisane !",
         OrderField::Number},
        // The central 001500 holds May to December: January to April is free, both are not.
        {"1500", "Pół roku", true, true, "Zlecenie o numerze 001500 już jest zapisane !",
         OrderField::Number},
        {"1500", "Pół roku", true, false, "", OrderField::None},
        // Another group's local order does not count.
        {"4500", "Jak obce", true, true, "", OrderField::None},
    };
    for (const Case& c : cases) {
        CatalogueSite site;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        ASSERT_TRUE(orders.OpenCatalogue());
        fill(orders, c.number, c.name, c.early, c.late);
        // Only cases that pass the checks reach the question. A refused save shows just the
        // warning, as the comparison below requires.
        if (c.message.empty()) site.prompter.AnswerAsk(true);
        bool saved = orders.Save();
        EXPECT_EQ(saved, c.message.empty()) << c.number << " " << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(site.shown(), std::vector<std::string>{"Uwaga !|" + c.message});
            EXPECT_EQ(orders.LastFailure(), c.field);
            EXPECT_TRUE(orders.Editing());
            orders.Cancel();
            EXPECT_EQ(site.orderNumbers().size(), 8u);
        } else {
            EXPECT_EQ(site.orderNumbers().size(), 9u);
            EXPECT_EQ(orders.CurrentRow()->name, c.name);
        }
    }
}

// Answering No returns false and keeps the form open without writing. Cancel then ends editing,
// still with 8 orders.
TEST(OrderSave, NoOnTheQuestionKeepsEditingAndWritesNothing) {
    CatalogueSite site;
    OrderCatalogue orders(site.session, site.data, site.prompter);
    ASSERT_TRUE(orders.OpenCatalogue());
    fill(orders, "777", "Namysł");
    site.prompter.AnswerAsk(false);
    EXPECT_FALSE(orders.Save());
    EXPECT_TRUE(orders.Editing());
    EXPECT_EQ(site.orderNumbers().size(), 8u);
    orders.Cancel();
    EXPECT_FALSE(orders.Editing());
    EXPECT_EQ(site.orderNumbers().size(), 8u);
}

// The central 001500 cannot be removed, and its number and flags are locked. Save keeps "001500",
// F and T and writes only the new name. Editing asks no confirmation question.
TEST(OrderEdit, CentralKeepsItsValidityButTakesANewName) {
    CatalogueSite site;
    OrderCatalogue orders(site.session, site.data, site.prompter);
    ASSERT_TRUE(orders.OpenCatalogue());
    orders.SetCurrent(*orders.FindByPrefix("0015"));
    EXPECT_FALSE(orders.Actions().remove); // central: no deleting
    ASSERT_TRUE(orders.EditOrder());
    EXPECT_FALSE(orders.Form().numberEditable);
    EXPECT_FALSE(orders.Form().flagsEditable);
    orders.Form().name = "Nowa nazwa";
    orders.Form().number = "999999"; // not editable: ignored
    ASSERT_TRUE(orders.Save());
    auto rows = readTable(pathNoCase(site.year, "KATZLEC.DBF"),
                          {"NR_ZLEC", "NAZWA_ZL", "POCZ_ROKU", "KONC_ROKU"});
    EXPECT_EQ(rows[4], (std::vector<std::string>{"001500", "Nowa nazwa", "F", "T"}));
    EXPECT_TRUE(site.prompter.entries().empty());
}

TEST(OrderEdit, LockedByAnotherUserIsRefused) {
    CatalogueSite site;
    // A second dataset holding kEarly in edit() keeps the record locked, and 0031 reaches that
    // same record. EditOrder is refused until other.cancel() releases it.
    xb::Dataset other(pathNoCase(site.year, "KATZLEC.DBF"));
    other.open();
    ASSERT_TRUE(other.locate({{"ID_ZL", xb::Value(double(kEarly))}}));
    other.edit();
    OrderCatalogue orders(site.session, site.data, site.prompter);
    ASSERT_TRUE(orders.OpenCatalogue());
    orders.SetCurrent(*orders.FindByPrefix("0031"));
    EXPECT_FALSE(orders.EditOrder());
    EXPECT_EQ(site.shown(),
              std::vector<std::string>{"Konflikt sieciowy !|Operacja chwilowo niemożliwa !\n\nInny "
                                       "użytkownik edytuje to zlecenie !"});
    other.cancel();
    EXPECT_TRUE(orders.EditOrder());
}

TEST(OrderNew, CounterHeldElsewhereRefusesAndAppendsNothing) {
    CatalogueSite site;
    // Opening the counter file exclusively makes NewOrder fail before any form opens. The counter
    // is unchanged once it is released.
    xb::OpenOptions exclusive;
    exclusive.exclusive = true;
    xb::Dataset counter(pathNoCase(site.year, "Licznik.dbf"), exclusive);
    counter.open();
    OrderCatalogue orders(site.session, site.data, site.prompter);
    ASSERT_TRUE(orders.OpenCatalogue());
    EXPECT_FALSE(orders.NewOrder());
    EXPECT_FALSE(orders.Editing());
    EXPECT_EQ(site.shown(),
              std::vector<std::string>{"Konflikt sieciowy !|Operacja chwilowo niemożliwa - inny "
                                       "użytkownik blokuje licznik !"});
    counter.close();
    EXPECT_EQ(site.counter(), kCounter);
}

// Deleting is refused when the order appears on a card, archived cards of the year included, or is
// an employee's home order. The message lists each holder, and all 8 orders remain.
TEST(OrderDelete, RefusedWhileInUseWithItsMessages) {
    struct Case {
        const char* prefix;
        std::string message;
    };
    const std::string head = "Usunięcie niemożliwe !|Usunięcie zlecenia nr ";
    const Case cases[] = {
        {"002015", head + "002015 - \"Malowanie\"  jest niemożliwe !\n\nZlecenie to występuje w "
                          "następujących kartach:\n"
                          "    Kowalski Jan - karta z dnia 5 marca 2026 r.\n"},
        // Archived cards of the year count as well.
        {"002300", head + "002300 - \"Używane w archiwum\"  jest niemożliwe !\n\nZlecenie to "
                          "występuje w następujących "
                          "kartach:\n    Kowalski Jan - karta z dnia 12 stycznia 2026 r.\n"},
        {"003300", head + "003300 - \"Macierzyste\"  jest niemożliwe !\n\nZlecenie to zapisane "
                          "jest jako macierzyste "
                          "zlecenie pracowników:\n                  Jan Kowalski\n"},
    };
    for (const Case& c : cases) {
        CatalogueSite site;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        ASSERT_TRUE(orders.OpenCatalogue());
        orders.SetCurrent(*orders.FindByPrefix(c.prefix));
        // The remove action is offered for these orders, so the refusal comes from Delete's own
        // checks.
        EXPECT_TRUE(orders.Actions().remove);
        EXPECT_FALSE(orders.Delete());
        EXPECT_EQ(site.shown(), std::vector<std::string>{c.message});
        EXPECT_EQ(site.orderNumbers().size(), 8u);
    }
}

TEST(OrderDelete, OnlyInTheNewestYearAndAfterTheQuestion) {
    CatalogueSite site;
    // A later year exists (2027), so deleting in this site's 2026 is refused before any question
    // is asked.
    site.session.LastYear = 2027;
    OrderCatalogue orders(site.session, site.data, site.prompter);
    ASSERT_TRUE(orders.OpenCatalogue());
    orders.SetCurrent(*orders.FindByPrefix("0034"));
    EXPECT_FALSE(orders.Delete());
    EXPECT_EQ(site.shown(), std::vector<std::string>{
                                "Uwaga !|Usuwanie zleceń dozwolone jest tylko w roku 2027 !"});

    site.session.LastYear = 2026;
    const std::string question =
        "Proszę się upewnić ...|Zlecenie nr 003400 - \"Tylko zwolniony\" \n\n"
        "Czy na pewno chcesz je usunąć  ?";
    // No leaves the order in place. Yes with the same question deletes it, leaving 7 orders, and
    // the prefix then finds nothing.
    site.prompter.AnswerAsk(false);
    EXPECT_FALSE(orders.Delete());
    EXPECT_EQ(site.shown().back(), question);
    EXPECT_EQ(site.orderNumbers().size(), 8u);
    // A dismissed employee's home order does not hold it.
    site.prompter.AnswerAsk(true);
    EXPECT_TRUE(orders.Delete());
    EXPECT_EQ(site.shown().back(), question);
    EXPECT_EQ(site.orderNumbers().size(), 7u);
    EXPECT_FALSE(orders.FindByPrefix("0034"));
}

TEST(OrderAccess, RefusedWithoutRightOrOrdersOfTheYear) {
    {
        CatalogueSite site;
        // Without the right, both ways of opening are refused, and the first message names the
        // missing right.
        site.session.Users[0].rights.EdycjaZbior = false;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        EXPECT_FALSE(orders.OpenCatalogue());
        EXPECT_FALSE(orders.OpenPicker(picker("0", "")));
        EXPECT_EQ(
            site.shown()[0],
            "Uwaga !|Brak uprawnienia \"Edycja kart pracy, katalogów, Otw./Zam. miesięcy\" !");
    }
    {
        CatalogueSite site;
        site.session.CurrentUser = -2;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        EXPECT_FALSE(orders.OpenCatalogue());
        EXPECT_EQ(site.shown(),
                  std::vector<std::string>{"Uwaga !|Proszę się najpierw zalogować !"});
    }
    {
        CatalogueSite site;
        // With the year's order file gone, the catalogue will not open and points the clerk to
        // loading files from the central office.
        std::filesystem::remove(pathNoCase(site.year, "KATZLEC.DBF"));
        OrderCatalogue orders(site.session, site.data, site.prompter);
        EXPECT_FALSE(orders.OpenCatalogue());
        EXPECT_EQ(site.shown(),
                  std::vector<std::string>{"Brak zleceń na rok 2026 !|Proszę wykonać \"Wczytanie "
                                           "zbiorów z centrali\" !"});
    }
    {
        // Signed out while the window was open: the next action is refused.
        CatalogueSite site;
        OrderCatalogue orders(site.session, site.data, site.prompter);
        ASSERT_TRUE(orders.OpenCatalogue());
        // Signing out after opening is caught by NewOrder before the counter is touched: its value
        // stays kCounter.
        site.session.CurrentUser = -2;
        EXPECT_FALSE(orders.NewOrder());
        EXPECT_EQ(site.counter(), kCounter);
    }
}
