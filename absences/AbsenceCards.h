#pragma once
// The daily cards the vacation and sick-leave registers keep in step with their
// documents. A card is built here (the absence hours on the day's norm, the cost split on
// line 0 when the site wants it), then classified and posted through the card entry
// rules and the card table, exactly as the daily card window classifies and posts a card.
//
// The caller runs these writes inside its engine transaction; a refused post throws
// AbsenceCardError so that the whole save is rolled back.
#include "CardEntry.h"
#include "CardTable.h"
#include "Session.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace ewidor {

class AbsenceCardError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The six vacation hour fields of a card ("GUWYP_U" ...), whose minutes field has "M" first.
const std::vector<std::string>& VacationHourFields();

// Visits every day from `from` to `to`.
template <class Visit> void EachDay(const xb::Date& from, const xb::Date& to, Visit&& visit) {
    for (long jd = from.julianDay(); jd <= to.julianDay(); ++jd)
        visit(xb::Date::fromJulianDay(jd));
}

// How line 0 of an absence card carries the absence hours to the cost split.
struct CostSplit {
    bool on = false;
    bool withHomeOrder = false; // JestMacierzysteZlecenie
};

class AbsenceCards {
public:
    // The cards of the session's year, group and month; the session's month schedule
    // (HarmMca) gives the norms and must be loaded.
    AbsenceCards(const Session& session, int packageNumber);
    ~AbsenceCards();

    int Norm(int nrEw, const xb::Date& day) const;
    bool WorkingDay(int nrEw, const xb::Date& day) const;
    std::optional<Card> MainCard(int nrEw, const xb::Date& day);

    // Any main card in the days with work or excused absence (GPRACY_R, GUN_U, GUP_U),
    // other than the registers' own cards.
    bool HasWork(int nrEw, const xb::Date& from, const xb::Date& to);
    // Deletes the days whose main card carries vacation hours.
    void DeleteVacationCards(int nrEw, const xb::Date& from, const xb::Date& to);
    // Deletes every card of the days, whatever it holds.
    void DeleteAllCards(int nrEw, const xb::Date& from, const xb::Date& to);

    // A new main card of a vacation day: the day's norm in `field` ("GUWYP_U" ...).
    void WriteVacationDay(const CardEmployee& employee, const xb::Date& day,
                          const std::string& field, CostSplit split);
    // An existing card given the vacation kind `field` instead of its old one.
    void RewriteVacationDay(const CardEmployee& employee, Card card, const std::string& field,
                            CostSplit split);
    // A new main card of a sick day: the day's norm in GROBCHOR/MROBCHOR.
    void WriteSickDay(const CardEmployee& employee, const xb::Date& day, CostSplit split);
    // An existing card of a sick day: an empty one gets the day's norm as sickness hours
    // (the hours of a card that has them are kept); with the cost split on, line 0 follows
    // the kind: the sickness hours for illness, nothing otherwise. Written only on a change.
    void KeepSickDay(const CardEmployee& employee, Card card, bool costSplit, bool illness);

private:
    void post(const CardEmployee& employee, xb::Record& card, uint32_t recno);
    static void setSplit(xb::Record& card, const CardEmployee& employee, int minutes,
                         bool withHomeOrder);
    xb::Record blank(const CardEmployee& employee, const xb::Date& day);

    const Session& session_;
    int numer_;
    CardReferences references_;
    CardTable cards_;
    std::unique_ptr<CardEntry> entry_;
};

} // namespace ewidor
