#pragma once
// The headquarters' central orders of a year merged into the site's catalogue of orders
// (KATZLEC): an order counts as the same when its number and POCZ_ROKU are the same, whoever
// owns it. Central orders the catalogue lacks are appended (owner 999, identifiers from the
// counter ZLECENIA); every order of the same number and POCZ_ROKU takes the central name; the
// central order takes the central KONC_ROKU. Nothing is ever deleted: local orders stay, and so
// do central orders the headquarters no longer sends.
//
// Runs inside the caller's transaction: the catalogue is opened shared and each changed order
// locked, so a desktop editing one of them makes the whole load fail (5035) rather than half
// of it; the counter table is opened exclusively, as every counter step does.
#include <string>

namespace xb {
class Table;
}

namespace ewidor {

struct OrderMergeResult {
    int added = 0;       // central orders appended
    int renamed = 0;     // orders that took the central name
    int revalidated = 0; // central orders whose KONC_ROKU changed
    int counter = 0;     // ZLECENIA afterwards
    bool changed() const { return added + renamed + revalidated > 0; }
};

class OrderMerge {
public:
    // Merges the central file into the catalogue; throws xb::Error.
    static OrderMergeResult Merge(const std::string& centralFile, const std::string& catalogue,
                                  const std::string& counterFile);
    // The largest ID_ZL of a catalogue (deleted orders count: cards may still name them).
    static int HighestId(xb::Table& catalogue);
    // Sets ZLECENIA above every identifier of the catalogue, never below where it stood, so
    // no identifier is handed out twice; returns the new value.
    static int RaiseCounter(const std::string& counterFile, int highestId);
    // The counter's value now (1 when the table has no row yet).
    static int CounterOf(xb::Table& counters);
};

} // namespace ewidor
