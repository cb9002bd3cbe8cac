/*
 * Deletes the working cards of the days the clerk marks for one employee of the package, and
 * builds the calendar from which they are marked. MonthOf offers only days whose main card carries
 * no absence hours. deleteDay checks that again inside its transaction, since the card may change
 * after the calendar was built. Delete takes the run hold once, then deletes each sorted day
 * separately, reporting a failed day and moving on to the next.
 */
#include "CardSeriesDeletion.h"

#include "CardOpening.h"
#include "DataErrors.h"
#include "DayTexts.h"
#include "PolishCollation.h"
#include "TimeOffMirror.h"
#include "Transaction.h"

#include <algorithm>

namespace ewidor {

CardSeriesDeletion::CardSeriesDeletion(CardEntry& entry, CardTable& cards, bool emergencyMode,
                                       Prompter& prompter)
    : entry_(entry), cards_(cards), emergencyMode_(emergencyMode), prompter_(prompter) {}

std::vector<PackageEmployee> CardSeriesDeletion::Employees() {
    std::vector<PackageEmployee> employees =
        cards_.EmployeesOfPackage(entry_.context().packageNumber);
    SortPolish(employees, [](const PackageEmployee& e) { return std::string_view(e.name); });
    return employees;
}

SeriesMonth CardSeriesDeletion::MonthOf(const PackageEmployee& employee) {
    // Only nrEw and name are set, so the category's night work is unknown here. The shift sets are
    // cleared below, and the calendar shows no shifts.
    SeriesMonth m = ScheduleMonth(entry_, CardEmployee{employee.nrEw, employee.name});
    m.dayShift.clear();
    m.nightShift.clear();
    const int numer = entry_.context().packageNumber;
    for (const xb::Date& day : cards_.DaysOfEmployee(numer, employee.nrEw)) {
        auto card = cards_.MainCard(employee.nrEw, day);
        if (card && !HasAbsenceHours(card->record) && day.year == m.year && day.month == m.month)
            m.saved.insert(day.day);
    }
    // Only saved days are markable; otherFree stays empty.
    m.workingFree = m.saved; // the days the clerk may mark
    if (m.saved.empty())
        prompter_.ShowMessage(entry_.context().monthLabel + " r.",
                              employee.name + " - nie ma zapisanej żadnej roboczej karty pracy !");
    return m;
}

bool CardSeriesDeletion::deleteDay(int nrEw, const xb::Date& day) {
    xb::Transaction write; // the day's cards and mirror records go whole or not at all
    auto main = cards_.MainCard(nrEw, day);
    // Read again inside the transaction. A card deleted meanwhile, or one that now holds absence
    // hours, counts as not deleted, with no message.
    if (!main || HasAbsenceHours(main->record)) return false;
    // The mirror records go first. If DeleteDay then throws because a card is locked, the
    // uncommitted transaction drops their removal too.
    if (emergencyMode_)
        TimeOffMirror(entry_.context().yearDir, entry_.context().packageNumber, {})
            .RemoveAll(nrEw, day);
    cards_.DeleteDay(nrEw, day);
    write.commit();
    return true;
}

DeletionOutcome CardSeriesDeletion::Delete(const PackageEmployee& employee,
                                           std::vector<xb::Date> days, WaitIndicator* wait) {
    DeletionOutcome out;
    const CardEntryContext& c = entry_.context();
    if (days.empty()) {
        prompter_.ShowMessage("Uwaga !", "Nie zaznaczono żadnej karty do usunięcia !");
        return out;
    }
    RunHold hold = HoldForRun(c, "Usuwanie kart", prompter_);
    if (!hold.header) {
        out.monthState = hold.closedState;
        out.closeWindow = hold.closedState.has_value();
        return out;
    }
    std::sort(days.begin(), days.end());
    if (wait) {
        wait->SetText("Trwa usuwanie kart ...");
        wait->SetMaximum(static_cast<int>(days.size()));
        wait->Show();
    }
    for (const xb::Date& day : days) {
        if (wait) wait->Step();
        // Each day has its own transaction and try block, so a failing day is reported and the
        // following days still run.
        try {
            if (deleteDay(employee.nrEw, day)) out.deleted.push_back(day);
        } catch (const xb::Error& e) {
            if (e.code() == xb::ErrorCode::RecordLocked)
                prompter_.ShowMessage("Konflikt sieciowy !",
                                      "            Operacja chwilowo niemożliwa !!\nKarta z dnia " +
                                          LongDay(day) +
                                          "r. jest edytowana przez innego użytkownika !\n\n"
                                          "          Proszę spróbować za chwilę ...");
            else
                prompter_.ShowMessage(EditErrorMessage(e).title, EditErrorMessage(e).text);
            if (wait) wait->Show();
        }
    }
    if (wait) wait->Close();
    std::string text = "Nie usunięto żadnej karty !";
    if (!out.deleted.empty()) {
        text = "Usunięto następujące karty:";
        for (const xb::Date& day : out.deleted)
            text += "\n      " + LongDay(day);
    }
    prompter_.ShowMessage(employee.name, text);
    // The window closes after any run that got the hold, even when nothing was deleted.
    out.closeWindow = true;
    return out;
}

} // namespace ewidor
