#pragma once
// The messages of month closing, exactly as the clerks know them. `label` is the
// session's MonthLabel ("Marzec 2026"), `group` its GroupName; durations in minutes.
#include "Message.h"

#include <string>
#include <utility>
#include <vector>

namespace ewidor::closingtexts {

// (name, employee number) of the employees a message lists.
using NamedNumbers = std::vector<std::pair<std::string, int>>;

Message AlreadyClosed(const std::string& label);
Message NoStaff();
Message NoSchedules(const std::string& label);
Message VacationsOpen(const std::string& label);
Message VacationCount(const std::string& group, const std::string& label, int count, int inHeader);
Message SickLeavesOpen(const std::string& label);
Message SickLeaveCount(const std::string& group, const std::string& label, int count, int inHeader);
Message BonusesOpen(const std::string& group, const std::string& label);
Message NoBonusesQuestion(const std::string& group, const std::string& label);
Message EnterBonuses(const std::string& group, const std::string& label);
Message EmployeesLeft(const std::string& group, const std::string& label, const NamedNumbers& left);
Message ClosingElsewhere(const std::string& label);
Message EngineBusy(const std::string& engineMessage);
Message ClosedElsewhere(const std::string& label);
// Opening and the archive: another desktop holds the header or a card of the month, or the
// engine failed otherwise.
Message OperationElsewhere(const std::string& label);
Message TryLater(const std::string& engineMessage);
Message DearchiveFirst(const std::string& label);
Message CardsInBothFiles(const std::string& label);
Message NoCards(const std::string& label, const std::string& name);
Message BalanceDiffers(const std::string& group, const std::string& label, const std::string& name,
                       int balance, int norm);
Message OvertimeLimitBlocked(const std::string& label, const std::string& name);
Message OvertimeLimitQuestion(const std::string& name);
Message OvertimeLimitRefused(const std::string& label, const std::string& name);
Message TooManyCombinations(const std::string& label, const std::string& name);
Message Closed(const std::string& label);
Message ScheduleQuestion(const std::string& label, int workingMinutes, const std::string& name,
                         int scheduled);
Message ScheduleRefused(const std::string& label, const std::string& name);

// The settlement-period check after closing. `period` is "luty - kwiecień 2026" style:
// first month name + " - " + current month name + " " + year.
Message PeriodMonthOpen(const std::string& name, const std::string& openMonth);
Message PeriodWithoutCards(const std::string& name, const std::string& period);
std::string PeriodReportHeading();
std::string PeriodReportLine(const std::string& name, const std::string& period);
std::string PeriodAssumedOneMonthLine(const std::string& name, const std::string& category);
// Categories controlled over several months ("K") without a period length (ILE_MCY 0).
Message PeriodAssumedOneMonth(const std::string& group, const std::string& lines);
Message PeriodReport(const std::string& group, const std::string& lines);
Message PeriodDiffers(const std::string& name, const std::string& period, int norm, int balance);

} // namespace ewidor::closingtexts
