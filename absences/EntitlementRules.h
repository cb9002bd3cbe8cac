#pragma once
// The arithmetic of the yearly vacation entitlement (KOS.G_URLOP/M_URLOP, minutes, 480 a
// day) and of the days and time of a vacation. Pure functions of their arguments, so the
// vacations register, the yearly opening and the tests share one reading of them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ewidor {

struct EntitlementPair {
    int hours = 0, minutes = 0;
    bool operator==(const EntitlementPair&) const = default;
};

// How a vacation kind treats the days of its period.
enum class VacationTreatment {
    WorkingDays, // cards on the working days; days counted as working days
    Unpaid,      // GUB_U: cards on the working days; days counted as calendar days
    RecordOnly   // "EWIDENCJA": no cards; days counted as calendar days
};

// One selected day as the employee's schedule gives it.
struct VacationDay {
    char code = ' '; // "R", "W", "S"; lower case or blank when not employed
    int norm = 0;    // minutes
};

struct VacationSize {
    int days = 0;    // DNI
    int minutes = 0; // GODZIN/MINUT: the norms of the working days
    bool operator==(const VacationSize&) const = default;
};

namespace Entitlement {

constexpr int kDay = 480;
// Beyond this remaining entitlement a year is taken as opened already (26 days) ...
constexpr int kOpenedLimit = 26 * kDay;
// ... and beyond this one as probably opened (20 days).
constexpr int kProbablyOpenedLimit = 20 * kDay;

// "01" and "0C" count against the yearly entitlement.
bool Counts(const std::string& kind);
// 60 * hours + minutes.
int Minutes(int hours, int minutes);
// The stored pair of a remaining entitlement: whole hours and minutes, never negative.
EntitlementPair Stored(int minutes);
// The standard yearly entitlement of a part-time percentage (ETAT, two decimals):
// ceil(ETAT * 0.26) days, computed on hundredths so that 100 % gives exactly 26 days.
int YearlyMinutes(double etat);
// The remaining entitlement after saving a vacation, or none when it is not touched.
// `oldKind` is empty for a new vacation; the times are the vacation's whole time.
std::optional<int> AfterSave(int remaining, const std::string& oldKind, int oldTime,
                             const std::string& newKind, int newTime);
// The remaining entitlement after deleting a vacation (given back for "01"/"0C").
int AfterDelete(int remaining, const std::string& kind, int time);
// The days of a remaining entitlement as the question shows them ("#0.#", decimal comma).
std::string DaysText(int minutes);

} // namespace Entitlement

// DNI and the vacation time of the selected days.
VacationSize SizeOfVacation(const std::vector<VacationDay>& days, VacationTreatment treatment);

} // namespace ewidor
