/*
 * Enters the demo's vacations and sick leaves for the first demo group by driving the vacation and
 * sick-leave registers, on a session filled in by hand and with a prompter whose queued answers
 * stand in for the clerk. AddDemoAbsences sets up that session and, for any month after January,
 * first fills the previous month and closes its absence package on the 1st of `month`, then fills
 * `month` itself. enterMonth loads the month's schedule and does nothing more when there is none.
 * It then walks the register's staff and hands the next of five kinds to each employee whose save
 * goes through, so a month gets at most five absences.
 */
#include "DemoAbsences.h"

#include "AbsencePackageClosing.h"
#include "DemoData.h"
#include "ScriptedPrompter.h"
#include "SessionControl.h"
#include "SickLeaveRegister.h"
#include "TDane.h"
#include "VacationRegister.h"

#include <stdexcept>

namespace ewidor {
namespace {

// Only ID_GRUPY is taken from each demo row, converted from the double the rows hold. Every other
// field keeps its default.
TDaneGrupy demoCategories() {
    TDaneGrupy categories;
    for (const auto& row : demo::Categories()) {
        Category c;
        for (const auto& [field, value] : row)
            if (field == "ID_GRUPY") c.id = static_cast<int16_t>(std::get<double>(value));
        categories.add(c);
    }
    return categories;
}

// The first day from `after` on that begins `count` working days in a row.
int workingRun(const HarmEntry& entry, int after, int count) {
    // The run must end by day 28, so it fits in every month. With after 5 and count 3, the starts
    // tried are 5 through 26. It returns 0 when no start works.
    for (int first = after; first + count - 1 <= 28; ++first) {
        bool all = true;
        for (int d = first; d < first + count; ++d)
            all = all && entry.day(d).working;
        if (all) return first;
    }
    return 0;
}

// The prompter's last message is put into the error, so the register's reason for refusing to open
// is not lost.
[[noreturn]] void fail(const ScriptedPrompter& prompter) {
    const auto& entries = prompter.entries();
    throw std::runtime_error("Nie otwarto rejestrów nieobecności: " +
                             (entries.empty() ? std::string() : entries.back().text));
}

void enterMonth(Session& s, TDane& data, const TDaneGrupy& categories, int month) {
    s.SelectedMonth = month;
    s.MonthLabel = std::string(SessionControl::kMonths[month - 1]) + " " + s.YearText;
    s.HarmMca.Load({s.dirs.DataRoot, s.YearDir, s.GroupNumber, month, 'O'});
    if (!s.HarmMca.Present()) return;
    ScriptedPrompter prompter;
    // Eight yes answers are queued for the registers' questions.
    for (int i = 0; i < 8; ++i)
        prompter.AnswerAsk(true); // an entitlement exceeded is accepted
    VacationRegister vacations(s, prompter, categories, [&] { return data.NextCounter("URLOPY"); });
    SickLeaveRegister sick(s, prompter, categories, [&] { return data.NextCounter("ZWOLNIENIA"); });
    if (!vacations.Open(RegisterMode::Editing) || !sick.Open(RegisterMode::Editing)) fail(prompter);
    // Vacation, unpaid leave, a record-only leave and two sick leaves, one employee each.
    const char* kinds[] = {"UW", "UB", "UM", "1", "2"};
    const int lengths[] = {3, 2, 2, 5, 2};
    size_t kind = 0;
    for (const CardEmployee& who : vacations.Staff()) {
        const HarmEntry* entry = s.HarmMca.Find(who.nrEw);
        // Each kind starts its search three days later than the one before: day 5 for the first
        // kind, day 17 for the fifth. An employee with no schedule entry, or no free run, is
        // skipped and the kind waits for the next employee.
        const int first =
            entry ? workingRun(*entry, 5 + static_cast<int>(kind) * 3, lengths[kind]) : 0;
        if (first == 0) continue;
        const xb::Date from{s.SelectedYear, month, first};
        const xb::Date to{s.SelectedYear, month, first + lengths[kind] - 1};
        // Days already taken (time off of the overtime register) leave the kind to the next one.
        const bool saved =
            kind < 3 ? vacations.BeginInsert() && vacations.Save({who.nrEw, kinds[kind], from, to})
                     : sick.BeginInsert() &&
                           sick.Save({who.nrEw, kinds[kind], " ", from, to, "", "", {}});
        // Both registers are cancelled after every attempt, whichever one was used and whether or
        // not the save went through.
        vacations.Cancel();
        sick.Cancel();
        if (!saved) continue;
        // The kind moves on only after a successful save. The loop ends once all five kinds have
        // been entered.
        if (++kind == std::size(kinds)) break;
    }
}

} // namespace

void AddDemoAbsences(const std::string& dataRoot, int year, int month) {
    const TDaneGrupy categories = demoCategories();
    TDane data;
    data.OpenRootTables(dataRoot);
    Session s;
    s.dirs.DataRoot = dataRoot;
    s.SelectedYear = year;
    s.YearText = std::to_string(year);
    s.YearDir = dataRoot + "Rok" + s.YearText + "/";
    data.PointToYear(s.YearDir);
    s.holidays.SetYear(year);
    const auto group = demo::Groups().front();
    s.GroupNumber = static_cast<int>(std::get<double>(group[0].second));
    s.GroupName = std::get<std::string>(group[1].second);
    UserRecord clerk;
    clerk.Surname = "Kadrowa";
    clerk.FirstName = "Krystyna";
    clerk.rights.MozeUrlopy = true;
    s.Users = {clerk};
    s.CurrentUser = 0;
    s.RightsValid = true;
    s.StaffCheckOk = true;
    // The previous month is filled only within the same year. Its package is closed as of the 1st
    // of `month`.
    if (month > 1) {
        enterMonth(s, data, categories, month - 1);
        ScriptedPrompter prompter;
        const xb::Date closedOn{year, month, 1};
        AbsencePackageClosing(s, prompter).Close(closedOn);
    }
    enterMonth(s, data, categories, month);
}

} // namespace ewidor
