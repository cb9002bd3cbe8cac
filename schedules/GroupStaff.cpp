/*
 * Reads KOS.DBF read-only, keeps the records whose JEDN equals the group, maps each one to a
 * StaffMember and sorts them by Polish collation. Engine errors propagate.
 */
#include "GroupStaff.h"

#include "Collation.h"

#include "Dataset.h"
#include "Error.h"
#include "Paths.h"

#include <algorithm>

namespace ewidor {

std::vector<StaffMember> GroupStaff::Read(const std::string& dataRoot, int group) {
    auto path = findNoCase(dataRoot, "KOS.DBF");
    if (!path)
        throw xb::Error(xb::ErrorCode::NotFound, "Brak tabeli KOS.DBF", dataRoot + "KOS.DBF");
    xb::Dataset kos(*path, xb::OpenOptions{.readOnly = true});
    kos.open();
    std::vector<StaffMember> staff;
    for (bool more = kos.first(); more; more = kos.next()) {
        const xb::Record& r = kos.current();
        // The cast truncates JEDN before it is compared with the group.
        if (static_cast<int>(r.number("JEDN")) != group) continue;
        StaffMember m;
        // NR_EW is rounded by adding 0.5, which rounds non-negative values; STATUS is truncated.
        m.nrEw = static_cast<int>(r.number("NR_EW") + 0.5);
        m.name = r.text("NAZWISKO") + " " + r.text("IMIE");
        m.category = static_cast<int>(r.number("STATUS"));
        m.etat = r.number("ETAT");
        staff.push_back(std::move(m));
    }
    // Being stable, the sort keeps the KOS record order among equal names.
    std::stable_sort(staff.begin(), staff.end(), [](const StaffMember& a, const StaffMember& b) {
        return NameLess(a.name, b.name);
    });
    return staff;
}

bool GroupStaff::NameLess(const std::string& a, const std::string& b) {
    return xb::collatePolish(a, b) < 0;
}

} // namespace ewidor
