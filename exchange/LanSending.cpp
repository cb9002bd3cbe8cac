/*
 * Sends a group's month packages to the headquarters' tables over the local network. SendMonthly
 * and SendBonuses check rights, the target directory, the sending preconditions and the
 * headquarters' year directory, then call sendKind for each package kind. Monthly sending goes on
 * to schedules, vacations and sick leaves only when the cards were sent. sendKind writes the
 * header and replaces the detail rows inside one xb::Transaction, asking first when a package is
 * already there. Each kind catches its own errors, which showError reports as a busy table or as
 * another failure.
 */
#include "LanSending.h"

#include "Access.h"
#include "BonusPackage.h"
#include "CrashPoints.h"
#include "Error.h"
#include "PackageNumber.h"
#include "PackageRows.h"
#include "Paths.h"
#include "SendingRules.h"
#include "Table.h"
#include "TextCut.h"
#include "Transaction.h"

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace ewidor {
namespace {

// A shared open lets others read the table at the same time. The exclusive open used for
// headquarters' tables fails while another user holds the table, and busy then recognises the
// error.
std::unique_ptr<xb::Table> openTable(const std::string& dir, const char* name, bool exclusive) {
    xb::OpenOptions options;
    options.exclusive = exclusive;
    return xb::Table::open(pathNoCase(dir, name), options);
}

std::string twoDigits(int n) {
    char text[8];
    // Any int maps into 0–99 before formatting: 7 gives "07", 123 gives "23", and -3 gives ((-3 %
    // 100) + 100) % 100 = 97, so "97".
    std::snprintf(text, sizeof text, "%02d", ((n % 100) + 100) % 100);
    return text;
}

// STAN of the first header with NUMER = numer in an headquarters' table; blank when none.
std::string hqState(const std::string& dir, const char* table, int numer) {
    // A missing table gives an empty state, so comparing it with "W" gives false.
    if (!existsNoCase(dir, table)) return {};
    auto t = openTable(dir, table, false);
    auto rows = RecordsOfPackage(*t, numer);
    return rows.empty() ? std::string() : rows.front().record.text("STAN");
}

bool busy(const xb::Error& error) {
    // A table counts as busy either by its error code or by the engine's message text.
    return error.code() == xb::ErrorCode::TableInUse ||
           std::string(error.what()).find("Table is busy") != std::string::npos;
}

// Replaces the package's detail rows in `hq` by the local ones and packs the table.
void replaceDetails(xb::Table& hq, xb::Table& local, int numer) {
    for (const auto& row : RecordsOfPackage(hq, numer))
        hq.setDeleted(row.recno, true);
    MonthCrashPoint("sending-details-deleted");
    std::vector<xb::Record> copies;
    for (const auto& row : RecordsOfPackage(local, numer))
        copies.push_back(CopyByName(row.record, hq));
    if (!copies.empty()) hq.appendMany(copies);
    MonthCrashPoint("sending-details-appended");
    hq.pack();
}

} // namespace

int LanSending::number() const {
    // The package number encodes the group and the selected month, so every table uses the same
    // number for one month's package.
    return PackageNumber::Encode(session_.GroupNumber, session_.SelectedMonth);
}

void LanSending::status(const std::string& text) {
    // Both the status callback and the wait window are optional; without them these calls do
    // nothing.
    if (status_) status_(text);
}

void LanSending::waitFor(const std::string& text) {
    if (!wait_) return;
    wait_->SetText(text);
    wait_->Show();
}

void LanSending::closeWait() {
    if (wait_) wait_->Close();
}

std::string LanSending::busyText(const std::string& what) const {
    return "Nie przesłano " + what +
           " przez sieć lokalną !\n\n"
           "Baza jest chwilowo zajęta przez innego użytkownika (prawdopodobnie w Centrali) !\n\n"
           "NALEŻY POWTÓRZYĆ WYSYŁKĘ !!!\nProszę spróbować za chwilę ...";
}

void LanSending::showError(const xb::Error& error, const std::string& busyWhat,
                           const std::string& otherText) {
    // The wait window is closed before the message is shown.
    closeWait();
    if (busy(error))
        prompter_.ShowMessage("Konflikt sieciowy !", busyText(busyWhat));
    else
        prompter_.ShowMessage("Błąd nr " + std::to_string(error.number()), otherText);
}

bool LanSending::targetConfigured() {
    const std::string& target = session_.dirs.TargetDir;
    if (target.empty()) {
        prompter_.ShowMessage(
            "Wysyłka siecią lokalną niemożliwa !",
            "Nie określono położenia katalogu baz Centrali !\n\nProszę skonfigurować system !");
        return false;
    }
    // The path is compared in upper case, so a TPLACE directory is refused whatever its case and
    // with either kind of separator.
    const std::string upper = SendingRules::Upper(target);
    if (upper.find("\\TPLACE\\") != std::string::npos ||
        upper.find("/TPLACE/") != std::string::npos) {
        prompter_.ShowMessage(
            "Błędnie określono położenie katalogu baz Centrali !",
            "Wysyłka siecią lokalną bezpośrednio do sytemu płacowego jest niemożliwa !\n\n"
            "Proszę poprawnie skonfigurować system !");
        return false;
    }
    return true;
}

bool LanSending::hqYearDirExists(const char* title) {
    const std::string dir = SendingRules::HqYearDir(session_);
    // Only the directory's existence is checked here; the tables inside it are opened later by
    // sendKind.
    if (directoryExists(dir)) return true;
    prompter_.ShowMessage(
        title, "Brak dostępu do katalogu " + SendingRules::Upper(dir) +
                   " !\nZapis anulowano.\n\n"
                   "Proszę sprawdzić połączenia sieciowe lub poprawnie skonfigurować system !");
    return false;
}

bool LanSending::SendMonthly(const SendingTime& now) {
    // Rights and target configuration come first, then the sending preconditions, then the year
    // directory. Each refusal shows its own message and stops here.
    if (!SendingRules::RightsHeld(session_, prompter_, SendKind::Monthly, SendWay::Lan) ||
        !targetConfigured())
        return false;
    if (!SendingRules::Preconditions(session_, prompter_, SendKind::Monthly, SendWay::Lan,
                                     now.today))
        return false;
    if (!hqYearDirExists("Wysłanie paczek niemożliwe !")) return false;
    std::vector<std::string> results;
    std::string result;
    // The cards decide everything. If they are skipped, declined or fail, no schedules, vacations
    // or sick leaves are attempted.
    const bool cardsSent = sendKind(PackageKind::Cards, now, result) == Outcome::Sent;
    if (cardsSent) {
        results.push_back(result);
        // result is reused for each kind and is only added to the list when that kind was sent.
        if (sendSchedules(result) == Outcome::Sent) results.push_back(result);
        for (PackageKind kind : {PackageKind::Vacations, PackageKind::SickLeaves})
            if (sendKind(kind, now, result) == Outcome::Sent) results.push_back(result);
    }
    closeWait();
    std::string text;
    // The successful results are joined with line breaks. With none, the message says no packages
    // were saved.
    for (const auto& line : results)
        text += (text.empty() ? "" : "\n") + line;
    prompter_.ShowMessage(session_.GroupName,
                          text.empty() ? "Nie zapisano paczek za " + session_.MonthLabel + " r. ! "
                                       : text);
    // The return value reflects the cards only; failures of the later kinds appear only as missing
    // lines in the message.
    return cardsSent;
}

bool LanSending::SendBonuses(const SendingTime& now) {
    if (!SendingRules::RightsHeld(session_, prompter_, SendKind::Bonuses, SendWay::Lan) ||
        !targetConfigured())
        return false;
    // Here the year directory is checked before the preconditions, the reverse of SendMonthly.
    if (!hqYearDirExists("Wysłanie premii niemożliwe !")) return false;
    if (!SendingRules::Preconditions(session_, prompter_, SendKind::Bonuses, SendWay::Lan,
                                     now.today))
        return false;
    std::string result;
    const bool sent = sendKind(PackageKind::Bonuses, now, result) == Outcome::Sent;
    closeWait();
    prompter_.ShowMessage(session_.GroupName,
                          sent ? result
                               : "Nie wysłano premii za " + session_.MonthLabel + " r. ! ");
    return sent;
}

bool LanSending::replaceEarlier(PackageKind kind, Earlier& earlier) {
    const PackageTables& t = TablesOf(kind);
    const std::string title = "Uwaga !   " + session_.GroupName;
    const std::string about = "za " + session_.MonthLabel + " r. !\n\n";
    // For bonuses, the user is only asked whether to replace the package; Ask's last argument is
    // false for each question here.
    if (kind == PackageKind::Bonuses) {
        closeWait();
        return prompter_.Ask(title,
                             "Istnieje już zapisana paczka premii\n" + about +
                                 "Czy zapisać jej nową zawartość ?",
                             false);
    }
    // Kinds other than cards and bonuses replace an earlier package without asking.
    if (kind != PackageKind::Cards) return true;
    const std::string hqYear = SendingRules::HqYearDir(session_);
    // For cards, the vacation and sick-leave headers under the same number are read from the
    // headquarters' year directory; a STAN of "W" marks each as passed on. noticeOf uses these
    // flags later.
    earlier.vacationsPassed = hqState(hqYear, "UR01.dbf", number()) == "W";
    earlier.sickLeavesPassed = hqState(hqYear, "ZL01.dbf", number()) == "W";
    std::string text = std::string("Istnieje już zapisana paczka ") + t.description + "\n" + about;
    // The warning about cards already passed on is shown only when sendKind found a STAN of "W" on
    // the cards header.
    if (earlier.cardsPassed)
        text += "Karty pracy zostały już wysłane\nprzez Centralę do systemu płacowego !\n\n";
    // The wait window is closed so the question is not hidden behind it.
    closeWait();
    return prompter_.Ask(title, text + "Czy zapisać jej nową zawartość ?", false);
}

// Builds the closing notice of a sent package, or an empty string when nothing had been passed on.
// Example: cards and sick leaves passed. The text is the opening plus "paczek, ponieważ", the
// cards line, then sickLine, ending in two line breaks.
std::string LanSending::noticeOf(PackageKind kind, const Earlier& e) const {
    const std::string opening =
        "\n\nNależy koniecznie powiadomić Centralę o wysłaniu nowej treści ";
    const std::string label = session_.MonthLabel;
    if (kind == PackageKind::Bonuses) {
        if (!e.bonusesPassed) return {};
        return opening +
               "premii, ponieważ\npoprzednia zawartość paczki premii została już przesłana \n"
               "przez Centralę do systemu płacowego !";
    }
    // Packages other than cards and bonuses never carry a notice, and cards carry one only if one
    // of the three flags is set.
    if (kind != PackageKind::Cards || !(e.cardsPassed || e.vacationsPassed || e.sickLeavesPassed))
        return {};
    std::string text = opening + "paczek, ponieważ";
    const std::string sickLine = "\nPaczka zwolnień lekarskich za " + label +
                                 " r. także została już wysłana do systemu kadrowego !";
    if (e.cardsPassed) {
        text += "\npoprzednia zawartość paczki kart pracy została już przesłana \nprzez Centralę "
                "do systemu płacowego !";
        if (e.vacationsPassed)
            text += "\nPaczka urlopów za " + label +
                    " r. również została już wysłana do systemu kadrowego !";
        if (e.sickLeavesPassed) text += sickLine;
    } else if (e.vacationsPassed) {
        text += "\npoprzednia zawartość paczki urlopów została już przesłana \nprzez Centralę do "
                "systemu kadrowego !";
        if (e.sickLeavesPassed) text += sickLine;
    } else {
        text += "\npoprzednia zawartość paczki zwolnień lekarskich została już przesłana \n"
                "przez Centralę do systemu kadrowego !";
    }
    return text + "\n\n";
}

// Returns Skipped when the local year has no header under this number, Declined when the user
// refuses to replace, Failed on an engine error (already shown), and Sent otherwise, with result
// set only in that case.
LanSending::Outcome LanSending::sendKind(PackageKind kind, const SendingTime& now,
                                         std::string& result) {
    const PackageTables& t = TablesOf(kind);
    const std::string description = t.description;
    const int numer = number();
    const std::string hqYear = SendingRules::HqYearDir(session_);
    status("Sprawdzanie " + description + " ...");
    try {
        auto localHeaders = openTable(session_.YearDir, t.localHeader, false);
        auto local = RecordsOfPackage(*localHeaders, numer);
        if (local.empty()) return Outcome::Skipped; // nothing was ever closed under this number
        // The headquarters' header and detail tables are opened exclusively. If another user holds
        // one, the error is caught below and reported as a busy conflict.
        auto hqHeaders = openTable(hqYear, t.hqHeader, true);
        auto hqDetails = openTable(hqYear, t.hqDetail, true);
        auto localDetails = openTable(session_.YearDir, t.localDetail, false);
        auto found = RecordsOfPackage(*hqHeaders, numer);
        Earlier earlier;
        if (!found.empty()) {
            earlier.found = true;
            const std::string stan = found.front().record.text("STAN");
            // An existing header with STAN "W" means its earlier contents were already passed on;
            // the flag follows the package kind.
            earlier.cardsPassed = kind == PackageKind::Cards && stan == "W";
            earlier.bonusesPassed = kind == PackageKind::Bonuses && stan == "W";
            if (!replaceEarlier(kind, earlier)) return Outcome::Declined;
        }
        status("Trwa zapis " + description + " ...");
        waitFor("Trwa zapis ...");
        xb::Transaction transaction;
        std::string signature;
        // For bonuses the signature comes from the local header row, inside the transaction and
        // before the headquarters' header is built.
        if (kind == PackageKind::Bonuses)
            signature =
                SentMarks::SignBonusHeader(*localHeaders, local.front().recno, session_, now);
        const xb::Record& mine = local.front().record;
        // A new header is copied from the local one by field name. An existing one keeps its own
        // fields and takes only the four listed below from the local header.
        xb::Record header = found.empty() ? CopyByName(mine, *hqHeaders) : found.front().record;
        if (!found.empty()) {
            for (const char* field : {"DATA_MODYF", "NAZWISKO", "LICZBA_DOK", "MC_BIEZ"})
                header.set(field, mine.value(field));
        }
        if (kind == PackageKind::Bonuses) header.set("PODPIS", signature);
        header.set("ROK_BIEZ", twoDigits(session_.SelectedYear));
        // Every send resets STAN to "N", so even a package passed on before shows as not yet
        // passed on.
        header.set("STAN", std::string("N"));
        if (found.empty())
            hqHeaders->append(header);
        else
            hqHeaders->write(found.front().recno, header);
        // The crash points mark the moments between writing the header, replacing the details and
        // the commit.
        MonthCrashPoint("sending-header-written");
        replaceDetails(*hqDetails, *localDetails, numer);
        MonthCrashPoint("sending-packed");
        // The commit comes only after the details are packed. An exception before it leaves the
        // transaction uncommitted, and the error is shown as Failed.
        transaction.commit();
        status(kFinished);
        result = "Pomyślnie wysłano paczkę " + description + " za " + session_.MonthLabel +
                 " r. przez sieć lokalną !" + noticeOf(kind, earlier);
        return Outcome::Sent;
    } catch (const xb::Error& e) {
        showError(e, "paczki " + description + " za " + session_.MonthLabel + " r.",
                  "Błąd wysyłki " + description + " przez sieć lokalną !");
        return Outcome::Failed;
    }
}

LanSending::Outcome LanSending::sendSchedules(std::string& result) {
    const std::string hqYear = SendingRules::HqYearDir(session_);
    const int numer = number();
    status("Sprawdzanie harmonogramów ...");
    try {
        // Unlike sendKind, no local header is needed. The headquarters' schedule table is opened
        // exclusively, whatever the local side holds.
        auto hq = openTable(hqYear, kScheduleTable, true);
        status("Trwa zapis harmonogramów ...");
        waitFor("Trwa zapis ...");
        xb::Transaction transaction;
        if (existsNoCase(session_.YearDir, kScheduleTable)) {
            auto local = openTable(session_.YearDir, kScheduleTable, false);
            replaceDetails(*hq, *local, numer);
        } else {
            for (const auto& row : RecordsOfPackage(*hq, numer))
                hq->setDeleted(row.recno, true);
            hq->pack();
        }
        transaction.commit();
    } catch (const xb::Error& e) {
        showError(e, "paczki harmonogramów za " + session_.MonthLabel + " r.",
                  "Błąd wysyłki harmonogramów przez sieć lokalną !");
        return Outcome::Failed;
    }
    // The header is written after the commit and outside the try. Its failure is swallowed, so the
    // outcome stays Sent.
    postScheduleHeader();
    status("Zakończono zapis harmonogramów.");
    result = "Pomyślnie wysłano paczkę harmonogramów za " + session_.MonthLabel +
             " r. przez sieć lokalną !";
    return Outcome::Sent;
}

void LanSending::postScheduleHeader() {
    // The schedules' header only tells the headquarters there is something new; the rows
    // are already there, so a failure here does not undo the delivery.
    try {
        auto headers = openTable(SendingRules::HqYearDir(session_), kScheduleHeader, true);
        auto found = RecordsOfPackage(*headers, number());
        // A new header starts from a blank record, so only NUMER, STAN and ROK_BIEZ are filled in;
        // an existing header keeps its other fields.
        xb::Record header = found.empty() ? headers->blankRecord() : found.front().record;
        header.set("NUMER", static_cast<double>(number()));
        header.set("STAN", std::string("N"));
        header.set("ROK_BIEZ", twoDigits(session_.SelectedYear));
        if (found.empty())
            headers->append(header);
        else
            headers->write(found.front().recno, header);
    } catch (const xb::Error&) {
    }
}

} // namespace ewidor
