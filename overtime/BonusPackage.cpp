/*
 * Reads and changes the header record of the selected group's bonus package in NAG_PREM.DBF in the
 * year directory. The package is found by the number that Number() encodes from group and month.
 * Header() and State() read the header without a lock. Close and Open first check rights, the
 * renovation flag and the state as read, then lock the header record through headerRecord and
 * lockHeader, and check the state once more in closeLocked or openLocked before writing STAN.
 * ChangeWhileOpen takes the same lock around a change of rows, and engine errors of closing and
 * opening become messages through WriteError.
 */
#include "BonusPackage.h"

#include "Dataset.h"
#include "Error.h"
#include "FlagFile.h"
#include "PackageHeaderRecord.h"
#include "PackageHeaders.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "TextCut.h"
#include "sql/Query.h"

#include <cstdio>

namespace ewidor {
namespace {

constexpr const char* kHeadersFile = "NAG_PREM.DBF";

// Keeps the last two digits, zero-padded: 3 gives "03", and a four-digit year keeps only its last
// two digits.
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// A blank date gives an empty text, so the closed line then shows nothing between "dnia" and
// "przez"; otherwise day 5 of month 3 gives "05.03." followed by the four-digit year.
std::string dateText(const xb::Date& d) {
    if (d.blank()) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

// DATA_MODYF is taken only when the field holds a date, otherwise closedOn keeps its default; an
// empty STAN counts as open, and only its first character is kept.
BonusHeader headerOf(const xb::Record& r) {
    BonusHeader h;
    h.numer = static_cast<int>(r.number("NUMER"));
    h.opis = r.text("OPIS");
    xb::Value day = r.value("DATA_MODYF");
    if (auto* d = std::get_if<xb::Date>(&day)) h.closedOn = *d;
    h.closedBy = r.text("NAZWISKO");
    h.documents = static_cast<int>(r.number("LICZBA_DOK"));
    std::string stan = r.text("STAN");
    h.state = stan.empty() ? BonusPackage::kOpen : stan[0];
    h.podpis = r.text("PODPIS");
    return h;
}

} // namespace

int BonusPackage::Number() const {
    return PackageNumber::Encode(session_.GroupNumber, session_.SelectedMonth);
}

std::string BonusPackage::headersPath() const {
    return pathNoCase(session_.YearDir, kHeadersFile);
}

// Only reads: a missing file or a package without a header gives none, whereas ChangeWhileOpen,
// Close and Open append an open header when the package has none.
std::optional<BonusHeader> BonusPackage::Header() const {
    if (!existsNoCase(session_.YearDir, kHeadersFile)) return std::nullopt;
    xb::Dataset headers(headersPath());
    headers.open();
    if (!PackageHeaderRecord::First(headers, Number())) return std::nullopt;
    return headerOf(headers.current());
}

// A package without a header counts as open, so closing can start before any header exists.
char BonusPackage::State() const {
    auto h = Header();
    return h ? h->state : kOpen;
}

// Gives no lines for an absent or open header; a closed one gives three lines, and a sent one adds
// a fourth line with PODPIS.
std::vector<std::string> BonusPackage::HeaderLines(const std::optional<BonusHeader>& h) {
    if (!h || h->state == kOpen) return {};
    std::vector<std::string> lines = {
        "Paczka nr " + std::to_string(h->numer),
        "Zamknięta dnia " + dateText(h->closedOn) + " przez " + h->closedBy,
        "Liczba dokumentów: " + std::to_string(h->documents) + " (niezerowych premii)"};
    if (h->state == kSent) lines.push_back("Wysłana przez " + h->podpis);
    return lines;
}

std::string BonusPackage::UserName(const Session& session) {
    const UserRecord* user = session.User();
    // Surname first; without a signed-in user the name is empty.
    return user ? user->Surname + " " + user->FirstName : std::string();
}

bool BonusPackage::RightsHeld(const Session& session, Prompter& prompter, bool changing) {
    const UserRecord* user = session.User();
    // Needs all of these: a signed-in user, valid rights, MozePremie, a chosen group (number not
    // 0) and, when changing, the setting Premia. Whichever fails, the same refusal is shown once.
    bool held = user && session.RightsValid && user->rights.MozePremie &&
                session.GroupNumber != 0 && (!changing || session.settings.Premia);
    if (!held) prompter.ShowMessage("Uwaga !", "Nie masz uprawnień do premii tej grupy !");
    return held;
}

Message BonusPackage::WriteError(const xb::Error& error, const std::string& lockedText) {
    // A record lock held elsewhere gives the network-conflict message with `lockedText` and a
    // request to retry; any other error shows its number and text.
    if (error.code() == xb::ErrorCode::RecordLocked)
        return {"Konflikt sieciowy !", lockedText + "\n\nProszę za chwilę powtórzyć operację !"};
    return {"Uwaga !", " Błąd nr " + std::to_string(error.number()) + " - " + error.what() +
                           "\n\nProszę się skontaktować z administratorem !"};
}

bool BonusPackage::renovationRunning() const {
    // Only the Busy state stops the caller; any other result of the flag check lets it go on.
    return FlagFile::Check(session_.dirs.DataRoot, FlagKind::Renovation, prompter_, beep_) ==
           FlagState::Busy;
}

std::string BonusPackage::about() const {
    return "Paczka premii za " + session_.MonthLabel + " r.";
}

uint32_t BonusPackage::headerRecord(xb::Dataset& headers) const {
    return PackageHeaderRecord::FindOrAppend(headers, Number());
}

void BonusPackage::lockHeader(xb::Dataset& headers, uint32_t recno) const {
    PackageHeaderRecord::EditWaiting(headers, recno);
}

int BonusPackage::nonZeroBonuses() const {
    // Only bonuses above zero are counted, so zero and negative rows are left out of LICZBA_DOK; a
    // query with no result row gives 0.
    xb::Query count(session_.YearDir,
                    "SELECT COUNT(*) AS ILE FROM \"premie\" WHERE (Numer=:NumPac) AND (PREMIA>0)");
    count.setParam("NumPac", static_cast<double>(Number()));
    count.open();
    return count.first() ? static_cast<int>(count.number("ILE")) : 0;
}

bool BonusPackage::ChangeWhileOpen(const std::function<void()>& change) {
    xb::Dataset headers(headersPath());
    headers.open();
    // Locks the record that headerRecord finds or appends, so the first change of a package
    // without a header also creates its open header.
    lockHeader(headers, headerRecord(headers));
    // Checked under the lock, so a close that another desktop finished just before is seen here.
    if (headerOf(headers.current()).state != kOpen) {
        headers.cancel();
        return false;
    }
    // If `change` throws, the header edit is cancelled before the exception goes on, as on the
    // normal path, so the dataset never stays in edit.
    try {
        change();
    } catch (...) {
        headers.cancel();
        throw;
    }
    headers.cancel();
    return true;
}

bool BonusPackage::Close(const xb::Date& today) {
    // Rights are checked as a change, then the renovation flag. The state read below without a
    // lock only gives an early refusal, since closeLocked checks it again under the lock.
    if (!RightsHeld(session_, prompter_, true) || renovationRunning()) return false;
    try {
        if (State() != kOpen) {
            prompter_.ShowMessage(session_.GroupName, about() + " jest już zamknięta !");
            return false;
        }
        xb::Query sum(session_.YearDir,
                      "Select SUM(PREMIA) AS SUMAPREMII from \"premie\" where Numer=:NumPac");
        sum.setParam("NumPac", static_cast<double>(Number()));
        sum.open();
        // A NULL sum means the package has no rows at all. Rows whose bonuses add up to zero still
        // give a sum, so such a package can be closed.
        if (!sum.first() || xb::isNull(sum.value("SUMAPREMII"))) {
            prompter_.ShowMessage("Uwaga !", "   W m-cu: " + session_.MonthLabel +
                                                 " r. nie zapisano żadnej premii !");
            return false;
        }
        // Runs after every check has passed and before the header is locked.
        if (beforeWrite) beforeWrite();
        xb::Dataset headers(headersPath());
        headers.open();
        lockHeader(headers, headerRecord(headers));
        return closeLocked(headers, today);
    } catch (const xb::Error& e) {
        Message m = WriteError(e, "Nie wszystkie dane zapisano !");
        prompter_.ShowMessage(m.title, m.text);
        return false;
    }
}

bool BonusPackage::closeLocked(xb::Dataset& headers, const xb::Date& today) {
    // Checked again under the lock: another desktop may have closed it since.
    if (headerOf(headers.current()).state != kOpen) {
        headers.cancel();
        prompter_.ShowMessage(session_.GroupName, about() + " jest już zamknięta !");
        return false;
    }
    // Every header field is written on closing. Month and year become two digits each (month 3
    // gives "03"), NAZWISKO and OPIS are cut to 30 characters, PODPIS is emptied, and LICZBA_DOK
    // is counted now, while the lock is held.
    const std::string month = twoDigits(session_.SelectedMonth);
    headers.set("DATA_MODYF", today);
    headers.set("NAZWISKO", CutText(UserName(session_), 30));
    headers.set("LICZBA_DOK", static_cast<double>(nonZeroBonuses()));
    headers.set("ROK_BIEZ", twoDigits(session_.SelectedYear));
    headers.set("MC_BIEZ", month);
    headers.set("STAN", std::string(1, kClosed));
    // OPIS reads month, a dot, the full year, then the group name, all cut to 30 characters;
    // unlike ROK_BIEZ, the year here is written in full.
    headers.set("OPIS", CutText(month + "." + std::to_string(session_.SelectedYear) + " " +
                                    session_.GroupName,
                                30));
    headers.set("PODPIS", std::string());
    headers.post();
    prompter_.ShowMessage(session_.GroupName,
                          "Zamknięto paczkę premii za " + session_.MonthLabel + " r.");
    return true;
}

bool BonusPackage::Open() {
    // Only rights as a change are checked before the month state; the renovation flag is checked
    // only once the month is found open.
    if (!RightsHeld(session_, prompter_, true)) return false;
    try {
        // The month's state as the package header holds it now, not as it was read at selection.
        char month = PackageHeaders::State(session_.YearDir, Number());
        // Both the state kept in the package headers and the session's state of the month must be
        // open; either one being closed refuses.
        if (month != MonthStates::kOpen ||
            session_.MonthStates.at(session_.SelectedMonth) != MonthStates::kOpen) {
            prompter_.ShowMessage(
                "Uwaga !",
                session_.MonthLabel +
                    " r. jest zamknięty !\n\n"
                    "Otwarcie paczki z premiami można wykonać dopiero po otwarciu miesiąca.");
            return false;
        }
        if (renovationRunning()) return false;
        auto header = Header();
        // A missing header counts as open, so a package that was never closed cannot be opened.
        if (!header || header->state == kOpen) {
            prompter_.ShowMessage(session_.GroupName, about() + " jest wciąż otwarta !");
            return false;
        }
        // A sent package is opened only after the user confirms; a closed one is opened without a
        // question.
        if (header->state == kSent &&
            !prompter_.Ask(session_.GroupName,
                           about() + " została już wysłana do centrali\n przez " + header->podpis +
                               "  .\n\nCzy na pewno chcesz ją otworzyć  ?",
                           true))
            return false;
        xb::Dataset headers(headersPath());
        headers.open();
        lockHeader(headers, headerRecord(headers));
        return openLocked(headers);
    } catch (const xb::Error& e) {
        Message m = WriteError(e, "Nie wszystkie dane zapisano !");
        prompter_.ShowMessage(m.title, m.text);
        return false;
    }
}

bool BonusPackage::openLocked(xb::Dataset& headers) {
    // Checked again under the lock, since another desktop may have opened the package after Open
    // read the header.
    if (headerOf(headers.current()).state == kOpen) {
        headers.cancel();
        prompter_.ShowMessage(session_.GroupName, about() + " jest wciąż otwarta !");
        return false;
    }
    // Only STAN and PODPIS change; the closing day, the closer and the document count stay as the
    // close wrote them.
    headers.set("STAN", std::string(1, kOpen));
    headers.set("PODPIS", std::string());
    headers.post();
    prompter_.ShowMessage(session_.GroupName,
                          "Otwarto paczkę premii za " + session_.MonthLabel + " r.");
    return true;
}

} // namespace ewidor
