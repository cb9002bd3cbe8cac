#pragma once
// Card series, deletion: the cards (main and supplementary) of the days the clerk marks
// for one employee of the package. Only working cards can be marked: a main card that
// carries hours of the absence registers belongs to them. In the emergency-overtime mode
// the time-off records mirroring a card ("10", "0G" in the vacations) go with it.
//
// Each day goes whole or not at all (its cards and mirror records in one transaction):
// a day another desktop holds (error 5035) is reported and left as it is, the others go.
// The month state is read again once before the run.
#include "CardSeries.h"

#include <optional>
#include <string>
#include <vector>

namespace ewidor {

struct DeletionOutcome {
    std::vector<xb::Date> deleted;
    bool closeWindow = false;
    std::optional<char> monthState; // another desktop closed or archived the month meanwhile
};

class CardSeriesDeletion {
public:
    // `entry` and `cards` must outlive this object.
    CardSeriesDeletion(CardEntry& entry, CardTable& cards, bool emergencyMode, Prompter& prompter);

    // The employees with main cards in the package, in the Polish order of names.
    std::vector<PackageEmployee> Employees();
    // The calendar of an employee: his working cards as saved and markable days. With no
    // working card the clerk is told so.
    SeriesMonth MonthOf(const PackageEmployee& employee);

    // Deletes the cards of `days`; every refusal and the result through the prompter.
    DeletionOutcome Delete(const PackageEmployee& employee, std::vector<xb::Date> days,
                           WaitIndicator* wait = nullptr);

private:
    // One day: false when it had no working card to delete.
    bool deleteDay(int nrEw, const xb::Date& day);

    CardEntry& entry_;
    CardTable& cards_;
    bool emergencyMode_;
    Prompter& prompter_;
};

} // namespace ewidor
