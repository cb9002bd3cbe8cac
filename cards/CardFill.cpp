/*
 * Fills the month's missing standard main cards for the ticked categories of one group. Run holds
 * the month and loads the package's absences once. fillAll then walks the staff in list order. For
 * each ticked employee, MissingCards lists the scheduled working days that lie inside the package
 * span, have no stored card and are not blocked by an absence, and standardCard builds and
 * classifies a card for each. The cards are appended into a transaction, which commits once it
 * holds cardsPerWrite_ cards or when the staff ends. Progress goes to the wait indicator and the
 * two status panels, and messages go through the prompter.
 */
#include "CardFill.h"

#include "CardLayout.h"
#include "CardOpening.h"
#include "DataErrors.h"
#include "DayTexts.h"
#include "SettlementRules.h"
#include "Transaction.h"

#include <map>
#include <memory>
#include <utility>

namespace ewidor {
namespace {

// The indent before each category name in the closing message.
const std::string kCategoryIndent(11, ' ');

// The status panels are optional: an empty function is skipped.
void show(const std::function<void(const std::string&)>& panel, const std::string& text) {
    if (panel) panel(text);
}

} // namespace

CardFill::CardFill(CardEntry& entry, CardTable& cards, std::string groupName,
                   std::vector<CardEmployee> staff, Prompter& prompter)
    : entry_(entry), cards_(cards), groupName_(std::move(groupName)), staff_(std::move(staff)),
      prompter_(prompter) {
    // A map keyed by STATUS sorts the categories ascending and keeps one per status. try_emplace
    // keeps the name and the JEDNO_SK preselection of the first employee listed with that status.
    std::map<int, FillCategory> distinct;
    for (const auto& e : staff_)
        distinct.try_emplace(e.status, FillCategory{e.status, e.category.name, e.category.jednoSk});
    for (auto& [status, category] : distinct)
        categories_.push_back(std::move(category));
}

int CardFill::daysOfMonth() const {
    return DaysInMonth(entry_.context().year, entry_.context().month);
}

xb::Record CardFill::standardCard(const CardEmployee& employee, const xb::Date& day) {
    xb::Record card = cards_.BlankCard();
    card.set("NUMER", static_cast<double>(entry_.context().packageNumber));
    card.set("NR_EW", static_cast<double>(employee.nrEw));
    card.set("Z_DNIA", day);
    // KTORA 0 marks the day's main card. FillNewCard puts the norm on the first line, and Classify
    // with reset true derives the classes as for a new card with no supplementary minutes.
    card.set("KTORA", 0.0);
    card.set("NAZWISKO", employee.name);
    entry_.FillNewCard(card, employee);
    ClassBounds bounds;
    entry_.Classify(card, employee, 0, true, bounds);
    return card;
}

std::vector<xb::Record> CardFill::MissingCards(const CardEmployee& employee,
                                               const std::set<xb::Date>& taken,
                                               const DayAbsences& absences,
                                               const std::function<void(int day)>& visit) {
    const CardEntryContext& c = entry_.context();
    std::vector<xb::Record> missing;
    for (int d = 1, last = daysOfMonth(); d <= last; ++d) {
        // The callback runs for every day of the month before any skip, so each ticked employee
        // advances the wait indicator by exactly the month's days.
        if (visit) visit(d);
        xb::Date day{c.year, c.month, d};
        ScheduleEntry schedule = entry_.Schedule(employee.nrEw, day);
        // A working day of norm 0 would make a card without hours, which no save accepts.
        if (!schedule.defined || schedule.code != 'R' || schedule.norm <= 0) continue;
        // Days outside the package span, or already among the stored days, are left alone; this is
        // what lets a repeated run write only what is missing.
        if (day < c.firstDay || day > c.lastDay || taken.count(day)) continue;
        if (absences.HasVacation(employee.nrEw, day) || absences.HasSickLeave(employee.nrEw, day))
            continue;
        missing.push_back(standardCard(employee, day));
    }
    return missing;
}

FillOutcome CardFill::Run(const std::set<int>& ticked, WaitIndicator* wait,
                          const FillStatus& status) {
    FillOutcome out;
    if (ticked.empty()) {
        prompter_.ShowMessage("Uwaga !", "Nie zaznaczono żadnej kategorii pracowników !");
        return out;
    }
    const CardEntryContext& c = entry_.context();
    // Without a header the month could not be held; the state it was found in goes back to the
    // session, and nothing is written.
    RunHold hold = HoldForRun(c, "Zapisanie kart", prompter_);
    if (!hold.header) {
        out.monthState = hold.closedState;
        return out;
    }
    show(status.employee, "Trwa sprawdzanie ...");
    DayAbsences absences;
    // The absences are read once for the whole package span, not once per employee.
    absences.Load(c.yearDir, c.firstDay, c.lastDay, std::nullopt, entry_.references());
    if (wait) {
        wait->SetText("Trwa uzupełnianie kart pracy ...");
        // Unticked employees step a whole month at once in fillAll, so with 40 staff and a 30-day
        // month the bar always runs to 1200.
        wait->SetMaximum(static_cast<int>(staff_.size()) * daysOfMonth());
        wait->Show();
    }
    std::optional<std::string> failure = fillAll(ticked, absences, wait, status, out.written);
    if (wait) wait->Close();
    // ran is set even after a write failure, so the window closes; the writes committed before the
    // failure stay.
    out.ran = true;
    if (failure) {
        prompter_.ShowMessage("Błąd zapisu !", *failure);
        return out;
    }
    show(status.employee, "Zakończono uzupełnianie.");
    show(status.day, "");
    // Zero cards written selects the wording that the categories already have their cards.
    finalMessage(ticked, out.written > 0);
    return out;
}

std::optional<std::string> CardFill::fillAll(const std::set<int>& ticked,
                                             const DayAbsences& absences, WaitIndicator* wait,
                                             const FillStatus& status, int& written) {
    const CardEntryContext& c = entry_.context();
    std::unique_ptr<xb::Transaction> write; // the open write, of whole employees
    const CardEmployee* first = nullptr;    // its first employee
    int pending = 0;                        // its cards
    for (const CardEmployee& employee : staff_) {
        if (!ticked.count(employee.status)) {
            if (wait) wait->Step(daysOfMonth());
            continue;
        }
        show(status.employee, "   Prac.: " + employee.name);
        // A new transaction opens at the first ticked employee after each commit. first remembers
        // that employee so a failure can say from whom on nothing was stored.
        if (!write) {
            write = std::make_unique<xb::Transaction>();
            first = &employee;
        }
        std::vector<xb::Record> missing;
        try {
            std::vector<xb::Date> stored = cards_.DaysOfEmployee(c.packageNumber, employee.nrEw);
            std::set<xb::Date> taken(stored.begin(), stored.end());
            missing = MissingCards(employee, taken, absences, [&](int d) {
                show(status.day, " Dnia: " + std::to_string(d));
                if (wait) wait->Step();
            });
            cards_.AppendMainCards(missing);
            pending += static_cast<int>(missing.size());
            // The threshold is checked only after a whole employee, so a write can exceed it. With
            // 1000 and 22 cards each, the 46th employee brings pending to 1012, and the write
            // commits.
            if (pending >= cardsPerWrite_) {
                write->commit();
                write.reset();
                written += std::exchange(pending, 0);
            }
        } catch (const xb::Error& e) {
            write.reset(); // the open write goes back whole
            std::optional<xb::Date> day;
            // The first missing day is named when the list was built; an error while reading the
            // stored days names no day.
            if (!missing.empty()) day = missing.front().date("Z_DNIA");
            return failureText(employee, day, *first, e);
        }
    }
    // No open write means that every ticked employee went out in a committed write, or that none
    // was ticked.
    if (!write) return std::nullopt;
    try {
        write->commit();
        written += pending;
    } catch (const xb::Error& e) {
        // A failed last commit is charged to the first employee of that write, with no day.
        return failureText(*first, std::nullopt, *first, e);
    }
    return std::nullopt;
}

std::string CardFill::failureText(const CardEmployee& at, const std::optional<xb::Date>& day,
                                  const CardEmployee& first, const xb::Error& error) {
    std::string text =
        "Uzupełnianie kart pracy przerwano: nie zapisano karty pracownika " + at.name;
    if (day) text += " na dzień " + LongDay(*day) + " r.";
    return text + " !\n\nKarty pracowników od " + first.name +
           " do końca listy nie zostały zapisane, zapisane wcześniej pozostają.\n"
           "Proszę ponowić uzupełnianie.\n\n" +
           PostErrorMessage(error).text;
}

void CardFill::finalMessage(const std::set<int>& ticked, bool wroteAny) {
    std::string text = wroteAny ? "Wszystkim pracownikom należącym do kategorii:\n"
                                : "Wszyscy pracownicy należący do kategorii:\n";
    // Only the ticked categories are listed, in ascending STATUS.
    for (const auto& category : categories_)
        if (ticked.count(category.status)) text += kCategoryIndent + category.name + "\n";
    text += (wroteAny ? "uzupełniono karty pracy za " : "mają już zapisane karty pracy za ") +
            entry_.context().monthLabel + " r.";
    prompter_.ShowMessage(groupName_, text);
}

} // namespace ewidor
