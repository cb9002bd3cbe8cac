/*
 * Builds, rewrites and deletes the daily cards of vacation and sick days for one package. The
 * constructor loads the month's references and hands them to a CardEntry, along with the card
 * table, the session's holidays and the schedule lookup; CardEntry then supplies each day's norm
 * and code. Each write starts from blank(), puts the day's norm into the absence field, adds the
 * line-0 cost split through setSplit where asked, and ends in post(). post() classifies the card
 * and saves it, throwing AbsenceCardError on a refusal. Deletions and HasWork walk the days with
 * EachDay and look only at each day's main card.
 */
#include "AbsenceCards.h"

#include "CardLayout.h"
#include "CardOpening.h"
#include "MonthSchedule.h"

namespace ewidor {
namespace {

// "GUWYP_U" -> "UWYP_U": the stem CardLayout's pairs take.
std::string stemOf(const std::string& field) {
    // Drops exactly the first character, so the name must not be empty; every name in
    // VacationHourFields has a leading "G" to drop, e.g. "GROBZCH_U" gives "ROBZCH_U".
    return field.substr(1);
}

// Unpaid leave and unexcused absence never reach the cost split.
bool splitsCosts(const std::string& field) {
    // Whole names are compared, so only these two exact fields lose the split; sick days never
    // call this and always follow their own flag.
    return field != "GUB_U" && field != "GNN_U";
}

} // namespace

const std::vector<std::string>& VacationHourFields() {
    // Built once on the first call and returned by reference; RewriteVacationDay and
    // DeleteVacationCards both walk all six, so a field added here is both cleared and detected.
    static const std::vector<std::string> fields = {"GUWYP_U", "GUOKOL_U",  "GUB_U",
                                                    "GNN_U",   "GROBZCH_U", "GOPIEKI_U"};
    return fields;
}

AbsenceCards::AbsenceCards(const Session& session, int packageNumber)
    : session_(session), numer_(packageNumber), cards_(CardTable::PathIn(session.YearDir)) {
    // Loaded before entry_ is made, because CardEntry receives references_ and would otherwise see
    // them empty.
    references_.Load(session.YearDir, session.SelectedMonth);
    entry_ = std::make_unique<CardEntry>(EntryContextOf(session, packageNumber), cards_,
                                         references_, session.holidays, session.extraDays,
                                         LookupInto(session.HarmMca));
}

AbsenceCards::~AbsenceCards() = default;

int AbsenceCards::Norm(int nrEw, const xb::Date& day) const {
    // The norm is in minutes: the same value goes into the absence pair and into setSplit's
    // GODZ/MIN.
    return entry_->Schedule(nrEw, day).norm;
}

bool AbsenceCards::WorkingDay(int nrEw, const xb::Date& day) const {
    return entry_->Schedule(nrEw, day).code == 'R';
}

std::optional<Card> AbsenceCards::MainCard(int nrEw, const xb::Date& day) {
    return cards_.MainCard(nrEw, day);
}

bool AbsenceCards::HasWork(int nrEw, const xb::Date& from, const xb::Date& to) {
    // Every day is visited even after a hit; the result is true when any single day qualifies.
    bool work = false;
    EachDay(from, to, [&](const xb::Date& day) {
        // A card of the registers is no work card, even when its line 0 carries the cost
        // split of its absence hours (the card table counts that line as work).
        auto card = cards_.MainCard(nrEw, day);
        if (card && !HasAbsenceHours(card->record))
            work = work || CardLayout::Pair(card->record, "PRACY_R") +
                                   CardLayout::Pair(card->record, "UN_U") +
                                   CardLayout::Pair(card->record, "UP_U") >
                               0;
    });
    return work;
}

void AbsenceCards::DeleteVacationCards(int nrEw, const xb::Date& from, const xb::Date& to) {
    EachDay(from, to, [&](const xb::Date& day) {
        auto card = cards_.MainCard(nrEw, day);
        if (!card) return;
        int hours = 0;
        for (const std::string& field : VacationHourFields())
            hours += CardLayout::Pair(card->record, stemOf(field));
        // Any minutes in any of the six vacation fields delete the whole day; a card with only
        // sickness or work hours is left alone.
        if (hours > 0) cards_.DeleteDay(nrEw, day);
    });
}

void AbsenceCards::DeleteAllCards(int nrEw, const xb::Date& from, const xb::Date& to) {
    // No look at the content: work cards of those days go too.
    EachDay(from, to, [&](const xb::Date& day) { cards_.DeleteDay(nrEw, day); });
}

xb::Record AbsenceCards::blank(const CardEmployee& employee, const xb::Date& day) {
    xb::Record card = cards_.BlankCard();
    // NUMER is the package number given to the constructor, so each card belongs to this package.
    card.set("NUMER", static_cast<double>(numer_));
    card.set("NR_EW", static_cast<double>(employee.nrEw));
    card.set("Z_DNIA", day);
    card.set("NAZWISKO", employee.name);
    return card;
}

void AbsenceCards::setSplit(xb::Record& card, const CardEmployee& employee, int minutes,
                            bool withHomeOrder) {
    // Minutes split into whole hours and the remainder, e.g. 485 gives GODZ 8 and MIN 5; 0 clears
    // all five fields, which is how a split is taken off.
    card.set("GODZ", static_cast<double>(minutes / 60));
    card.set("MIN", static_cast<double>(minutes % 60));
    card.set("ST_KOSZT", minutes ? employee.homeCostCentre : std::string());
    card.set("ODDZIAL", minutes ? employee.homeDepartment : std::string());
    // The home order is set only when there are minutes and it is asked for; otherwise ZL_ID
    // becomes 0.
    card.set("ZL_ID", static_cast<double>(minutes && withHomeOrder ? employee.homeOrder : 0));
}

void AbsenceCards::post(const CardEmployee& employee, xb::Record& card, uint32_t recno) {
    ClassBounds bounds;
    // Classification sees the employee's supplementary minutes of the card's own day; bounds is a
    // local that nothing here reads afterwards.
    entry_->Classify(card, employee,
                     cards_.SupplementaryMinutes(employee.nrEw, card.date("Z_DNIA")), true, bounds);
    // recno 0 for the new cards of WriteVacationDay and WriteSickDay, the card's own record number
    // for rewrites.
    CardSave saved = cards_.SaveMainCard(card, recno);
    // The refusal text becomes the exception text, so the caller can show it and abandon its whole
    // save.
    if (saved.refusal) throw AbsenceCardError(saved.refusal->text);
}

void AbsenceCards::WriteVacationDay(const CardEmployee& employee, const xb::Date& day,
                                    const std::string& field, CostSplit split) {
    const int norm = Norm(employee.nrEw, day);
    xb::Record card = blank(employee, day);
    CardLayout::SetPair(card, stemOf(field), norm);
    // Without the split the card carries only the absence minutes; unpaid leave and unexcused
    // absence never get a split, whatever the site setting.
    if (split.on && splitsCosts(field)) setSplit(card, employee, norm, split.withHomeOrder);
    post(employee, card, 0);
}

void AbsenceCards::RewriteVacationDay(const CardEmployee& employee, Card card,
                                      const std::string& field, CostSplit split) {
    const int norm = Norm(employee.nrEw, card.record.date("Z_DNIA"));
    // Every other vacation field is set to 0, so after this only `field` holds minutes, e.g. GUWYP
    // 480 becomes GUOKOL 480 with GUWYP 0.
    for (const std::string& f : VacationHourFields())
        CardLayout::SetPair(card.record, stemOf(f), f == field ? norm : 0);
    // A changed kind takes the home order off the split line.
    setSplit(card.record, employee, split.on && splitsCosts(field) ? norm : 0, false);
    post(employee, card.record, card.recno);
}

void AbsenceCards::WriteSickDay(const CardEmployee& employee, const xb::Date& day,
                                CostSplit split) {
    const int norm = Norm(employee.nrEw, day);
    xb::Record card = blank(employee, day);
    CardLayout::SetPair(card, "ROBCHOR", norm);
    // Sick days take the split whenever it is on; there is no field exclusion as for vacations.
    if (split.on) setSplit(card, employee, norm, split.withHomeOrder);
    post(employee, card, 0);
}

void AbsenceCards::KeepSickDay(const CardEmployee& employee, Card card, bool costSplit,
                               bool illness) {
    bool changed = false;
    // Existing sickness minutes are kept as they are; the norm is filled in only when they are 0.
    int sick = CardLayout::Pair(card.record, "ROBCHOR");
    if (sick == 0) {
        sick = Norm(employee.nrEw, card.record.date("Z_DNIA"));
        CardLayout::SetPair(card.record, "ROBCHOR", sick);
        changed = true;
    }
    const int line = CardLayout::LineMinutes(card.record, 0);
    if (costSplit && (illness ? line != sick : line != 0)) {
        setSplit(card.record, employee, illness ? sick : 0, false);
        changed = true;
    }
    // An unchanged card is not posted, so no classification or save happens.
    if (changed) post(employee, card.record, card.recno);
}

} // namespace ewidor
