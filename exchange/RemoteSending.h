#pragma once
// Sending by e-mail, to an FTP server and into a package file, through the communication
// library: the checks of each way, the call, and on success the marks of a sent package (the
// bonus header signed, the overtime rows numbered). A failed transfer changes nothing, so the
// package stays unsent and may be sent again.
#include "CommLibrary.h"
#include "Prompter.h"
#include "SendingRules.h"
#include "SentMarks.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <functional>
#include <optional>
#include <string>

namespace ewidor {

class RemoteSending {
public:
    // The password of the mailbox or FTP user, asked for each transfer (none: cancelled).
    using AskPassword = std::function<std::optional<std::string>(const std::string& prompt)>;
    // The save dialog of the package file (none: cancelled).
    using ChooseFile = std::function<std::optional<std::string>()>;

    RemoteSending(const Session& session, Prompter& prompter, WaitIndicator* wait = nullptr)
        : session_(session), prompter_(prompter), wait_(wait) {}

    // `way` is Mail, Ftp or File; true when the package went.
    bool Send(SendKind kind, SendWay way, const SendingTime& now);

    AskPassword askPassword;
    ChooseFile chooseFile;
    // Where the library is looked for; SystemDir unless a caller says otherwise.
    std::optional<std::string> libraryDir;

    static constexpr const char* kFileDialogTitle = "Proszę określić położenie pliku ...";
    static constexpr const char* kFileFilter = "pliki paczek \"Sentaru\"  (*.zvq)|*.zvq";

private:
    bool checksBeforeTransfer(SendKind kind, SendWay way, const SendingTime& now);
    bool call(SendKind kind, SendWay way, const std::string& password, const std::string& file,
              InterResult& result);
    bool markSent(SendKind kind, const SendingTime& now);
    std::string what(SendKind kind) const; // "paczki za Kwiecień 2026 r.", ...
    static const char* description(SendKind kind);

    const Session& session_;
    Prompter& prompter_;
    WaitIndicator* wait_;
};

} // namespace ewidor
