/*
 * Copies one main card with its supplementary cards onto days the clerk marks for an employee of
 * the same post, and builds the month calendars the marking dialog shows. LoadSource fixes the
 * source in source_, main_ and supplementary_, which Targets, CopyFor and Replicate then read, so
 * it must succeed before them. Replicate takes the run hold once. For each sorted day, copyDay
 * checks the settlement period, absences and any existing card. CopyFor then stamps the copy and
 * classifies it for that day, and writeDay stores the day's cards in one transaction.
 */
#include "CardSeries.h"

#include "CardLayout.h"
#include "CardOpening.h"
#include "DayTexts.h"
#include "Error.h"
#include "SettlementRules.h"
#include "Transaction.h"

#include <algorithm>
#include <chrono>

namespace ewidor {
namespace {

bool sunday(const std::chrono::year_month_day& date) {
    return std::chrono::weekday{std::chrono::sys_days{date}} == std::chrono::Sunday;
}

std::string dayText(const xb::Date& day) {
    return LongDay(day) + " r.";
}

} // namespace

// Builds one character of dayTypes per day of the month, day d at index d - 1, plus the shift sets
// of working days. Example: a holiday with schedule code 'R' is 'S' in dayTypes, yet it still
// lands in dayShift or nightShift, since the shift test uses only working.
SeriesMonth ScheduleMonth(const CardEntry& entry, const CardEmployee& employee) {
    const CardEntryContext& c = entry.context();
    SeriesMonth m;
    m.year = c.year;
    m.month = c.month;
    m.first = c.firstDay;
    m.last = c.lastDay;
    for (int d = 1, end = DaysInMonth(c.year, c.month); d <= end; ++d) {
        xb::Date day{c.year, c.month, d};
        ScheduleEntry s = entry.Schedule(employee.nrEw, day);
        CardDay facts = entry.DayFacts(employee.nrEw, day);
        bool working = s.defined && s.code == 'R';
        // Parsed as (sunday || holiday) ? 'S' : (working ? 'R' : 'W'). A Sunday or holiday wins
        // over the schedule, and an undefined schedule counts as 'W'.
        m.dayTypes += sunday(facts.date) || facts.holiday ? 'S' : working ? 'R' : 'W';
        // Shift 3 goes to nightShift only for a category with czyNocne; every other working day is
        // a day shift, shift 3 included.
        if (working)
            (s.shift == 3 && employee.category.czyNocne ? m.nightShift : m.dayShift).insert(d);
    }
    return m;
}

CardSeries::CardSeries(CardEntry& entry, CardTable& cards, std::vector<CardEmployee> staff,
                       Prompter& prompter)
    : entry_(entry), cards_(cards), staff_(std::move(staff)), prompter_(prompter) {}

// The card is read again from the table rather than taken from the window. The members change only
// when every check passes, so a refused call leaves the previous source in place.
bool CardSeries::LoadSource(int nrEw, const xb::Date& day) {
    auto card = cards_.MainCard(nrEw, day);
    if (!card) {
        prompter_.ShowMessage("Uwaga !",
                              "Ta karta została już usunięta przez innego użytkownika !");
        return false;
    }
    auto who = std::find_if(staff_.begin(), staff_.end(),
                            [nrEw](const CardEmployee& e) { return e.nrEw == nrEw; });
    std::string refusal;
    // The checks run in this order and only the first failing one is shown. who is dereferenced
    // below only when refusal stayed empty, which rules out staff_.end().
    if (who == staff_.end())
        refusal = card->record.text("NAZWISKO") + " nie należy do pracowników tej grupy !";
    else if (HasAbsenceHours(card->record))
        refusal = "Tej karty nie można powielać: zawiera godziny nieobecności zapisane w "
                  "rejestrze urlopów lub zwolnień !";
    else if (CardClasses::Read(card->record).TimeOff() > 0)
        refusal = "Tej karty nie można powielać: zawiera odbiór godzin nadliczbowych !";
    if (!refusal.empty()) {
        prompter_.ShowMessage("Uwaga !", refusal);
        return false;
    }
    source_ = *who;
    main_ = *card;
    supplementary_ = cards_.SupplementaryCards(nrEw, day);
    return true;
}

// The source matches its own post, so it is always among the targets, in staff_ order.
std::vector<CardEmployee> CardSeries::Targets() const {
    std::vector<CardEmployee> targets;
    for (const auto& e : staff_)
        if (e.etat == source_.etat && e.homeCostCentre == source_.homeCostCentre &&
            e.status == source_.status && e.homeDepartment == source_.homeDepartment)
            targets.push_back(e);
    return targets;
}

// saved holds the target's main cards of the package in this month. The free days are split by the
// schedule code, not by dayTypes, and saved days, undefined days and days outside first..last go
// into neither free set.
SeriesMonth CardSeries::MonthOf(const CardEmployee& target) {
    SeriesMonth m = ScheduleMonth(entry_, target);
    for (const xb::Date& day : cards_.DaysOfEmployee(entry_.context().packageNumber, target.nrEw))
        if (day.year == m.year && day.month == m.month) m.saved.insert(day.day);
    for (int d = 1; d <= static_cast<int>(m.dayTypes.size()); ++d) {
        xb::Date day{m.year, m.month, d};
        ScheduleEntry s = entry_.Schedule(target.nrEw, day);
        bool employed = s.code == 'R' || s.code == 'S' || s.code == 'W';
        if (!s.defined || !employed || m.saved.count(d) || day < m.first || day > m.last) continue;
        (s.code == 'R' ? m.workingFree : m.otherFree).insert(d);
    }
    return m;
}

std::optional<Message> CardSeries::CopyFor(const CardEmployee& target, const xb::Date& day,
                                           xb::Record& main,
                                           std::vector<xb::Record>& supplementary) {
    // Each copy keeps every field of its source except the four that tie it to the package, the
    // day and the target.
    auto make = [&](const xb::Record& from) {
        xb::Record copy = from;
        copy.set("NUMER", static_cast<double>(entry_.context().packageNumber));
        copy.set("Z_DNIA", day);
        copy.set("NR_EW", static_cast<double>(target.nrEw));
        copy.set("NAZWISKO", target.name);
        return copy;
    };
    main = make(main_.record);
    int extra = 0;
    supplementary.clear();
    for (const auto& c : supplementary_) {
        supplementary.push_back(make(c.record));
        // The day's total is stored on the main card, so the copied supplementary cards carry
        // zero. Their minutes go into extra instead, so the main copy is classified with the whole
        // day.
        CardLayout::SetPair(supplementary.back(), "PRACY_R", 0);
        extra += CardLayout::LinesMinutes(c.record);
    }
    ClassBounds bounds;
    // Classified as for the target on this day, with extra standing for the supplementary lines.
    // main and supplementary stay filled even when a refusal is returned.
    CardClasses classes = entry_.Classify(main, target, extra, true, bounds).classes;
    int norm = entry_.Schedule(target.nrEw, day).norm;
    if (HourClassification::Balances(classes, norm)) return std::nullopt;
    // The norm is in minutes: a norm of 450 shows as 7 godz. 30 min.
    return Message{target.name, "Nie zapisano karty pracy na dzień " + dayText(day) +
                                    " !\n\nW tym dniu jest inna norma czasu pracy\n"
                                    "                 (" +
                                    std::to_string(norm / 60) + " godz. " +
                                    std::to_string(norm % 60) + " min.)  !"};
}

std::optional<Message> CardSeries::absenceRefusal(const DayAbsences& absences,
                                                  const CardEmployee& target,
                                                  const xb::Date& day) const {
    std::string what;
    // Vacation is checked first, so a day with both shows only the vacation.
    if (absences.HasVacation(target.nrEw, day))
        what = "     " + target.name + " ma w tym dniu urlop !";
    else if (absences.HasSickLeave(target.nrEw, day))
        what = target.name + " ma w tym dniu zwolnienie lekarskie !";
    if (what.empty()) return std::nullopt;
    return Message{"UWAGA !", "Nie zapisano karty pracy w dniu " + dayText(day) + " !\n\n" + what};
}

std::optional<Message> CardSeries::writeDay(xb::Record& main,
                                            std::vector<xb::Record>& supplementary) {
    xb::Transaction write; // the day's cards go whole or not at all
    CardSave saved = cards_.SaveMainCard(main);
    if (saved.refusal) return saved.refusal; // another desktop saved the day a moment ago
    // Returning before commit() below leaves the transaction uncommitted, so a refused
    // supplementary card takes the main card written above back with it.
    for (auto& card : supplementary) {
        CardSave more = cards_.SaveSupplementaryCard(card);
        if (more.refusal) return more.refusal;
    }
    write.commit();
    return std::nullopt;
}

std::optional<Message> CardSeries::copyDay(const CardEmployee& target, const xb::Date& day,
                                           const DayAbsences& absences, bool& written) {
    const CardEntryContext& c = entry_.context();
    ScheduleEntry s = entry_.Schedule(target.nrEw, day);
    if (day < c.firstDay || day > c.lastDay || !s.defined) return std::nullopt; // never offered
    // Absences are checked before an existing card, so a day with both is reported rather than
    // skipped in silence.
    if (auto refusal = absenceRefusal(absences, target, day)) return refusal;
    // A day that already holds a main card is skipped with no message and is not counted as
    // written.
    if (cards_.MainCard(target.nrEw, day)) return std::nullopt;
    xb::Record main;
    std::vector<xb::Record> supplementary;
    if (auto refusal = CopyFor(target, day, main, supplementary)) return refusal;
    if (auto refusal = writeDay(main, supplementary)) return refusal;
    written = true;
    return std::nullopt;
}

ReplicationOutcome CardSeries::Replicate(const CardEmployee& target, std::vector<xb::Date> days,
                                         WaitIndicator* wait) {
    ReplicationOutcome out;
    const CardEntryContext& c = entry_.context();
    xb::Date from = main_.record.date("Z_DNIA");
    // With no days the clerk is told, nothing is held and the window stays open.
    if (days.empty()) {
        prompter_.ShowMessage(target.name,
                              "                   Nie wybrano żadnego dnia !\n\nProszę najpierw "
                              "zaznaczyć dni, na które należy powielić kartę z dnia " +
                                  LongDay(from) + " !");
        return out;
    }
    // The month state is read once here for the whole run. When the month was closed or archived
    // meanwhile, the caller gets its state and closeWindow. A hold that fails without a state
    // leaves closeWindow false.
    RunHold hold = HoldForRun(c, "Zapisanie kart", prompter_);
    if (!hold.header) {
        out.monthState = hold.closedState;
        out.closeWindow = hold.closedState.has_value();
        return out;
    }
    // Sorting makes front() and back() the first and last day, the range over which absences are
    // read once for all days.
    std::sort(days.begin(), days.end());
    DayAbsences absences;
    absences.Load(c.yearDir, days.front(), days.back(), target.nrEw, entry_.references());
    if (wait) {
        wait->SetText("Trwa powielanie karty ...");
        wait->SetMaximum(static_cast<int>(days.size()));
        wait->Show();
    }
    // Shows the message, then shows the wait indicator again for the days still to come.
    auto tell = [&](const Message& m) {
        prompter_.ShowMessage(m.title, m.text);
        if (wait) wait->Show();
    };
    for (const xb::Date& day : days) {
        if (wait) wait->Step();
        bool written = false;
        try {
            if (auto refusal = copyDay(target, day, absences, written)) tell(*refusal);
        } catch (const xb::Error& e) {
            // The days before stay written; this one went back whole.
            tell({target.name, "Błąd zapisu karty z dnia " + dayText(day) + " !\n\n" + e.what() +
                                   "\n  Błąd numer " + std::to_string(e.number())});
            // An engine error ends the run and the remaining days are not tried. This differs from
            // deletion, which goes on to the next day.
            break;
        }
        if (written) out.written.push_back(day);
    }
    if (wait) wait->Close();
    // closeWindow stays false when nothing was written, so the clerk can mark other days.
    if (out.written.empty()) {
        prompter_.ShowMessage(target.name, "Nie zapisano żadnej karty !");
        return out;
    }
    std::string list;
    for (const xb::Date& day : out.written)
        list += "\n" + dayText(day);
    prompter_.ShowMessage(target.name, "Zapisano karty z dnia:\n" + list);
    out.closeWindow = true;
    return out;
}

} // namespace ewidor
