/*
 * Applies the rules for the supplementary cards of one employee's day, on top of CardEntry and
 * CardTable. BeginEdit finds a card again by KTORA and locks its record. locked_ holds that record
 * number until CancelEdit, the destructor, a post that ends the edit, or a successful post clears
 * it. Save runs CheckSave, packs the lines and writes inside the closed-month guard and one
 * transaction. Delete checks the month first, asks, then deletes the card and recomputes the day
 * total the same way. ActionsOf derives the window's buttons from the edit state.
 */
#include "SupplementaryEntry.h"

#include "CardLayout.h"
#include "DataErrors.h"
#include "Error.h"
#include "Transaction.h"

namespace ewidor {
namespace {

constexpr int kDayMinutes = 1440;
constexpr const char* kWarning = "Uwaga ...";
const Message kGone{"Uwaga !", "Ta karta została już usunięta przez innego użytkownika !"};

int ktoraOf(const xb::Record& r) {
    return static_cast<int>(r.number("KTORA"));
}

void show(Prompter& prompter, const Message& m) {
    prompter.ShowMessage(m.title, m.text);
}

} // namespace

SupplementaryActions ActionsOf(const SupplementaryFacts& f) {
    SupplementaryActions a;
    // Idle means the main card is open for editing but no supplementary card is. For example,
    // mainEditing true, editing false, count 2 and currentFull false enable Edit and Delete but
    // not New.
    const bool idle = f.mainEditing && !f.editing;
    a.nowa = idle && (f.count == 0 || f.currentFull);
    a.edytuj = idle && f.count > 0;
    a.usun = a.edytuj;
    a.zapisz = a.anuluj = f.editing;
    a.powrot = !f.editing;
    return a;
}

SupplementaryEntry::SupplementaryEntry(CardEntry& entry, CardTable& cards, CardEmployee employee,
                                       xb::Date day)
    : entry_(entry), cards_(cards), employee_(std::move(employee)), day_(day) {}

SupplementaryEntry::~SupplementaryEntry() {
    // Drops any lock still held, so a window closed in the middle of an edit leaves no record
    // locked.
    release();
}

std::vector<Card> SupplementaryEntry::List() {
    return cards_.SupplementaryCards(employee_.nrEw, day_);
}

std::optional<xb::Record> SupplementaryEntry::New(Prompter& prompter) {
    std::optional<Message> refusal;
    auto number = cards_.NextSupplementaryNumber(employee_.nrEw, day_, &refusal);
    if (!number) {
        show(prompter, *refusal);
        return std::nullopt;
    }
    xb::Record card = cards_.BlankCard();
    // The new record is tied to the package, the day and the employee. KTORA gets the number the
    // table offers now.
    card.set("NUMER", static_cast<double>(entry_.context().packageNumber));
    card.set("Z_DNIA", day_);
    card.set("NR_EW", static_cast<double>(employee_.nrEw));
    card.set("NAZWISKO", employee_.name);
    card.set("KTORA", static_cast<double>(*number));
    return card;
}

std::optional<Card> SupplementaryEntry::relocate(int ktora, Prompter& prompter) {
    // Searches a fresh list by KTORA, since another desktop may have deleted the card after the
    // window listed it. When it is gone, the "already deleted" message is shown.
    for (auto& c : List())
        if (ktoraOf(c.record) == ktora) return c;
    show(prompter, kGone);
    return std::nullopt;
}

bool SupplementaryEntry::BeginEdit(int ktora, Prompter& prompter, Card& card) {
    auto found = relocate(ktora, prompter);
    if (!found) return false;
    try {
        // A lock failure arrives as xb::Error and is shown as an edit error. locked_ is set only
        // after the lock succeeded.
        cards_.Lock(found->recno);
    } catch (const xb::Error& e) {
        show(prompter, EditErrorMessage(e));
        return false;
    }
    locked_ = found->recno;
    card = *found;
    // The card is read again after locking, so the edit starts from the stored contents and not
    // from the read made before the lock.
    for (auto& c : List()) // as stored now, under the lock
        if (c.recno == found->recno) card = c;
    return true;
}

void SupplementaryEntry::release() {
    // 0 means no lock is held, so release may run any number of times.
    if (locked_ != 0) cards_.Unlock(locked_);
    locked_ = 0;
}

void SupplementaryEntry::CancelEdit() {
    release();
}

std::optional<CardRefusal> SupplementaryEntry::CheckSave(xb::Record& card, int previousTotal,
                                                         int mainTotalWork) const {
    // The line checks run first, in line order, and the first refusal wins. The totals are checked
    // only after that.
    for (int line = 0; line < CardLayout::kLines; ++line)
        if (auto refusal = entry_.CheckLine(card, line, employee_)) return refusal;
    const int total = CardLayout::LinesMinutes(card);
    const CardFocus firstLine{CardField::Line, 0};
    if (total == 0)
        return CardRefusal{{kWarning, "Ta karta nie zawiera żadnych godzin !"}, firstLine};
    // Both the card alone and the day's new work total are capped at 1440 minutes. The new total
    // is the main total, minus this card's old lines, plus its new lines. For example, 600 - 120 +
    // 300 = 780 passes, while 1200 - 0 + 300 = 1500 is refused.
    if (total > kDayMinutes || mainTotalWork - previousTotal + total > kDayMinutes)
        return CardRefusal{{kWarning, "Nie może być więcej niż 24 godziny pracy !"}, firstLine};
    return std::nullopt;
}

SaveOutcome SupplementaryEntry::Save(xb::Record& card, uint32_t recno, int previousTotal,
                                     int mainTotalWork, Prompter& prompter) {
    SaveOutcome out;
    if (auto refusal = CheckSave(card, previousTotal, mainTotalWork)) {
        show(prompter, refusal->message);
        out.focus = refusal->focus;
        return out;
    }
    // The lines are packed only after every check passed, so a refused card stays as the clerk
    // typed it.
    CardLayout::PackLines(card);
    const CardEntryContext& context = entry_.context();
    try {
        CardSave saved;
        auto refusal = entry_.guard().WriteHolding(
            context.yearDir, context.packageNumber, context.monthLabel, [&] {
                // The card and the main card's total work reach the files together or not at all.
                xb::Transaction transaction;
                saved = cards_.SaveSupplementaryCard(card, recno);
                transaction.commit();
            });
        if (refusal) {
            show(prompter, refusal->message);
            // A refusal that carries a month state means the month is closed: the lock is dropped
            // and the edit ends.
            if (!refusal->state) return out; // still editing: the clerk may try again
            release();
            out.monthState = refusal->state;
            out.editCancelled = true;
            return out;
        }
        // A refusal from the table keeps the edit and the lock, and focuses the first line.
        if (saved.refusal) {
            show(prompter, *saved.refusal);
            out.focus = CardFocus{CardField::Line, 0};
            return out;
        }
        locked_ = 0; // the post released the lock
        out.saved = true;
        out.recno = saved.recno;
    } catch (const xb::Error& e) {
        show(prompter, PostErrorMessage(e));
        // After a post error the list is read again. If no card with this KTORA is left, the clerk
        // is also told another user deleted or changed it. Either way the lock is released and the
        // edit ends.
        bool stillThere = false;
        for (const auto& c : List())
            stillThere = stillThere || ktoraOf(c.record) == ktoraOf(card);
        if (!stillThere)
            show(prompter, {"Konflikt sieciowy !",
                            "Zapisanie zmian było niemożliwe !\n\n"
                            "Inny użytkownik usunął tę kartę, lub zmienił jej zawartość."});
        release();
        out.editCancelled = true;
    }
    return out;
}

bool SupplementaryEntry::Delete(int ktora, Prompter& prompter, std::optional<char>* monthState) {
    const CardEntryContext& context = entry_.context();
    // The month is checked before anything is asked, so a closed month never reaches the
    // confirmation.
    if (auto closed =
            entry_.guard().Check(context.yearDir, context.packageNumber, context.monthLabel)) {
        show(prompter, ClosedMonthGuard::ClosedText("Usuwanie", context.monthLabel));
        if (monthState) *monthState = closed->state;
        return false;
    }
    auto card = relocate(ktora, prompter);
    if (!card) return false;
    if (!prompter.Ask("Proszę odpowiedzieć ...", "Czy na pewno usunąć tę kartę ?", true))
        return false;
    try {
        auto refusal = entry_.guard().WriteHolding(
            context.yearDir, context.packageNumber, context.monthLabel,
            [&] {
                xb::Transaction transaction;
                cards_.DeleteCard(card->recno);
                // The day total is recomputed in the same transaction as the delete, so both reach
                // the files or neither does.
                cards_.UpdateDayTotal(employee_.nrEw, day_);
                transaction.commit();
            },
            "Usuwanie");
        if (refusal) {
            show(prompter, refusal->message);
            if (monthState && refusal->state) *monthState = refusal->state;
            return false;
        }
    } catch (const xb::Error& e) {
        show(prompter, EditErrorMessage(e));
        return false;
    }
    return true;
}

} // namespace ewidor
