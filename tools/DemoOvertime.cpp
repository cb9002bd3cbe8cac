/*
 * Writes the demo overtime register by driving the register service step by step for group 1.
 * clerkSession builds a session with the overtime register enabled and one user holding the
 * editing right. Writer opens the register on it once, and each of its entry methods begins a
 * draft, fills it and saves it. The first refused step throws with the prompter's last message.
 */
#include "DemoOvertime.h"

#include "OvertimeRegister.h"
#include "ScriptedPrompter.h"

#include <stdexcept>

namespace ewidor::demo {
namespace {

Session clerkSession(const std::string& dataRoot, int year, int month) {
    Session s;
    s.dirs.DataRoot = dataRoot;
    s.SelectedYear = year;
    s.YearDir = dataRoot + "Rok" + std::to_string(year) + "/";
    s.SelectedMonth = month;
    s.GroupNumber = 1;
    s.GroupName = "Wydział Mechaniczny";
    s.settings.EwidencjaNadpracowanych = true;
    UserRecord clerk;
    clerk.FirstName = "Krystyna";
    clerk.Surname = "Kadrowa";
    clerk.rights.EdycjaZbior = true;
    s.Users = {clerk};
    s.CurrentUser = 0;
    s.RightsValid = true;
    return s;
}

class Writer {
public:
    Writer(const std::string& dataRoot, int year, int month)
        : session_(clerkSession(dataRoot, year, month)), reg_(session_, prompter_), year_(year),
          month_(month) {
        reg_.Open(RegisterMode::Editing);
    }
    // Four because AddOvertimeRegister uses employees 0 to 3.
    bool staffed() const { return reg_.Employees().size() >= 4; }
    xb::Date day(int d) const { return {year_, month_, d}; }

    // Returns the saved record's number, which take() and workOff() find again through IndexOf.
    uint32_t overtime(size_t employee, int d, int minutes, Multiplier m) {
        done(reg_.BeginNew(day(d)));
        reg_.ChooseEmployee(reg_.Employees().at(employee));
        SetMultiplier(reg_.Draft(), m);
        SetOvertime(reg_.Draft(), minutes);
        return saved();
    }
    uint32_t take(uint32_t recno, int d, int minutes) {
        // value() throws std::bad_optional_access when recno is not in the register.
        done(reg_.BeginTakeOff(reg_.IndexOf(recno).value(), day(d)));
        SetTaken(reg_.Draft(), minutes);
        return saved();
    }
    uint32_t advance(size_t employee, int d, int minutes) {
        done(reg_.BeginAdvance(day(d)));
        reg_.ChooseEmployee(reg_.Employees().at(employee));
        SetTaken(reg_.Draft(), minutes);
        return saved();
    }
    uint32_t workOff(uint32_t recno, int d) {
        done(reg_.BeginWorkOff(reg_.IndexOf(recno).value(), day(d)));
        return saved();
    }

private:
    uint32_t saved() {
        done(reg_.Save());
        return reg_.LastSaved();
    }
    // Any refusal means the demo's data did not go in as meant.
    void done(bool ok) const {
        if (ok) return;
        std::string told =
            prompter_.entries().empty() ? "" : ": " + prompter_.entries().back().text;
        throw std::runtime_error("Demo: nie zapisano godzin nadpracowanych" + told);
    }

    // Declared in this order so session_ and prompter_ are built before reg_, which the
    // constructor builds from both.
    Session session_;
    ScriptedPrompter prompter_;
    OvertimeRegister reg_;
    int year_, month_;
};

} // namespace

void AddOvertimeRegister(const std::string& dataRoot, int year, int month) {
    Writer w(dataRoot, year, month);
    if (!w.staffed()) return; // the tests' smallest sites have no staff for it
    w.overtime(0, 2, 130, Multiplier::OneAndHalf);
    uint32_t taken = w.overtime(1, 3, 180, Multiplier::One);
    w.take(taken, 9, 60);
    w.take(taken, 16, 60); // splits: the first hour stays, the rest is a record of its own
    w.overtime(2, 5, 45, Multiplier::One);
    // Employee 3 takes 120 minutes in advance on the 4th and works them off on the 11th; employee
    // 2's 90 minutes of the 12th stay taken in advance.
    uint32_t early = w.advance(3, 4, 120);
    w.workOff(early, 11);
    w.advance(2, 12, 90);
}

} // namespace ewidor::demo
