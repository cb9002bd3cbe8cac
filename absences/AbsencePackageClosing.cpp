/*
 * Closes or opens both absence packages of the selected month. It first checks the right, the
 * group and the month's state, and for a close it asks before accepting an empty package. run then
 * locks both header records, vacations first, and only then counts documents and writes each
 * header, so the recorded count matches what the registers can change. A failure on one kind is
 * reported with its error number, and the other kind is still handled. UnderHeaderLock gives the
 * registers the same lock for their document changes.
 */
#include "AbsencePackageClosing.h"

#include "Access.h"
#include "Dataset.h"
#include "DayTexts.h"
#include "Error.h"
#include "PackageHeaderRecord.h"
#include "PackageHeaders.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "TextCut.h"

#include <cstdio>
#include <optional>

namespace ewidor {
namespace {

// Keeps the last two digits, zero-padded: 7 gives "07", and a four-digit year gives its last two
// digits.
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

const char* kindWord(AbsenceKind kind) {
    return kind == AbsenceKind::Vacation ? "urlopów" : "zwolnień lekarskich";
}

const char* kindCapitals(AbsenceKind kind) {
    return kind == AbsenceKind::Vacation ? "URLOPÓW" : "ZWOLNIEŃ LEKARSKICH";
}

char stateOf(const xb::Record& r) {
    std::string stan = r.text("STAN");
    // An empty STAN reads as open, the same rule AbsencePackages::Header follows.
    return stan.empty() ? 'O' : stan[0];
}

int wholeNumber(double v) {
    // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3; LICZBA_DOK is stored as a number.
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

std::unique_ptr<xb::Dataset> openLocked(const std::string& yearDir, AbsenceKind kind, int numer) {
    auto headers =
        std::make_unique<xb::Dataset>(pathNoCase(yearDir, AbsencePackages::HeaderFile(kind)));
    headers->open();
    // A missing header is appended with LICZBA_DOK 0; EditWaiting then puts the record into edit,
    // which is the lock other desktops and the registers wait on.
    const uint32_t recno = PackageHeaderRecord::FindOrAppend(
        *headers, numer, [](xb::Dataset& h) { h.set("LICZBA_DOK", 0.0); });
    PackageHeaderRecord::EditWaiting(*headers, recno);
    // The returned dataset keeps the record in edit until the caller cancels or posts it.
    return headers;
}

} // namespace

void AbsencePackageClosing::UnderHeaderLock(const std::string& yearDir, AbsenceKind kind, int numer,
                                            const std::function<void(char state)>& change) {
    auto headers = openLocked(yearDir, kind, numer);
    try {
        // `change` sees the state as it is under the lock, not as it was read earlier.
        change(stateOf(headers->current()));
    } catch (...) {
        // The header is never written here: cancel releases the lock, and on an exception the
        // error is passed on after the release.
        headers->cancel();
        throw;
    }
    headers->cancel();
}

int AbsencePackageClosing::number() const {
    return PackageNumber::Encode(session_.GroupNumber, session_.SelectedMonth);
}

bool AbsencePackageClosing::rightsHeld() const {
    // Both the right and a selected group are needed; group 0 refuses without a message of its
    // own.
    return Access::Holds(session_, prompter_, &Rights::MozeUrlopy) && session_.GroupNumber != 0;
}

bool AbsencePackageClosing::monthOpen() const {
    // The month's state as its package header holds it now, not as read at selection.
    return PackageHeaders::State(session_.YearDir, number()) == 'O' &&
           session_.MonthStates.at(session_.SelectedMonth) == 'O';
}

bool AbsencePackageClosing::acceptEmpty(int vacations, int sickLeaves) const {
    const std::string title = session_.GroupName + " - " + session_.MonthLabel + " r.";
    const std::string month = "W m-cu " + session_.MonthLabel;
    bool accepted =
        (vacations != 0 || prompter_.Ask(title,
                                         month + " r. nie zapisano żadnego urlopu !\n\n"
                                                 "Czy akceptujesz brak urlopów w tym miesiącu ?",
                                         true)) &&
        (sickLeaves != 0 ||
         prompter_.Ask(title,
                       month + " r. nie zapisano żadnego zwolnienia !\n\n"
                               "Czy akceptujesz brak zwolnień lekarskich w tym miesiącu ?",
                       true));
    if (!accepted)
        prompter_.ShowMessage(session_.GroupName,
                              "Nie zamknięto urlopów ani zwolnień lekarskich za " +
                                  session_.MonthLabel + " r. !");
    return accepted;
}

bool AbsencePackageClosing::Close(const xb::Date& today) {
    if (!rightsHeld()) return false;
    if (!monthOpen()) {
        prompter_.ShowMessage("Uwaga !", session_.MonthLabel + " r. jest już zamknięty !");
        return false;
    }
    const std::string& year = session_.YearDir;
    // Counted here only for the questions; run counts again under the locks.
    if (!acceptEmpty(AbsencePackages::CountDocuments(year, AbsenceKind::Vacation, number()),
                     AbsencePackages::CountDocuments(year, AbsenceKind::SickLeave, number())))
        return false;
    std::string report;
    // The report is shown whether or not a part failed; Close returns run's result.
    bool done = run(true, today, report);
    prompter_.ShowMessage(session_.GroupName, report);
    return done;
}

bool AbsencePackageClosing::Open(const xb::Date& today) {
    if (!rightsHeld()) return false;
    // Opening also requires an open month; only the message differs from Close.
    if (!monthOpen()) {
        prompter_.ShowMessage("Uwaga !",
                              "      " + session_.MonthLabel +
                                  " r. jest zamknięty !\n\n"
                                  "Otwarcia paczek z urlopami i zwolnieniami "
                                  "lekarskimi można dokonać tylko po otwarciu miesiąca.");
        return false;
    }
    std::string report;
    bool done = run(false, today, report);
    prompter_.ShowMessage(session_.GroupName, report);
    return done;
}

bool AbsencePackageClosing::run(bool closing, const xb::Date& today, std::string& report) {
    // Runs after all checks and before any lock, so a test can start a second desktop here.
    if (beforeWrite) beforeWrite();
    const AbsenceKind kinds[2] = {AbsenceKind::Vacation, AbsenceKind::SickLeave};
    std::unique_ptr<xb::Dataset> locked[2];
    std::string lines[2];
    bool done = true;
    auto fail = [&](int i, const xb::Error& e) {
        failed(kinds[i], closing, e.number(), lines[i]);
        done = false;
    };
    // Both locks are taken before any header is written; a failed lock leaves its slot null, and
    // that kind is skipped below while the other is still written.
    for (int i = 0; i < 2; ++i) {
        try {
            locked[i] = openLocked(session_.YearDir, kinds[i], number());
        } catch (const xb::Error& e) {
            fail(i, e);
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!locked[i]) continue;
        try {
            // Counted under the lock: the registers change documents only under it.
            int documents = AbsencePackages::CountDocuments(session_.YearDir, kinds[i], number());
            // write either cancels an already wanted header itself or posts the new one.
            write(*locked[i], kinds[i], closing, documents, today, lines[i]);
        } catch (const xb::Error& e) {
            // A failed count or write still releases this header's lock before the failure is
            // reported.
            locked[i]->cancel();
            fail(i, e);
        }
    }
    // Vacation lines always come first in the report.
    report = lines[0] + lines[1];
    return done;
}

void AbsencePackageClosing::write(xb::Dataset& header, AbsenceKind kind, bool closing,
                                  int documents, const xb::Date& today, std::string& report) const {
    const xb::Record& now = header.current();
    const char state = stateOf(now);
    // A header never closed nor opened (just appended) has no date: it is written.
    const xb::Date changed = now.date("DATA_MODYF");
    const bool asWanted =
        !changed.blank() && (closing ? AbsencePackages::Blocks(state) : state == 'O');
    // A package opened again, or one closed with as many documents as it has now, stays.
    if (asWanted && (!closing || wholeNumber(now.number("LICZBA_DOK")) == documents)) {
        const std::string about = std::string("Paczka ") + kindWord(kind) + " za " +
                                  session_.MonthLabel + " r. została już ";
        const std::string when = LongDay(changed) + " r. przez " + now.text("NAZWISKO");
        // Releases the lock without writing anything.
        header.cancel();
        report += "\n" + about + (closing ? "zamknięta" : "otwarta") + " dnia " + when + " !";
        return;
    }
    // With no user the name written is empty.
    const UserRecord* user = session_.User();
    const std::string month = twoDigits(session_.SelectedMonth);
    header.set("NUMER", static_cast<double>(number()));
    // OPIS is the two-digit month, a dot, the year and the group name, cut to 30 characters.
    header.set("OPIS", CutText(month + "." + std::to_string(session_.SelectedYear) + " " +
                                   session_.GroupName,
                               30));
    header.set("DATA_MODYF", today);
    header.set("NAZWISKO", CutText(trim(user ? user->Surname + " " + user->FirstName : ""), 30));
    header.set("LICZBA_DOK", static_cast<double>(documents));
    header.set("ROK_BIEZ", twoDigits(session_.SelectedYear));
    header.set("MC_BIEZ", month);
    header.set("STAN", std::string(closing ? "Z" : "O"));
    // Posting writes the record and ends the edit, which releases the lock.
    header.post();
    report += std::string(closing ? "\nZamknięto paczkę " : "\nOtwarto paczkę ") + kindWord(kind) +
              " za " + session_.MonthLabel + " r. !";
}

void AbsencePackageClosing::failed(AbsenceKind kind, bool closing, int code,
                                   std::string& report) const {
    // The report line names the kind; the error number appears in a separate message shown at
    // once.
    report += std::string(closing ? "\nNIE UDAŁO SIĘ ZAMKNĄĆ " : "\nNIE UDAŁO SIĘ OTWORZYĆ ") +
              kindCapitals(kind) + " ZA " + session_.MonthLabel + " r. !";
    prompter_.ShowMessage(session_.GroupName, "Błąd nr " + std::to_string(code));
}

} // namespace ewidor
