/*
 * Writes the demo's bonuses and amounts through BonusList and Amounts, the same services the
 * windows use, with a scripted prompter in place of the user. Each step runs on a session that
 * clerkSession builds for group 1. require turns any failed step into an exception carrying the
 * prompter's last message. AddBonusesAndAmounts first checks that the list may be edited at all.
 * It then fills and closes the previous month's list (months after January), fills the current
 * month's list without closing it, and adds up to three amounts.
 */
#include "DemoBonuses.h"

#include "Amounts.h"
#include "BonusList.h"
#include "ScriptedPrompter.h"
#include "SessionControl.h"

#include <stdexcept>

namespace ewidor::demo {
namespace {

// The demo's clerk working on the first group in `month`.
Session clerkSession(const std::string& dataRoot, int year, int month) {
    Session s;
    s.dirs.DataRoot = dataRoot;
    s.SelectedYear = year;
    s.YearText = std::to_string(year);
    s.YearDir = dataRoot + "Rok" + s.YearText + "/";
    s.SelectedMonth = month;
    s.MonthLabel = std::string(SessionControl::kMonths[month - 1]) + " " + s.YearText;
    s.GroupNumber = 1;
    s.GroupName = "Wydział Mechaniczny";
    // Both the site settings and the clerk's rights turn on bonuses and amount editing.
    s.settings.Premia = s.settings.EdycjaKwot = true;
    UserRecord clerk;
    clerk.FirstName = "Krystyna";
    clerk.Surname = "Kadrowa";
    clerk.rights.MozePremie = clerk.rights.EdycjaKwotBox = true;
    s.Users = {clerk};
    s.CurrentUser = 0;
    s.RightsValid = true;
    return s;
}

// Any message means the demo's data did not go in as meant.
void require(bool done, const ScriptedPrompter& prompter, const char* what) {
    if (done) return;
    // When the prompter said nothing, the error ends with the bare name of the step.
    std::string told = prompter.entries().empty() ? "" : ": " + prompter.entries().back().text;
    throw std::runtime_error(std::string("Demo: nie zapisano ") + what + told);
}

void bonuses(const Session& s, bool close) {
    ScriptedPrompter prompter;
    BonusList list(s, prompter);
    list.Open(BonusMode::Editing);
    require(list.FillEmployees(), prompter, "listy premii");
    // Bonuses are given as typed text, with a comma as the decimal sign. Only the first five rows
    // get one, and the third gets "0".
    const char* granted[] = {"350", "420,50", "0", "275", "510"};
    for (size_t i = 0; i < list.Rows().size() && i < std::size(granted); ++i)
        require(list.BeginEdit(i) && list.Save(granted[i]), prompter, "premii");
    if (close)
        require(list.Package().Close({s.SelectedYear, s.SelectedMonth, 28}), prompter,
                "zamknięcia paczki premii");
}

void amounts(const Session& s) {
    ScriptedPrompter prompter;
    Amounts amounts(s, prompter);
    amounts.Open(AmountsMode::Editing);
    // With no orders there is nothing to book an amount on, so no amounts are written.
    if (amounts.Orders().empty()) return;
    const double sums[] = {400, 250, 180.5};
    for (int i = 0; i < 3 && i < static_cast<int>(amounts.Employees().size()); ++i) {
        AmountDraft d = amounts.NewDraft();
        Amounts::ChooseEmployee(d, amounts.Employees()[static_cast<size_t>(i)]);
        // An order is chosen only when choosing the employee left the draft without one.
        if (d.orderId == 0) Amounts::ChooseOrder(d, amounts.Orders()[0]);
        // The three amounts fall on days 1, 3 and 5.
        d.day = xb::Date{s.SelectedYear, s.SelectedMonth, 1 + 2 * i};
        d.kwota = sums[i];
        require(amounts.Save(d), prompter, "kwoty");
    }
}

} // namespace

void AddBonusesAndAmounts(const std::string& dataRoot, int year, int month) {
    {
        // A site built with no staff in the group (the tests' smallest) gets none of these.
        ScriptedPrompter quiet;
        Session s = clerkSession(dataRoot, year, month);
        // The check runs in its own scope, so this session and list are gone before the real
        // writing starts.
        if (!BonusList(s, quiet).MayEdit()) return;
    }
    if (month > 1) bonuses(clerkSession(dataRoot, year, month - 1), true);
    Session s = clerkSession(dataRoot, year, month);
    bonuses(s, false);
    amounts(s);
}

} // namespace ewidor::demo
