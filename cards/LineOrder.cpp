/*
 * Turns a card line's state into what the card window should do. LineChoicesFor gives the
 * cost-centre and department lists that are valid in the card's month. LineOrderFor either clears
 * the line's order or builds an order-picker request from the chosen cost centre's rules.
 * OrderAfterPick maps the picker's answer to the line's new order.
 */
#include "LineOrder.h"

namespace ewidor {

LineChoices LineChoicesFor(const CardEntry& entry, int category) {
    const CardEntryContext& c = entry.context();
    return {entry.references().CostCentreChoices(category, c.month, c.yearSplit),
            entry.references().DepartmentChoices(c.month)};
}

LineOrderStep LineOrderFor(const CardReferences& references, const std::string& costCentre,
                           int lineOrder, int homeOrder, bool homeOrders) {
    LineOrderStep step;
    const CostCentreRules* rules = costCentre.empty() ? nullptr : references.CostCentre(costCentre);
    if (!rules) return step;
    if (!rules->czyZlec) {
        step.clear = true;
        return step;
    }
    OrderPickRequest request;
    request.mode = OrderMode::CardLine;
    request.digits = rules->cyfry;
    request.digitPosition = rules->ktoraCyf.empty() ? "0" : rules->ktoraCyf;
    request.costCentre = rules->code;
    request.outsideAllowed = rules->pozaZlec;
    // The line's own order is preselected first. With none (0), the employee's home order is used
    // only when the site books home orders. For example, lineOrder 0, homeOrder 17 and homeOrders
    // true give 17; with homeOrders false they give 0.
    request.preselectedId = lineOrder != 0 ? lineOrder : homeOrders ? homeOrder : 0;
    step.pick = request;
    return step;
}

std::optional<int> OrderAfterPick(const OrderPickResult& result) {
    if (result.picked) return result.id;
    if (result.outside) return 0;
    return std::nullopt;
}

} // namespace ewidor
