// The employee catalogue on a real site: Polish order and type-to-find, the three
// ways of admission, every check of saving with its exact message (the MAPA
// combination check among them), the home order request, dismissal and the
// conflicts with another desktop.
#include "CatalogueSite.h"
#include "EmployeeCatalogue.h"

#include "Dataset.h"
#include "Paths.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ewidor;
using namespace cataloguetest;

namespace {

// The site is declared first, so it exists before the catalogue is built on its session, data,
// prompter and wait.
struct Catalogue {
    CatalogueSite site;
    EmployeeCatalogue employees;
    explicit Catalogue(bool withMapa = true, bool homeOrders = true)
        : site(withMapa), employees(site.session, site.data, site.prompter, site.wait) {
        // Set after the catalogue is built; every test calls Open afterwards.
        site.session.settings.JestMacierzysteZlecenie = homeOrders;
    }
    // Returns the given fields of employee nrEw, or an empty vector when no live KOS row has that
    // number, which is how tests prove a record was never written.
    std::vector<std::string> kos(int nrEw, const std::vector<std::string>& fields) const {
        // The field list is NR_EW followed by the requested fields, built by a lambda called in
        // place, so row[0] is the number and the rest is returned.
        for (auto row : readTable(pathNoCase(site.root, "KOS.DBF"), [&] {
                 std::vector<std::string> f{"NR_EW"};
                 f.insert(f.end(), fields.begin(), fields.end());
                 return f;
             }())) {
            if (row[0] == std::to_string(nrEw)) return {row.begin() + 1, row.end()};
        }
        return {};
    }
};

// The display column of each shown row, in list order.
std::vector<std::string> names(const EmployeeCatalogue& e) {
    std::vector<std::string> out;
    for (const auto& r : e.Rows())
        out.push_back(r.pracownik);
    return out;
}

// Category, cost centre, department and percentage of a valid employee of group 7.
void fillValid(EmployeeCatalogue& e) {
    e.SetSurname("Nowicki");
    e.SetFirstName("Tomasz");
    e.SetCategory(0); // Robotnicy
    e.SetCostCentre("100");
    e.SetDepartment("01");
    e.SetEtat(100);
}

} // namespace

TEST(EmployeeList, PolishOrderAndTypeToFind) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    EXPECT_EQ(c.employees.Caption(), "Wydział siódmy - Spis pracowników");
    // Sorted by the Polish alphabet, with Ł after L, Ś after S and Ż after Z; Nowak of group 12
    // and Wilk of group 999 are not listed.
    EXPECT_EQ(names(c.employees),
              (std::vector<std::string>{"Kowalski Jan", "Lis Piotr", "Łukasik Anna", "Sowa Adam",
                                        "Śliwa Iga", "Zając Ewa", "Żak Olga"}));
    // Prefixes match without regard to case but keep Polish letters apart: "s" finds Sowa, not
    // Śliwa, and "l" finds Lis, not Łukasik. "śL" shows that the case of later letters does not
    // matter either.
    const std::pair<const char*, const char*> cases[] = {
        {"ł", "Łukasik Anna"}, {"Ś", "Śliwa Iga"},  {"śL", "Śliwa Iga"}, {"s", "Sowa Adam"},
        {"ż", "Żak Olga"},     {"za", "Zając Ewa"}, {"l", "Lis Piotr"},
    };
    for (auto [prefix, name] : cases) {
        auto row = c.employees.FindBySurnamePrefix(prefix);
        ASSERT_TRUE(row) << prefix;
        EXPECT_EQ(c.employees.Rows()[*row].pracownik, name) << prefix;
    }
    // No surname starts with x, so no row is found.
    EXPECT_FALSE(c.employees.FindBySurnamePrefix("x"));
    // Row 2 is Łukasik, whose STATUS 2 names the category Administracja.
    EXPECT_EQ(c.employees.Rows()[2].kategoria, "Administracja");
    // Kowalski's 104 hours, 6240 minutes, shown as days of 8 hours: 13.
    EXPECT_EQ(EmployeeCatalogue::DaysText(c.employees.Rows()[0].vacationMinutes), "13");
}

TEST(EmployeeList, DisplayFormsAndMasks) {
    // NumberText splits thousands with a space. EtatText and DaysText use a decimal comma and drop
    // a zero fraction, e.g. 5040 minutes are 84 hours, 10,5 days.
    EXPECT_EQ(EmployeeCatalogue::NumberText(123456), "123 456");
    EXPECT_EQ(EmployeeCatalogue::NumberText(101), "101");
    EXPECT_EQ(EmployeeCatalogue::EtatText(12.5), "12,5 %");
    EXPECT_EQ(EmployeeCatalogue::EtatText(100), "100 %");
    EXPECT_EQ(EmployeeCatalogue::DaysText(0), "0");
    EXPECT_EQ(EmployeeCatalogue::DaysText(6240), "13");
    EXPECT_EQ(EmployeeCatalogue::DaysText(5040), "10,5");
    // NameMask capitalises only the first letter and lowers the rest, Polish letters included,
    // even after a hyphen.
    EXPECT_EQ(EmployeeCatalogue::NameMask("łUKASIK"), "Łukasik");
    EXPECT_EQ(EmployeeCatalogue::NameMask("żak-nowak"), "Żak-nowak");
    // ParseEtat takes a comma or a dot as the decimal sign and refuses empty text or trailing
    // letters.
    EXPECT_EQ(EmployeeCatalogue::ParseEtat("12,5"), 12.5);
    EXPECT_EQ(EmployeeCatalogue::ParseEtat("100.01"), 100.01);
    EXPECT_EQ(EmployeeCatalogue::ParseEtat(""), std::nullopt);
    EXPECT_EQ(EmployeeCatalogue::ParseEtat("1a"), std::nullopt);
}

TEST(EmployeeAdmission, RefusedNumbers) {
    struct Case {
        std::string number;
        int digits;
        std::string message;
    };
    // Each case opens a fresh catalogue. With CyfryNumeruPracownika at 4, the three-digit 555 is
    // refused with the digit count in the message; empty text and "0" are refused without it. 101
    // is already in this group.
    const Case cases[] = {
        {"", 0, "Błąd !|Proszę podać poprawny numer ewidencyjny !"},
        {"0", 0, "Błąd !|Proszę podać poprawny numer ewidencyjny !"},
        {"555", 4, "Błąd !|Proszę podać poprawny numer ewidencyjny (4 cyfr) !"},
        {"101", 0,
         "Przyjmowanie pracownika|Kowalski Jan (Nr ewid.: 101) już jest w ewidencji tej grupy "
         "pracowników !"},
    };
    for (const Case& k : cases) {
        Catalogue c;
        c.site.session.params.CyfryNumeruPracownika = k.digits;
        ASSERT_TRUE(c.employees.Open());
        c.employees.Admit();
        // A refused number keeps the catalogue at number entry and marks the number field as
        // failed.
        EXPECT_FALSE(c.employees.Continue(k.number));
        EXPECT_EQ(c.site.shown(), std::vector<std::string>{k.message});
        EXPECT_EQ(c.employees.State(), EmployeeState::NumberEntry);
        EXPECT_EQ(c.employees.LastFailure(), EmployeeField::Number);
    }
}

TEST(EmployeeAdmission, NewNumberIsAppendedWithTheGroupsDepartment) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    c.employees.Admit();
    // Next is offered at number entry.
    EXPECT_TRUE(c.employees.Actions().next);
    ASSERT_TRUE(c.employees.Continue("555"));
    EXPECT_EQ(c.employees.State(), EmployeeState::Editing);
    EXPECT_FALSE(c.employees.CostCentresShown()); // until a category is chosen
    EXPECT_FALSE(c.employees.CategoryPosition());
    // Only the categories that list group 007 are offered.
    ASSERT_EQ(c.employees.Categories().size(), 2u);
    EXPECT_EQ(c.employees.Categories()[1].second, "Administracja");
    fillValid(c.employees);
    EXPECT_TRUE(c.employees.CostCentresShown());
    c.employees.SetEtat(12.5);
    ASSERT_TRUE(c.employees.Save());
    EXPECT_TRUE(c.site.prompter.entries().empty());
    // The row is written with group 7, STATUS 1 from Robotnicy and the group's department 01. ETAT
    // has two decimals and ZL_ID is 0 for no home order.
    EXPECT_EQ(
        c.kos(555, {"NAZWISKO", "IMIE", "JEDN", "STATUS", "ST_KOSZ", "ODDZIAL", "ETAT", "ZL_ID"}),
        (std::vector<std::string>{"Nowicki", "Tomasz", "7", "1", "100", "01", "12.50", "0"}));
    // Both the catalogue and the session record that staff changed.
    EXPECT_TRUE(c.employees.StaffChanged());
    EXPECT_TRUE(c.site.session.StaffChanged);
    // The list grows from seven rows to eight.
    EXPECT_EQ(c.employees.Rows().size(), 8u);
}

TEST(EmployeeAdmission, CancelledNewNumberLeavesNothing) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    c.employees.Admit();
    ASSERT_TRUE(c.employees.Continue("556"));
    // Cancel is offered for a new number, and cancelling writes nothing to KOS.
    EXPECT_TRUE(c.employees.Actions().cancel);
    c.employees.Cancel();
    EXPECT_EQ(c.employees.State(), EmployeeState::Browsing);
    EXPECT_TRUE(c.kos(556, {"NAZWISKO"}).empty());
}

TEST(EmployeeAdmission, FromAnotherGroupMovesAtOnceAndMustBeSaved) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    c.employees.Admit();
    // Answers yes to the move question before the number is given.
    c.site.prompter.AnswerAsk(true);
    ASSERT_TRUE(c.employees.Continue("201"));
    // The question uses "ją" for Nowak Maria, where Wilk Karol below gets "go".
    EXPECT_EQ(c.site.shown(),
              std::vector<std::string>{"Przyjmowanie pracownika|Numer 201 posiada Nowak Maria !\n\n"
                                       "Czy chcesz ją przyjąć do tej grupy pracowników ?"});
    // The move question defaults to yes.
    EXPECT_FALSE(c.site.prompter.entries()[0].defaultNo);
    // The group change is posted; the details keep the record's data.
    EXPECT_EQ(c.kos(201, {"JEDN", "ODDZIAL"}), (std::vector<std::string>{"7", "03"}));
    EXPECT_EQ(c.employees.Surname(), "Nowak");
    EXPECT_EQ(c.employees.Department(), "01");
    // With the move already posted, cancel is not offered and the record must be saved.
    EXPECT_FALSE(c.employees.Actions().cancel);
    EXPECT_TRUE(c.employees.Actions().save);
    // Her category (Dyrekcja) is not offered to group 7: nothing selected, no saving.
    EXPECT_FALSE(c.employees.CategoryPosition());
    // Her STATUS 3 is not among group 7's categories, so no category is selected and the save is
    // refused on the category.
    EXPECT_FALSE(c.employees.Save());
    EXPECT_EQ(c.site.shown().back(), "Błąd !|Proszę określić kategorię pracownika !");
    c.employees.SetCategory(0);
    c.employees.SetCostCentre("100");
    ASSERT_TRUE(c.employees.Save());
    // The save keeps her 75 % etat and writes STATUS 1 and department 01.
    EXPECT_EQ(c.kos(201, {"JEDN", "STATUS", "ODDZIAL", "ETAT"}),
              (std::vector<std::string>{"7", "1", "01", "75.00"}));
}

TEST(EmployeeAdmission, DismissedNumberAskedWithGoAndNoLeavesIt) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    c.employees.Admit();
    // A no leaves the dismissed employee in group 999 and the catalogue at number entry.
    c.site.prompter.AnswerAsk(false);
    EXPECT_FALSE(c.employees.Continue("301"));
    EXPECT_EQ(c.site.shown(),
              std::vector<std::string>{"Przyjmowanie pracownika|Numer 301 posiada Wilk Karol !\n\n"
                                       "Czy chcesz go przyjąć do tej grupy pracowników ?"});
    EXPECT_EQ(c.employees.State(), EmployeeState::NumberEntry);
    EXPECT_EQ(c.kos(301, {"JEDN"}), std::vector<std::string>{"999"});
    // Yes re-admits the dismissed employee with his data.
    c.site.prompter.AnswerAsk(true);
    ASSERT_TRUE(c.employees.Continue("301"));
    EXPECT_EQ(c.kos(301, {"JEDN", "NAZWISKO", "ZLECENIE"}),
              (std::vector<std::string>{"7", "Wilk", "003400"}));
}

TEST(EmployeeSave, EveryCheckInOrderWithItsMessage) {
    struct Case {
        const char* what;
        std::function<void(EmployeeCatalogue&)> change;
        std::string message; // empty: saved
        EmployeeField field;
    };
    // Each case changes one thing on Lis. STATUS 3 is Dyrekcja, which group 7 is not offered. The
    // etat must lie from 12.5 to 100 inclusive, so 12.4 and 100.01 fail. Department 03 with centre
    // 100 and no order is not a MAPA triple, and that failure marks the cost centre.
    const Case cases[] = {
        {"surname", [](auto& e) { e.SetSurname(" "); }, "Błąd !|Proszę wpisać nazwisko !",
         EmployeeField::Surname},
        {"first name", [](auto& e) { e.SetFirstName(""); }, "Błąd !|Proszę wpisać imię !",
         EmployeeField::FirstName},
        {"category", [](auto& e) { e.Record().set("STATUS", 3.0); },
         "Błąd !|Proszę określić kategorię pracownika !", EmployeeField::Category},
        {"cost centre", [](auto& e) { e.SetCostCentre(""); },
         "Błąd !|Proszę określić macierzyste stanowisko kosztów pracownika !",
         EmployeeField::CostCentre},
        {"department", [](auto& e) { e.SetDepartment(""); },
         "Błąd !|Proszę określić macierzysty oddział pracownika !", EmployeeField::Department},
        {"no etat", [](auto& e) { e.SetEtat(std::nullopt); },
         "Błąd !|Proszę wpisać procent etatu pracownika !", EmployeeField::Etat},
        {"12.4", [](auto& e) { e.SetEtat(12.4); },
         "Uwaga !|Etat nie może być mniejszy niż 12.5 % !", EmployeeField::Etat},
        {"100.01", [](auto& e) { e.SetEtat(100.01); },
         "Uwaga !|Etat nie może być większy niż 100 % !", EmployeeField::Etat},
        {"12.5", [](auto& e) { e.SetEtat(12.5); }, "", EmployeeField::None},
        {"100", [](auto& e) { e.SetEtat(100); }, "", EmployeeField::None},
        {"outside an order where MAPA does not permit it", [](auto& e) { e.SetDepartment("03"); },
         "Błędnie określone stanowisko kosztów, oddział lub zlecenie !|Centrala nie dopuszcza "
         "możliwości pracy poza "
         "zleceniem\nna stanowisku kosztów 100 - Produkcja i oddziale 03 - Trzeci\nw m-cach "
         "styczeń-kwiecień 2026 r.  !",
         EmployeeField::CostCentre},
    };
    for (const Case& k : cases) {
        Catalogue c;
        ASSERT_TRUE(c.employees.Open());
        ASSERT_TRUE(c.employees.Edit(103)) << k.what; // Lis Piotr: valid as he is
        k.change(c.employees);
        bool saved = c.employees.Save();
        EXPECT_EQ(saved, k.message.empty()) << k.what;
        if (k.message.empty()) {
            // A successful save shows nothing and returns to browsing; a refused one stays in
            // editing.
            EXPECT_TRUE(c.site.prompter.entries().empty()) << k.what;
            EXPECT_EQ(c.employees.State(), EmployeeState::Browsing);
        } else {
            EXPECT_EQ(c.site.shown(), std::vector<std::string>{k.message}) << k.what;
            EXPECT_EQ(c.employees.LastFailure(), k.field) << k.what;
            EXPECT_EQ(c.employees.State(), EmployeeState::Editing);
        }
    }
    // Saving at the lower bound stores ETAT as "12.50".
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    ASSERT_TRUE(c.employees.Edit(103));
    c.employees.SetEtat(12.5);
    ASSERT_TRUE(c.employees.Save());
    EXPECT_EQ(c.kos(103, {"ETAT"}), std::vector<std::string>{"12.50"});
}

TEST(EmployeeSave, CombinationCheckAgainstMapa) {
    {
        // With home orders: the exact triple; Kowalski's 003300 is permitted on 100/01 only.
        Catalogue c;
        // With home orders the whole triple must be in MAPA: 100/03/003300 is not, 100/01/003300
        // is.
        ASSERT_TRUE(c.employees.Open());
        ASSERT_TRUE(c.employees.Edit(101));
        c.employees.SetDepartment("03");
        EXPECT_FALSE(c.employees.Save());
        // The message names centre, department and order, and the months January to April because
        // April is selected.
        EXPECT_EQ(
            c.site.shown(),
            std::vector<std::string>{
                "Błędnie określone stanowisko kosztów, oddział lub zlecenie !|Centrala nie "
                "dopuszcza możliwości pracy\nna stanowisku kosztów 100 - Produkcja , oddziale "
                "03 - Trzeci i zleceniu 003300\nw m-cach styczeń-kwiecień 2026 r.  !"});
        c.employees.SetDepartment("01");
        EXPECT_TRUE(c.employees.Save());
    }
    {
        // Without home orders: the nearest key must carry the cost centre and department; in May.
        Catalogue c(true, false);
        // May is selected, so the message speaks of May to December.
        c.site.session.SelectedMonth = 5;
        ASSERT_TRUE(c.employees.Open());
        ASSERT_TRUE(c.employees.Edit(102)); // Łukasik, Administracja, 200/01
        // MAPA has no 200/03 in any form, so the pair is refused.
        c.employees.SetDepartment("03");
        EXPECT_FALSE(c.employees.Save());
        EXPECT_EQ(c.site.shown(),
                  std::vector<std::string>{
                      "Błędnie określone stanowisko kosztów lub oddział !|Centrala "
                      "nie dopuszcza możliwości pracy\nna stanowisku kosztów 200 - "
                      "Montaż , oddziale 03 - Trzeci\nw m-cach maj-grudzień 2026 r.  !"});
        c.employees.SetCostCentre(
            "100"); // 100/03 exists (with an order): enough without home orders
        EXPECT_TRUE(c.employees.Save());
    }
    {
        // No MAPA in the year: no combination check.
        Catalogue c(false);
        ASSERT_TRUE(c.employees.Open());
        ASSERT_TRUE(c.employees.Edit(101));
        c.employees.SetDepartment("03");
        EXPECT_TRUE(c.employees.Save());
        EXPECT_TRUE(c.site.prompter.entries().empty());
    }
}

// Each missing step is refused with its own message and no request. The category is checked first,
// then the cost centre, then whether the centre has orders at all, which 300 does not.
TEST(EmployeeHomeOrder, RequestFollowsTheCostCentre) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    c.employees.Admit();
    ASSERT_TRUE(c.employees.Continue("557"));
    EXPECT_FALSE(c.employees.HomeOrderRequest());
    c.employees.SetCategory(1); // Administracja
    EXPECT_FALSE(c.employees.HomeOrderRequest());
    c.employees.SetCostCentre("300");
    EXPECT_FALSE(c.employees.HomeOrderRequest());
    EXPECT_EQ(
        c.site.shown(),
        (std::vector<std::string>{
            "Wybór zlecenia niemożliwy.|Proszę najpierw określić kategorię pracownika !",
            "Wybór zlecenia niemożliwy.|Proszę najpierw określić macierzyste stanowisko kosztów !",
            "Stanowisko kosztów 300|Na tym stanowisku kosztów nie występują zlecenia !"}));
    c.employees.SetCostCentre("200");
    // Centre 200 gives a request that carries its KTORA_CYF and CYFRY. It refuses work outside an
    // order, as POZA_ZLEC is false, and preselects nothing, since no home order is set.
    auto request = c.employees.HomeOrderRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->mode, OrderMode::HomeOrder);
    EXPECT_EQ(request->digitPosition, "4");
    EXPECT_EQ(request->digits, "15");
    EXPECT_EQ(request->costCentre, "200");
    EXPECT_FALSE(request->outsideAllowed);
    EXPECT_EQ(request->preselectedId, 0);
    // A picked order is shown as its number and name.
    c.employees.SetHomeOrder(OrderPickResult{true, false, kEarly, "003100", "Transport"});
    EXPECT_EQ(c.employees.HomeOrderText(), "003100 - Transport");
    c.employees.SetHomeOrder(OrderPickResult{}); // "Zamknij": unchanged
    EXPECT_EQ(c.employees.HomeOrderText(), "003100 - Transport");
    // Clearing leaves the text empty.
    c.employees.ClearHomeOrder();
    EXPECT_EQ(c.employees.HomeOrderText(), "");
}

TEST(EmployeeDismissal, MovesToGroup999AfterTheQuestion) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    // A no to the question leaves the employee where he is.
    c.site.prompter.AnswerAsk(false);
    EXPECT_FALSE(c.employees.Dismiss(106));
    c.site.prompter.AnswerAsk(true);
    EXPECT_TRUE(c.employees.Dismiss(106));
    // Both tries asked the same question, and it defaults to no.
    EXPECT_EQ(c.site.shown(), (std::vector<std::string>{
                                  "Zwalnianie pracownika|Sowa Adam\n\nCzy na pewno zwolnić ?",
                                  "Zwalnianie pracownika|Sowa Adam\n\nCzy na pewno zwolnić ?"}));
    EXPECT_TRUE(c.site.prompter.entries()[0].defaultNo);
    // Dismissal moves him to group 999 and keeps his data; he leaves the list, and staff counts as
    // changed.
    EXPECT_EQ(c.kos(106, {"JEDN", "NAZWISKO"}), (std::vector<std::string>{"999", "Sowa"}));
    EXPECT_FALSE(c.employees.RowOf(106));
    EXPECT_TRUE(c.site.session.StaffChanged);
}

TEST(EmployeeConflicts, AnotherDesktopHoldsOrMovedTheEmployee) {
    Catalogue c;
    ASSERT_TRUE(c.employees.Open());
    // A second dataset on KOS finds Sowa and enters editing, so his record is taken by another
    // desktop.
    xb::Dataset other(pathNoCase(c.site.root, "KOS.DBF"));
    other.open();
    ASSERT_TRUE(other.locate({{"NR_EW", xb::Value(106.0)}}));
    other.edit();
    c.site.prompter.AnswerAsk(true);
    // Even after a yes, the dismissal is refused while the record is taken, with a message that
    // only informs.
    EXPECT_FALSE(c.employees.Dismiss(106));
    c.site.prompter.AnswerAsk(false); // editing: try again? No
    // Edit asks whether to try again, and the no answer gives up.
    EXPECT_FALSE(c.employees.Edit(106));
    EXPECT_EQ(
        c.site.shown(),
        (std::vector<std::string>{
            "Zwalnianie pracownika|Sowa Adam\n\nCzy na pewno zwolnić ?",
            "Operacja chwilowo niemożliwa !!|Sowa Adam jest edytowany przez innego użytkownika "
            "!\n\nProszę spróbować za chwilę ...",
            "Konflikt sieciowy !|Sowa Adam jest edytowany przez innego użytkownika !\n\nCzy "
            "próbować jeszcze raz  ?"}));
    // The other desktop dismisses him meanwhile.
    other.set("JEDN", 999.0);
    other.post();
    // Edit now finds him in group 999, reports it, drops his row and stays browsing.
    EXPECT_FALSE(c.employees.Edit(106));
    EXPECT_EQ(c.site.shown().back(),
              "Sowa Adam|Pracownik został już zwolniony przez innego użytkownika !");
    EXPECT_EQ(c.employees.State(), EmployeeState::Browsing);
    EXPECT_FALSE(c.employees.RowOf(106));
}

TEST(EmployeeAccess, RightsYearAndCostCentres) {
    {
        Catalogue c;
        // Without valid rights, Open is refused.
        c.site.session.RightsValid = false;
        EXPECT_FALSE(c.employees.Open());
        EXPECT_EQ(c.site.shown(),
                  std::vector<std::string>{"Uwaga !|Minął okres Twoich uprawnień !"});
    }
    {
        Catalogue c;
        // With the year's cost centres gone, Open is refused and asks for the central files to be
        // read in.
        std::filesystem::remove(pathNoCase(c.site.year, "STAKOSZ.DBF"));
        EXPECT_FALSE(c.employees.Open());
        EXPECT_EQ(c.site.shown(),
                  std::vector<std::string>{"Brak stanowisk kosztów na rok 2026 !|Proszę wykonać "
                                           "\"Wczytanie zbiorów z centrali\" !"});
    }
    {
        Catalogue c;
        // With a later last year than the one selected, the check refuses and names the year to
        // select.
        c.site.session.LastYear = 2027;
        ASSERT_TRUE(c.employees.Open());
        c.employees.Check();
        EXPECT_EQ(c.site.shown(),
                  std::vector<std::string>{"Uwaga !|Aby wykonać kontrolę poprawności pracowników "
                                           "należy wybrać rok 2027 !"});
        // The vacation fields become editable only once the user holds MozeUrlopy.
        EXPECT_FALSE(c.employees.VacationEditable());
        c.site.session.Users[0].rights.MozeUrlopy = true;
        EXPECT_TRUE(c.employees.VacationEditable());
    }
}
