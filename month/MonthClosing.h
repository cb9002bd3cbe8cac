#pragma once
// Month closing: the checks of the month's absence and bonus packages, staff, schedules
// and balances, then the monthly cards PACZKI and the package header NAG_PACZ "Z" written
// as one transaction. Any refusal leaves the month as it was (only the schedules of
// employees who left the group stay deleted); a killed process leaves it open or closed,
// never half-written. After a closing the settlement periods are checked (a report only).
//
// Concurrency: the header record is locked from the header step to the commit; a second
// desktop gets the engine's 5035 ("Inny użytkownik już zamyka ...") or, once the first
// committed, finds "Z" ("Inny użytkownik już zamknął ..."). A header appended here keeps
// the header table's append lock until the commit, so two desktops never both append one.
#include "MonthContext.h"
#include "MonthlyCardLayout.h"
#include "TDaneGrupy.h"

#include <functional>
#include <map>
#include <optional>

namespace ewidor {

class MonthClosing {
public:
    MonthClosing(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                 MonthProgress progress = {});

    // The main window's preconditions ("&Zamknięcie miesiąca"): rights, the month open, the
    // group's staff, the month's schedules (loaded anew). False with the refusal shown.
    bool MayOpen();
    // The closing; true when this call closed the month.
    bool Run(const xb::Date& today);

    // Called when the checks passed, just before the header is taken. Tests make two
    // desktops meet there.
    std::function<void()> beforeHeader;

private:
    bool packagesClosed();
    bool bonusesAccepted();
    bool nobodyLeft(const std::vector<GroupEmployee>& staff, const std::vector<DailyCard>& cards);
    void dropSchedulesOfLeavers(const std::vector<GroupEmployee>& staff);
    bool schedulesAccepted(const std::vector<GroupEmployee>& staff);
    bool lockHeader(HeaderEdit& header);
    bool writeCards(const std::vector<GroupEmployee>& staff, const std::vector<DailyCard>& cards,
                    std::vector<MonthlyCardRecord>& records);
    bool employeeRecords(const GroupEmployee& e, const MonthSums& sums,
                         const std::vector<const DailyCard*>& own,
                         std::vector<MonthlyCardRecord>& records);
    bool overtimeAccepted(const GroupEmployee& e, const MonthSums& sums);
    std::map<int, int> earlierOvertime();
    std::vector<AmountRow> amounts();
    void loadOrders();
    std::string orderNumber(int orderId);
    void show(const Message& m) { prompter_.ShowMessage(m.title, m.text); }

    MonthContext context_;
    Session& session_;
    const TDaneGrupy& categories_;
    Prompter& prompter_;
    MonthProgress progress_;
    std::map<int, std::string> orders_; // ID_ZL -> NR_ZLEC
    std::map<int, int> earlier_;        // NR_EW -> overtime of earlier closed months
};

} // namespace ewidor
