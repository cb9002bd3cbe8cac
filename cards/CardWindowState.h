#pragma once
// Which actions of the daily card window are enabled, from its mode and the current
// card. Re-evaluated after every change; the window only shows the answer.
#include <cstddef>

namespace ewidor {

enum class CardMode { Browsing, Editing, Inserting, Searching };

struct CardWindowFacts {
    CardMode mode = CardMode::Browsing;
    size_t cards = 0;                  // cards in the list
    bool absenceHours = false;         // the current card belongs to the absence registers
    bool timeOff = false;              // the current card has hours taken off
    bool supplementaryChanged = false; // a supplementary card was saved or deleted in this edit
    bool severalCards = false;         // the employee's category has CZY_KILKA
    bool allLinesInUse = false;        // the six lines of the card hold time
};

struct CardActions {
    bool nowa = false, edytuj = false, zapisz = false, anuluj = false, usun = false, powiel = false,
         kasuj = false, szukaj = false, znajdz = false, sortuj = false, kartyUzup = false,
         koniec = false, przewijanie = false;
    bool operator==(const CardActions&) const = default;
};

CardActions ActionsOf(const CardWindowFacts& facts);

} // namespace ewidor
