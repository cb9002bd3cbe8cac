#include "DemoMonths.h"

#include "AbsencePackageClosing.h"
#include "CardArchive.h"
#include "MonthClosing.h"

#include <stdexcept>

namespace ewidor::demo {
namespace {

[[noreturn]] void refused(const SiteSession& site, const std::string& what) {
    throw std::runtime_error("Demo: " + what + " " + site.session.GroupName + ", " +
                             site.session.MonthLabel + ": " + site.prompter.Last());
}

// The day a clerk closes a month: the fifth of the next one.
xb::Date closingDay(int year, int month) {
    return month == 12 ? xb::Date{year + 1, 1, 5} : xb::Date{year, month + 1, 5};
}

} // namespace

void CloseDemoMonths(SiteSession& site, std::chrono::year_month_day today) {
    Session& s = site.session;
    const int year = s.SelectedYear;
    const int current = int(today.year()) > year   ? 13
                        : int(today.year()) < year ? 1
                                                   : static_cast<int>(unsigned(today.month()));
    const std::vector<int> groups = GroupNumbers();
    for (int group : groups) {
        for (int month = 1; month < current; ++month) {
            site.Select(group, month);
            const xb::Date on = closingDay(year, month);
            if (!AbsencePackageClosing(s, site.prompter).Close(on))
                refused(site, "nie zamknięto paczek nieobecności");
            if (month + 1 == current) continue; // the previous month stays open
            if (!MonthClosing(s, site.data.Grupy(), site.prompter).Run(on))
                refused(site, "nie zamknięto miesiąca");
        }
    }
    if (current > 2) {
        site.Select(groups.back(), 1);
        if (!CardArchive(s, site.prompter).Run()) refused(site, "nie zarchiwizowano");
    }
}

} // namespace ewidor::demo
