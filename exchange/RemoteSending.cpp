/*
 * Sends the month's packages, the bonus package or the overtime hours through the communication
 * library: by mail, to the FTP server or into a chosen file. Send runs the checks, then asks for
 * the file or the password through the caller's callbacks. It calls the library with the wait box
 * shown. Only after the library reports kInterDone does it mark the sent data in the database and
 * show the success message, titled with the group's name. A transfer over the local network is
 * refused without a message.
 */
#include "RemoteSending.h"

#include "Error.h"
#include "MainServices.h"
#include "Paths.h"

namespace ewidor {
namespace {

// The kind numbers the library receives: 0 for monthly packages, 3 for bonuses and 4 for every
// other kind.
uint8_t kindNumber(SendKind kind) {
    return kind == SendKind::Monthly ? 0 : kind == SendKind::Bonuses ? 3 : 4;
}

// The tail of the success message for mail and FTP. The file way never reaches this, because Send
// words that message itself.
const char* wayText(SendWay way) {
    return way == SendWay::Mail  ? "pocztą elektroniczną"
           : way == SendWay::Ftp ? "na serwer FTP"
                                 : "do pliku";
}

} // namespace

// Genitive phrases that fill the titles "Wysłanie … niemożliwe !" and "Nie wysłano … !".
const char* RemoteSending::description(SendKind kind) {
    return kind == SendKind::Monthly   ? "miesięcznych paczek"
           : kind == SendKind::Bonuses ? "premii"
                                       : "godzin nadpracowanych";
}

// Overtime is not tied to a month; the other kinds name MonthLabel.
std::string RemoteSending::what(SendKind kind) const {
    if (kind == SendKind::Overtime) return "godziny nadpracowane";
    return std::string(kind == SendKind::Monthly ? "paczki" : "paczkę premii") + " za " +
           session_.MonthLabel + " r.";
}

// Stops at the first failed check, in this order: rights, unsent overtime (Overtime only), the
// exchange directory (mail and FTP only), the mail settings (mail only), then the general
// preconditions for today. The overtime and directory refusals show their messages here; the other
// checks receive prompter_.
bool RemoteSending::checksBeforeTransfer(SendKind kind, SendWay way, const SendingTime& now) {
    if (!SendingRules::RightsHeld(session_, prompter_, kind, way)) return false;
    if (kind == SendKind::Overtime &&
        SendingRules::UnsentOvertime(session_.dirs.DataRoot, session_.GroupNumber) == 0) {
        prompter_.ShowMessage("Uwaga !", SendingRules::kNoOvertime);
        return false;
    }
    if (way != SendWay::File &&
        (session_.dirs.InterDir.empty() || !directoryExists(session_.dirs.InterDir))) {
        prompter_.ShowMessage("Wysłanie " + std::string(description(kind)) + " niemożliwe !",
                              std::string(way == SendWay::Mail
                                              ? "Brak dostępu do sieci Internet !"
                                              : "Brak możliwości wykorzystania protokołu ftp ! ") +
                                  "\nWysyłanie anulowano.");
        return false;
    }
    if (way == SendWay::Mail &&
        !MainServices::CheckMailSettings(session_.settings, MailDirection::Sending, prompter_))
        return false;
    return SendingRules::Preconditions(session_, prompter_, kind, way, now.today);
}

bool RemoteSending::call(SendKind kind, SendWay way, const std::string& password,
                         const std::string& file, InterResult& result) {
    // The second argument is 1 for FTP and 0 for mail or file. The package points into session_'s
    // strings, which must stay unchanged until the call returns.
    const SessionLink link(session_, way == SendWay::Ftp ? 1 : 0, password);
    InterPackage package{};
    package.kind = kindNumber(kind);
    package.month = static_cast<int16_t>(session_.SelectedMonth);
    package.year = static_cast<int16_t>(session_.SelectedYear);
    package.version = session_.ProductVersion.c_str();
    package.monthLabel = session_.MonthLabel.c_str();
    // libraryDir replaces SystemDir when it is set. On a false return from Call, Send stops
    // without reading result.
    const CommLibrary library(libraryDir.value_or(session_.dirs.SystemDir));
    if (way == SendWay::File) {
        return library.Call(CommOperation::Sending, "WyslijDoPliku", prompter_, [&](void* f) {
            reinterpret_cast<WyslijDoPlikuFn>(f)(link.get(), &package, file.c_str(), &result);
        });
    }
    return library.Call(CommOperation::Sending, "WyslijPaczki", prompter_, [&](void* f) {
        reinterpret_cast<WyslijPaczkiFn>(f)(link.get(), &package, &result);
    });
}

// Monthly packages need no mark. An engine error here comes after a successful transfer, so the
// message says the package went out unmarked, and Send returns false.
bool RemoteSending::markSent(SendKind kind, const SendingTime& now) {
    try {
        if (kind == SendKind::Bonuses) SentMarks::SignBonusPackage(session_, now);
        if (kind == SendKind::Overtime) SentMarks::MarkOvertimeSent(session_);
        return true;
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd nr " + std::to_string(e.number()),
                              "Paczkę wysłano, lecz nie oznaczono jej w bazie jako wysłanej:\n" +
                                  std::string(e.what()));
        return false;
    }
}

bool RemoteSending::Send(SendKind kind, SendWay way, const SendingTime& now) {
    // Lan is refused before any check or message.
    if (way == SendWay::Lan || !checksBeforeTransfer(kind, way, now)) return false;
    std::string password, file;
    if (way == SendWay::File) {
        // A missing callback counts as a cancel, just like a cancelled dialog or password prompt.
        auto chosen = chooseFile ? chooseFile() : std::nullopt;
        if (!chosen) return false;
        file = *chosen;
    } else {
        const std::string prompt =
            way == SendWay::Mail
                ? "Hasło skrzynki pocztowej " + session_.settings.EMailSkrzynki + ":"
                : "Hasło użytkownika " + session_.settings.User + " serwera FTP " +
                      session_.settings.Serwer + ":";
        auto given = askPassword ? askPassword(prompt) : std::nullopt;
        if (!given) return false;
        password = *given;
    }
    if (wait_) {
        wait_->SetText(way == SendWay::File ? "Trwa zapis ..." : "Trwa wysyłka ...");
        wait_->Show();
    }
    // Preset to a failure, so a library that returns without filling result is reported as not
    // sent.
    InterResult result{kInterOther, "Biblioteka komunikacyjna nie podała wyniku."};
    const bool called = call(kind, way, password, file, result);
    // Closed before any message, whatever the library returned.
    if (wait_) wait_->Close();
    if (!called) return false;
    if (result.code != kInterDone) {
        prompter_.ShowMessage("Nie wysłano " + std::string(description(kind)) + " !",
                              std::string(result.message) + "\n\nWysyłanie anulowano.");
        return false;
    }
    if (!markSent(kind, now)) return false;
    const std::string done = way == SendWay::File
                                 ? "Zapisano " + what(kind) + " do pliku " + file + " !"
                                 : "Pomyślnie wysłano " + what(kind) + " " + wayText(way) + " !";
    prompter_.ShowMessage(session_.GroupName, done);
    return true;
}

} // namespace ewidor
