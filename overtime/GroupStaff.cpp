#include "GroupStaff.h"

#include "NameOrder.h"
#include "sql/Query.h"

#include <algorithm>

namespace ewidor {

// Reads the group's KOS records from the data root, each name built from the trimmed surname and
// first name, then sorts them again in Polish order.
std::vector<EmployeeChoice> GroupStaff(const Session& session) {
    std::vector<EmployeeChoice> staff;
    xb::Query q(session.dirs.DataRoot,
                "SELECT K.*,RTRIM(K.Nazwisko)+' '+RTRIM(K.Imie) AS PRACOWNIK FROM "
                "\"KOS.DBF\" K WHERE K.JEDN=:JedNr ORDER BY K.NAZWISKO");
    q.setParam("JedNr", static_cast<double>(session.GroupNumber));
    q.open();
    for (bool more = q.first(); more; more = q.next())
        staff.push_back({static_cast<long>(q.number("NR_EW")), q.text("PRACOWNIK"),
                         q.text("ST_KOSZ"), q.text("ODDZIAL"), q.text("ZLECENIE"),
                         static_cast<int>(q.number("ZL_ID"))});
    // A stable sort, so employees with equal names keep the query's NAZWISKO order.
    std::stable_sort(
        staff.begin(), staff.end(),
        [](const EmployeeChoice& a, const EmployeeChoice& b) { return NameLess(a.name, b.name); });
    return staff;
}

} // namespace ewidor
