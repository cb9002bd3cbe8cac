#pragma once
// Transfers through libcurl: a message with an attached file by SMTP, a file to an FTP
// directory, the attachments of a POP3 mailbox and the files of an FTP directory fetched.
// Every failure comes back as a TransferError with its kind and a Polish message; nothing
// is left half-done under the final name on the server (an FTP upload goes under a temporary
// name and is renamed when complete).
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace ewidor {

enum class TransferFailure { NoConnection, TimeOut, LoginDenied, Refused, Other };

class TransferError : public std::runtime_error {
public:
    TransferError(TransferFailure kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    TransferFailure kind() const { return kind_; }

private:
    TransferFailure kind_;
};

struct Proxy {
    bool used = false;
    int type = 0; // 0 HTTP, 1 HTTP 1.0, 2 SOCKS4, 3 SOCKS4a, 4 SOCKS5, 5 SOCKS5 with host names
    std::string server, user, password;
    int port = 8080;
};

struct ServerLink {
    std::string server;
    int port = 0;
    std::string user, password;
    int timeOutMs = 5000;
    bool tls = false;    // SMTP/POP3: TLS required (implicit on 465/995, else STARTTLS/STLS)
    bool login = true;   // SMTP: authenticate
    bool passive = true; // FTP
    bool netrc = false;  // a password not given is looked up in the user's ~/.netrc
    Proxy proxy;
};

struct MailMessage {
    std::string from, to, subject, body;
    std::string attachmentPath, attachmentName;
};

class Transfer {
public:
    static void SendMail(const ServerLink& smtp, const MailMessage& message);
    // Puts `path` as `name` into the FTP directory `directory` (created when missing).
    static void Upload(const ServerLink& ftp, const std::string& directory, const std::string& path,
                       const std::string& name);
    // The names of the files in an FTP directory, and one of them fetched.
    static std::vector<std::string> List(const ServerLink& ftp, const std::string& directory);
    static std::string Download(const ServerLink& ftp, const std::string& directory,
                                const std::string& name);
    // One file of an FTP directory written to `out` as it arrives, for files too large to
    // hold. A transfer that ends short of the size the server announced is a failure, and so
    // is a write to `out` that fails; what reached `out` then is the caller's to discard.
    static void DownloadTo(const ServerLink& ftp, const std::string& directory,
                           const std::string& name, std::FILE* out);
    // The messages of a POP3 mailbox, each as its raw text.
    static std::vector<std::string> FetchMail(const ServerLink& pop3);
};

} // namespace ewidor
