/*
 * Changes the session's selected group, year and month, and keeps in step what depends on them:
 * the staff query, the staff check, the month states, the extra days and the days off of the
 * month. Each change first tests the renovation flag and gives up while it is held.
 */
#include "SessionControl.h"

#include "Access.h"
#include "Error.h"
#include "GroupNumberRule.h"
#include "PackageHeaders.h"
#include "Paths.h"
#include "StaffCheck.h"
#include "Startup.h"
#include "TDane.h"
#include "sql/Query.h"

namespace ewidor {

const char* const SessionControl::kMonths[12] = {"Styczeń",  "Luty",        "Marzec",   "Kwiecień",
                                                 "Maj",      "Czerwiec",    "Lipiec",   "Sierpień",
                                                 "Wrzesień", "Pażdziernik", "Listopad", "Grudzień"};

FlagState SessionControl::CheckFlagFile(FlagKind kind) {
    return FlagFile::Check(session_.dirs.DataRoot, kind, prompter_, beep_);
}

bool SessionControl::openStaff(int group) {
    data_.TabPrac.close();
    // The staff query stays open while the group stays the same; only a different group closes it.
    // The query below is local to this call and only tells whether it can be opened; an xb::Error
    // is shown and answers false.
    if (group != session_.GroupNumber) data_.QPracJed.close();
    try {
        xb::Query staff(session_.dirs.DataRoot, data_.QPracJed.sql());
        staff.setParam("JedNr", static_cast<double>(group));
        staff.open();
        return true;
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
        return false;
    }
}

bool SessionControl::SelectGroup(const GroupEntry& group) {
    if (!Access::SignedIn(session_, prompter_)) return false;
    if (auto refusal = GroupNumberRule::Check(group.number)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    if (!session_.ServiceSignIn && !session_.User()->AllowsGroup(group.number)) {
        prompter_.ShowMessage(Access::kTitle, NotAllowedText(group.name));
        return false;
    }
    // Refused during renovation: GroupName is cleared, but GroupNumber keeps the earlier group.
    if (CheckFlagFile(FlagKind::Renovation) == FlagState::Busy) {
        session_.GroupName.clear();
        return false;
    }
    if (!openStaff(group.number)) {
        // Not taken over: the menus follow as with no group selected.
        session_.GroupNumber = 0;
        session_.GroupName.clear();
        return false;
    }
    session_.GroupNumber = group.number;
    session_.GroupName = group.name;
    session_.GroupListId = group.listId;
    session_.GroupDepartment = group.department;
    runStaffCheck();
    wait_.Close();
    // Comes after GroupNumber is set, because LoadMonthStates leaves the states empty while it is
    // 0; false below avoids a second staff check.
    LoadMonthStates();
    SelectMonth(session_.SelectedMonth, false);
    return true;
}

bool SessionControl::SelectYear(int year, bool fromList) {
    // lastYear_ is set only at the end, so a year refused here is tried again on the next call.
    if (year == lastYear_ || CheckFlagFile(FlagKind::Renovation) == FlagState::Busy) return false;
    session_.SelectedYear = year;
    session_.YearText = std::to_string(year);
    session_.YearDir = Startup::YearDirOf(session_.dirs.DataRoot, year);
    session_.MapaPresent = existsNoCase(session_.YearDir, "Mapa.DBF");
    wait_.Show();
    data_.PointToYear(session_.YearDir);
    try {
        session_.extraDays.Load(session_.YearDir, data_.QDniGS.sql());
    } catch (const xb::Error& e) {
        // Failing to load the extra days does not stop the year change: they are emptied and the
        // rest goes on.
        session_.extraDays.Clear();
        prompter_.ShowMessage("Błąd !", e.what());
    }
    // Must come before SelectMonth, which counts the month's days off with this year's Easter
    // dates.
    session_.holidays.SetYear(year);
    LoadMonthStates();
    SelectMonth(session_.SelectedMonth, fromList);
    wait_.Close();
    lastYear_ = year;
    return true;
}

void SessionControl::SelectMonth(int month, bool fromList) {
    session_.SelectedMonth = month;
    // Month must be 1 to 12 to index kMonths; month 3 with YearText "2024" gives "Marzec 2024".
    session_.MonthLabel = std::string(kMonths[month - 1]) + " " + session_.YearText;
    session_.DaysOffOfMonth = session_.holidays.DaysOffOfMonth(session_.SelectedYear, month);
    if (fromList) runStaffCheck();
}

void SessionControl::LoadMonthStates() {
    // While busy, the previous states stay; otherwise they are emptied and remain so without a
    // group, without NAG_PACZ.DBF or on a load error.
    if (CheckFlagFile(FlagKind::Renovation) == FlagState::Busy) return;
    session_.MonthStates = MonthStates{};
    if (session_.GroupNumber == 0 || !existsNoCase(session_.YearDir, "NAG_PACZ.DBF")) return;
    try {
        session_.MonthStates = PackageHeaders::Load(data_.QSprMce, session_.GroupNumber);
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
    }
}

std::string SessionControl::MonthStateLabel() const {
    return MonthStates::Label(session_.MonthStates.at(session_.SelectedMonth));
}

std::string SessionControl::NotAllowedText(const std::string& groupName) {
    return "Nie masz uprawnień do pracy z grupą \"" + groupName +
           "\" !\n\nNależy zwrócić się do administratora systemu.";
}

std::vector<GroupEntry> SessionControl::Groups() const {
    const UserRecord* user = session_.User();
    // Nobody signed in gives no groups; the service sign-in gets every group, other users only
    // those their record allows.
    if (!user) return {};
    return session_.ServiceSignIn ? GroupList::Load(session_.dirs.DataRoot)
                                  : GroupList::Allowed(session_.dirs.DataRoot, *user);
}

void SessionControl::SignedOut() {
    // The year and month survive sign-out; only what belongs to the group is reset.
    session_.GroupNumber = 0;
    session_.GroupName.clear();
    session_.GroupListId.clear();
    session_.GroupDepartment.clear();
    session_.StaffCheckOk = false;
    session_.MonthStates = MonthStates{};
}

void SessionControl::runStaffCheck() {
    if (session_.GroupNumber == 0) return;
    try {
        StaffCheck(session_, data_, prompter_, wait_).Run();
    } catch (const xb::Error& e) {
        // A failed check closes the wait window and counts as not passed.
        wait_.Close();
        session_.StaffCheckOk = false;
        prompter_.ShowMessage("Błąd !", e.what());
    }
}

} // namespace ewidor
