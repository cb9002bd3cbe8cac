/*
 * Derives the enabled actions from the window facts in one pass: browsing with at least one card
 * opens the list actions, and a card of the absence registers cannot be edited, deleted or
 * duplicated.
 */
#include "CardWindowState.h"

namespace ewidor {

CardActions ActionsOf(const CardWindowFacts& f) {
    CardActions a;
    const bool editing = f.mode == CardMode::Editing || f.mode == CardMode::Inserting;
    const bool searching = f.mode == CardMode::Searching;
    a.nowa = !editing && !searching;
    const bool listed = a.nowa && f.cards > 0;
    a.edytuj = listed && !f.absenceHours;
    a.zapisz = editing;
    // Once a supplementary card was saved or deleted in this edit, the edit can no longer be
    // cancelled.
    a.anuluj = searching || (editing && !f.supplementaryChanged);
    a.usun = a.edytuj;
    a.powiel = a.edytuj && !f.timeOff;
    a.kasuj = listed;
    a.szukaj = f.cards >= 2 && !editing && !searching;
    a.znajdz = searching;
    a.sortuj = listed;
    a.kartyUzup = f.severalCards && f.allLinesInUse && !searching;
    a.koniec = a.nowa || searching;
    a.przewijanie = listed;
    return a;
}

} // namespace ewidor
