/*
 * Implements the vacation register over the package's Urlopy documents, the KodyUZ kinds, the KOS
 * entitlement and the daily cards. Open loads the kinds, then Reload fills the list. BeginEdit
 * locks a document and keeps its stored state in editing_, which Save uses to remove old cards and
 * return old time to the right employee. Save derives the size, runs validate, then hands
 * saveWithCards one writer for the cards and one for the entitlement and document. Delete rereads
 * the stored record and undoes the same three parts.
 */
#include "VacationRegister.h"

#include "AbsencePackageClosing.h"
#include "AbsencePackages.h"
#include "ClosedMonthGuard.h"
#include "Dataset.h"
#include "Error.h"
#include "Paths.h"
#include "PolishCollation.h"

#include <algorithm>

namespace ewidor {
namespace {

// Steps through the Julian day number, so month and year borders need no special case: the day
// before 1 March is the last day of February.
xb::Date dayBefore(const xb::Date& d) {
    return xb::Date::fromJulianDay(d.julianDay() - 1);
}

xb::Date dayAfter(const xb::Date& d) {
    return xb::Date::fromJulianDay(d.julianDay() + 1);
}

std::unique_ptr<xb::Dataset> openTable(const std::string& dir, const char* file,
                                       bool readOnly = false) {
    auto d =
        std::make_unique<xb::Dataset>(pathNoCase(dir, file), xb::OpenOptions{.readOnly = readOnly});
    d->open();
    return d;
}

// Builds a Vacation from the dataset's current record, folding the stored hours and minutes into
// one count, so GODZIN 7 and MINUT 30 give 450.
Vacation vacationOf(const xb::Dataset& d) {
    const xb::Record& r = d.current();
    return {d.recno(),
            r.number("ID_UR"),
            WholeNumber(r.number("NR_EW")),
            trim(r.text("KOD")),
            r.text("OPIS_OBIEK"),
            r.date("OD_DNIA"),
            r.date("DO_DNIA"),
            WholeNumber(r.number("DNI")),
            60 * WholeNumber(r.number("GODZIN")) + WholeNumber(r.number("MINUT"))};
}

} // namespace

VacationRegister::VacationRegister(const Session& session, Prompter& prompter,
                                   const TDaneGrupy& categories, Counter counter,
                                   WaitIndicator* wait)
    : AbsenceRegister(session, prompter, categories, AbsenceKind::Vacation, wait),
      counter_(std::move(counter)) {}

VacationRegister::~VacationRegister() = default;

bool VacationRegister::MayOpen(RegisterMode mode) const {
    return mayOpen(mode, "urlopów", "");
}

bool VacationRegister::Open(RegisterMode mode) {
    kinds_.clear();
    offered_.clear();
    auto kody = openTable(session_.YearDir, "KodyUZ.dbf", true);
    for (bool more = kody->first(); more; more = kody->next()) {
        VacationKind k{trim(kody->text("KOD")), kody->text("ZNACZENIE"), kody->text("ZUS"),
                       trim(kody->text("NAZ_POLA")), kody->current().logical("AKTYWNY")};
        // Codes that are not exactly two characters after trimming go into neither list.
        if (k.kod.size() != 2) continue;
        kinds_.push_back(k);
        // kinds_ also keeps inactive and overtime kinds, so Kind still resolves stored vacations
        // of those codes. Only active kinds not owned elsewhere are offered, in a stable ZUS
        // order.
        if (k.active && !OwnedElsewhere(k.kod)) offered_.push_back(k);
    }
    std::stable_sort(offered_.begin(), offered_.end(),
                     [](const VacationKind& a, const VacationKind& b) { return a.zus < b.zus; });
    const std::string year = std::to_string(session_.SelectedYear);
    // An empty kind list is taken to mean the year's reference files are not loaded.
    if (kinds_.empty())
        return refuse("UWAGA !",
                      "Nie pobrano zbiorów Centrali na rok " + year +
                          " !\n\nEdycja i przegląd urlopów na ten rok nie będzie "
                          "możliwa,\n   dopóki nie zostaną te zbiory pobrane i wczytane !");
    readOnly_ = mode == RegisterMode::Review;
    // A closed package turns an edit request into review after telling the clerk, and the window
    // still opens.
    if (!readOnly_ && AbsencePackages::Blocks(PackageState())) {
        prompter_.ShowMessage("Edycja urlopów niemożliwa !",
                              "Urlopy za " + session_.MonthLabel + " r. zostały już zamknięte !");
        readOnly_ = true;
    }
    start(readOnly_);
    Reload();
    // Only a review with nothing to show is refused; an empty package opened for editing goes
    // ahead so the first vacation can be entered.
    if (readOnly_ && vacations_.empty())
        return refuse(session_.GroupName,
                      "Na " + session_.MonthLabel + " r. nie zapisano żadnego urlopu !");
    return true;
}

std::string VacationRegister::Caption() const {
    return "Urlopy: " + session_.GroupName + " - " + session_.MonthLabel + " r.";
}

void VacationRegister::Reload() {
    vacations_.clear();
    auto docs = openDocuments(true);
    // Keeps documents whose NUMER equals this package's number, then orders them by opis, which
    // saves fill with the employee's name.
    for (bool more = docs->first(); more; more = docs->next())
        if (WholeNumber(docs->number("NUMER")) == number()) vacations_.push_back(vacationOf(*docs));
    SortPolish(vacations_, [](const Vacation& v) { return std::string_view(v.opis); });
}

const VacationKind* VacationRegister::Kind(const std::string& kod) const {
    for (const VacationKind& k : kinds_)
        if (k.kod == kod) return &k;
    return nullptr;
}

bool VacationRegister::RecordOnly(const std::string& kod) const {
    const VacationKind* k = Kind(kod);
    return k && k->nazPola == "EWIDENCJA";
}

VacationSize VacationRegister::Size(const VacationDraft& d) const {
    const VacationKind* kind = Kind(d.kod);
    const HarmEntry* entry = session_.HarmMca.Find(d.nrEw);
    // Returns an empty size when the kind or the employee's schedule is unknown, or when either
    // end is blank.
    if (!kind || !entry || d.from.blank() || d.to.blank()) return {};
    std::vector<VacationDay> days;
    // Each day is looked up by its day of the month. It is marked R when working, W when a day
    // off, S when employed without either, else a space, and carries the scheduled minutes.
    // EWIDENCJA kinds are sized as record-only, GUB_U as unpaid, and all others by working days.
    EachDay(d.from, d.to, [&](const xb::Date& day) {
        const HarmDay& h = entry->day(day.day);
        days.push_back({h.working ? 'R' : h.dayOff ? 'W' : h.employed ? 'S' : ' ', h.minutes});
    });
    VacationTreatment t = kind->nazPola == "EWIDENCJA" ? VacationTreatment::RecordOnly
                          : kind->nazPola == "GUB_U"   ? VacationTreatment::Unpaid
                                                       : VacationTreatment::WorkingDays;
    return SizeOfVacation(days, t);
}

std::optional<Message> VacationRegister::CalendarRefusal(const VacationDraft& d) const {
    if (d.nrEw == 0) return Message{"Uwaga!", "Najpierw proszę wybrać pracownika !"};
    if (d.kod.empty()) return Message{"Uwaga!", "Najpierw proszę wybrać rodzaj urlopu !"};
    return std::nullopt;
}

bool VacationRegister::BeginInsert() {
    return beginInsert(counter_, "urlopu");
}

bool VacationRegister::BeginEdit(const Vacation& v) {
    if (!MayChange(v) ||
        !beginEdit(v.recno, " Ten urlop jest edytowany przez innego użytkownika !"))
        return false;
    // editing_ is read from the locked record rather than copied from v, so it matches what is
    // stored at the moment of the lock.
    editing_ = vacationOf(*locked_);
    return true;
}

void VacationRegister::finishEdit() {
    endEdit();
    editing_.reset();
}

void VacationRegister::Cancel() {
    finishEdit();
}

bool VacationRegister::entitlementAccepted(const VacationDraft& d, const CardEmployee& who,
                                           int time) const {
    if (!session_.settings.KontrolowacUrlopy || !Entitlement::Counts(d.kod)) return true;
    auto kos = openTable(session_.dirs.DataRoot, "KOS.DBF", true);
    int remaining = 0;
    // The whole KOS table is scanned. With several matching records the last one wins; with none,
    // remaining stays 0, so any positive time leads to the question.
    for (bool more = kos->first(); more; more = kos->next())
        if (WholeNumber(kos->number("NR_EW")) == who.nrEw)
            remaining = Entitlement::Minutes(WholeNumber(kos->number("G_URLOP")),
                                             WholeNumber(kos->number("M_URLOP")));
    if (remaining >= time) return true;
    return prompter_.Ask("Uwaga !",
                         who.name + " ma tylko " + Entitlement::DaysText(remaining) +
                             " dni urlopu !\n\nZapisanie tego urlopu spowoduje przekroczenie\n"
                             " limitu urlopu temu pracownikowi na rok " +
                             std::to_string(session_.SelectedYear) +
                             " !\nMożna to skorygować w ewidencji pracowników.\n\n"
                             "        Czy mimo to chcesz go zapisać  ?",
                         true);
}

bool VacationRegister::validate(const VacationDraft& d, const CardEmployee& who,
                                VacationSize size) {
    const std::string& name = who.name;
    // The checks stop at the first refusal, in this order: schedule, kind, employment over the
    // range, free days, overlapping vacations, sick leaves, working cards, entitlement.
    const HarmEntry* entry = scheduleOf(who);
    if (!entry) return false;
    if (d.kod.empty() || !Kind(d.kod)) return refuse("UWAGA !", "Proszę określić rodzaj urlopu !");
    if (!employedThrough(who, *entry, d.from, d.to)) return false;
    const bool recordOnly = RecordOnly(d.kod);
    // A record-only kind must cover working days only; other kinds are checked at their first and
    // last day alone, so free days inside the range pass.
    if (recordOnly) {
        bool allWorking = true;
        EachDay(d.from, d.to, [&](const xb::Date& day) {
            allWorking = allWorking && entry->day(day.day).working;
        });
        if (!allWorking)
            return refuse("Uwaga !", "Ten rodzaj urlopu nie może obejmować dni wolnych od pracy !");
    } else if (!entry->day(d.from.day).working) {
        return refuse("Uwaga !", "Urlop nie może się zaczynać w dniu wolnym według harmonogramu !");
    } else if (!entry->day(d.to.day).working) {
        return refuse("Uwaga !", "Urlop nie może się kończyć w dniu wolnym według harmonogramu !");
    }
    // The edited record's own number is left out of the vacation overlap, so moving a vacation
    // over its own old days is not refused; a new vacation passes 0.
    const uint32_t own = editing_ ? editing_->recno : 0;
    if (overlaps(AbsenceKind::Vacation, d.nrEw, d.from, d.to, own))
        return refuse("Uwaga !", name + " posiada już zapisany urlop w tym okresie !");
    if (overlaps(AbsenceKind::SickLeave, d.nrEw, d.from, d.to, 0))
        return refuse("Uwaga !",
                      name + " posiada już zapisane zwolnienie lekarskie w tym okresie !");
    if (!recordOnly && cards_->HasWork(d.nrEw, d.from, d.to))
        return refuse("Uwaga !",
                      name + " posiada już zapisane robocze karty pracy w tym okresie !");
    return entitlementAccepted(d, who, size.minutes);
}

void VacationRegister::writeCards(const VacationDraft& d, const CardEmployee& who) {
    const CostSplit split{session_.settings.UrlopyDoRozdzielnika,
                          session_.settings.JestMacierzysteZlecenie};
    const bool recordOnly = RecordOnly(d.kod);
    const std::string field = recordOnly ? std::string() : Kind(d.kod)->nazPola;
    if (editing_) {
        const Vacation& old = *editing_;
        // Old cards outside the new range are removed first. For old 3–10 and new 5–12, the 3rd
        // and 4th go. For old 3–4 and new 8–12, 3rd to min(4th, 7th) goes, which is the whole old
        // range. A change of employee or a record-only kind removes all old cards.
        if (recordOnly || old.nrEw != d.nrEw) {
            cards_->DeleteVacationCards(old.nrEw, old.from, old.to);
        } else {
            if (old.from < d.from)
                cards_->DeleteVacationCards(old.nrEw, old.from,
                                            std::min(old.to, dayBefore(d.from)));
            if (old.to > d.to)
                cards_->DeleteVacationCards(old.nrEw, std::max(old.from, dayAfter(d.to)), old.to);
        }
    }
    if (recordOnly) return;
    const VacationKind* oldKind = editing_ ? Kind(editing_->kod) : nullptr;
    // A new vacation has no old kind, so every existing card in its range is rewritten with the
    // field.
    const bool fieldChanged = !oldKind || oldKind->nazPola != field;
    EachDay(d.from, d.to, [&](const xb::Date& day) {
        auto card = cards_->MainCard(d.nrEw, day);
        // Over the new range: a day that is not working loses any card, a working day without a
        // main card gets one, and an existing card is rewritten only when the field changed.
        if (!cards_->WorkingDay(d.nrEw, day)) {
            if (card) cards_->DeleteVacationCards(d.nrEw, day, day);
        } else if (!card) {
            cards_->WriteVacationDay(who, day, field, split);
        } else if (fieldChanged) {
            cards_->RewriteVacationDay(who, *card, field, split);
        }
        if (wait_) wait_->Step();
    });
}

void VacationRegister::writeEntitlement(int nrEw,
                                        const std::function<std::optional<int>(int)>& change) {
    // Only the first KOS record with this number is changed, and with none nothing is written. A
    // change returning nullopt cancels the edit and leaves the entitlement as it was.
    auto kos = openTable(session_.dirs.DataRoot, "KOS.DBF");
    for (bool more = kos->first(); more; more = kos->next()) {
        if (WholeNumber(kos->number("NR_EW")) != nrEw) continue;
        kos->edit();
        auto after = change(Entitlement::Minutes(WholeNumber(kos->number("G_URLOP")),
                                                 WholeNumber(kos->number("M_URLOP"))));
        if (!after) {
            kos->cancel();
            return;
        }
        EntitlementPair pair = Entitlement::Stored(*after);
        kos->set("G_URLOP", static_cast<double>(pair.hours));
        kos->set("M_URLOP", static_cast<double>(pair.minutes));
        kos->post();
        return;
    }
}

void VacationRegister::writeDocument(const VacationDraft& d, const CardEmployee& who,
                                     VacationSize size) {
    // With no locked record this is an insert: a new document is appended with newId_ and the
    // package number. An edit overwrites the locked document instead.
    if (!locked_) {
        locked_ = openDocuments(false);
        locked_->append();
        locked_->set("ID_UR", newId_);
        locked_->set("NUMER", static_cast<double>(number()));
    }
    locked_->set("NR_EW", static_cast<double>(d.nrEw));
    locked_->set("KOD", d.kod);
    locked_->set("OD_DNIA", d.from);
    locked_->set("DO_DNIA", d.to);
    locked_->set("DNI", static_cast<double>(size.days));
    locked_->set("OPIS_OBIEK", who.name);
    locked_->set("GODZIN", static_cast<double>(size.minutes / 60));
    locked_->set("MINUT", static_cast<double>(size.minutes % 60));
    locked_->post();
}

bool VacationRegister::Save(const VacationDraft& d) {
    if (!Editing() || readOnly_) return false;
    // The package state is checked again because another desktop may have closed it after the
    // window opened.
    if (AbsencePackages::Blocks(PackageState()))
        return refuse("Zapis urlopu niemożliwy !",
                      "Urlopy za " + session_.MonthLabel + " r. już zostały zamknięte !");
    const CardEmployee* who = d.nrEw ? Employee(d.nrEw) : nullptr;
    if (!who) return refuse("Uwaga !", "Proszę wybrać pracownika !");
    if (d.from.blank() || d.to.blank()) return refuse("Uwaga !", "Proszę zaznaczyć dni urlopu !");
    const VacationSize size = Size(d);
    if (!validate(d, *who, size)) return false;
    const Message closed{"Zapis urlopu niemożliwy !",
                         "Urlopy za " + session_.MonthLabel + " r. już zostały zamknięte !"};
    // Counts calendar days with both ends included, so the 5th to the 12th gives 8.
    const int days = static_cast<int>(d.to.julianDay() - d.from.julianDay() + 1);
    const bool saved = saveWithCards(
        closed, "urlopu", days, [&] { writeCards(d, *who); },
        [&] {
            const Vacation* old = editing_ ? &*editing_ : nullptr;
            // When the employee changed, the old employee first gets back the old vacation's time.
            if (old && old->nrEw != d.nrEw)
                writeEntitlement(old->nrEw, [&](int e) -> std::optional<int> {
                    return Entitlement::AfterDelete(e, old->kod, old->minutes);
                });
            const bool sameEmployee = old && old->nrEw == d.nrEw;
            // For the same employee, the old kind and minutes go to AfterSave with the new ones,
            // so the old time is not taken twice. Otherwise an empty kind and 0 are passed.
            writeEntitlement(d.nrEw, [&](int e) {
                return Entitlement::AfterSave(e, sameEmployee ? old->kod : "",
                                              sameEmployee ? old->minutes : 0, d.kod, size.minutes);
            });
            writeDocument(d, *who, size);
        });
    // The edit ends and the list is reread whether or not the write succeeded.
    finishEdit();
    Reload();
    return saved;
}

bool VacationRegister::Delete(const Vacation& v) {
    // There is no delete during an edit, nor of a read-only register or an overtime kind.
    if (!MayChange(v) || Editing()) return false;
    if (!prompter_.Ask(v.opis, "Czy na pewno usunąć ten urlop ?", true)) return false;
    bool deleted = false;
    const Message closed{"Usunięcie urlopu niemożliwe !",
                         session_.MonthLabel + " r. już został zamknięty !"};
    try {
        deleted = writeWhileOpen(closed, [&] {
            auto docs = openDocuments(false);
            if (!docs->go(v.recno))
                throw xb::Error(xb::ErrorCode::NoRecord, "Brak urlopu", docs->path());
            // The record is reread by number inside the write, so cards and entitlement follow the
            // stored values rather than the list's copy.
            const Vacation stored = vacationOf(*docs);
            cards_->DeleteVacationCards(stored.nrEw, stored.from, stored.to);
            writeEntitlement(stored.nrEw, [&](int e) -> std::optional<int> {
                return Entitlement::AfterDelete(e, stored.kod, stored.minutes);
            });
            docs->remove();
        });
    } catch (const xb::Error&) {
        refuse("Operacja chwilowo niemożliwa !!", "Proszę spróbować za chwilę ...");
    }
    Reload();
    return deleted;
}

std::vector<xb::Date> VacationRegister::DaysWithCards(const Vacation& v) {
    std::vector<xb::Date> days;
    // A package in state A reads its cards from the archived card table.
    const bool archived = ClosedMonthGuard::PackageState(session_.YearDir, number()) == 'A';
    CardTable cards(CardTable::PathIn(session_.YearDir, archived));
    EachDay(v.from, v.to, [&](const xb::Date& day) {
        if (cards.MainCard(v.nrEw, day)) days.push_back(day);
    });
    return days;
}

} // namespace ewidor
