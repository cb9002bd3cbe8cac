#pragma once
// The employees of the selected group, as the lists of the overtime, bonus and amounts
// windows offer them: in Polish order of "surname first-name".
#include "Session.h"

#include <string>
#include <vector>

namespace ewidor {

struct EmployeeChoice {
    long nrEw = 0;
    std::string name; // surname, a space, first name
    std::string costCentre, department, order;
    int orderId = 0;
};

// KOS records of the session's group; engine errors reach the caller.
std::vector<EmployeeChoice> GroupStaff(const Session& session);

} // namespace ewidor
