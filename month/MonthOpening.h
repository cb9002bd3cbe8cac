#pragma once
// Month opening: a closed month becomes open again for corrections of its daily cards;
// its monthly cards are deleted and the header says "O". The checks, the deletion and
// the header are one transaction under the header's record lock: a refusal, an error or a
// killed process leaves the month closed with all its monthly cards.
#include "MonthContext.h"

namespace ewidor {

class MonthOpening {
public:
    MonthOpening(Session& session, Prompter& prompter, MonthProgress progress = {});

    // The main window's preconditions ("&Otwarcie miesiąca"): rights, the month closed (not
    // open, not archived), the month's schedules (loaded anew). False with the refusal shown.
    bool MayOpen();
    // True when this call opened the month.
    bool Run();

private:
    bool lockHeader(HeaderEdit& header);
    bool staffMatches(const std::vector<GroupEmployee>& staff,
                      const std::vector<std::pair<int, std::string>>& cardEmployees);
    void show(const Message& m) { prompter_.ShowMessage(m.title, m.text); }

    MonthContext context_;
    Session& session_;
    Prompter& prompter_;
    MonthProgress progress_;
};

} // namespace ewidor
