/*
 * Closes one month of one group. Run first makes read-only checks on the absence packages,
 * bonuses, employees who left, and schedules, each showing its own refusal and returning false.
 * Then, inside one transaction and under the locked package header, it marks the month's old
 * monthly cards deleted, builds new ones per employee from the daily cards, appends them and posts
 * the header as closed. Run fills orders_ and earlier_ before the header step; writeCards depends
 * on both through employeeRecords and overtimeAccepted. MayOpen is a separate gate for the menu,
 * and a successful Run ends with the settlement-period report.
 */
#include "MonthClosing.h"

#include "AbsencePackages.h"
#include "ClosingTexts.h"
#include "CrashPoints.h"
#include "Error.h"
#include "HarmonTable.h"
#include "PackageCards.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "SettlementCheck.h"
#include "Transaction.h"
#include "sql/Query.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace ewidor {

namespace texts = closingtexts;

namespace {

// Numeric fields are read as doubles and rounded to the nearest integer, halves away from zero, so
// 2.5 becomes 3.
int numberOf(const xb::Dataset& d, const char* field) {
    return static_cast<int>(std::lround(d.number(field)));
}

// Every live record of a table in `dir` whose NUMER is `numer`, visited in record order;
// nothing when the table does not exist.
void eachOfPackage(const std::string& dir, const char* file, int numer,
                   const std::function<void(const xb::Dataset&)>& visit) {
    // The file name is matched without regard to case.
    auto path = findNoCase(dir, file);
    if (!path) return;
    xb::Dataset d(*path, xb::OpenOptions{.readOnly = true});
    d.open();
    for (bool more = d.first(); more; more = d.next())
        if (numberOf(d, "NUMER") == numer) visit(d);
}

// The daily cards of the package, as the closing reads them.
std::vector<DailyCard> dailyCards(const std::string& yearDir, int numer) {
    auto table =
        xb::Table::open(PackageCards::PathIn(yearDir, false), xb::OpenOptions{.readOnly = true});
    std::vector<DailyCard> cards;
    for (const PackageCard& c : PackageCards::Read(*table, numer))
        cards.push_back(PackageCards::ToDailyCard(c.record));
    return cards;
}
} // namespace

// context_ is built from the same session as session_, and it supplies the label, package number,
// staff and rights used throughout.
MonthClosing::MonthClosing(Session& session, const TDaneGrupy& categories, Prompter& prompter,
                           MonthProgress progress)
    : context_(session), session_(session), categories_(categories), prompter_(prompter),
      progress_(std::move(progress)) {}

bool MonthClosing::MayOpen() {
    if (!context_.MayWork(prompter_)) return false;
    // at() throws if the month has no state entry, instead of inserting one.
    char state = session_.MonthStates.at(session_.SelectedMonth);
    if (state == MonthStates::kClosed || state == MonthStates::kArchived) {
        show(texts::AlreadyClosed(context_.Label()));
        return false;
    }
    if (context_.Staff().empty()) {
        show(texts::NoStaff());
        return false;
    }
    // The schedules are loaded anew here, so Run reloads them only when they belong to another
    // package.
    session_.HarmMca.Load({session_.dirs.DataRoot, session_.YearDir, session_.GroupNumber,
                           session_.SelectedMonth, state});
    if (!session_.HarmMca.Present()) {
        show(texts::NoSchedules(context_.Label()));
        return false;
    }
    return true;
}

// Vacations are checked before sick leaves, and the first failure stops the check. A package
// passes only when its header exists with state 'Z' or 'W' and its document count matches the
// count in the header.
bool MonthClosing::packagesClosed() {
    const std::string& label = context_.Label();
    const int numer = context_.Number();
    for (AbsenceKind kind : {AbsenceKind::Vacation, AbsenceKind::SickLeave}) {
        const bool vacations = kind == AbsenceKind::Vacation;
        auto header = AbsencePackages::Header(session_.YearDir, kind, numer);
        if (!header || (header->stan != 'Z' && header->stan != 'W')) {
            show(vacations ? texts::VacationsOpen(label) : texts::SickLeavesOpen(label));
            return false;
        }
        int count = AbsencePackages::CountDocuments(session_.YearDir, kind, numer);
        if (count != header->liczbaDok) {
            const std::string& g = session_.GroupName;
            show(vacations ? texts::VacationCount(g, label, count, header->liczbaDok)
                           : texts::SickLeaveCount(g, label, count, header->liczbaDok));
            return false;
        }
    }
    return true;
}

// When bonuses were entered, the bonus package header must exist and must not be open. When none
// were entered, the user is asked only if the Premia setting is on; otherwise the empty bonuses
// pass silently.
bool MonthClosing::bonusesAccepted() {
    const int numer = context_.Number();
    double sum = 0;
    eachOfPackage(session_.YearDir, "PREMIE.DBF", numer,
                  [&](const xb::Dataset& d) { sum += d.number("PREMIA"); });
    const std::string& group = session_.GroupName;
    if (sum > 0) {
        char state = 'O';
        bool found = false;
        // Only the first header record with this NUMER decides; an empty STAN counts as 'O'. A
        // missing header leaves found false, which is refused as open.
        eachOfPackage(session_.YearDir, "Nag_prem.dbf", numer, [&](const xb::Dataset& d) {
            if (found) return;
            found = true;
            std::string stan = d.text("STAN");
            state = stan.empty() ? 'O' : stan[0];
        });
        if (found && state != 'O') return true;
        show(texts::BonusesOpen(group, context_.Label()));
        return false;
    }
    if (!session_.settings.Premia) return true;
    Message q = texts::NoBonusesQuestion(group, context_.Label());
    if (prompter_.Ask(q.title, q.text, true)) return true;
    show(texts::EnterBonuses(group, context_.Label()));
    return false;
}

// Every daily card whose employee number is not in the group's staff marks an employee who left.
// The set deduplicates several cards of one employee and sorts the list by name, then number.
bool MonthClosing::nobodyLeft(const std::vector<GroupEmployee>& staff,
                              const std::vector<DailyCard>& cards) {
    std::set<int> members;
    for (const auto& e : staff)
        members.insert(e.nrEw);
    std::set<std::pair<std::string, int>> left; // by name, then number
    for (const DailyCard& c : cards)
        if (!members.count(c.nrEw)) left.emplace(c.name, c.nrEw);
    if (left.empty()) return true;
    show(texts::EmployeesLeft(session_.GroupName, context_.Label(), {left.begin(), left.end()}));
    return false;
}

// Deletes the schedule rows of this package that belong to employees no longer on the staff. It
// commits in its own transaction before the header step, so these deletions stay even if the
// closing is later refused.
void MonthClosing::dropSchedulesOfLeavers(const std::vector<GroupEmployee>& staff) {
    auto path = findNoCase(session_.YearDir, "Harmon.dbf");
    if (!path) return;
    std::set<int> members;
    for (const auto& e : staff)
        members.insert(e.nrEw);
    xb::Dataset harmon(*path);
    harmon.open();
    xb::Transaction transaction;
    for (bool more = harmon.first(); more;) {
        if (numberOf(harmon, "NUMER") == context_.Number() &&
            !members.count(numberOf(harmon, "NR_EW"))) {
            harmon.remove(); // moves to the next record
            more = !harmon.eof();
        } else {
            more = harmon.next();
        }
    }
    transaction.commit();
}

// Compares each schedule row's total, in minutes summed over every day of the month, with the
// employee's norm. A row of an employee missing from the staff is compared with the full working
// time. The first refused row stops further questions.
bool MonthClosing::schedulesAccepted(const std::vector<GroupEmployee>& staff) {
    const int year = session_.SelectedYear, month = session_.SelectedMonth;
    const int working = WorkingMinutes(year, month, month, context_.WorkingDay());
    std::map<int, double> etat;
    for (const auto& e : staff)
        etat[e.nrEw] = e.etat;
    bool accepted = true;
    eachOfPackage(session_.YearDir, "Harmon.dbf", context_.Number(), [&](const xb::Dataset& d) {
        if (!accepted) return;
        auto it = etat.find(numberOf(d, "NR_EW"));
        const int norm = it != etat.end() ? ShareOfNorm(it->second, working) : working;
        int sum = 0;
        for (int day = 1; day <= DaysInMonth(year, month); ++day) {
            sum += 60 * numberOf(d, HarmonTable::DayField("GD_", day).c_str()) +
                   numberOf(d, HarmonTable::DayField("MN_", day).c_str());
        }
        // Up to two minutes of difference pass silently. For example, with a norm of 9600, a total
        // of 9598 or 9602 asks nothing.
        if (std::abs(sum - norm) <= 2) return;
        const std::string name = d.text("NAZWISKO");
        Message q = texts::ScheduleQuestion(context_.Label(), working, name, sum);
        if (prompter_.Ask(q.title, q.text, true)) return;
        show(texts::ScheduleRefused(context_.Label(), name));
        accepted = false;
    });
    return accepted;
}

// Finds or appends the header and puts it into edit, which takes the lock held until the commit.
bool MonthClosing::lockHeader(HeaderEdit& header) {
    try {
        header.FindOrAppend();
        header.Edit();
    } catch (const xb::Error& e) {
        // A locked record means another desktop is closing; any other engine error is shown with
        // the engine's own text.
        show(e.code() == xb::ErrorCode::RecordLocked ? texts::ClosingElsewhere(context_.Label())
                                                     : texts::EngineBusy(e.what()));
        return false;
    }
    const char state = header.State();
    if (state != MonthStates::kClosed && state != MonthStates::kArchived) return true;
    // When another desktop has already closed or archived the month, the edit is dropped and the
    // session's month state is updated so that the window shows the real state.
    header.Cancel();
    session_.MonthStates.set(session_.SelectedMonth, state);
    show(texts::ClosedElsewhere(context_.Label()));
    return false;
}

// Sums non-emergency overtime per employee number over the monthly cards of the group's earlier
// packages. These are the cards whose NUMER lies from the group's first package up to, but not
// including, this month's.
std::map<int, int> MonthClosing::earlierOvertime() {
    std::map<int, int> overtime;
    auto path = findNoCase(session_.YearDir, "PACZKI.DBF");
    if (!path) return overtime;
    const NumberRange year = PackageNumber::MonthsOfGroup(session_.GroupNumber);
    xb::Dataset paczki(*path, xb::OpenOptions{.readOnly = true});
    paczki.open();
    for (bool more = paczki.first(); more; more = paczki.next()) {
        const int numer = numberOf(paczki, "NUMER");
        if (numer < year.first || numer >= context_.Number()) continue;
        overtime[numberOf(paczki, "NR_EW")] +=
            NonEmergencyOvertime(ReadMonthlyCard(paczki.current()).sums);
    }
    return overtime;
}

std::vector<AmountRow> MonthClosing::amounts() {
    std::vector<AmountRow> rows;
    eachOfPackage(session_.YearDir, "Kwoty.dbf", context_.Number(), [&](const xb::Dataset& d) {
        rows.push_back({numberOf(d, "NR_EW"), d.text("ST_KOSZTOW"), d.text("ZLECENIE"),
                        numberOf(d, "ZL_ID"), d.text("ODDZIAL"), d.text("POLE"), d.text("NAZWISKO"),
                        d.number("KWOTA")});
    });
    return rows;
}

// Maps order id to order number, rebuilt on each call.
void MonthClosing::loadOrders() {
    orders_.clear();
    auto path = findNoCase(session_.YearDir, "KATZLEC.DBF");
    if (!path) return;
    xb::Dataset katzlec(*path, xb::OpenOptions{.readOnly = true});
    katzlec.open();
    for (bool more = katzlec.first(); more; more = katzlec.next())
        orders_.emplace(numberOf(katzlec, "ID_ZL"), katzlec.text("NR_ZLEC"));
}

// An unknown id gives an empty order number.
std::string MonthClosing::orderNumber(int orderId) {
    auto it = orders_.find(orderId);
    return it == orders_.end() ? std::string() : it->second;
}

bool MonthClosing::overtimeAccepted(const GroupEmployee& e, const MonthSums& sums) {
    // operator[] gives 0 for an employee with no earlier overtime. The limit is reached when this
    // month's non-emergency overtime plus the earlier total is at or above kYearlyOvertimeLimit.
    if (NonEmergencyOvertime(sums) + earlier_[e.nrEw] < kYearlyOvertimeLimit) return true;
    const std::string& label = context_.Label();
    // With BlokadaPonad120 on, the limit refuses outright; otherwise the user may accept it.
    if (session_.settings.BlokadaPonad120) {
        show(texts::OvertimeLimitBlocked(label, e.name()));
        return false;
    }
    Message q = texts::OvertimeLimitQuestion(e.name());
    if (prompter_.Ask(q.title, q.text, true)) return true;
    show(texts::OvertimeLimitRefused(label, e.name()));
    return false;
}

bool MonthClosing::employeeRecords(const GroupEmployee& e, const MonthSums& sums,
                                   const std::vector<const DailyCard*>& own,
                                   std::vector<MonthlyCardRecord>& records) {
    // BuildBreakdown returns nothing when the employee's cost centre and order combinations exceed
    // what it can hold, which refuses the closing.
    auto entries = BuildBreakdown(own, [this](int id) { return orderNumber(id); });
    if (!entries) {
        show(texts::TooManyCombinations(context_.Label(), e.name()));
        return false;
    }
    for (auto& r : EmployeeRecords(e.nrEw, e.name(), sums, *entries))
        records.push_back(std::move(r));
    return true;
}

// Groups the cards by employee; the pointers point into cards, so cards must not change while this
// runs. Each staff member needs at least one card and a balance exactly equal to the month norm
// from the schedules, or 0 without a schedule. There is one progress step per employee and a last
// one for the amount records, matching the maximum set in Run.
bool MonthClosing::writeCards(const std::vector<GroupEmployee>& staff,
                              const std::vector<DailyCard>& cards,
                              std::vector<MonthlyCardRecord>& records) {
    std::map<int, std::vector<const DailyCard*>> byEmployee;
    std::map<int, MonthSums> sums;
    for (const DailyCard& c : cards) {
        byEmployee[c.nrEw].push_back(&c);
        sums[c.nrEw].add(c.sums);
    }
    const std::string& label = context_.Label();
    for (const GroupEmployee& e : staff) {
        progress_.Employee(e.name());
        const HarmEntry* schedule = session_.HarmMca.Find(e.nrEw);
        const int norm = schedule ? schedule->monthNorm() : 0;
        auto own = sums.find(e.nrEw);
        if (own == sums.end()) {
            show(texts::NoCards(label, e.name()));
            return false;
        }
        const int balance = Balance(own->second);
        if (balance != norm) {
            show(texts::BalanceDiffers(session_.GroupName, label, e.name(), balance, norm));
            return false;
        }
        if (!overtimeAccepted(e, own->second) ||
            !employeeRecords(e, own->second, byEmployee[e.nrEw], records))
            return false;
        progress_.Step();
    }
    for (auto& r : AmountRecords(amounts()))
        records.push_back(std::move(r));
    progress_.Step();
    return true;
}

bool MonthClosing::Run(const xb::Date& today) {
    // Rights are checked again because Run can be called without MayOpen.
    if (!context_.MayWork(prompter_)) return false;
    const int numer = context_.Number(), month = session_.SelectedMonth;
    const std::string& label = context_.Label();
    try {
        if (session_.HarmMca.PackageNumber() != numer)
            session_.HarmMca.Load({session_.dirs.DataRoot, session_.YearDir, session_.GroupNumber,
                                   month, session_.MonthStates.at(month)});
        if (!packagesClosed() || !bonusesAccepted()) return false;
        const std::vector<GroupEmployee> staff = context_.Staff();
        std::vector<DailyCard> cards = dailyCards(session_.YearDir, numer);
        if (!nobodyLeft(staff, cards)) return false;
        dropSchedulesOfLeavers(staff);
        if (session_.settings.SprawdzacHarmonogramy && !schedulesAccepted(staff)) return false;
        loadOrders();
        earlier_ = earlierOvertime();

        // From the header on everything is one transaction: an abort, an error or a killed
        // process leaves the month open with the monthly cards it had.
        if (beforeHeader) beforeHeader();
        // The transaction starts before the header edit, so the header lock and every write below
        // belong to it. Each early return leaves it uncommitted.
        xb::Transaction transaction;
        HeaderEdit header(session_.YearDir, numer);
        if (!lockHeader(header)) return false;
        // Read again under the header: a card saved on another desktop since the checks
        // above held the same header while it wrote, so this read sees every card.
        cards = dailyCards(session_.YearDir, numer);
        // The header is cancelled before returning, so the refusal leaves the header as it was.
        if (!nobodyLeft(staff, cards)) {
            header.Cancel();
            return false;
        }
        xb::Dataset& h = header.Record();
        h.set("NUMER", static_cast<double>(numer));
        h.set("OPIS", session_.GroupName);
        h.set("DATA_MODYF", today);
        h.set("ID_LISTY", session_.GroupListId);
        h.set("STAN", std::string(1, MonthStates::kClosed));
        // Zero-padded to two digits, so month 3 is stored as "03".
        h.set("MC_BIEZ", std::string(month < 10 ? "0" : "") + std::to_string(month));

        progress_.Status("Trwa zamykanie m-ca: " + label + " r.");
        progress_.Maximum(static_cast<int>(staff.size()) + 1);
        auto paczki = xb::Table::open(context_.Path("PACZKI.DBF"));
        // Each old card is locked and marked deleted, so that closing again replaces the cards
        // rather than adding a second set.
        for (const PackageCard& old : PackageCards::Read(*paczki, numer)) {
            paczki->lock(old.recno);
            paczki->setDeleted(old.recno, true);
        }
        MonthCrashPoint("closing-old-cards-deleted");
        std::vector<MonthlyCardRecord> records;
        if (!writeCards(staff, cards, records)) {
            header.Cancel();
            return false;
        }
        std::vector<xb::Record> rows;
        for (const MonthlyCardRecord& r : records) {
            rows.push_back(paczki->blankRecord());
            WriteMonthlyCard(r, numer, rows.back());
        }
        paczki->appendMany(rows);
        MonthCrashPoint("closing-cards-written");
        // Counts every written record, including the amount records, not only the employees.
        h.set("LICZBA_DOK", static_cast<double>(rows.size()));
        h.set("NAZWISKO", context_.UserName());
        h.post();
        MonthCrashPoint("closing-header-posted");
        transaction.commit();
        MonthCrashPoint("closing-committed");
        session_.MonthStates.set(month, MonthStates::kClosed);
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
        return false;
    }
    show(texts::Closed(label));
    // Runs only after a successful commit, and only reports; it cannot undo the closing.
    SettlementCheck(session_, categories_, prompter_, progress_).Run();
    return true;
}

} // namespace ewidor
