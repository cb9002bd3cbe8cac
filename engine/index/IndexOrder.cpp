/*
 * Holds the out-of-line comparisons between entries, and between an entry and a bound, for
 * ascending and descending-key orders. Key bytes compare unsigned through memcmp, and record
 * numbers break ties.
 */
#include "IndexOrder.h"

#include <algorithm>
#include <cstring>

namespace xb {

namespace {

int compareKeys(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c;
    // When one key is a prefix of the other, the shorter comes first: "AB" sorts before "ABC".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int compareRecnos(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// The key part of a bound comparison: the entry's key against the bound's prefix.
int compareKeyToBound(const IndexEntry& e, const Bound& b) {
    size_t n = b.prefix.size();
    size_t have = std::min(n, e.key.size());
    int c = std::memcmp(e.key.data(), b.prefix.data(), have);
    if (c != 0) return c;
    // A key that matches the bound's bytes but stops short lies before it: key "AB" against prefix
    // "ABC" gives -1.
    return have < n ? -1 : 0;
}

} // namespace

int compareDescendingKeys(const IndexEntry& a, const IndexEntry& b) {
    int c = compareKeys(b.key, a.key);
    return c != 0 ? c : compareRecnos(a.recno, b.recno);
}

int compareToBound(const IndexEntry& e, const Bound& b) {
    int c = compareKeyToBound(e, b);
    // A bound with recno 0 is decided by the key bytes alone.
    if (c != 0 || b.recno == 0) return c;
    return compareRecnos(e.recno, b.recno);
}

int compareToBoundDescendingKeys(const IndexEntry& e, const Bound& b) {
    int c = compareKeyToBound(e, b);
    // Only the key part is negated, so equal keys keep ascending record order.
    if (c != 0 || b.recno == 0) return -c;
    return compareRecnos(e.recno, b.recno);
}

} // namespace xb
