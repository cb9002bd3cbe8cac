#include "DemoMonths.h"

#include "AbsencePackageClosing.h"
#include "BonusPackage.h"
#include "CardArchive.h"
#include "LanSending.h"
#include "MonthClosing.h"

#include <algorithm>
#include <stdexcept>

namespace ewidor::demo {
namespace {

[[noreturn]] void refused(const SiteSession& site, const std::string& what) {
    throw std::runtime_error("Demo: " + what + " " + site.session.GroupName + ", " +
                             site.session.MonthLabel + ": " + site.prompter.Last());
}

// The day a clerk closes a month and sends it: the fifth of the next one.
xb::Date closingDay(int year, int month) {
    return month == 12 ? xb::Date{year + 1, 1, 5} : xb::Date{year, month + 1, 5};
}

// Months counted from year 0, so that months of two years compare.
int monthIndex(int year, int month) {
    return year * 12 + month - 1;
}

} // namespace

void CloseDemoMonths(SiteSession& site, std::chrono::year_month_day today) {
    Session& s = site.session;
    const int year = s.SelectedYear;
    // The current month, the previous one (open, its absences closed) and the last closed.
    const int current = monthIndex(int(today.year()), static_cast<int>(unsigned(today.month())));
    const xb::Date todayDate{int(today.year()), static_cast<int>(unsigned(today.month())),
                             static_cast<int>(unsigned(today.day()))};
    for (int group : GroupNumbers()) {
        for (int month = 1; month <= 12 && monthIndex(year, month) < current; ++month) {
            const int index = monthIndex(year, month);
            site.Select(group, month);
            // Before the fifth the previous month's work is done today, not on a later day.
            const xb::Date on = std::min(closingDay(year, month), todayDate);
            if (!AbsencePackageClosing(s, site.prompter).Close(on))
                refused(site, "nie zamknięto paczek nieobecności");
            const SendingTime sentAt{on, 14, 30, 0};
            if (index + 1 == current) {
                // The previous month's bonus package goes once its bonuses are closed.
                if (BonusPackage(s, site.prompter).State() == BonusPackage::kClosed &&
                    !LanSending(s, site.prompter).SendBonuses(sentAt))
                    refused(site, "nie wysłano premii");
                continue;
            }
            if (!MonthClosing(s, site.data.Grupy(), site.prompter).Run(on))
                refused(site, "nie zamknięto miesiąca");
            if (index + 2 == current) continue; // the last closed month waits to be sent
            site.Select(group, month);
            if (!LanSending(s, site.prompter).SendMonthly(sentAt))
                refused(site, "nie wysłano paczek");
        }
    }
}

void SendDemoOvertime(SiteSession& site, int month) {
    site.Select(GroupNumbers().front(), month);
    if (!LanSending(site.session, site.prompter).SendOvertime())
        refused(site, "nie wysłano godzin nadpracowanych");
}

void ArchiveDemoMonth(SiteSession& site) {
    site.Select(GroupNumbers().back(), 1);
    if (!CardArchive(site.session, site.prompter).Run()) refused(site, "nie zarchiwizowano");
}

} // namespace ewidor::demo
