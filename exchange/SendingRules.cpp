/*
 * Decides whether a sending may start, showing each refusal through the prompter and stopping at
 * the first one. Preconditions runs the data checks in a fixed order: the month's state, the year
 * rule and the bonus package's readiness. RightsHeld checks access and the settings each way
 * needs. The remaining helpers give the headquarters' year directory, the upper-case form of a
 * directory text and the count of unsent overtime rows.
 */
#include "SendingRules.h"

#include "Access.h"
#include "BonusPackage.h"
#include "Error.h"
#include "Paths.h"
#include "sql/Query.h"

#include <QString>

namespace ewidor {

// Example: on 2026-01-15, year 2025 month 12 passes and year 2025 month 11 fails; from February
// on, only the current year passes.
bool SendingRules::YearAllowed(int selectedYear, int selectedMonth, const xb::Date& today) {
    if (selectedYear == today.year) return true;
    return today.month == 1 && selectedMonth == 12 && selectedYear == today.year - 1;
}

// The Lan texts for monthly and bonus packages are worded apart. Every other pairing names its
// content, so Monthly by File says "kart pracy" and Overtime by any way says "godzin
// nadpracowanych".
std::string SendingRules::yearRuleText(SendKind kind, SendWay way) {
    const std::string january = "\n\nDozwolone jest również wysłanie w styczniu\n";
    if (way == SendWay::Lan && kind == SendKind::Monthly)
        return "Można wysyłać jedynie paczki z bieżącego roku !" + january +
               "paczek za grudzień roku poprzedniego.";
    if (way == SendWay::Lan && kind == SendKind::Bonuses)
        return "Można wysyłać jedynie premie z bieżącego roku !" + january +
               "premii za grudzień roku poprzedniego.";
    std::string description = kind == SendKind::Bonuses    ? "premii"
                              : kind == SendKind::Overtime ? "godzin nadpracowanych"
                              : way == SendWay::File       ? "kart pracy"
                                                           : "miesięcznych paczek";
    return "Można wysyłać jedynie paczki " + description + " z bieżącego roku !" + january +
           "paczek za grudzień roku poprzedniego.";
}

// Reads through BonusPackage twice: first the package number for the sum, then the package's
// state.
bool SendingRules::bonusesReady(const Session& session, Prompter& prompter) {
    const int numer = BonusPackage(session, prompter).Number();
    xb::Query sum(session.YearDir,
                  "Select SUM(PREMIA) AS SUMAPREMII from \"premie\" where Numer=:NumPac");
    sum.setParam("NumPac", static_cast<double>(numer));
    sum.open();
    // SUM over no rows is NULL rather than zero, so a month with no saved bonus is caught by the
    // null test, while a saved total of zero passes.
    if (!sum.first() || xb::isNull(sum.value("SUMAPREMII"))) {
        prompter.ShowMessage("Uwaga !", "   W m-cu: " + session.MonthLabel +
                                            " r. nie zapisano żadnej premii !");
        return false;
    }
    const char state = BonusPackage(session, prompter).State();
    // A package already sent passes as well as a closed one, so it may be sent again.
    if (state != BonusPackage::kClosed && state != BonusPackage::kSent) {
        prompter.ShowMessage(session.GroupName, "Najpierw należy zamknąć paczkę premii za " +
                                                    session.MonthLabel +
                                                    " r. !\nWysyłanie anulowano.");
        return false;
    }
    return true;
}

bool SendingRules::Preconditions(const Session& session, Prompter& prompter, SendKind kind,
                                 SendWay way, const xb::Date& today) {
    // The month-state check applies only to monthly packages, the year rule to everything but
    // overtime, and the bonus check only to bonuses; the first refusal returns false.
    if (kind == SendKind::Monthly &&
        session.MonthStates.at(session.SelectedMonth) == MonthStates::kOpen) {
        prompter.ShowMessage("Uwaga !", "Brak miesięcznych kart pracy !\n\n" + session.MonthLabel +
                                            " r. jest otwarty !");
        return false;
    }
    if (kind != SendKind::Overtime &&
        !YearAllowed(session.SelectedYear, session.SelectedMonth, today)) {
        prompter.ShowMessage("Wysyłka niemożliwa !", yearRuleText(kind, way));
        return false;
    }
    if (kind == SendKind::Bonuses) {
        // Engine errors of the bonus checks are shown with their number and become a refusal
        // instead of reaching the caller.
        try {
            return bonusesReady(session, prompter);
        } catch (const xb::Error& e) {
            prompter.ShowMessage("Błąd nr " + std::to_string(e.number()), e.what());
            return false;
        }
    }
    return true;
}

bool SendingRules::RightsHeld(const Session& session, Prompter& prompter, SendKind kind,
                              SendWay way) {
    // The general right to send comes first, and for bonuses the bonus package's own rights
    // follow. Lan and File need nothing further.
    if (!Access::Holds(session, prompter, &Rights::DoCentr)) return false;
    if (kind == SendKind::Bonuses && !BonusPackage::RightsHeld(session, prompter, false))
        return false;
    if (way == SendWay::Mail) {
        // For e-mail and FTP the system setting is checked before the user's right, so a disabled
        // setting refuses without consulting the right.
        if (!session.settings.Internet) {
            prompter.ShowMessage(
                "Wysyłka przez Internet niemożliwa !",
                "Poczta elektroniczna nie jest włączona w konfiguracji systemu !\n\n"
                "Proszę skonfigurować system !");
            return false;
        }
        return Access::Holds(session, prompter, &Rights::InterDost);
    }
    if (way == SendWay::Ftp) {
        if (!session.settings.FTP) {
            prompter.ShowMessage("Wysyłka na serwer FTP niemożliwa !",
                                 "Protokół FTP nie jest włączony w konfiguracji systemu !\n\n"
                                 "Proszę skonfigurować system !");
            return false;
        }
        return Access::Holds(session, prompter, &Rights::FtpDost);
    }
    return true;
}

std::string SendingRules::HqYearDir(const Session& session) {
    // Example: session.dirs.TargetDir with year 2026 gives TargetDir + "Rok2026" + kDelimiter;
    // TargetDir is joined as it stands.
    return session.dirs.TargetDir + "Rok" + std::to_string(session.SelectedYear) + kDelimiter;
}

std::string SendingRules::Upper(const std::string& text) {
    // Goes through QString so that letters outside ASCII, such as Polish ones, are raised too.
    return QString::fromStdString(text).toUpper().toStdString();
}

int SendingRules::UnsentOvertime(const std::string& dataRoot, int group) {
    std::string sql = "SELECT COUNT(*)  AS ILE from Godziny WHERE (NUMER=:NumR)";
    // The group number goes into the SQL text as digits; a group of 0 leaves the condition out and
    // counts every group's rows.
    if (group != 0) sql += " AND (JEDN=" + std::to_string(group) + ")";
    xb::Query count(dataRoot, sql);
    count.setParam("NumR", 0.0);
    count.open();
    // No result row gives 0.
    return count.first() ? static_cast<int>(count.number("ILE")) : 0;
}

} // namespace ewidor
