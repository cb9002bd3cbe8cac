/*
 * Holds what the vacation and sick-leave registers share. It runs the checks before a register
 * opens, keeps the group's staff sorted by name, and derives an employee's day kinds and absence
 * days from the schedule and documents. It also checks documents for overlaps and locks one for an
 * insert or edit. writeWhileOpen takes the package header lock, refuses when the package is closed
 * or sent, and runs the write in an engine transaction; saveWithCards wraps it, adding the daily
 * cards and telling a card failure from a posting failure. start must run before Employee is used,
 * since it fills staff_ and, unless read-only, creates cards_.
 */
#include "AbsenceRegister.h"

#include "AbsencePackageClosing.h"
#include "Access.h"
#include "CardOpening.h"
#include "ClosedMonthGuard.h"
#include "Dataset.h"
#include "Error.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "PolishCollation.h"
#include "Transaction.h"

namespace ewidor {

int WholeNumber(double v) {
    // Rounds half away from zero, as NR_EW and other numbers are stored as doubles.
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

AbsenceRegister::AbsenceRegister(const Session& session, Prompter& prompter,
                                 const TDaneGrupy& categories, AbsenceKind kind,
                                 WaitIndicator* wait)
    : session_(session), prompter_(prompter), categories_(categories), kind_(kind), wait_(wait) {}

AbsenceRegister::~AbsenceRegister() = default;

int AbsenceRegister::number() const {
    return PackageNumber::Encode(session_.GroupNumber, session_.SelectedMonth);
}

bool AbsenceRegister::refuse(const std::string& title, const std::string& text) const {
    prompter_.ShowMessage(title, text);
    return false;
}

char AbsenceRegister::PackageState() const {
    return AbsencePackages::State(session_.YearDir, kind_, number());
}

bool AbsenceRegister::mayOpen(RegisterMode mode, const std::string& what,
                              const std::string& remedy) const {
    // Without the right the register stays closed, and no message is shown here.
    if (!Access::Holds(session_, prompter_, &Rights::MozeUrlopy)) return false;
    if (session_.GroupNumber == 0)
        return refuse("Uwaga !", "Proszę najpierw wybrać grupę pracowników !");
    const bool editing = mode == RegisterMode::Editing;
    const std::string year = std::to_string(session_.SelectedYear);
    // Both modes need these two tables; a review needs nothing more than this.
    if (!existsNoCase(session_.YearDir, "RodZW.dbf") ||
        !existsNoCase(session_.YearDir, "KodyUZ.dbf"))
        return refuse("Uwaga !",
                      (editing ? "Edycja " + what + " na rok " + year + " jest niemożliwa,"
                               : "Przegląd " + what + " na rok " + year + " jest niemożliwy,") +
                          "\n              dopóki nie WCZYTASZ zbiorów z centrali." + remedy);
    if (!editing) return true;
    if (!session_.StaffCheckOk)
        return refuse("Uwaga !", "Edycja " + what +
                                     " jest niemożliwa, dopóki spis pracowników grupy nie zgadza "
                                     "się z danymi centrali !");
    // "A" and "Z" each refuse with their own message; any other state passes.
    const char state = ClosedMonthGuard::PackageState(session_.YearDir, number());
    if (state == 'A')
        return refuse(
            "Uwaga !",
            "Aby dokonać zmian w tym miesiącu, należy najpierw \"odarchiwować\" i otworzyć " +
                session_.MonthLabel + " !");
    if (state == 'Z')
        return refuse("Uwaga !", "Aby dokonać zmian w tym miesiącu, należy najpierw otworzyć " +
                                     session_.MonthLabel + " !");
    // A group with no staff cannot be edited; start reads the same staff again.
    if (CardStaff(session_.dirs.DataRoot, session_.GroupNumber, categories_).empty())
        return refuse("Uwaga !", session_.GroupName + "\n\nnie ma zapisanego żadnego pracownika !");
    // The schedule must be loaded, since the card norms come from it.
    if (!session_.HarmMca.Present())
        return refuse("Uwaga !", "   Brak harmonogramów pracy na " + session_.MonthLabel +
                                     " r. !\n\nProszę wybrać \"Normy czasu pracy\" z menu "
                                     "\"Miesiąc\"  !");
    return true;
}

void AbsenceRegister::start(bool readOnly) {
    readOnly_ = readOnly;
    staff_ = CardStaff(session_.dirs.DataRoot, session_.GroupNumber, categories_);
    // Sorted with Polish collation by name, so Employee and the windows see the staff in that
    // order.
    SortPolish(staff_, [](const CardEmployee& e) { return std::string_view(e.name); });
    // A read-only register makes no cards object; cards_ stays null.
    if (!readOnly_) cards_ = std::make_unique<AbsenceCards>(session_, number());
}

const CardEmployee* AbsenceRegister::Employee(int nrEw) const {
    // Linear search, first match; the pointer is into staff_ and becomes invalid when start runs
    // again.
    for (const CardEmployee& e : staff_)
        if (e.nrEw == nrEw) return &e;
    return nullptr;
}

std::string AbsenceRegister::DayKinds(int nrEw) const {
    // Every one of 31 days starts as "W"; an employee without a schedule entry keeps all "W".
    std::string kinds(31, 'W');
    const HarmEntry* entry = session_.HarmMca.Find(nrEw);
    for (int d = 1; entry && d <= 31; ++d) {
        const HarmDay& day = entry->day(d);
        if (day.working)
            kinds[static_cast<size_t>(d - 1)] = 'R';
        else if (day.employed && !day.dayOff)
            kinds[static_cast<size_t>(d - 1)] = 'S';
    }
    return kinds;
}

std::vector<xb::Date> AbsenceRegister::AbsenceDays(int nrEw) const {
    std::vector<xb::Date> days;
    // Days of both kinds in this package are collected in document order; overlapping documents
    // give repeated days.
    for (auto kind : {AbsenceKind::Vacation, AbsenceKind::SickLeave})
        for (const AbsenceDocument& doc :
             AbsencePackages::Documents(session_.YearDir, kind, number()))
            if (doc.nrEw == nrEw)
                EachDay(doc.from, doc.to, [&](const xb::Date& d) { days.push_back(d); });
    return days;
}

const HarmEntry* AbsenceRegister::scheduleOf(const CardEmployee& who) const {
    const HarmEntry* entry = session_.HarmMca.Find(who.nrEw);
    // An entry with no minutes at all is refused just like a missing one, with the same message.
    if (entry && entry->totalMinutes() > 0) return entry;
    refuse("Uwaga !",
           who.name + " nie ma zapisanych harmonogramów na " + session_.MonthLabel + " r. !");
    return nullptr;
}

bool AbsenceRegister::employedThrough(const CardEmployee& who, const HarmEntry& entry,
                                      const xb::Date& from, const xb::Date& to) const {
    for (long jd = from.julianDay(); jd <= to.julianDay(); ++jd) {
        const xb::Date day = xb::Date::fromJulianDay(jd);
        // Only the day of the month indexes the schedule, so the range must lie in the schedule's
        // month; the first unemployed day refuses.
        if (!entry.day(day.day).employed)
            return refuse("Uwaga !", who.name + " nie był zatrudniony dnia " +
                                         std::to_string(day.day) + " " + session_.MonthLabel +
                                         " r. !");
    }
    return true;
}

bool AbsenceRegister::overlaps(AbsenceKind kind, int nrEw, const xb::Date& from, const xb::Date& to,
                               uint32_t except) const {
    auto path = findNoCase(session_.YearDir, AbsencePackages::DocumentFile(kind));
    if (!path) return false;
    const bool vacation = kind == AbsenceKind::Vacation;
    xb::Dataset docs(*path, xb::OpenOptions{.readOnly = true});
    docs.open();
    for (bool more = docs.first(); more; more = docs.next()) {
        // `except` skips the document being edited, so it never overlaps itself.
        if (docs.recno() == except || WholeNumber(docs.number("NR_EW")) != nrEw) continue;
        const xb::Record& r = docs.current();
        // Inclusive test: an existing 5 to 10 overlaps a new 10 to 12, while 11 to 12 does not;
        // every document of the table is checked, not only this package's.
        if (r.date(vacation ? "OD_DNIA" : "DATA_OD") <= to &&
            r.date(vacation ? "DO_DNIA" : "DATA_DO") >= from)
            return true;
    }
    return false;
}

std::unique_ptr<xb::Dataset> AbsenceRegister::openDocuments(bool readOnly) const {
    auto d = std::make_unique<xb::Dataset>(
        pathNoCase(session_.YearDir, AbsencePackages::DocumentFile(kind_)),
        xb::OpenOptions{.readOnly = readOnly});
    d->open();
    return d;
}

bool AbsenceRegister::beginInsert(const std::function<int()>& counter, const std::string& what) {
    // Nothing starts while read-only or while another insert or edit is open.
    if (readOnly_ || Editing()) return false;
    try {
        // The id is drawn before the insert begins; a counter held by another user gets the
        // network conflict message.
        newId_ = counter();
    } catch (const xb::Error& e) {
        if (e.code() == xb::ErrorCode::TableInUse)
            return refuse(
                "Konflikt sieciowy !",
                "Inny użytkownik blokuje licznik !\n\n     Proszę spróbować za moment ...");
        return refuse("Uwaga !", "Brak możliwości dodania " + what + " !\n Błąd nr " +
                                     std::to_string(e.number()) + " - " + e.what() +
                                     "\n\nProszę się skontaktować z administratorem systemu !");
    }
    // Set only after an id was obtained, so a failed counter leaves no insert open.
    inserting_ = true;
    return true;
}

bool AbsenceRegister::beginEdit(uint32_t recno, const std::string& lockedText) {
    if (readOnly_ || Editing()) return false;
    try {
        auto docs = openDocuments(false);
        // A missing record is turned into an error, so it gets the database error message below.
        if (!docs->go(recno))
            throw xb::Error(xb::ErrorCode::NoRecord, "Brak dokumentu", docs->path());
        docs->edit();
        // The dataset stays in edit inside locked_, so the record remains locked until endEdit.
        locked_ = std::move(docs);
    } catch (const xb::Error& e) {
        if (e.code() == xb::ErrorCode::RecordLocked)
            return refuse("Operacja chwilowo niemożliwa !!",
                          lockedText + "\n\n      Proszę spróbować za chwilę ...");
        return refuse("Błąd bazy danych !", e.what());
    }
    return true;
}

void AbsenceRegister::endEdit() {
    // Cancel only while the record is still in edit; after a post the state is Browse and nothing
    // is undone.
    if (locked_ && locked_->state() != xb::DatasetState::Browse) locked_->cancel();
    locked_.reset();
    inserting_ = false;
}

bool AbsenceRegister::writeWhileOpen(const Message& closed, const std::function<void()>& write) {
    bool written = false;
    // The state is read under the header lock, so a close cannot slip in between the check and the
    // write.
    AbsencePackageClosing::UnderHeaderLock(session_.YearDir, kind_, number(), [&](char state) {
        if (AbsencePackages::Blocks(state)) {
            refuse(closed.title, closed.text);
            return;
        }
        // An exception from write skips the commit and leaves the lambda; UnderHeaderLock then
        // releases the header and passes the exception on.
        xb::Transaction transaction;
        write();
        transaction.commit();
        written = true;
    });
    // False both on a refusal and whenever the closed-package message was shown.
    return written;
}

namespace {
// A failure of the daily cards, told apart from one of posting the document.
struct CardFailure {};
} // namespace

bool AbsenceRegister::saveWithCards(const Message& closed, const std::string& what, int days,
                                    const std::function<void()>& cards,
                                    const std::function<void()>& rest) {
    if (wait_) {
        wait_->SetText("Trwa zapis kart pracy ...");
        // The progress maximum is the number of days the cards will cover.
        wait_->SetMaximum(days);
        wait_->Show();
    }
    bool saved = false;
    try {
        saved = writeWhileOpen(closed, [&] {
            try {
                // Any std::exception from the cards becomes CardFailure, so a card error is never
                // reported as a network conflict.
                cards();
            } catch (const std::exception&) {
                throw CardFailure{};
            }
            rest();
        });
    } catch (const CardFailure&) {
        refuse("Uwaga !", "                  Błąd zapisu dziennych kart pracy !\n\nNależy "
                          "sprawdzić i ewentualnie skorygować poprawność zapisu " +
                              what + " i kart pracy !");
    } catch (const xb::Error&) {
        // An engine error from the lock, the document posting or the commit lands here.
        refuse("Konflikt sieciowy !", "Zapisanie zmian było niemożliwe !");
    }
    // Closed on every caught path; saved stays false unless the whole write committed.
    if (wait_) wait_->Close();
    return saved;
}

} // namespace ewidor
