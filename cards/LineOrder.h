#pragma once
// What a card line offers and does: the cost-centre list of the employee's category and the
// department list, both valid in the month; and, when a cost centre is chosen, the line's
// order: a cost centre that takes no orders clears it, one that does opens the order picker
// with its rules and the line's order (or, when the line has none and the site books home
// orders, the employee's home order). The card windows ask; the decisions live here.
#include "CardEntry.h"
#include "CardReferences.h"
#include "OrderPicker.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

// The order picker as the card windows call it (the orders window in the program).
using OrderPickerFn = std::function<OrderPickResult(const OrderPickRequest&)>;

struct LineOrderStep {
    bool clear = false;                   // the order becomes 0 without asking
    std::optional<OrderPickRequest> pick; // ask the picker with this request
};

// The cost-centre and department lists of a card's lines for an employee of `category`.
struct LineChoices {
    std::vector<LineChoice> costCentres, departments;
    bool operator==(const LineChoices&) const = default;
};
LineChoices LineChoicesFor(const CardEntry& entry, int category);

// Nothing to do for an empty or unknown cost centre.
LineOrderStep LineOrderFor(const CardReferences& references, const std::string& costCentre,
                           int lineOrder, int homeOrder, bool homeOrders);

// The line's order after the picker answered: the picked one, 0 for "outside any order";
// none when the clerk closed the picker (the line keeps its order).
std::optional<int> OrderAfterPick(const OrderPickResult& result);

} // namespace ewidor
