/*
 * Loads the communication library for each operation and fills the data block passed to it.
 * CommLibrary::Call finds the library in the system directory, opens it with dlopen and looks up
 * the entry by name. It then hands the address to the caller's callback and closes the library
 * when that returns. Each failure shows one refusal through the Prompter and returns false.
 * SessionLink fills an InterLink from the session; the block points at strings owned by the
 * session and by the SessionLink, so both must outlive any use of get().
 */
#include "CommLibrary.h"

#include "BonusPackage.h"
#include "Paths.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>

namespace ewidor {

bool CommLibrary::InstallInto(const std::string& exeDir, const std::string& systemDir) {
    // Returns false when findNoCase finds no library in exeDir. The copy is always named kFileName
    // and replaces any file already there.
    const auto library = findNoCase(exeDir, kFileName);
    if (!library) return false;
    std::filesystem::copy_file(*library, std::filesystem::path(systemDir) / kFileName,
                               std::filesystem::copy_options::overwrite_existing);
    return true;
}

Message CommLibrary::Missing(const std::string& systemDir, CommOperation operation) {
    // The file name is joined straight onto systemDir, so the message shows a proper path only
    // when systemDir ends in a separator.
    return {operation == CommOperation::Sending ? "Wysyłka niemożliwa !"
                                                : "Pobranie zbiorów niemożliwe !",
            "Brak pliku " + systemDir + "INTERVQ.DLL !\n\nProszę powiadomić serwis !"};
}

Message CommLibrary::NotLoadable() {
    return {"Błąd załadowania biblioteki !", "Proszę spróbować jeszcze raz lub zawiadomić serwis."};
}

Message CommLibrary::NoEntry(CommOperation operation) {
    // Only Sending and Fetching have texts of their own; Unpacking gets the text about reading a
    // file.
    const char* what = operation == CommOperation::Sending ? "Brak możliwości wysłania paczek !"
                       : operation == CommOperation::Fetching ? "Brak możliwości pobrania zbiorów !"
                                                              : "Brak możliwości wczytania pliku !";
    return {"Błąd załadowania procedury !", std::string(what) + "\nProszę powiadomić serwis !"};
}

bool CommLibrary::Call(CommOperation operation, const char* entry, Prompter& prompter,
                       const std::function<void(void*)>& call) const {
    // show returns false, so each refusal below is a single return statement.
    auto show = [&](const Message& m) {
        prompter.ShowMessage(m.title, m.text);
        return false;
    };
    const auto path = findNoCase(systemDir_, kFileName);
    // An empty system directory counts as a missing file, just like a directory without the
    // library.
    if (systemDir_.empty() || !path) return show(Missing(systemDir_, operation));
    // Loaded for this one call and released after it, so a library replaced by an update
    // is picked up by the next operation without restarting the program.
    std::unique_ptr<void, int (*)(void*)> library(dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL),
                                                  dlclose);
    if (!library) return show(NotLoadable());
    void* function = dlsym(library.get(), entry);
    if (!function) return show(NoEntry(operation));
    // call's own result is not checked; true only means the entry point was found and called.
    call(function);
    return true;
}

// The three strings are members declared before link_, so they are set before the c_str pointers
// below are taken. Copying is deleted because a copy's link_ would point into the original's
// strings.
SessionLink::SessionLink(const Session& session, uint8_t protocol, std::string password)
    : userName_(BonusPackage::UserName(session)), mailboxUser_(session.settings.MailboxUser()),
      password_(std::move(password)) {
    const Settings& s = session.settings;
    const UserRecord* user = session.User();
    InterLink& l = link_;
    l.protocol = protocol;
    l.groupName = session.GroupName.c_str();
    l.dataRoot = session.dirs.DataRoot.c_str();
    l.userName = userName_.c_str();
    // Without a signed-in user, the sign points at an empty literal instead of at a user record.
    l.userSign = user ? user->Sign.c_str() : "";
    l.proxy = s.PROXY;
    l.passiveMode = s.PassiveMode;
    l.smtpAuth = s.SMTPAutoryzacja;
    l.smtpSsl = s.SMTPSSL;
    l.pop3Ssl = s.POP3SSL;
    l.proxyType = s.TypPROXY;
    l.proxyPort = s.PortPROXY;
    l.ftpTimeOut = s.TimeOutFTP;
    l.ftpPort = s.PortFTP;
    l.smtpTimeOut = s.TimeOutSMTP;
    l.smtpPort = s.PortSMTP;
    l.pop3TimeOut = s.TimeOutPOP3;
    l.pop3Port = s.PortPOP3;
    l.groupHigh = session.GroupHigh();
    l.groupLow = session.GroupLow();
    l.yearText = session.YearText.c_str();
    l.proxyPassword = s.HasPROXY.c_str();
    l.proxyUser = s.UserPROXY.c_str();
    l.proxyServer = s.SerwerPROXY.c_str();
    l.ftpDirectory = s.Katalog.c_str();
    l.ftpUser = s.User.c_str();
    l.ftpServer = s.Serwer.c_str();
    l.mailbox = s.EMailSkrzynki.c_str();
    l.mailboxUser = mailboxUser_.c_str();
    l.smtpServer = s.SerwerPocztyWychodzacej.c_str();
    l.pop3Server = s.SerwerPocztyPrzychodzacej.c_str();
    l.yearDir = session.YearDir.c_str();
    // The block holds only pointers to the strings, not copies of them.
    l.password = password_.c_str();
}

} // namespace ewidor
