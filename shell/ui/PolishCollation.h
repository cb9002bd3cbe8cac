#pragma once
// The one ordering of names in the program: the Polish alphabet (Ą after A, Ł after L,
// Ś after S, Ź and Ż last), case ignored first. Every list, picker and report that
// shows names in order sorts with it; SQL ORDER BY of the engine orders the same way.
#include <QString>

#include <algorithm>
#include <string>
#include <string_view>

namespace ewidor {

// Negative, zero or positive as `a` orders before, with or after `b`.
int ComparePolish(std::string_view a, std::string_view b);
int ComparePolish(const QString& a, const QString& b);
inline int ComparePolish(const char* a, const char* b) {
    return ComparePolish(std::string_view(a), std::string_view(b));
}

struct PolishLess {
    bool operator()(std::string_view a, std::string_view b) const {
        return ComparePolish(a, b) < 0;
    }
    bool operator()(const QString& a, const QString& b) const { return ComparePolish(a, b) < 0; }
};

// Sorts `items` by the text `key` gives for each, keeping equal names in their order.
template <class Container, class Key> void SortPolish(Container& items, Key key) {
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return ComparePolish(key(a), key(b)) < 0;
    });
}

} // namespace ewidor
