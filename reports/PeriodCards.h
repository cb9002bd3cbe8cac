#pragma once
// The cards of a period for the printout of one employee: every card (main and
// supplementary) of the selected group between two days of the selected year, copied
// into a working table "DruGGGCC.dbf" of the year directory; the employees found there
// to choose from, and the chosen employee's cards in the order the printout lists them.
// The caller deletes the table when the printout is done.
#include "CardTable.h"
#include "Field.h"
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

// What the period window hands to the printout of one employee's cards.
struct CardPrintChoice {
    std::string CardPrintTable; // in YearDir
    int nrEw = 0;
    std::string name;
    xb::Date from, to;
    std::string TytulRaportu;
};

class PeriodCards {
public:
    static constexpr const char* kNoCardsTitle = "Uwaga !";
    static constexpr const char* kNoCardsText =
        "Za ten okres nie ma zapisanej żadnej dziennej karty pracy !";

    // Needs a signed-in user and a selected group; `from` <= `to`, both in SelectedYear.
    // Returns the table's file name in YearDir; nothing found: the message above, the empty
    // table deleted, none.
    static std::optional<std::string> Check(const Session& session, Prompter& prompter,
                                            WaitIndicator* wait, xb::Date from, xb::Date to);
    // Each employee of the table once, in Polish order of names.
    static std::vector<PackageEmployee> Employees(const std::string& path);
    // The employee's cards of the table by day, the main card before its supplementary ones.
    static std::vector<xb::Record> CardsOf(const std::string& path, int nrEw);
    // Every card of the table in the order it holds them (the period sums' printouts).
    static std::vector<xb::Record> AllCards(const std::string& path);
    // The printout's title: name + " - zestawienie dziennych kart pracy za okres od dnia ...".
    static std::string Title(const std::string& name, const xb::Date& from, const xb::Date& to);
    static void Remove(const std::string& yearDir, const std::string& table);
};

} // namespace ewidor
