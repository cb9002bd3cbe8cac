/*
 * Runs the settlement-period check after a closing. It sums the monthly card totals of the group's
 * packages per employee and package number. For each employee whose category gives a period, it
 * compares the balance of the period's packages with that employee's share of the period's
 * working-day norm. Employees whose balance matches are gathered into one report. A difference, an
 * open earlier month, or a period without cards is each shown on its own. Categories with no
 * period length are listed in one closing message.
 */
#include "SettlementCheck.h"

#include "ClosingTexts.h"
#include "MonthlyCardLayout.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "SessionControl.h"

#include <cmath>
#include <map>

namespace ewidor {

namespace texts = closingtexts;

namespace {

std::string monthName(int month) {
    // `month` is 1-based: month 1 reads kMonths[0].
    return SessionControl::kMonths[month - 1];
}

// Month sums of the monthly cards of package numbers first..last, by employee and number.
std::map<int, std::map<int, MonthSums>> packageSums(const std::string& yearDir, int first,
                                                    int last) {
    std::map<int, std::map<int, MonthSums>> sums;
    auto path = findNoCase(yearDir, "PACZKI.DBF");
    if (!path) return sums;
    xb::Dataset paczki(*path, xb::OpenOptions{.readOnly = true});
    paczki.open();
    for (bool more = paczki.first(); more; more = paczki.next()) {
        const int numer = static_cast<int>(std::lround(paczki.number("NUMER")));
        // Only package numbers first..last are summed. Several records of one employee under one
        // number add together.
        if (numer < first || numer > last) continue;
        MonthlyCardRecord card = ReadMonthlyCard(paczki.current());
        sums[card.nrEw][numer].add(card.sums);
    }
    return sums;
}

// The sums of an employee's period; none when he has no monthly card in it.
std::optional<MonthSums> periodSums(const std::map<int, MonthSums>& byNumber, int first, int last) {
    std::optional<MonthSums> sums;
    // lower_bound finds the first number not below `first`. With numbers {3, 4, 5}, first 4 and
    // last 5, packages 4 and 5 are summed. No number in range gives nullopt, not a zero sum.
    for (auto it = byNumber.lower_bound(first); it != byNumber.end() && it->first <= last; ++it) {
        if (!sums) sums = MonthSums{};
        sums->add(it->second);
    }
    return sums;
}

} // namespace

SettlementCheck::SettlementCheck(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                                 MonthProgress progress)
    : context_(session), session_(session), categories_(categories), prompter_(prompter),
      progress_(std::move(progress)) {}

std::string SettlementCheck::periodText(int months) const {
    // Month 6 with a 3-month period names months 4 to 6 and the selected year.
    const int month = session_.SelectedMonth;
    return monthName(month - months + 1) + " - " + monthName(month) + " " +
           std::to_string(session_.SelectedYear);
}

bool SettlementCheck::anyMonthOpen(const GroupEmployee& e, int months) {
    bool open = false;
    // Only the period's earlier months are checked, because the selected month has just been
    // closed: month 6 with 3 months checks months 4 and 5.
    for (int m = session_.SelectedMonth - months + 1; m < session_.SelectedMonth; ++m) {
        // Each open month gets its own message, and the loop goes on so that all of them are
        // reported.
        if (session_.MonthStates.at(m) != MonthStates::kOpen) continue;
        show(texts::PeriodMonthOpen(e.name(),
                                    monthName(m) + " " + std::to_string(session_.SelectedYear)));
        open = true;
    }
    return open;
}

void SettlementCheck::Run() {
    const int month = session_.SelectedMonth, year = session_.SelectedYear;
    const std::vector<GroupEmployee> staff = context_.Staff();
    auto categoryOf = [&](const GroupEmployee& e) -> const Category* {
        auto at = categories_.find(e.category);
        // An employee whose category is not found has no Category and is skipped both in the run
        // test and in the check.
        return at ? &categories_.at(*at) : nullptr;
    };
    std::vector<std::pair<char, int>> kinds;
    for (const auto& e : staff)
        if (const Category* c = categoryOf(e)) kinds.emplace_back(c->kontrola, c->ileMcy);
    // Nothing is shown unless some category has a 'K' period ending with this month.
    if (!SettlementCheckRuns(kinds, month)) return;

    progress_.Status("Trwa sprawdzenie bilansu czasu pracy");
    const int numer = context_.Number();
    auto cards = packageSums(session_.YearDir,
                             PackageNumber::MonthsOfGroup(session_.GroupNumber).first, numer);
    std::string list = texts::PeriodReportHeading(), assumed;
    bool anyEqual = false;
    for (const GroupEmployee& e : staff) {
        const Category* c = categoryOf(e);
        // Any kontrola other than 'M' gets a period here. Only SettlementCheckRuns looks for 'K'.
        auto period = c ? PeriodOf(c->kontrola, c->ileMcy, month) : std::nullopt;
        if (!period) continue;
        const int months = period->months;
        // The one-month note is added before the open-month test, so the employee is listed even
        // when his check is then skipped.
        if (period->assumedOneMonth) assumed += texts::PeriodAssumedOneMonthLine(e.name(), c->name);
        if (anyMonthOpen(e, months)) continue;
        const int norm = ShareOfNorm(
            e.etat, WorkingMinutes(year, month - months + 1, month, context_.WorkingDay()));
        // operator[] adds an empty map for an employee without cards, and periodSums then gives
        // nullopt.
        auto sums = periodSums(cards[e.nrEw], numer - months + 1, numer);
        if (!sums) {
            show(texts::PeriodWithoutCards(e.name(), periodText(months)));
            continue;
        }
        const int balance = Balance(*sums, false);
        // Only exact equality counts. Any difference, even one minute, gets its own message.
        if (balance == norm) {
            list += texts::PeriodReportLine(e.name(), periodText(months));
            anyEqual = true;
        } else {
            show(texts::PeriodDiffers(e.name(), periodText(months), norm, balance));
        }
    }
    // One message lists every employee whose balance equals the norm.
    if (anyEqual) show(texts::PeriodReport(session_.GroupName, list));
    if (!assumed.empty()) show(texts::PeriodAssumedOneMonth(session_.GroupName, assumed));
}

} // namespace ewidor
