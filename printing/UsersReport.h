#pragma once
// The list of users with their rights: one row per user of the users file with the validity
// of the rights, "Tak" under each right granted, and the groups the user may work on.
#include "ReportStart.h"
#include "UserRecord.h"

#include <vector>

namespace ewidor {

class UsersReport {
public:
    static constexpr const char* kName = "Uzytkownicy";
    static constexpr int kHelp = 404;

    static Report Build(const Session& session, const std::vector<UserRecord>& users,
                        const xb::Date& today);
};

} // namespace ewidor
