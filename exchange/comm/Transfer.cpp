/*
 * Carries out the transfers declared in Transfer.h with libcurl, using a fresh easy handle for
 * every request. Each public method gets a handle from easy() and applies the shared connection,
 * time-out, credential and proxy settings through common(), or ftpCommon() for FTP. It then sets
 * its own URL and callbacks and hands the handle to perform(), which turns any libcurl failure
 * into a TransferError of a chosen kind. Received bytes go through collect() into a string, or
 * through toFile() into the caller's stream. libcurl's global state is set up before the first
 * handle and torn down at program exit.
 */
#include "Transfer.h"

#include <curl/curl.h>

#include <memory>
#include <sstream>

namespace ewidor {
namespace {

// This is held as a function-local static in easy(), so curl_global_init runs once before the
// first handle, and curl_global_cleanup runs at program exit. C++ guarantees the single
// initialization even across threads.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Slist = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// No option set for one transfer carries into the next, and the handle is freed by
// curl_easy_cleanup when the Easy goes out of scope, even when perform() throws.
Easy easy() {
    static CurlGlobal global;
    Easy handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle)
        throw TransferError(TransferFailure::Other, "Nie można uruchomić modułu transmisji !");
    return handle;
}

// Gives host:port for the error messages; a server "srv" on port 21 gives "srv:21".
std::string where(const ServerLink& link) {
    return link.server + ":" + std::to_string(link.port);
}

// This is the libcurl write callback: it appends each chunk to the std::string given as write
// data. Returning the full size tells libcurl every byte was taken; anything less would abort the
// transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// ~/.netrc is consulted only when the link asks for it and gives no password; a password in the
// link always takes precedence.
bool fromNetrc(const ServerLink& link) {
    return link.netrc && link.password.empty();
}

// Holds the settings shared by every protocol. Callers set the URL afterwards, and SendMail clears
// the credentials set here when it must not log in.
void common(CURL* c, const ServerLink& link) {
    curl_easy_setopt(c, CURLOPT_PORT, static_cast<long>(link.port));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(link.timeOutMs));
    // A server that stops answering (or trickles) is given up after the time-out, however long
    // a healthy transfer of a large package may take.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     std::max(1L, static_cast<long>(link.timeOutMs + 999) / 1000));
    // Together with the next option, this aborts a transfer that moves less than 1 byte per second
    // for that many seconds. The milliseconds are rounded up to whole seconds: timeOutMs 5000
    // gives 5 s, 1500 gives 2 s, and 0 still gives 1 s through std::max.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(link.timeOutMs + 999) / 1000));
    // Stops libcurl from using signals for its time-outs, since signals would reach other threads
    // of the process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (fromNetrc(link)) {
        // libcurl consults ~/.netrc only without a user name option; the user goes in the URL.
        curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
    } else {
        // An empty user or password is simply not set, so libcurl sends no such credential.
        if (!link.user.empty()) curl_easy_setopt(c, CURLOPT_USERNAME, link.user.c_str());
        if (!link.password.empty()) curl_easy_setopt(c, CURLOPT_PASSWORD, link.password.c_str());
    }
    if (link.proxy.used) {
        static const long types[] = {CURLPROXY_HTTP,   CURLPROXY_HTTP_1_0,
                                     CURLPROXY_SOCKS4, CURLPROXY_SOCKS4A,
                                     CURLPROXY_SOCKS5, CURLPROXY_SOCKS5_HOSTNAME};
        // A proxy type outside 0..5 falls back to 0, a plain HTTP proxy, so the table above is
        // never indexed out of range.
        const int type = link.proxy.type >= 0 && link.proxy.type <= 5 ? link.proxy.type : 0;
        curl_easy_setopt(c, CURLOPT_PROXY, link.proxy.server.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(link.proxy.port));
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, types[type]);
        // Types 0 and 1 are HTTP proxies. FTP, SMTP and POP3 are tunnelled through them with
        // CONNECT rather than being sent to them as HTTP requests.
        if (type <= 1) curl_easy_setopt(c, CURLOPT_HTTPPROXYTUNNEL, 1L);
        if (!link.proxy.user.empty())
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, link.proxy.user.c_str());
        if (!link.proxy.password.empty())
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, link.proxy.password.c_str());
    }
}

// Runs the prepared handle and, on failure, maps the CURLcode and the server's reply code to a
// TransferFailure kind with a Polish message. `what` is inserted into the messages for partial and
// refused transfers.
void perform(CURL* c, const ServerLink& link, const std::string& what) {
    // libcurl writes its detailed failure text here. The buffer starts empty so that an untouched
    // buffer can be recognised below.
    char detail[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK) return;
    long response = 0;
    // Reads the protocol's last reply code, which stays 0 when none came. It serves below when the
    // CURLcode alone does not reveal a refused login or command.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    const std::string server = where(link);
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw TransferError(TransferFailure::NoConnection,
                            "Brak połączenia z serwerem " + server + " !");
    case CURLE_OPERATION_TIMEDOUT:
        throw TransferError(TransferFailure::TimeOut,
                            "Serwer " + server + " nie odpowiedział w wyznaczonym czasie !");
    case CURLE_PARTIAL_FILE:
        throw TransferError(TransferFailure::Other, "Transmisja z serwerem " + server +
                                                        " została przerwana (pobrano tylko część " +
                                                        what + ") !");
    case CURLE_LOGIN_DENIED:
        throw TransferError(TransferFailure::LoginDenied,
                            "Serwer " + server + " odrzucił nazwę użytkownika lub hasło !");
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        throw TransferError(TransferFailure::NoConnection,
                            "Nie udało się nawiązać bezpiecznego połączenia (SSL) z serwerem " +
                                server + " !");
    default:
        break;
    }
    // This is checked only after the switch, because libcurl may report a rejected login with a
    // generic code. For example, an SMTP 535 reply after AUTH still becomes LoginDenied.
    if (response == 535 || response == 530) // SMTP and FTP: authentication failed
        throw TransferError(TransferFailure::LoginDenied,
                            "Serwer " + server + " odrzucił nazwę użytkownika lub hasło !");
    // libcurl's detailed text is preferred; the generic text for the code is used when the buffer
    // stayed empty.
    const std::string why = detail[0] ? detail : curl_easy_strerror(code);
    // Codes that mean the server was reached but would not take the data or command, and any reply
    // of 400 or above, count as Refused. Everything else falls to Other.
    if (code == CURLE_UPLOAD_FAILED || code == CURLE_REMOTE_ACCESS_DENIED ||
        code == CURLE_QUOTE_ERROR || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR ||
        response >= 400)
        throw TransferError(TransferFailure::Refused,
                            "Serwer " + server + " nie przyjął " + what + " (" + why + ") !");
    throw TransferError(TransferFailure::Other,
                        "Błąd transmisji z serwerem " + server + ": " + why);
}

std::string scheme(const char* plain, const char* secure, int securePort, const ServerLink& link) {
    return std::string(link.tls && link.port == securePort ? secure : plain) + "://" + link.server +
           "/";
}

std::string ftpUrl(const ServerLink& ftp, const std::string& directory, const std::string& name) {
    std::string path = directory;
    while (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    if (!path.empty() && path.back() != '/') path += '/';
    std::string login;
    // The user name is URL-escaped so that an @ or : in it cannot split the URL. If escaping
    // fails, the URL carries no user.
    if (fromNetrc(ftp) && !ftp.user.empty()) {
        std::unique_ptr<char, decltype(&curl_free)> user(
            curl_easy_escape(nullptr, ftp.user.c_str(), static_cast<int>(ftp.user.size())),
            curl_free);
        if (user) login = std::string(user.get()) + "@";
    }
    return "ftp://" + login + ftp.server + "/" + path + name;
}

// Adds the FTP settings on top of the shared ones. With passive mode off, "-" selects active mode
// and lets libcurl choose the local address.
void ftpCommon(CURL* c, const ServerLink& ftp) {
    common(c, ftp);
    if (!ftp.passive) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
}

} // namespace

void Transfer::SendMail(const ServerLink& smtp, const MailMessage& m) {
    Easy c = easy();
    common(c.get(), smtp);
    curl_easy_setopt(c.get(), CURLOPT_URL, scheme("smtp", "smtps", 465, smtp).c_str());
    if (smtp.tls) curl_easy_setopt(c.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Clears any credentials common() set, so that no AUTH is attempted with a server used without
    // login.
    if (!smtp.login) {
        curl_easy_setopt(c.get(), CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(c.get(), CURLOPT_PASSWORD, nullptr);
    }
    // Sets the envelope sender and recipient in the angle brackets SMTP requires. The header lines
    // below repeat them for the reader of the message.
    curl_easy_setopt(c.get(), CURLOPT_MAIL_FROM, ("<" + m.from + ">").c_str());
    Slist rcpt(curl_slist_append(nullptr, ("<" + m.to + ">").c_str()), curl_slist_free_all);
    curl_easy_setopt(c.get(), CURLOPT_MAIL_RCPT, rcpt.get());
    Slist headers(nullptr, curl_slist_free_all);
    // The list head may change with each append, so ownership is handed to curl_slist_append and
    // taken back from its result.
    for (const std::string& h :
         {"From: <" + m.from + ">", "To: <" + m.to + ">", "Subject: " + m.subject})
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers.get());
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c.get()),
                                                               curl_mime_free);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, m.body.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mimepart* file = curl_mime_addpart(mime.get());
    // A failure here ends the send before any connection is made.
    if (curl_mime_filedata(file, m.attachmentPath.c_str()) != CURLE_OK)
        throw TransferError(TransferFailure::Other,
                            "Nie można odczytać pliku " + m.attachmentPath + " !");
    curl_mime_filename(file, m.attachmentName.c_str());
    curl_mime_type(file, "application/octet-stream");
    // Base64 carries the binary attachment intact through mail transports limited to 7-bit text.
    curl_mime_encoder(file, "base64");
    curl_easy_setopt(c.get(), CURLOPT_MIMEPOST, mime.get());
    perform(c.get(), smtp, "wiadomości");
}

void Transfer::Upload(const ServerLink& ftp, const std::string& directory, const std::string& path,
                      const std::string& name) {
    // The local file is opened before any handle exists, so a file that cannot be read fails
    // without a connection.
    std::unique_ptr<FILE, decltype(&fclose)> in(std::fopen(path.c_str(), "rb"), fclose);
    if (!in) throw TransferError(TransferFailure::Other, "Nie można odczytać pliku " + path + " !");
    Easy c = easy();
    ftpCommon(c.get(), ftp);
    // The data is written under name.part, and the RNFR/RNTO pair set as post-transfer commands
    // renames it to `name` only after the upload succeeded. For example, "P1.zip" travels as
    // "P1.zip.part". If the rename is refused, perform() reports it as Refused through
    // CURLE_QUOTE_ERROR.
    const std::string partial = name + ".part";
    curl_easy_setopt(c.get(), CURLOPT_URL, ftpUrl(ftp, directory, partial).c_str());
    curl_easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.get(), CURLOPT_READDATA, in.get());
    // Creates with MKD any directories missing on the way.
    curl_easy_setopt(c.get(), CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(CURLFTP_CREATE_DIR));
    Slist rename(curl_slist_append(nullptr, ("RNFR " + partial).c_str()), curl_slist_free_all);
    rename.reset(curl_slist_append(rename.release(), ("RNTO " + name).c_str()));
    curl_easy_setopt(c.get(), CURLOPT_POSTQUOTE, rename.get());
    perform(c.get(), ftp, "pliku " + name);
}

std::vector<std::string> Transfer::List(const ServerLink& ftp, const std::string& directory) {
    Easy c = easy();
    ftpCommon(c.get(), ftp);
    std::string listing;
    curl_easy_setopt(c.get(), CURLOPT_URL, ftpUrl(ftp, directory, "").c_str());
    // Requests a name-only listing (NLST): one bare name per line, with no sizes or dates.
    curl_easy_setopt(c.get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &listing);
    perform(c.get(), ftp, "polecenia");
    std::vector<std::string> names;
    std::istringstream in(listing);
    // Lines arrive ending in CRLF, so the CR is cut and blank lines are skipped; an empty
    // directory gives an empty vector.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// Holds the whole file in memory; DownloadTo is the variant for files too large for that.
std::string Transfer::Download(const ServerLink& ftp, const std::string& directory,
                               const std::string& name) {
    Easy c = easy();
    ftpCommon(c.get(), ftp);
    std::string bytes;
    curl_easy_setopt(c.get(), CURLOPT_URL, ftpUrl(ftp, directory, name).c_str());
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &bytes);
    perform(c.get(), ftp, "polecenia");
    return bytes;
}

namespace {

// Write state shared with toFile(): `failed` records that the local write, and not the network,
// stopped the transfer.
struct FileSink {
    std::FILE* out;
    bool failed = false;
};

size_t toFile(char* data, size_t size, size_t count, void* sink) {
    auto* s = static_cast<FileSink*>(sink);
    // fwrite counts whole items of `size` bytes, so comparing its result with `count` catches a
    // short write.
    if (std::fwrite(data, size, count, s->out) == count) return size * count;
    s->failed = true;
    return 0; // curl stops with a write error
}

} // namespace

void Transfer::DownloadTo(const ServerLink& ftp, const std::string& directory,
                          const std::string& name, std::FILE* out) {
    Easy c = easy();
    ftpCommon(c.get(), ftp);
    FileSink sink{out};
    curl_easy_setopt(c.get(), CURLOPT_URL, ftpUrl(ftp, directory, name).c_str());
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, toFile);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &sink);
    // A write error reported by libcurl is told apart from a network failure by the sink flag or
    // the stream's error indicator, and is reported as a local write failure. Any other
    // TransferError is rethrown unchanged.
    try {
        perform(c.get(), ftp, "pliku " + name);
    } catch (const TransferError&) {
        if (sink.failed || std::ferror(out))
            throw TransferError(TransferFailure::Other,
                                "Nie można zapisać pobieranego pliku " + name + " !");
        throw;
    }
    // curl compares what came with the file's size when the server gave it; the same test here
    // keeps a short transfer from ever passing for a whole one.
    curl_off_t announced = -1, received = 0;
    // `announced` stays -1 when the server gave no size, and then no comparison is made. For
    // example, 1000 announced and 900 received is a failure even though libcurl returned success.
    curl_easy_getinfo(c.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl_easy_getinfo(c.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (announced >= 0 && announced != received)
        throw TransferError(TransferFailure::Other,
                            "Transmisja z serwerem " + where(ftp) +
                                " została przerwana (pobrano tylko część pliku " + name + ") !");
    // Flushing pushes bytes still buffered in the stream to the file, so a full disk shows up here
    // rather than when the caller closes it.
    if (std::fflush(out) != 0)
        throw TransferError(TransferFailure::Other,
                            "Nie można zapisać pobieranego pliku " + name + " !");
}

std::vector<std::string> Transfer::FetchMail(const ServerLink& pop3) {
    // Each request runs on a fresh handle: an empty path lists the mailbox, and a message number
    // retrieves that message.
    auto request = [&](const std::string& path, const char* command) {
        Easy c = easy();
        common(c.get(), pop3);
        std::string url = scheme("pop3", "pop3s", 995, pop3) + path;
        curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
        if (pop3.tls) curl_easy_setopt(c.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        if (command) curl_easy_setopt(c.get(), CURLOPT_CUSTOMREQUEST, command);
        std::string out;
        curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &out);
        perform(c.get(), pop3, "polecenia");
        return out;
    };
    std::vector<std::string> messages;
    std::istringstream list(request("", nullptr)); // "n size" per message
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        int number = 0;
        // Only lines that begin with a number are taken, in the order listed. For example, "3
        // 1520" fetches message 3, and a line that does not parse is skipped.
        if (fields >> number) messages.push_back(request(std::to_string(number), nullptr));
    }
    return messages;
}

} // namespace ewidor
