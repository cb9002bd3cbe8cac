/*
 * Rules of the overtime register that need no table. DraftOf turns a stored row into a draft and
 * lets MultiplierOf infer its multiplier. The Set functions then keep the draft's balance in step
 * as fields are typed, and CheckDraft judges it by its edit kind before a save. ActionsFor and
 * FilterLine turn the window's state and criteria into enabled actions and a where line.
 */
#include "OvertimeRules.h"

#include <algorithm>

namespace ewidor {

using namespace overtime;

int OneAndHalf(int minutes) {
    // 1.5 × m = 3m / 2: only an odd m leaves a half, which goes to the even neighbour.
    int triple = 3 * minutes;
    int whole = triple / 2;
    if (triple % 2 == 0) return whole;
    // Integer division truncates toward zero, so for an odd m the step to the even neighbour goes
    // away from zero on both sides: m = −5 gives −15 / 2 = −7, stepped to −8; m = −3 gives −4,
    // already even.
    return whole % 2 == 0 ? whole : whole + (triple > 0 ? 1 : -1);
}

int BalanceOf(Multiplier multiplier, int overtime, int taken, int typed) {
    switch (multiplier) {
    case Multiplier::One:
        return overtime - taken;
    case Multiplier::OneAndHalf:
        return OneAndHalf(overtime) - taken;
    // Other ignores overtime and taken and hands back `typed`, so the draft keeps whatever balance
    // it held.
    case Multiplier::Other:
        break;
    }
    return typed;
}

Multiplier MultiplierOf(int overtime, int balance, int taken) {
    // One is tried first, so a record where both hold, such as all zeros, reads as One; overtime
    // 60, balance 30, taken 60 matches only One-and-a-half (90).
    if (overtime == balance + taken) return Multiplier::One;
    if (OneAndHalf(overtime) == balance + taken) return Multiplier::OneAndHalf;
    return Multiplier::Other;
}

OvertimeDraft DraftOf(const OvertimeRow& r) {
    OvertimeDraft d;
    d.recno = r.recno;
    d.nrEw = r.nrEw;
    d.name = r.name;
    if (!r.overtimeDay.blank()) d.overtimeDay = r.overtimeDay;
    d.overtime = r.overtime;
    d.balance = r.balance;
    if (!r.takenDay.blank()) d.takenDay = r.takenDay;
    d.taken = r.taken;
    d.status = r.status;
    d.kolejny = r.kolejny;
    d.kolWyb = r.kolWyb;
    d.group = r.group;
    d.multiplier = MultiplierOf(r.overtime, r.balance, r.taken);
    // kind, takenMax and balanceBase keep their defaults (None, 0, 0). Only an inferred Other
    // marks the balance as typed, so the other two recompute it from then on.
    d.balanceTyped = d.multiplier == Multiplier::Other;
    return d;
}

void SetOvertime(OvertimeDraft& d, int minutes) {
    d.overtime = std::clamp(minutes, 0, kMaxOvertime);
    // With x 1.5, overtime 61 and nothing taken, the balance becomes OneAndHalf(61) = 92.
    if (!d.balanceTyped) d.balance = BalanceOf(d.multiplier, d.overtime, d.taken, d.balance);
}

void SetMultiplier(OvertimeDraft& d, Multiplier multiplier) {
    d.multiplier = multiplier;
    // With no multiplier offered the balance counts as typed whatever multiplier is set, and a
    // typed balance is not recomputed.
    d.balanceTyped = multiplier == Multiplier::Other || !d.multiplierOffered;
    if (!d.balanceTyped) d.balance = BalanceOf(multiplier, d.overtime, d.taken, d.balance);
}

void SetBalance(OvertimeDraft& d, int minutes) {
    if (d.balanceTyped) d.balance = std::max(minutes, -kMaxAdvance);
}

void SetTaken(OvertimeDraft& d, int minutes) {
    // A negative takenMax counts as 0. The balance is rebuilt from balanceBase rather than
    // adjusted, so retyping repeats cleanly: base 90 with taken 30 gives 60, then taken 45 gives
    // 45.
    d.taken = std::clamp(minutes, 0, std::max(d.takenMax, 0));
    d.balance = d.balanceBase - d.taken;
}

std::optional<int> NextSequence(int largest) {
    if (largest >= kMaxSequence) return std::nullopt;
    return std::max(largest, 0) + 1;
}

Message SequenceRefusal() {
    return {"Przekroczone ograniczenia systemu !",
            "Pracownik może mieć maks. 9 rekordów z jednego dnia !\n\n"
            "Proszę się skontaktować z serwisem !"};
}

namespace {

Message refuse(const char* text) {
    return {"Uwaga ...", text};
}

std::optional<Message> checkOvertime(const OvertimeDraft& d, const char* noOvertime) {
    if (!d.overtimeDay || d.overtimeDay->blank())
        return refuse("Proszę określić dzień nadpracowania godzin !");
    if (d.overtime <= 0) return refuse(noOvertime);
    return std::nullopt;
}

std::optional<Message> checkTaken(const OvertimeDraft& d) {
    if (d.taken <= 0) return refuse("Proszę określić ilość wybranych godzin !");
    if (!d.takenDay || d.takenDay->blank())
        return refuse("Proszę określić dzień wybrania godzin !");
    // The controls clamp already; this keeps a draft from elsewhere from giving away more.
    if (d.taken > d.takenMax)
        return refuse("Nie można wybrać więcej godzin, niż pozostało do wybrania !");
    return std::nullopt;
}

} // namespace

std::optional<Message> CheckDraft(const OvertimeDraft& d) {
    switch (d.kind) {
    case OvertimeEdit::None:
        return std::nullopt;
    case OvertimeEdit::NewOvertime:
        if (d.nrEw == 0) return refuse("Proszę wybrać pracownika !");
        if (auto m = checkOvertime(d, "Proszę określić czas nadpracowany !")) return m;
        // Refuses, for example, a typed balance of 30 for 60 minutes worked.
        if (d.balance < d.overtime)
            return refuse("Czas do wybrania nie może być mniejszy, niż nadpracowany !");
        return std::nullopt;
    case OvertimeEdit::EditOvertime:
        if (d.overtime <= 0) return refuse("Proszę określić czas nadpracowany !");
        return std::nullopt;
    case OvertimeEdit::TakeOff:
    case OvertimeEdit::ChangeOff:
        return checkTaken(d);
    case OvertimeEdit::Advance:
        if (d.nrEw == 0) return refuse("Proszę wybrać pracownika !");
        return checkTaken(d);
    case OvertimeEdit::WorkOff:
        return checkOvertime(d, "Proszę określić ilość godzin nadpracowanych !");
    }
    return std::nullopt;
}

namespace {
// An empty or all-space name has no last letter and counts as masculine.
bool feminine(const std::string& name) {
    auto end = name.find_last_not_of(' ');
    return end != std::string::npos && (name[end] == 'a' || name[end] == 'A');
}
} // namespace

std::string OvertimeCaption(const std::string& name) {
    return feminine(name) ? "Nadpracowała :" : "Nadpracował";
}

std::string TakenCaption(const std::string& name) {
    return feminine(name) ? "wybrała" : "wybrał";
}

RegisterActions ActionsFor(const RegisterState& s) {
    RegisterActions a;
    a.zapisz = a.anuluj = s.editing;
    a.koniec = !s.editing;
    a.drukuj = !s.editingMode && !s.editing && s.current.has_value();
    // The criteria also choose what the review prints.
    a.kryteria = !s.editing && !s.criteriaOpen;
    if (!s.editingMode) return a;
    a.nowe = a.przedNadprac = !s.editing && !s.criteriaOpen;
    // Row actions need a listed row and the same idle state as nowe; a row with balance −30 offers
    // odpracowanie but not wybierz.
    if (!a.nowe || !s.current) return a;
    const OvertimeRow& r = *s.current;
    a.usun = true;
    a.wybierz = r.balance > 0;
    a.edytuj = r.overtime > 0;
    a.zmien = r.taken > 0;
    a.odpracowanie = r.balance < 0;
    a.doWyslania = r.numer > 1;
    return a;
}

std::string FilterLine(const OvertimeCriteria& c) {
    std::string line = "where (JEDN=:NrJ) and (STATUS<>'U')";
    auto add = [&line](const std::string& condition) { line += " AND (" + condition + ")"; };
    if (c.employee) add("NR_EW=" + std::to_string(*c.employee));
    if (c.overtimePeriod) add("(NADPRAC_DN>=:OdN) AND (NADPRAC_DN<=:DoN)");
    if (c.takenPeriod) add("(WYBRANO_DN>=:OdW) AND (WYBRANO_DN<=:DoW)");
    // The hours and minutes of a balance share one sign, so their sum has the balance's sign: 1 h
    // 30 gives 31, −30 minutes gives −30.
    if (c.only == OnlyRows::ToTake) add("G_DOWYBRAN+M_DOWYBRAN>0");
    if (c.only == OnlyRows::ToWorkOff) add("G_DOWYBRAN+M_DOWYBRAN<0");
    return line;
}

Period WithStart(Period p, const xb::Date& from) {
    p.from = from;
    // A start past the end drags the end along: 1–31 March with the start set to 15 April becomes
    // 15–15 April.
    if (p.to < from) p.to = from;
    return p;
}

Period WithEnd(Period p, const xb::Date& to) {
    p.to = to;
    if (to < p.from) p.from = to;
    return p;
}

} // namespace ewidor
