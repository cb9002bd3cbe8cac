#pragma once
// The monthly cards of a closed or archived month as the monthly card view shows them: the
// package's PACZKI records in the order of names, each with the names of its slots' cost
// centres, orders and departments. Read-only; nothing is kept of another desktop's changes
// after Load().
#include "MonthContext.h"
#include "MonthlyCardLayout.h"

#include <array>
#include <string>
#include <vector>

namespace ewidor {

struct MonthlyCardView {
    MonthlyCardRecord card;
    std::array<std::string, kSlots> costCentreNames, orderNames, departmentNames;
};

class MonthlyCards {
public:
    MonthlyCards(Session& session, Prompter& prompter);

    // The command's refusals: nobody signed in, no group, an open month.
    bool MayOpen();
    // Reads the package's monthly cards; false (told) when there are none because another
    // desktop opened the month meanwhile.
    bool Load();
    const std::vector<MonthlyCardView>& Cards() const { return cards_; }
    std::string Caption() const;

    // A duration as the view shows it: blank for 0, "8 godz.", "8 godz. 30 min.", "30 min.".
    static std::string DurationText(int minutes);
    // Overtime 100 % in total: on working days and on days off.
    static int Overtime100(const MonthlyCardRecord& card);

private:
    MonthContext context_;
    Session& session_;
    Prompter& prompter_;
    std::vector<MonthlyCardView> cards_;
};

} // namespace ewidor
