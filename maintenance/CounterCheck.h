#pragma once
// The counter check of the renovation: the counters of Licznik.dbf against the
// identifiers of the year's vacations, sick leaves and orders.
//
// A counter is never lowered: a number it handed out may belong to a record that was
// deleted here but delivered to the headquarters, so giving it out again would make
// two records of one identifier there. For the same reason duplicated vacation and
// sick-leave identifiers keep their first holder; only the later holders get new
// numbers. Duplicated order identifiers are reported and left, since cards refer to them.
#include "Prompter.h"
#include "WaitIndicator.h"

#include <string>
#include <vector>

namespace ewidor {

// The verdict on one counter and the identifiers it hands out, given in record order.
struct CounterVerdict {
    bool repaired = false;                          // the counter or identifiers were changed
    int counter = 0;                                // the counter's value afterwards
    std::vector<int> duplicates;                    // duplicated identifiers, rising
    std::vector<std::pair<size_t, int>> renumbered; // (position in `ids`, new identifier)
};

enum class CounterResult { NotChecked, Correct, Repaired, Wrong };

class CounterCheck {
public:
    CounterCheck(std::string yearDir, int year, Prompter& prompter, WaitIndicator& wait)
        : yearDir_(std::move(yearDir)), year_(year), prompter_(prompter), wait_(wait) {}

    // The rule for vacations and sick leaves: `renumber` gives later holders of a
    // duplicated identifier new numbers; orders are checked without it.
    static CounterVerdict Judge(const std::vector<int>& ids, int counter, bool renumber);
    static std::string ResultLine(CounterResult result);

    // Runs the check on the year directory; the caller holds the renovation flag.
    CounterResult Run();

private:
    std::string yearDir_;
    int year_;
    Prompter& prompter_;
    WaitIndicator& wait_;
};

} // namespace ewidor
