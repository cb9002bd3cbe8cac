/*
 * Checks and stores daily work cards. CardEntry combines a card table, the month's references,
 * holidays, extra days and a per-employee schedule lookup. DayFacts and Classify turn a card's
 * minutes into hour classes, and CheckLine and CheckSave run the refusals in a fixed order. Save,
 * Delete and BeginEdit are the methods that change the table. An edit starts with BeginEdit, which
 * locks the card's record and keeps it in locked_, and ends with Save (where the post drops the
 * lock) or with CancelEdit. Writes run inside the closed-month guard and an xb::Transaction, so in
 * emergency mode the card and its time-off mirror are committed together.
 */
#include "CardEntry.h"

#include "CardLayout.h"
#include "DataErrors.h"
#include "DayTexts.h"
#include "Error.h"
#include "Paths.h"
#include "Transaction.h"

#include <chrono>

namespace ewidor {
namespace {

constexpr const char* kWarning = "Uwaga ...";
constexpr int kDayMinutes = 1440;

std::chrono::year_month_day toChrono(const xb::Date& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year},
                                       std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}};
}

// Pairs the message with the place where the window should put the cursor.
CardRefusal refuse(std::string title, std::string text, CardFocus focus = {}) {
    return {{std::move(title), std::move(text)}, focus};
}

// Points the focus at the given line's cost-centre field, with the flag set as for the other list
// fields in this file.
CardFocus costCentreList(int line) {
    return {CardField::CostCentre, line, true};
}

// Months 5..12 get the May–December text and the others the January–April text; for example, month
// 4 of 2026 gives the January–April line ending in "2026 r.  !".
std::string seasonText(int month, int year) {
    return month >= 5 ? "                  w m-cach maj-grudzień " + std::to_string(year) + " r.  !"
                      : "            w m-cach styczeń-kwiecień " + std::to_string(year) + " r.  !";
}

const Message kOwnedByAbsences{"Uwaga !",
                               "Ta karta zawiera godziny nieobecności zapisane w rejestrze "
                               "urlopów lub zwolnień !\n\nMożna ją zmienić tylko tam."};

} // namespace

// Sums the seven absence-hour fields, each truncated to int; any positive total marks the card as
// one that only the vacation or sick-leave register may change.
bool HasAbsenceHours(const xb::Record& card) {
    int hours = 0;
    for (const char* f :
         {"GROBCHOR", "GUWYP_U", "GUOKOL_U", "GUB_U", "GOPIEKI_U", "GNN_U", "GROBZCH_U"})
        hours += static_cast<int>(card.number(f));
    return hours > 0;
}

// The order is stored as a number in the line's ZL_ID field and is truncated to int here.
CardLineFields ReadLine(const xb::Record& card, int line) {
    return {CardLayout::LineMinutes(card, line), card.text(CardLayout::LineField("ST_KOSZT", line)),
            card.text(CardLayout::LineField("ODDZIAL", line)),
            static_cast<int>(card.number(CardLayout::LineField("ZL_ID", line)))};
}

CardEntry::CardEntry(CardEntryContext context, CardTable& cards, const CardReferences& references,
                     const HolidayTable& holidays, const ExtraDays& extraDays,
                     ScheduleLookup schedule)
    : context_(std::move(context)), cards_(cards), references_(references), holidays_(holidays),
      extraDays_(extraDays), schedule_(std::move(schedule)) {}

// When no lookup is installed, every day gets a default ScheduleEntry.
ScheduleEntry CardEntry::Schedule(int nrEw, const xb::Date& day) const {
    return schedule_ ? schedule_(nrEw, day.day) : ScheduleEntry{};
}

CardDay CardEntry::DayFacts(int nrEw, const xb::Date& day) const {
    CardDay facts;
    facts.date = toChrono(day);
    facts.holiday = holidays_.IsHoliday(facts.date);
    facts.listedExtraDayOff = extraDays_.IsExtraDayOff(facts.date);
    facts.listedExtraWorkDay = extraDays_.IsExtraWorkDay(facts.date);
    ScheduleEntry today = Schedule(nrEw, day);
    facts.today = {today.code, today.shift};
    // Day 1 has no earlier day in this month, so previous keeps its default.
    if (day.day > 1) {
        ScheduleEntry before = schedule_ ? schedule_(nrEw, day.day - 1) : ScheduleEntry{};
        facts.previous = ScheduleDay{before.code, before.shift};
    }
    return facts;
}

// Gathers the card's line minutes, the schedule norm, the day facts and the current classes into
// ClassInput. Classes that are not editable for that day and category are cleared before
// classification. The result is written back into card, and bounds is updated in place for the
// next call.
ClassResult CardEntry::Classify(xb::Record& card, const CardEmployee& employee, int supplementary,
                                bool reset, ClassBounds& bounds) const {
    int nrEw = employee.nrEw;
    xb::Date day = card.date("Z_DNIA");
    ClassInput in;
    in.lines = CardLayout::LinesMinutes(card);
    in.supplementary = supplementary;
    in.norm = Schedule(nrEw, day).norm;
    in.day = DayFacts(nrEw, day);
    in.category = employee.category;
    in.switches = context_.switches;
    in.reset = reset;
    in.current = CardClasses::Read(card);
    in.bounds = bounds;
    HourClassification::ClearReadOnly(
        HourClassification::Editability(in.day, in.category, in.switches), in.current);
    ClassResult result = HourClassification::Classify(in);
    result.classes.Write(card);
    bounds = result.bounds;
    return result;
}

void CardEntry::FillNewCard(xb::Record& card, const CardEmployee& employee) const {
    for (int line = 1; line < CardLayout::kLines; ++line)
        if (CardLayout::LineMinutes(card, line) != 0) return;
    int norm = Schedule(employee.nrEw, card.date("Z_DNIA")).norm;
    card.set("GODZ", static_cast<double>(norm / 60));
    card.set("MIN", static_cast<double>(norm % 60));
    card.set("ODDZIAL", employee.homeDepartment);
    card.set("ST_KOSZT", employee.homeCostCentre);
    if (context_.jestMacierzysteZlecenie)
        card.set("ZL_ID", static_cast<double>(employee.homeOrder));
}

// Checks one line and may write to it; a line with no minutes is accepted with its department
// cleared.
std::optional<CardRefusal> CardEntry::CheckLine(xb::Record& card, int line,
                                                const CardEmployee& employee) const {
    CardLineFields l = ReadLine(card, line);
    if (l.minutes == 0) {
        card.set(CardLayout::LineField("ODDZIAL", line), std::string());
        return std::nullopt;
    }
    const bool single = employee.category.jednoSk;
    const CostCentreRules* centre =
        l.costCentre.empty() ? nullptr : references_.CostCentre(l.costCentre);
    // An empty or unknown cost centre is refused. A single-cost-centre employee gets no focus,
    // because the fix belongs in the employee catalogue; other employees are sent to the line's
    // cost-centre list.
    if (!centre) {
        if (single)
            return refuse("Uwaga !",
                          employee.name +
                              " posiada błędnie określone macierzyste stanowisko kosztów !\n\n"
                              "    Należy mu je poprawić w katalogu pracowników !");
        return refuse(kWarning, "Proszę określić stanowisko kosztów !", costCentreList(line));
    }
    // For single-cost-centre employees the order is set rather than checked: the home order when
    // the context has one, otherwise 0.
    if (single) {
        int order = context_.jestMacierzysteZlecenie ? employee.homeOrder : 0;
        card.set(CardLayout::LineField("ZL_ID", line), static_cast<double>(order));
    } else if (auto refusal = checkOrder(card, line, employee, *centre)) {
        return refusal;
    }
    // With the department list enabled the clerk can fix the line; otherwise the department comes
    // from the employee catalogue and the card cannot be saved.
    if (l.department.empty()) {
        if (context_.departmentListEnabled)
            return refuse("Błędnie określony oddział !", "Proszę poprawić oddział !",
                          {CardField::Department, line, true});
        return refuse("Błędnie określony oddział pracownika !",
                      "     Tej karty nie można zapisać dla pracownika " + employee.name +
                          " !\n\n"
                          "Proszę poprawić oddział pracownika " +
                          employee.name + " w katalogu pracowników !");
    }
    // Runs last, only after cost centre, order and department have passed.
    return checkMapa(card, line);
}

std::optional<CardRefusal> CardEntry::checkOrder(xb::Record& card, int line, const CardEmployee&,
                                                 const CostCentreRules& centre) const {
    // Centres that need no order, or that allow work outside one, accept any order.
    if (!centre.czyZlec || centre.pozaZlec) return std::nullopt;
    int order = static_cast<int>(card.number(CardLayout::LineField("ZL_ID", line)));
    std::string number = references_.OrderNumber(order);
    bool accepted;
    // A position of "0" accepts any nonzero order that has a number in the references.
    if (trim(centre.ktoraCyf) == "0") {
        accepted = order != 0 && !number.empty();
    } else {
        // Otherwise ktoraCyf must be a single digit 1..9 naming a 1-based position in the order
        // number, and the character there must appear in cyfry. For example, ktoraCyf "3", cyfry
        // "57" and number "12745" give index 2, which holds '7', so the order is accepted. Any
        // other ktoraCyf gives npos and is refused, as is a number too short for the position.
        std::string position = trim(centre.ktoraCyf);
        size_t index = position.size() == 1 && position[0] >= '1' && position[0] <= '9'
                           ? static_cast<size_t>(position[0] - '1')
                           : std::string::npos;
        accepted =
            index < number.size() && trim(centre.cyfry).find(number[index]) != std::string::npos;
    }
    if (accepted) return std::nullopt;
    // The message quotes at most the first four characters of the centre code.
    return refuse("Uwaga !",
                  "Proszę wprowadzić poprawne zlecenie na stanowisku kosztów " +
                      centre.code.substr(0, 4) + "  !",
                  costCentreList(line));
}

std::optional<CardRefusal> CardEntry::checkMapa(const xb::Record& card, int line) const {
    // Without the map, every combination passes.
    if (!references_.MapaPresent()) return std::nullopt;
    CardLineFields l = ReadLine(card, line);
    std::string number = references_.OrderNumber(l.order);
    if (references_.Permitted(l.costCentre, l.department, number)) return std::nullopt;
    // The text names the order when the line has one with a number; otherwise it speaks of work
    // outside any order.
    std::string text =
        l.order != 0 && !number.empty()
            ? "              Centrala nie dopuszcza możliwości pracy\nna stanowisku kosztów " +
                  l.costCentre + " , oddziale " + l.department + " i zleceniu " + number
            : "Centrala nie dopuszcza możliwości pracy poza zleceniem\n          na stanowisku "
              "kosztów " +
                  l.costCentre + " i oddziale " + l.department;
    return refuse("Błędnie określone stanowisko kosztów, oddział lub zlecenie !",
                  text + "\n" + seasonText(context_.month, context_.year),
                  {CardField::CostCentre, line});
}

std::optional<CardRefusal> CardEntry::checkTotals(const xb::Record& card,
                                                  const CardClasses& c) const {
    int lines = CardLayout::LinesMinutes(card);
    // A card with no line minutes, overtime, up, un or time off has nothing to save.
    if (lines + c.Overtime() + c.up + c.un + c.TimeOff() == 0)
        return refuse(kWarning, "Ta karta nie zawiera żadnych godzin !", {CardField::Line, 0});
    // Overtime, night, course and trip hours are each bounded by the work hours in pracy, checked
    // in this order; the first excess is refused with the focus on its field.
    if (c.Overtime() > c.pracy)
        return refuse(kWarning, "Godzin nadliczbowych jest więcej niż godzin pracy !",
                      {CardField::N50});
    if (c.nocne1 > c.pracy)
        return refuse(kWarning, "Godzin z dodatkiem nocnym jest więcej niż godzin pracy !",
                      {CardField::Night});
    if (c.nocne2 > c.pracy)
        return refuse(kWarning, "Godzin kursów i ćwiczeń jest więcej niż godzin pracy !",
                      {CardField::Courses});
    if (c.deleg > c.pracy)
        return refuse(kWarning, "Godzin delegacji jest więcej niż godzin pracy !",
                      {CardField::Trip});
    return std::nullopt;
}

// Checks run in this order: employee chosen, no second main card for the day, schedule defined,
// employed that day (code R, S or W), each line, totals, vacation, sick leave, then the checks on
// the classification. The card is changed along the way by CheckLine and Classify, even when a
// later check refuses.
std::optional<CardRefusal> CardEntry::CheckSave(xb::Record& card, uint32_t recno,
                                                const CardEmployee* employee, int supplementary,
                                                const DayAbsences& absences,
                                                ClassBounds& bounds) const {
    if (!employee || card.text("NAZWISKO").empty())
        return refuse(kWarning, "Proszę wybrać pracownika !", {CardField::EmployeeList, 0, true});
    const std::string& name = employee->name;
    xb::Date day = card.date("Z_DNIA");
    // A twin main card produces the table's own message, with the focus on the first line.
    if (auto twin = cards_.CheckSingleMainCard(card, recno))
        return CardRefusal{*twin, {CardField::Line, 0}};
    ScheduleEntry schedule = Schedule(employee->nrEw, day);
    if (!schedule.defined)
        return refuse("Nie można zapisać tej karty !",
                      name + " nie ma zapisanego harmonogramu na " + context_.monthLabel + " r. !");
    if (schedule.code != 'R' && schedule.code != 'S' && schedule.code != 'W')
        return refuse("Nie można zapisać tej karty !",
                      name + " nie był zatrudniony w dniu " + LongDay(day) + " !");
    for (int line = 0; line < CardLayout::kLines; ++line)
        if (auto refusal = CheckLine(card, line, *employee)) return refusal;
    if (auto refusal = checkTotals(card, CardClasses::Read(card))) return refusal;
    if (absences.HasVacation(employee->nrEw, day))
        return refuse("Zapis karty niemożliwy !", "W tym dniu " + name + " ma urlop !",
                      {CardField::DatePicker});
    if (absences.HasSickLeave(employee->nrEw, day))
        return refuse("Zapis karty niemożliwy !",
                      "W tym dniu " + name + " ma zwolnienie lekarskie !", {CardField::DatePicker});
    // Classification comes after the totals check, which read the classes as stored on the card.
    CardClasses c = Classify(card, *employee, supplementary, false, bounds).classes;
    // With the 50% supplement switched on, overtime plus dod50 hours may not exceed work hours.
    if (context_.switches.JestDodatek50 && c.Overtime() + c.dod50 > c.pracy)
        return refuse(
            kWarning,
            "Suma godzin nadliczbowych i godzin z dodatkiem 50% przekracza ilość godzin pracy !",
            {CardField::Dod50});
    // The classes must balance against the schedule norm, which the message prints as hours and
    // minutes; for example, 480 becomes "8 godz. 0 min.".
    if (!HourClassification::Balances(c, schedule.norm)) {
        std::string text = "         " + name +
                           "\n\nBilans godzin niezgodny z normą czasu pracy\n  na dzień " +
                           LongDay(day) + " r. (" + std::to_string(schedule.norm / 60) + " godz. " +
                           std::to_string(schedule.norm % 60) + " min.)  !";
        // Employees who may have several cards a day are pointed to a supplementary card.
        if (employee->category.czyKilka)
            text += "\n\nMożesz resztę godzin zapisać w karcie uzupełniajacej !";
        return refuse("Uwaga !", text, {CardField::Line, 0});
    }
    return std::nullopt;
}

// Re-reads the main card from the table. A missing card means another user deleted it, and a card
// with absence hours is refused because only the absence registers may change it.
std::optional<Card> CardEntry::relocate(int nrEw, const xb::Date& day, Prompter& prompter) {
    auto card = cards_.MainCard(nrEw, day);
    if (!card) {
        prompter.ShowMessage("Uwaga !", "Ta karta została już usunięta przez innego użytkownika !");
        return std::nullopt;
    }
    if (HasAbsenceHours(card->record)) {
        prompter.ShowMessage(kOwnedByAbsences.title, kOwnedByAbsences.text);
        return std::nullopt;
    }
    return card;
}

// On success the record number is stored in locked_ and also returned through recno; a failed lock
// shows the engine error as an edit message.
bool CardEntry::BeginEdit(int nrEw, const xb::Date& day, Prompter& prompter, uint32_t& recno) {
    auto card = relocate(nrEw, day, prompter);
    if (!card) return false;
    try {
        cards_.Lock(card->recno);
    } catch (const xb::Error& e) {
        Message m = EditErrorMessage(e);
        prompter.ShowMessage(m.title, m.text);
        return false;
    }
    locked_ = recno = card->recno;
    return true;
}

// Unlocks only while a lock is held, so a second call does nothing.
void CardEntry::release() {
    if (locked_ != 0) cards_.Unlock(locked_);
    locked_ = 0;
}

void CardEntry::CancelEdit() {
    release();
}

SaveOutcome CardEntry::Save(xb::Record& card, uint32_t recno, const CardEmployee* employee,
                            ClassBounds& bounds, Prompter& prompter) {
    SaveOutcome out;
    DayAbsences absences;
    int supplementary = 0;
    // Absences are loaded for the card's day only. Without an employee CheckSave refuses first, so
    // employee is non-null past the checks.
    if (employee) {
        xb::Date day = card.date("Z_DNIA");
        absences.Load(context_.yearDir, day, day, employee->nrEw, references_);
        supplementary = cards_.SupplementaryMinutes(employee->nrEw, day);
    }
    if (auto refusal = CheckSave(card, recno, employee, supplementary, absences, bounds)) {
        prompter.ShowMessage(refusal->message.title, refusal->message.text);
        out.focus = refusal->focus;
        return out;
    }
    // Lines are packed before TimeOff::Of reads the card, so the time off is taken from the card
    // as it will be written.
    CardLayout::PackLines(card);
    const TimeOff now = TimeOff::Of(card);
    int previous = 0;
    // For an existing card in emergency mode, the time-off total already stored is passed to the
    // mirror as the previous total; a new card starts from 0.
    if (recno != 0 && context_.emergencyMode)
        if (auto stored = cards_.MainCard(employee->nrEw, card.date("Z_DNIA")))
            previous = TimeOff::Of(stored->record).total();
    try {
        CardSave saved;
        bool mirrored = true;
        auto refusal =
            guard_.WriteHolding(context_.yearDir, context_.packageNumber, context_.monthLabel, [&] {
                // The card and its time-off mirror go together or not at all.
                xb::Transaction transaction;
                mirrored = mirrorTimeOff(card, previous, now,
                                         "Chwilowo nie można zapisać odbioru godzin w urlopach !",
                                         prompter);
                if (!mirrored) return;
                saved = cards_.SaveMainCard(card, recno);
                if (!saved.refusal) transaction.commit();
            });
        // mirrorTimeOff has already shown its message, and the transaction was left uncommitted.
        if (!mirrored) return out; // still editing
        if (refusal) {
            prompter.ShowMessage(refusal->message.title, refusal->message.text);
            // A refusal with a month state means the month was closed meanwhile, so the lock is
            // dropped and the edit ends.
            if (!refusal->state) return out; // still editing: the clerk may try again
            release();
            out.monthState = refusal->state;
            out.editCancelled = true;
            return out;
        }
        // The table refused the save and the transaction was not committed; the clerk stays in the
        // edit with the focus on the first line.
        if (saved.refusal) {
            prompter.ShowMessage(saved.refusal->title, saved.refusal->text);
            out.focus = CardFocus{CardField::Line, 0};
            return out;
        }
        locked_ = 0; // the post released the lock
        out.saved = true;
        out.recno = saved.recno;
    } catch (const xb::Error& e) {
        Message m = PostErrorMessage(e);
        prompter.ShowMessage(m.title, m.text);
        if (employee && cards_.MainCard(employee->nrEw, card.date("Z_DNIA")))
            prompter.ShowMessage("Konflikt sieciowy !",
                                 "Zapisanie zmian było niemożliwe !\n\n"
                                 "Inny użytkownik usunął tę kartę, lub zmienił jej zawartość.");
        release();
        out.editCancelled = true;
    }
    return out;
}

bool CardEntry::Delete(int nrEw, const xb::Date& day, bool withSupplementary, Prompter& prompter,
                       std::optional<char>* monthState) {
    // A package in state 'Z' or 'A' is refused before the card is re-read, and the state is
    // reported through monthState when one is given.
    char state = ClosedMonthGuard::PackageState(context_.yearDir, context_.packageNumber);
    if (state == 'Z' || state == 'A') {
        Message m = ClosedMonthGuard::ClosedText("Usuwanie", context_.monthLabel);
        prompter.ShowMessage(m.title, m.text);
        if (monthState) *monthState = state;
        return false;
    }
    auto card = relocate(nrEw, day, prompter);
    if (!card) return false;
    // The default answer to the confirmation is yes.
    if (!prompter.Ask("Proszę odpowiedzieć ...", "Czy na pewno usunąć tę kartę ?", true))
        return false;
    try {
        bool mirrored = true;
        auto refusal = guard_.WriteHolding(
            context_.yearDir, context_.packageNumber, context_.monthLabel,
            [&] {
                xb::Transaction transaction; // the cards and their time-off mirror together
                // Deleting mirrors the card's whole time-off total against an empty TimeOff.
                mirrored = mirrorTimeOff(card->record, TimeOff::Of(card->record).total(), {},
                                         "Chwilowo nie można usunąć odbioru godzin w urlopach !",
                                         prompter);
                if (!mirrored) return;
                // DeleteDay is given the employee and the day, while DeleteCard is given only this
                // record number.
                if (withSupplementary)
                    cards_.DeleteDay(nrEw, day);
                else
                    cards_.DeleteCard(card->recno);
                transaction.commit();
            },
            "Usuwanie");
        if (!mirrored) return false;
        if (refusal) {
            prompter.ShowMessage(refusal->message.title, refusal->message.text);
            if (monthState && refusal->state) *monthState = refusal->state;
            return false;
        }
    } catch (const xb::Error& e) {
        Message m = EditErrorMessage(e);
        prompter.ShowMessage(m.title, m.text);
        return false;
    }
    return true;
}

// Outside emergency mode there is no mirror, and this returns true at once. An xb::Error during
// the update shows the caller's failure text and returns false, so the caller returns before
// writing and leaves the transaction uncommitted.
bool CardEntry::mirrorTimeOff(const xb::Record& card, int previousTotal, const TimeOff& now,
                              const std::string& failure, Prompter& prompter) {
    if (!context_.emergencyMode) return true;
    try {
        TimeOffMirror(context_.yearDir, context_.packageNumber, context_.nextVacationId)
            .Update(static_cast<int>(card.number("NR_EW")), card.text("NAZWISKO"),
                    card.date("Z_DNIA"), previousTotal, now);
        return true;
    } catch (const xb::Error&) {
        prompter.ShowMessage("Konflikt sieciowy !",
                             "Zapisanie zmian było niemożliwe !\n\n" + failure);
        return false;
    }
}

} // namespace ewidor
