#pragma once
// The order picker as its callers see it (the employee catalogue for a home order,
// the card windows for each hour line).
//
// A caller fills an OrderPickRequest from the cost centre of the line (STAKOSZ:
// CYFRY, KTORA_CYF, KOD, POZA_ZLEC) and the line's current ID_ZL, hands it to the
// orders window TSpisZlecQ and reads the OrderPickResult when the window closes:
//
//     OrderCatalogue orders(session, data, prompter);   // may live for the whole run
//     TSpisZlecQ picker(orders, parent);                 // likewise
//     OrderPickResult r = picker.Pick(request);          // modal; nothing shown when refused
//     if (r.picked)        line.ZL_ID = r.id;            // "&Wybierz"
//     else if (r.outside)  line.ZL_ID = 0;               // "&Poza zleceniem"
//     // neither: "&Zamknij", or the window refused to open: keep the line as it was
//
// The picker lists the orders of the selected year visible to the selected group
// (central 999 and the group's own), valid in the selected month's part of the year
// when the site splits the year after April, and, when the cost centre restricts
// digits, only those whose number has one of the allowed digits at the position.
// The clerk may add an order while picking; the restriction is then announced, not
// enforced. The session's group, year and month are read when the picker opens.
#include <string>

namespace ewidor {

enum class OrderMode {
    Catalogue = 0, // the orders catalogue of the menu: list, add, edit, delete
    HomeOrder = 1, // picking an employee's home order
    CardLine = 2,  // picking the order of an hour line of a card
};

struct OrderPickRequest {
    OrderMode mode = OrderMode::CardLine;
    std::string digits;              // CYFRY: the allowed digit characters (up to 10)
    std::string digitPosition = "0"; // KTORA_CYF: "0" no restriction, else "1" to "4"
    std::string costCentre;          // KOD, named in the messages
    bool outsideAllowed = false;     // POZA_ZLEC: work outside any order allowed
    int preselectedId = 0;           // the current ID_ZL, 0 for none
};

struct OrderPickResult {
    bool picked = false;  // an order was chosen with "&Wybierz" (or a double click)
    bool outside = false; // "&Poza zleceniem": the caller clears the order (ID 0)
    int id = 0;           // ID_ZL of the chosen order; 0 otherwise
    std::string number;   // NR_ZLEC of the chosen order
    std::string name;     // NAZWA_ZL of the chosen order
};

} // namespace ewidor
