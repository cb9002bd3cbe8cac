#pragma once
// The settlement-period check run after a successful closing: employees whose category
// is controlled over several months get the balance of their period compared with the
// norm of its working days. It only reports; the month stays closed.
#include "MonthContext.h"
#include "TDaneGrupy.h"

namespace ewidor {

class SettlementCheck {
public:
    SettlementCheck(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                    MonthProgress progress = {});
    void Run();

private:
    // Tells the user of every earlier month of the period still open; false when none is.
    bool anyMonthOpen(const GroupEmployee& e, int months);
    std::string periodText(int months) const;
    void show(const Message& m) { prompter_.ShowMessage(m.title, m.text); }

    MonthContext context_;
    Session& session_;
    const TDaneGrupy& categories_;
    Prompter& prompter_;
    MonthProgress progress_;
};

} // namespace ewidor
