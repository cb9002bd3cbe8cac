#pragma once
// "&Uzupełnienie katalogu zleceń": the orders of the previous year valid in its
// May-to-December part, with identifiers above the current year's counter, are
// carried into the current year's catalogue (keeping their identifiers, both halves
// of the year valid) unless an order of the same number and owner is there already;
// the counter then stands above every identifier carried; employees' home orders are
// linked again by number to the current catalogue.
//
// The catalogue and the counter are held exclusively while orders are carried, so
// no desktop adds an order meanwhile; running it twice adds nothing the second time.
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <string>
#include <vector>

namespace ewidor {

class TDane;

class OrderCarryOver {
public:
    struct Outcome {
        std::vector<int> inserted; // identifiers of the orders carried over
        int counter = 0;           // ZLECENIA afterwards
        int relinked = 0;          // employees whose ZL_ID changed
    };

    // `currentYear`: the calendar year of today's date.
    OrderCarryOver(Session& session, TDane& data, Prompter& prompter, WaitIndicator& wait,
                   int currentYear);

    // Checks the preconditions, carries the orders over and re-links home orders;
    // false (with the message) when refused or when other users hold the tables.
    bool Run();
    const Outcome& Result() const { return outcome_; }

private:
    bool preconditions();
    bool carry();
    void relink();

    Session& session_;
    TDane& data_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    int year_;
    std::string previousDir_;
    Outcome outcome_;
};

} // namespace ewidor
