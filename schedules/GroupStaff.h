#pragma once
// The employees of one group as the schedules need them: number, name (surname, a
// blank, first name), category and share of full time, ordered by name.
#include <string>
#include <vector>

namespace ewidor {

struct StaffMember {
    int nrEw = 0;
    std::string name;
    int category = 0;  // STATUS
    double etat = 100; // ETAT, per cent of full time
};

class GroupStaff {
public:
    // The KOS records of `dataRoot` with JEDN = group, ordered by name. Engine errors reach the
    // caller.
    static std::vector<StaffMember> Read(const std::string& dataRoot, int group);
    // The order of names in every schedule list: the program's Polish ordering.
    static bool NameLess(const std::string& a, const std::string& b);
};

} // namespace ewidor
