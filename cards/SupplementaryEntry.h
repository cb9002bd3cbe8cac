#pragma once
// The rules of the supplementary cards of one employee's day: the list, a new card, the
// record lock from edit to post, the save checks in their order (each refusal with its
// message and the line the window focuses), the closed-month guard, the post and the
// delete. The main card's total work follows every save and delete in the table; the
// window reclassifies the main card being edited from the new supplementary total.
#include "CardEntry.h"

#include <optional>
#include <vector>

namespace ewidor {

// Which actions of the supplementary card window are enabled.
struct SupplementaryFacts {
    bool mainEditing = false; // the main card is being edited or inserted
    bool editing = false;     // a supplementary card is being edited or inserted
    size_t count = 0;         // supplementary cards of the day
    bool currentFull = false; // the current card's six lines all hold time
};

struct SupplementaryActions {
    bool nowa = false, edytuj = false, usun = false, zapisz = false, anuluj = false, powrot = false;
    bool operator==(const SupplementaryActions&) const = default;
};

SupplementaryActions ActionsOf(const SupplementaryFacts& facts);

class SupplementaryEntry {
public:
    SupplementaryEntry(CardEntry& entry, CardTable& cards, CardEmployee employee, xb::Date day);
    ~SupplementaryEntry();

    CardEntry& Entry() { return entry_; }
    const CardEmployee& Employee() const { return employee_; }
    const xb::Date& Day() const { return day_; }

    // The day's supplementary cards, by KTORA.
    std::vector<Card> List();
    xb::Record BlankCard() { return cards_.BlankCard(); }
    // A new card of the day (numbered when saved); none, with the refusal shown, when nine exist.
    std::optional<xb::Record> New(Prompter& prompter);
    // Re-locates card `ktora` and locks it until the post or CancelEdit; false with the message shown.
    bool BeginEdit(int ktora, Prompter& prompter, Card& card);
    void CancelEdit();

    // The save checks; none when the card may be stored. `previousTotal` is the card's line
    // total when its edit began, `mainTotalWork` the main card's total work now (minutes).
    std::optional<CardRefusal> CheckSave(xb::Record& card, int previousTotal, int mainTotalWork) const;
    // Checks, packing, the month re-read and the post; every refusal shown through the prompter.
    SaveOutcome Save(xb::Record& card, uint32_t recno, int previousTotal, int mainTotalWork,
                     Prompter& prompter);
    // Asks, then deletes card `ktora`; false when nothing was deleted.
    bool Delete(int ktora, Prompter& prompter, std::optional<char>* monthState);

private:
    std::optional<Card> relocate(int ktora, Prompter& prompter);
    void release();

    CardEntry& entry_;
    CardTable& cards_;
    CardEmployee employee_;
    xb::Date day_;
    uint32_t locked_ = 0;
};

} // namespace ewidor
