#pragma once
// Card series, replication: the current main card of the daily card window, with its
// supplementary cards, copied to days the clerk marks for an employee of the same post
// (same ETAT, home cost centre, category and home department). Each copy is classified
// for its own day as the window classifies a card (a Saturday copy differs from a
// Tuesday copy) and must balance against that day's norm; days with a vacation or a sick
// leave are refused one by one, days that already hold a card skipped.
//
// A bulk writer: the month state is read again once before the run, not before every
// card. A day's main card and its supplementary cards are one write, whole or not at all;
// an error stops the run with the days before it written.
#include "CardEntry.h"
#include "WaitIndicator.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ewidor {

// What the month calendar shows of one employee's month (days of the month).
struct SeriesMonth {
    int year = 0, month = 0;
    xb::Date first, last; // the days that may be marked: the settlement period
    std::set<int> saved;  // days with a card of the package
    std::set<int> dayShift, nightShift;
    std::set<int> workingFree; // "R" days without a card
    std::set<int> otherFree;   // other employed days ("S", "W") without a card
    std::string dayTypes;      // RodzajeDni: "S" Sunday or holiday, "R" working, else "W"
};

// The day-type string of the employee's month and the shifts of its working days (night
// only for a category with night work).
SeriesMonth ScheduleMonth(const CardEntry& entry, const CardEmployee& employee);

struct ReplicationOutcome {
    std::vector<xb::Date> written;
    bool closeWindow = false;
    std::optional<char> monthState; // another desktop closed or archived the month meanwhile
};

class CardSeries {
public:
    // `staff`: the group's employees in list order. `entry` and `cards` must outlive this.
    CardSeries(CardEntry& entry, CardTable& cards, std::vector<CardEmployee> staff,
               Prompter& prompter);

    // Reads the window's current card again. False, with the reason shown, when it is gone
    // or may not be replicated (absence hours, time off, an employee not of the group).
    bool LoadSource(int nrEw, const xb::Date& day);
    const CardEmployee& SourceEmployee() const { return source_; }
    const Card& Source() const { return main_; }

    // The employees of the source's post, in list order (the source among them).
    std::vector<CardEmployee> Targets() const;
    // The calendar of a target: ScheduleMonth with his cards of the package.
    SeriesMonth MonthOf(const CardEmployee& target);

    // Copies the source to `days` of `target`; every refusal and the result through the
    // prompter, the progress in `wait`.
    ReplicationOutcome Replicate(const CardEmployee& target, std::vector<xb::Date> days,
                                 WaitIndicator* wait = nullptr);

    // The copy for one day, classified for it: the refusal when it does not balance.
    std::optional<Message> CopyFor(const CardEmployee& target, const xb::Date& day,
                                   xb::Record& main, std::vector<xb::Record>& supplementary);

private:
    std::optional<Message> absenceRefusal(const DayAbsences& absences, const CardEmployee& target,
                                          const xb::Date& day) const;
    // One day: the refusal to tell, if any; `written` when its cards went in. Engine
    // errors reach the caller.
    std::optional<Message> copyDay(const CardEmployee& target, const xb::Date& day,
                                   const DayAbsences& absences, bool& written);
    // Writes the day's cards in one transaction; the refusal that dropped them, if any.
    std::optional<Message> writeDay(xb::Record& main, std::vector<xb::Record>& supplementary);

    CardEntry& entry_;
    CardTable& cards_;
    std::vector<CardEmployee> staff_;
    Prompter& prompter_;
    CardEmployee source_;
    Card main_;
    std::vector<Card> supplementary_;
};

} // namespace ewidor
