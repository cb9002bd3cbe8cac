#pragma once
// The rules of entering one main daily card: the day facts the classification needs,
// the check of a card line, the save checks in their fixed order (each refusal with its
// message and the field the window focuses), the record lock held from the start of an
// edit to its post, the closed-month guard before a post and a delete, and the post.
//
// Holds no widgets: the daily card window, the import and the tests drive the same
// rules. The caller owns the card table, the references and the calendar; they must
// outlive this object.
#include "CardReferences.h"
#include "CardTable.h"
#include "ClosedMonthGuard.h"
#include "DayAbsences.h"
#include "ExtraDays.h"
#include "HolidayTable.h"
#include "HourClassification.h"
#include "Prompter.h"
#include "TimeOffMirror.h"

#include <functional>
#include <optional>
#include <string>

namespace ewidor {

// The employee a card belongs to, as the employee list gives him.
struct CardEmployee {
    int nrEw = 0;
    std::string name; // surname + " " + first name
    Category category;
    std::string homeCostCentre, homeDepartment;
    int homeOrder = 0;
    int status = 0;    // STATUS: the category's number, also when the list lacks it
    double etat = 0.0; // ETAT: the share of a full time post
};

// One day of the employee's month schedule.
struct ScheduleEntry {
    bool defined = false;
    char code = ' '; // "R", "W", "S"; lower case or "*" when not employed
    int norm = 0;    // minutes
    int shift = 0;   // 0..3, 3 the night shift
};

// The schedule of the selected month: (employee, day of month) -> entry.
using ScheduleLookup = std::function<ScheduleEntry(int nrEw, int dayOfMonth)>;

enum class CardField {
    None,
    EmployeeList,
    CostCentre,
    Department,
    Line,
    DatePicker,
    N50,
    Night,
    Courses,
    Trip,
    Dod50
};

// Where the window puts the focus after a refusal; `dropDown` opens the list.
struct CardFocus {
    CardField field = CardField::None;
    int line = 0;
    bool dropDown = false;
    bool operator==(const CardFocus&) const = default;
};

struct CardRefusal {
    Message message;
    CardFocus focus;
};

struct CardEntryContext {
    std::string yearDir;
    int packageNumber = 0;
    int year = 0, month = 0;
    std::string monthLabel;
    xb::Date firstDay, lastDay; // the days a card of the package may carry
    ClassSwitches switches;
    bool jestMacierzysteZlecenie = false;
    bool departmentListEnabled = true; // fixed departments off
    bool yearSplit = true;             // KwiecienKoncemRoku: cost centres valid by season
    // The emergency-overtime mode: time off on a card is mirrored in the vacations, each new
    // mirror record numbered by nextVacationId (the URLOPY counter).
    bool emergencyMode = false;
    std::function<int()> nextVacationId;
};

// What a save did. `monthState` is set when another desktop closed or archived the
// month meanwhile: the session takes it over and the edit is cancelled.
struct SaveOutcome {
    bool saved = false;
    uint32_t recno = 0;
    std::optional<CardFocus> focus; // a refusal that leaves the card in editing
    std::optional<char> monthState;
    bool editCancelled = false;
};

class CardEntry {
public:
    CardEntry(CardEntryContext context, CardTable& cards, const CardReferences& references,
              const HolidayTable& holidays, const ExtraDays& extraDays, ScheduleLookup schedule);

    const CardEntryContext& context() const { return context_; }
    const CardReferences& references() const { return references_; }
    ClosedMonthGuard& guard() { return guard_; }

    ScheduleEntry Schedule(int nrEw, const xb::Date& day) const;
    // The calendar and schedule facts of the employee's day.
    CardDay DayFacts(int nrEw, const xb::Date& day) const;

    // Classifies the card for its employee and day: the read-only classes cleared, then
    // the classes derived (with or without reset). `bounds` carries the hand-entry bounds.
    ClassResult Classify(xb::Record& card, const CardEmployee& employee, int supplementary,
                         bool reset, ClassBounds& bounds) const;
    // A new card's first line: the day's norm on the home cost centre and department.
    void FillNewCard(xb::Record& card, const CardEmployee& employee) const;

    // The check of one line (it may set the line's order or clear its department).
    std::optional<CardRefusal> CheckLine(xb::Record& card, int line,
                                         const CardEmployee& employee) const;
    // The save checks in order, the recomputation without reset among them; none when
    // the card may be stored. `employee` is none when no employee was chosen.
    std::optional<CardRefusal> CheckSave(xb::Record& card, uint32_t recno,
                                         const CardEmployee* employee, int supplementary,
                                         const DayAbsences& absences, ClassBounds& bounds) const;

    // Edit: re-locates the card and locks it until Post or Cancel. False with the
    // message shown when the card is gone or another desktop holds it.
    bool BeginEdit(int nrEw, const xb::Date& day, Prompter& prompter, uint32_t& recno);
    void CancelEdit();
    uint32_t LockedRecno() const { return locked_; }

    // The whole save of the window: checks (absences read now), packing, the month
    // re-read, the post. Every refusal is shown through the prompter.
    SaveOutcome Save(xb::Record& card, uint32_t recno, const CardEmployee* employee,
                     ClassBounds& bounds, Prompter& prompter);
    // Delete of the current card and, when supplementary cards are possible, of the
    // whole day. Asks first; false when nothing was deleted.
    bool Delete(int nrEw, const xb::Date& day, bool withSupplementary, Prompter& prompter,
                std::optional<char>* monthState);

private:
    std::optional<CardRefusal> checkOrder(xb::Record& card, int line, const CardEmployee& employee,
                                          const CostCentreRules& centre) const;
    std::optional<CardRefusal> checkMapa(const xb::Record& card, int line) const;
    std::optional<CardRefusal> checkTotals(const xb::Record& card, const CardClasses& c) const;
    void release();
    // The time-off mirror of the card's day brought in line with `now` (none for a deleted
    // card), in the caller's transaction; false with the message shown when it failed.
    bool mirrorTimeOff(const xb::Record& card, int previousTotal, const TimeOff& now,
                       const std::string& failure, Prompter& prompter);
    // The main card of the day as stored now, when it is still there and editable here;
    // else the reason is shown.
    std::optional<Card> relocate(int nrEw, const xb::Date& day, Prompter& prompter);

    CardEntryContext context_;
    CardTable& cards_;
    const CardReferences& references_;
    const HolidayTable& holidays_;
    const ExtraDays& extraDays_;
    ScheduleLookup schedule_;
    ClosedMonthGuard guard_;
    uint32_t locked_ = 0;
};

// The line fields of one line (0..5). Named apart from the month closing's CardLine: two
// different types of one name in one program break the one-definition rule.
struct CardLineFields {
    int minutes = 0;
    std::string costCentre, department;
    int order = 0;
};
CardLineFields ReadLine(const xb::Record& card, int line);
// Whether the card carries hours the absence registers wrote (such a card is theirs).
bool HasAbsenceHours(const xb::Record& card);

} // namespace ewidor
