/*
 * Opens the selected year's vacation entitlement for the group. Open checks the right and the
 * group, scans KOS for the group's employees, asks for confirmation, checks the flag files, scans
 * again, and refuses or asks when the stored entitlements already look opened. Only then does it
 * write. The write visits the KOS records by the record numbers from the second scan and rereads
 * each one under edit before adding the yearly minutes. Any engine error from the scans or the
 * write ends in one conflict message and false.
 */
#include "VacationLimits.h"

#include "Access.h"
#include "Dataset.h"
#include "EntitlementRules.h"
#include "Error.h"
#include "FlagFile.h"
#include "Paths.h"
#include "Transaction.h"

#include <algorithm>

namespace ewidor {
namespace {

// Rounds half away from zero, so 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2. The DBF numeric
// fields come back as doubles.
int wholeNumber(double v) {
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

std::string kosPath(const Session& s) {
    return pathNoCase(s.dirs.DataRoot, "KOS.DBF");
}

} // namespace

// Keeps each KOS record whose JEDN rounds to the session's group. For each one it stores the
// record number for the later write, the remaining entitlement as minutes built from the G_URLOP
// hours and M_URLOP minutes, and ETAT.
std::vector<VacationLimits::Employee> VacationLimits::staff() const {
    std::vector<Employee> found;
    xb::Dataset kos(kosPath(session_), xb::OpenOptions{.readOnly = true});
    kos.open();
    for (bool more = kos.first(); more; more = kos.next())
        if (wholeNumber(kos.number("JEDN")) == session_.GroupNumber)
            found.push_back({kos.recno(),
                             Entitlement::Minutes(wholeNumber(kos.number("G_URLOP")),
                                                  wholeNumber(kos.number("M_URLOP"))),
                             kos.number("ETAT")});
    return found;
}

bool VacationLimits::confirmed() const {
    const std::string year = std::to_string(session_.SelectedYear);
    return prompter_.Ask(session_.GroupName,
                         "Otwarcie urlopów spowoduje dodanie do aktualnego stanu urlopów\n"
                         "  pracowników nowego standardowego (26 dni x procent etatu)\n"
                         "                limitu urlopu na nowootwarty rok.\n"
                         "Operację tę najlepiej wykonać będąc jedynym pracującym w systemie\n"
                         "       z grupą: " +
                             session_.GroupName +
                             "\n\n  Czy na pewno chcesz teraz otworzyć urlopy w roku " + year +
                             " ?",
                         true);
}

bool VacationLimits::notOpenedYet(const std::vector<Employee>& staff) const {
    const std::string year = std::to_string(session_.SelectedYear);
    // True when any employee's remaining minutes exceed the given limit; an empty list gives
    // false.
    auto above = [&](int limit) {
        return std::any_of(staff.begin(), staff.end(),
                           [&](const Employee& e) { return e.remaining > limit; });
    };
    if (above(Entitlement::kOpenedLimit)) {
        prompter_.ShowMessage(session_.GroupName, "Urlopy w roku " + year + " już są otwarte !");
        return false;
    }
    // When no one exceeds kProbablyOpenedLimit the scan passes without a question; otherwise the
    // clerk's answer decides.
    return !above(Entitlement::kProbablyOpenedLimit) ||
           prompter_.Ask(session_.GroupName,
                         "Urlopy w roku " + year +
                             " już prawdopodobnie były otwarte !\n"
                             "    Proszę sprawdzić w ewidencji pracowników.\n\n"
                             " Czy mimo to chcesz otworzyć urlopy w " +
                             year + " roku ?",
                         true);
}

void VacationLimits::write(const std::vector<Employee>& staff) const {
    if (wait_) {
        wait_->SetText("Trwa otwieranie urlopów ...");
        // The indicator's range is the employee count, matched by one Step per posted record.
        wait_->SetMaximum(static_cast<int>(staff.size()));
        wait_->Show();
    }
    xb::Transaction transaction;
    xb::Dataset kos(kosPath(session_));
    kos.open();
    for (const Employee& e : staff) {
        // A record number that no longer exists throws, which skips the commit below and reaches
        // Open's catch.
        if (!kos.go(e.recno))
            throw xb::Error(xb::ErrorCode::NoRecord, "Brak pracownika", kos.path());
        kos.edit();
        // Read again under the lock: the scan may be older than another desktop's change.
        const int remaining = Entitlement::Minutes(wholeNumber(kos.number("G_URLOP")),
                                                   wholeNumber(kos.number("M_URLOP")));
        EntitlementPair pair =
            Entitlement::Stored(remaining + Entitlement::YearlyMinutes(kos.number("ETAT")));
        kos.set("G_URLOP", static_cast<double>(pair.hours));
        kos.set("M_URLOP", static_cast<double>(pair.minutes));
        kos.post();
        if (wait_) wait_->Step();
    }
    // Commit is reached only after the loop has posted every employee of the scan.
    transaction.commit();
    if (wait_) wait_->Close();
}

bool VacationLimits::Open() {
    // A group number of 0 returns false here with no message of its own.
    if (!Access::Holds(session_, prompter_, &Rights::MozeUrlopy) || session_.GroupNumber == 0)
        return false;
    try {
        std::vector<Employee> employees = staff();
        if (employees.empty()) {
            prompter_.ShowMessage("Brak pracowników !",
                                  "Proszę najpierw uzupełnić spis pracowników !");
            return false;
        }
        // The question comes before the flag checks and the second scan, so those see the files as
        // they are after the clerk answered.
        if (!confirmed()) return false;
        for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
            if (FlagFile::Check(session_.dirs.DataRoot, kind, prompter_, beep_) == FlagState::Busy)
                return false;
        employees = staff(); // as they are after the question
        if (!notOpenedYet(employees)) return false;
        write(employees);
    } catch (const xb::Error&) {
        // The write may have shown the indicator before failing, so it is closed here too.
        if (wait_) wait_->Close();
        prompter_.ShowMessage("Konflikt sieciowy !",
                              "Nie udało się otworzyć urlopów wszystkim pracownikom grupy\n"
                              "         " +
                                  session_.GroupName +
                                  "\n\n         Proszę sprawdzić w ewidencji pracowników.");
        return false;
    }
    prompter_.ShowMessage(session_.GroupName,
                          "        Wszystkim pracownikom otwarto urlopy na " +
                              std::to_string(session_.SelectedYear) +
                              " rok.\nNależy jeszcze je sprawdzić i ewentualnie skorygować w "
                              "\"Katalogu pracowników\" !");
    return true;
}

} // namespace ewidor
