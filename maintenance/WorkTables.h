#pragma once
// The working tables that period views and reports leave in a year directory when a
// desktop dies before it drops them. The renovation removes those written a whole day
// or more before the start of today: a view of another desktop started yesterday
// evening may still be open, one started the day before yesterday is not.
#include <ctime>
#include <string>
#include <vector>

namespace ewidor {

class WorkTables {
public:
    // The name patterns ('?' one character), compared without regard to case.
    static const std::vector<std::string>& Patterns();
    static bool Matches(const std::string& fileName);
    // Removes the stale working tables of `yearDir`; `startOfToday` is today's local
    // midnight. Returns the names removed, in name order.
    static std::vector<std::string> RemoveStale(const std::string& yearDir,
                                                std::time_t startOfToday);
    // Today's local midnight.
    static std::time_t StartOfToday();
};

} // namespace ewidor
