/*
 * Implements the sick-leave register over the year's Zwoln documents and the employees' cards.
 * Open loads the additional-information items and the offered kinds, decides read-only mode and
 * fills the list. BeginInsert or BeginEdit starts an edit. Save validates a draft, passes the card
 * writing and the document writing to saveWithCards, and then, for illness leaves, shows the
 * continuity warning. editing_ holds the record as it was before the change, so writeCards can
 * clear cards that the new dates no longer cover and validate can leave the record out of its own
 * overlap check.
 */
#include "SickLeaveRegister.h"

#include "Dataset.h"
#include "Error.h"
#include "Paths.h"
#include "PolishCollation.h"
#include "SickLeaveContinuity.h"

#include <algorithm>
#include <cctype>

namespace ewidor {
namespace {

// Reads the record the dataset is positioned on. KOD and PROC are trimmed and NR_STAT is kept as
// stored; InformationText and the window trim it when they compare.
SickLeave leaveOf(const xb::Dataset& d) {
    const xb::Record& r = d.current();
    SickLeave l;
    l.recno = d.recno();
    l.idZw = r.number("ID_ZW");
    l.nrEw = WholeNumber(r.number("NR_EW"));
    l.kod = trim(r.text("KOD"));
    l.nrStat = r.text("NR_STAT");
    l.opis = r.text("OPIS_OBIEK");
    l.proc = trim(r.text("PROC"));
    l.from = r.date("DATA_OD");
    l.to = r.date("DATA_DO");
    l.dni = WholeNumber(r.number("DNI"));
    l.szpital = WholeNumber(r.number("SZPITAL"));
    l.dni25 = WholeNumber(r.number("DNI_25PROC"));
    return l;
}

int calendarDays(const xb::Date& from, const xb::Date& to) {
    // Both ends count: 1 to 10 March gives 10, and a single day gives 1.
    return static_cast<int>(to.julianDay() - from.julianDay() + 1);
}

// A typed day count: empty is 0; none when it is not a whole number.
std::optional<int> count(const std::string& typed) {
    // E.g. " 5 " gives 5 and "" gives 0. "5a" gives none, because stoi uses only 1 of the 2
    // characters. "abc" and numbers beyond int throw, which is caught and also gives none. "-3"
    // gives -3, which validate then refuses.
    const std::string t = trim(typed);
    if (t.empty()) return 0;
    try {
        size_t used = 0;
        int n = std::stoi(t, &used);
        if (used == t.size()) return n;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The illness leaves (kind "1") of an employee in a year's Zwoln, but `except`.
std::vector<SickSpan> illnessOf(const std::string& path, int nrEw, uint32_t except) {
    std::vector<SickSpan> spans;
    // The file is opened read-only on every call, and the whole file is scanned.
    xb::Dataset docs(path, xb::OpenOptions{.readOnly = true});
    docs.open();
    for (bool more = docs.first(); more; more = docs.next()) {
        const xb::Record& r = docs.current();
        // Only kind "1" leaves of the same employee count toward continuity. `except` drops one
        // record by number; the previous year passes 0.
        if (docs.recno() == except || WholeNumber(r.number("NR_EW")) != nrEw ||
            trim(r.text("KOD")) != "1")
            continue;
        spans.push_back({r.date("DATA_OD"), r.date("DATA_DO"), WholeNumber(r.number("DNI"))});
    }
    return spans;
}

} // namespace

SickLeaveRegister::SickLeaveRegister(const Session& session, Prompter& prompter,
                                     const TDaneGrupy& categories, Counter counter,
                                     WaitIndicator* wait)
    : AbsenceRegister(session, prompter, categories, AbsenceKind::SickLeave, wait),
      counter_(std::move(counter)) {}

SickLeaveRegister::~SickLeaveRegister() = default;

bool SickLeaveRegister::MayOpen(RegisterMode mode) const {
    return mayOpen(mode, "zwolnień lekarskich",
                   "\n\nProszę wybrać \"Kopiowanie zbiorów z centrali\" z menu \"System\"  !");
}

bool SickLeaveRegister::Open(RegisterMode mode) {
    // The " " item comes first so that a blank NR_STAT maps to "Brak". A RodZW record with a blank
    // KOD shows its text alone.
    info_ = {{" ", "Brak"}};
    xb::Dataset rodzw(pathNoCase(session_.YearDir, "RodZW.dbf"), xb::OpenOptions{.readOnly = true});
    rodzw.open();
    for (bool more = rodzw.first(); more; more = rodzw.next()) {
        const std::string kod = trim(rodzw.text("KOD")), text = trim(rodzw.text("ZNACZENIE"));
        info_.push_back({kod, kod.empty() ? text : kod + " - " + text});
    }
    // Only "Brak" is left when RodZW has no records; the register then refuses to open for that
    // year.
    if (info_.size() == 1)
        return refuse("UWAGA !", "      Nie pobrano zbiorów Centrali na rok " +
                                     std::to_string(session_.SelectedYear) +
                                     " !\n\nEdycja i przegląd zwolnień lekarskich na ten rok nie "
                                     "będzie możliwa, \n        dopóki nie zostaną te zbiory "
                                     "pobrane i wczytane !");
    offered_.clear();
    xb::Dataset kody(pathNoCase(session_.YearDir, "KodyUZ.dbf"), xb::OpenOptions{.readOnly = true});
    kody.open();
    for (bool more = kody.first(); more; more = kody.next()) {
        const std::string kod = trim(kody.text("KOD"));
        // Only active, one-character codes can be chosen. Sorting by code fixes their order in the
        // kind combo.
        if (kod.size() == 1 && kody.current().logical("AKTYWNY"))
            offered_.push_back({kod, trim(kody.text("ZNACZENIE"))});
    }
    std::sort(offered_.begin(), offered_.end(),
              [](const SickKind& a, const SickKind& b) { return a.kod < b.kod; });
    bool readOnly = mode == RegisterMode::Review;
    // Edit mode is asked for but the package state blocks it: the register still opens, read-only,
    // after the message.
    if (!readOnly && AbsencePackages::Blocks(PackageState())) {
        prompter_.ShowMessage("Edycja zwolnień lekarskich niemożliwa !",
                              "Zwolnienia za " + session_.MonthLabel +
                                  " r. zostały już zamknięte !");
        readOnly = true;
    }
    start(readOnly);
    Reload();
    // An empty register is refused only in read-only mode; in edit mode the clerk may still add
    // the first leave.
    if (readOnly_ && leaves_.empty())
        return refuse(session_.GroupName, "Na " + session_.MonthLabel +
                                              " r. nie zapisano żadnego zwolnienia lekarskiego !");
    return true;
}

std::string SickLeaveRegister::Caption() const {
    return "Zwolnienia: " + session_.GroupName + " - " + session_.MonthLabel + " r.";
}

void SickLeaveRegister::Reload() {
    leaves_.clear();
    auto docs = openDocuments(true);
    for (bool more = docs->first(); more; more = docs->next())
        if (WholeNumber(docs->number("NUMER")) == number()) leaves_.push_back(leaveOf(*docs));
    // Sorted by employee name under Polish collation. Grid row indices point into this order, so
    // after each Reload a row is found again by employee and first day.
    SortPolish(leaves_, [](const SickLeave& l) { return std::string_view(l.opis); });
}

const SickKind* SickLeaveRegister::Kind(const std::string& kod) const {
    for (const SickKind& k : offered_)
        if (k.kod == kod) return &k;
    return nullptr;
}

std::string SickLeaveRegister::InformationText(const std::string& nrStat) const {
    const std::string wanted = trim(nrStat);
    for (const auto& [value, text] : info_)
        if (trim(value) == wanted) return wanted.empty() ? std::string() : text;
    return std::string();
}

std::string SickLeaveRegister::ClampPercent(const std::string& typed) {
    std::string digits;
    for (char c : typed)
        if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < 3) digits += c;
    if (!digits.empty() && std::stoi(digits) > 100) return "100";
    return digits;
}

std::optional<Message> SickLeaveRegister::CalendarRefusal(const SickLeaveDraft& d) const {
    // Employee first, then kind, the same order the windows' offendingControl uses to pick the
    // control to focus.
    if (d.nrEw == 0) return Message{"Uwaga!", "Najpierw proszę wybrać pracownika !"};
    if (d.kod.empty()) return Message{"Uwaga!", "Najpierw proszę wybrać rodzaj zwolnienia !"};
    return std::nullopt;
}

bool SickLeaveRegister::BeginInsert() {
    return beginInsert(counter_, "zwolnienia lekarskiego");
}

bool SickLeaveRegister::BeginEdit(const SickLeave& leave) {
    // The snapshot is read from locked_ after the lock is taken, so editing_ is the stored record
    // and not the possibly older list entry.
    if (!beginEdit(leave.recno, " To zwolnienie jest edytowane przez innego użytkownika !"))
        return false;
    editing_ = leaveOf(*locked_);
    return true;
}

void SickLeaveRegister::finishEdit() {
    endEdit();
    // The edit is ended before the snapshot is dropped; Save and Cancel both go through here.
    editing_.reset();
}

void SickLeaveRegister::Cancel() {
    finishEdit();
}

bool SickLeaveRegister::validate(const SickLeaveDraft& d, const CardEmployee& who, int& szpital,
                                 int& dni25) {
    const HarmEntry* entry = scheduleOf(who);
    // Stops without a message of its own when the employee has no schedule entry.
    if (!entry) return false;
    // The kind must still be an offered one, so a leave whose kind is no longer active cannot be
    // saved until another kind is chosen.
    if (d.kod.empty() || !Kind(d.kod))
        return refuse("UWAGA !", "Proszę określić rodzaj zwolnienia !");
    // The length comes from the marked dates, not from any typed value.
    const int dni = calendarDays(d.from, d.to);
    auto hospital = count(d.szpital), late = count(d.dni25);
    if (!hospital) return refuse("UWAGA !", "Ilość dni w szpitalu musi być liczbą !");
    if (!late) return refuse("UWAGA !", "Ilość dni z zasiłkiem 75% musi być liczbą !");
    if (*hospital < 0) return refuse("UWAGA !", "Ilość dni w szpitalu nie może być ujemna !");
    if (*late < 0) return refuse("UWAGA !", "Ilość dni z zasiłkiem 75% nie może być ujemna !");
    // E.g. for 1 to 10 March (10 days), a hospital count of 11 is refused, while 10 late days are
    // accepted.
    if (*hospital > dni)
        return refuse("UWAGA !",
                      "Ilość dni w szpitalu nie może być większa niż długość zwolnienia !");
    if (*late > dni)
        return refuse("UWAGA !  Proszę poprawić dni po terminie.",
                      "        Zawartość tego pola określa ilość dni zwolnienia z obniżonym "
                      "zasiłkiem chorobowym z powodu niedostarczenia dokumentów na czas. Zatem "
                      "jeśli zwolnienie trwało " +
                          std::to_string(dni) + " dni, a dokumenty dostarczono " +
                          std::to_string(*late) + " dni po terminie - proszę tu wpisać " +
                          std::to_string(dni) + " dni !");
    // Inny chosen with an empty edit is refused. With Normalny chosen, percent is none and this
    // check is skipped.
    if (PercentShown() && d.percent && trim(*d.percent).empty())
        return refuse("Uwaga !", "Proszę wpisać procent zasiłku lub wybrać \"Normalny\" !");
    if (!employedThrough(who, *entry, d.from, d.to)) return false;
    const std::string& name = who.name;
    // The leave being edited is left out of the sick-leave overlap by its record number. Vacations
    // are checked with no exclusion.
    if (overlaps(AbsenceKind::SickLeave, d.nrEw, d.from, d.to, editing_ ? editing_->recno : 0))
        return refuse("Uwaga !", name + " posiada już zapisane zwolnienie w tym okresie !");
    if (overlaps(AbsenceKind::Vacation, d.nrEw, d.from, d.to, 0))
        return refuse("Uwaga !", name + " posiada już zapisany urlop w tym okresie !");
    if (cards_->HasWork(d.nrEw, d.from, d.to))
        return refuse("Uwaga !",
                      name + " posiada już zapisane robocze karty pracy w tym okresie !");
    // The outputs are written only after every check has passed.
    szpital = *hospital;
    dni25 = *late;
    return true;
}

void SickLeaveRegister::writeCards(const SickLeaveDraft& d, const CardEmployee& who) {
    const bool illness = d.kod == "1";
    // Only the illness kind is routed to the cost split, and only when the
    // ZwolnieniaDoRozdzielnika setting is on.
    const CostSplit split{session_.settings.ZwolnieniaDoRozdzielnika && illness,
                          session_.settings.JestMacierzysteZlecenie};
    if (editing_) {
        const SickLeave& old = *editing_;
        // Cards moving to another employee: all of the old employee's cards in the old range go.
        if (old.nrEw != d.nrEw) {
            cards_->DeleteAllCards(old.nrEw, old.from, old.to);
        } else {
            // E.g. old 1 to 10, new 5 to 12: this removes 1 to 4, and nothing is cut at the end
            // because 10 is not after 12. Days 5 to 10 are rewritten by the loop below. The min
            // keeps the cut inside the old range when the new range starts after it.
            if (old.from < d.from)
                cards_->DeleteAllCards(
                    old.nrEw, old.from,
                    std::min(old.to, xb::Date::fromJulianDay(d.from.julianDay() - 1)));
            if (old.to > d.to)
                cards_->DeleteAllCards(
                    old.nrEw, std::max(old.from, xb::Date::fromJulianDay(d.to.julianDay() + 1)),
                    old.to);
        }
    }
    EachDay(d.from, d.to, [&](const xb::Date& day) {
        // No card is written for a day off.
        if (!cards_->WorkingDay(d.nrEw, day)) return; // days off are left as they are
        auto card = cards_->MainCard(d.nrEw, day);
        // A day without a main card gets a new sick-day card; an existing main card goes through
        // KeepSickDay with the same routing flags.
        if (!card)
            cards_->WriteSickDay(who, day, split);
        else
            cards_->KeepSickDay(who, *card, session_.settings.ZwolnieniaDoRozdzielnika, illness);
        if (wait_) wait_->Step();
    });
}

void SickLeaveRegister::writeDocument(const SickLeaveDraft& d, const CardEmployee& who, int szpital,
                                      int dni25) {
    // A null locked_ means an insert, so a new record gets the new id and the package number once.
    // An edit keeps the record locked by beginEdit.
    if (!locked_) {
        locked_ = openDocuments(false);
        locked_->append();
        locked_->set("ID_ZW", newId_);
        locked_->set("NUMER", static_cast<double>(number()));
    }
    locked_->set("NR_EW", static_cast<double>(d.nrEw));
    locked_->set("KOD", d.kod);
    // A blank choice is stored as one space, the value of the "Brak" item.
    locked_->set("NR_STAT", d.nrStat.empty() ? std::string(" ") : d.nrStat);
    locked_->set("DATA_OD", d.from);
    locked_->set("DATA_DO", d.to);
    locked_->set("DNI", static_cast<double>(calendarDays(d.from, d.to)));
    locked_->set("SZPITAL", static_cast<double>(szpital));
    locked_->set("DNI_25PROC", static_cast<double>(dni25));
    locked_->set("OPIS_OBIEK", who.name);
    // A single space unless the percentage is shown and Inny was chosen; in that case the clamped
    // digits are stored.
    locked_->set("PROC", PercentShown() && d.percent ? ClampPercent(*d.percent) : std::string(" "));
    locked_->post();
}

bool SickLeaveRegister::Save(const SickLeaveDraft& d) {
    if (!Editing() || readOnly_) return false;
    const Message closed{"Zapis zwolnienia niemożliwy !", "Zwolnienia lekarskie za " +
                                                              session_.MonthLabel +
                                                              " r. już zostały zamknięte !"};
    // The package state is checked again at save time, not only at Open.
    if (AbsencePackages::Blocks(PackageState())) return refuse(closed.title, closed.text);
    // An employee number of 0 skips the lookup and is refused as not chosen.
    const CardEmployee* who = d.nrEw ? Employee(d.nrEw) : nullptr;
    if (!who) return refuse("Uwaga !", "Proszę wybrać pracownika !");
    if (d.from.blank() || d.to.blank())
        return refuse("Uwaga !", "Proszę zaznaczyć dni zwolnienia !");
    int szpital = 0, dni25 = 0;
    if (!validate(d, *who, szpital, dni25)) return false;
    // saveWithCards receives the calendar-day count, the card writer and the document writer. Both
    // lambdas capture the draft and the validated counts by reference.
    const bool saved = saveWithCards(
        closed, "zwolnienia", calendarDays(d.from, d.to), [&] { writeCards(d, *who); },
        [&] { writeDocument(d, *who, szpital, dni25); });
    // Read before finishEdit ends the edit, so the saved record is left out of this year's leaves
    // passed to ChainDays.
    const uint32_t own = locked_ ? locked_->recno() : 0;
    finishEdit();
    // The continuity warning follows only a successful save of an illness leave.
    if (saved && d.kod == "1") tellContinuity(d, *who, own);
    // The list is reloaded even after a failed save, so it shows what is stored.
    Reload();
    return saved;
}

void SickLeaveRegister::tellContinuity(const SickLeaveDraft& d, const CardEmployee& who,
                                       uint32_t own) {
    const std::string thisYear = pathNoCase(session_.YearDir, "Zwoln.dbf");
    // The previous year's directory is built from DataRoot. When it holds no Zwoln.dbf, previous
    // stays none and the chain does not cross into that year.
    const std::string previousDir =
        session_.dirs.DataRoot + "Rok" + std::to_string(session_.SelectedYear - 1) + "/";
    std::optional<std::vector<SickSpan>> previous;
    if (auto path = findNoCase(previousDir, "Zwoln.dbf")) previous = illnessOf(*path, d.nrEw, 0);
    const int days = calendarDays(d.from, d.to);
    const int chain =
        SickLeaveContinuity::ChainDays(illnessOf(thisYear, d.nrEw, own), previous, d.from, days);
    if (auto warning = SickLeaveContinuity::Warning(chain, days))
        prompter_.ShowMessage("   " + who.name, *warning);
}

bool SickLeaveRegister::Delete(const SickLeave& leave) {
    // No delete while an insert or an edit is open.
    if (readOnly_ || Editing()) return false;
    if (!prompter_.Ask(leave.opis, "Czy na pewno usunąć to zwolnienie ?", true)) return false;
    bool deleted = false;
    const Message closed{"Usunięcie zwolnienia niemożliwe !",
                         session_.MonthLabel + " r. już został zamknięty !"};
    try {
        deleted = writeWhileOpen(closed, [&] {
            auto docs = openDocuments(false);
            // The record is re-read from the file, so the cards removed match the stored dates and
            // not the list copy.
            if (!docs->go(leave.recno))
                throw xb::Error(xb::ErrorCode::NoRecord, "Brak zwolnienia", docs->path());
            const SickLeave stored = leaveOf(*docs);
            cards_->DeleteAllCards(stored.nrEw, stored.from, stored.to);
            docs->remove();
        });
    } catch (const xb::Error&) {
        refuse("Operacja chwilowo niemożliwa !!", "Proszę spróbować za chwilę ...");
    }
    Reload();
    return deleted;
}

std::vector<xb::Date> SickLeaveRegister::DaysWithSickness(const SickLeave& leave) {
    std::vector<xb::Date> days;
    const bool archived = session_.MonthStates.at(session_.SelectedMonth) == 'A';
    // An archived month ('A') reads its cards from the archive path of the year directory.
    CardTable cards(CardTable::PathIn(session_.YearDir, archived));
    EachDay(leave.from, leave.to, [&](const xb::Date& day) {
        auto card = cards.MainCard(leave.nrEw, day);
        // A day is listed only when a main card exists and its GROBCHOR value is above zero.
        if (card && card->record.number("GROBCHOR") > 0) days.push_back(day);
    });
    return days;
}

} // namespace ewidor
