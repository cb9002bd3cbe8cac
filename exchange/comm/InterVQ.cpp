// The communication library: the four entry points the program looks up by name.
#include "InterVQ.h"

#include "DeliveredFile.h"
#include "PackageExport.h"
#include "PackageFile.h"
#include "ReferenceFiles.h"
#include "Transfer.h"

#include "Error.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace ewidor {
namespace {

namespace fs = std::filesystem;

// A null C string from the caller becomes an empty string.
std::string text(const char* s) {
    return s ? s : "";
}

// A null result is allowed and receives nothing. The message is cut to the buffer size less one,
// and the buffer always ends with a terminating zero.
void put(InterResult* result, int32_t code, const std::string& message) {
    if (!result) return;
    result->code = code;
    std::strncpy(result->message, message.c_str(), sizeof result->message - 1);
    result->message[sizeof result->message - 1] = '\0';
}

// Every failure kind without its own code, Other included, maps to kInterOther.
int32_t codeOf(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::NoConnection:
        return kInterNoConnection;
    case TransferFailure::TimeOut:
        return kInterTimeOut;
    case TransferFailure::LoginDenied:
        return kInterLoginDenied;
    case TransferFailure::Refused:
        return kInterRefused;
    case TransferFailure::Other:
        break;
    }
    return kInterOther;
}

// Runs `work`, turning every failure into the result's code and message.
void guarded(InterResult* result, const std::function<void()>& work) {
    // kInterDone is written only after work returns. The specific errors are caught before
    // std::exception, so an argument error such as std::invalid_argument ends as kInterOther.
    try {
        work();
        put(result, kInterDone, "");
    } catch (const TransferError& e) {
        put(result, codeOf(e.kind()), e.what());
    } catch (const PackageFileError& e) {
        put(result, kInterPackage, e.what());
    } catch (const ReferenceFileError& e) {
        put(result, kInterPackage, e.what());
    } catch (const xb::Error& e) {
        put(result, kInterPackage,
            "Błąd nr " + std::to_string(e.number()) + " przy odczycie paczki: " + e.what());
    } catch (const std::exception& e) {
        put(result, kInterOther, e.what());
    }
}

// A private working directory, removed with what is in it.
class WorkDir {
public:
    // The directory name carries a random number to keep separate calls apart; creation errors
    // throw and are turned into a result by guarded.
    WorkDir() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("ewidor-paczka-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    // Removal errors are ignored, so the destructor never throws.
    ~WorkDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Kinds 3 and 4 have their own names; every other kind is named "paczki".
const char* kindName(int kind) {
    return kind == 3 ? "premie" : kind == 4 ? "nadpracowania" : "paczki";
}

ExportRequest requestOf(const InterLink& link, const InterPackage& package) {
    ExportRequest r;
    r.kind = package.kind;
    // The group comes in two fields: high 2 and low 7 give group 207.
    r.group = link.groupHigh * 100 + link.groupLow;
    r.month = package.month;
    r.dataRoot = text(link.dataRoot);
    r.yearDir = text(link.yearDir);
    return r;
}

// The package file's name as it travels: kind, group, year and month.
std::string fileNameOf(const InterLink& link, const InterPackage& package) {
    // Example: kind 3, group 207, year 2026 and month 4 give "premie_207_2026_04.zvq"; the 64-byte
    // buffer cuts a longer name.
    char name[64];
    std::snprintf(name, sizeof name, "%s_%03d_%04d_%02d.zvq", kindName(package.kind),
                  link.groupHigh * 100 + link.groupLow, package.year, package.month);
    return name;
}

void writePackage(const InterLink& link, const InterPackage& package, const std::string& target) {
    // The exported tables live in a work directory that is removed when this function returns,
    // after PackageFile::Write has used them.
    WorkDir work;
    const ExportRequest request = requestOf(link, package);
    const auto files = ExportPackage(request, work.path().string());
    PackageFile::Write(target,
                       {{"RODZAJ", std::to_string(package.kind)},
                        {"NUMER", std::to_string(ExportNumber(request))},
                        {"GRUPA", std::to_string(request.group)},
                        {"NAZWA_GRUPY", text(link.groupName)},
                        {"ROK", std::to_string(package.year)},
                        {"MIESIAC", std::to_string(package.month)},
                        {"OKRES", text(package.monthLabel)},
                        {"WERSJA", text(package.version)},
                        {"NADAWCA", text(link.userName)}},
                       files);
}

// The mailbox's servers: mail servers know their users by address.
ServerLink mailLink(const InterLink& l, const char* server, int32_t port, int32_t timeOut,
                    uint8_t tls) {
    // The mailbox address serves as the user name, and the link's single password is used for mail
    // and FTP alike.
    ServerLink s;
    s.server = text(server);
    s.port = port;
    s.timeOutMs = timeOut;
    s.tls = tls != 0;
    s.user = text(l.mailbox);
    s.password = text(l.password);
    return s;
}

ServerLink smtpOf(const InterLink& l) {
    ServerLink s = mailLink(l, l.smtpServer, l.smtpPort, l.smtpTimeOut, l.smtpSsl);
    // Only SMTP gets the login flag; POP3 gets no such flag here.
    s.login = l.smtpAuth != 0;
    return s;
}

ServerLink pop3Of(const InterLink& l) {
    return mailLink(l, l.pop3Server, l.pop3Port, l.pop3TimeOut, l.pop3Ssl);
}

ServerLink ftpOf(const InterLink& l) {
    ServerLink s;
    s.server = text(l.ftpServer);
    s.port = l.ftpPort;
    s.timeOutMs = l.ftpTimeOut;
    // FTP uses its own user name but the same link password, and the proxy has its own
    // credentials.
    s.passive = l.passiveMode != 0;
    s.user = text(l.ftpUser);
    s.password = text(l.password);
    s.proxy.used = l.proxy != 0;
    s.proxy.type = l.proxyType;
    s.proxy.server = text(l.proxyServer);
    s.proxy.port = l.proxyPort;
    s.proxy.user = text(l.proxyUser);
    s.proxy.password = text(l.proxyPassword);
    return s;
}

std::string base64Decoded(std::string encoded) {
    // Attachment bodies arrive in wrapped lines, so all whitespace is dropped first and the
    // decoder gets one unbroken block.
    std::erase_if(encoded, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    // Room for three bytes per four characters, plus slack.
    std::string out(encoded.size() / 4 * 3 + 3, '\0');
    // EVP_DecodeBlock counts padding as zero bytes, so "QQ==" decodes to n = 3 although only one
    // byte is real.
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(encoded.data()),
                                  static_cast<int>(encoded.size()));
    if (n < 0) throw PackageFileError("Uszkodzony załącznik wiadomości");
    // Up to two trailing '=' are counted and subtracted, turning that 3 into 1.
    size_t padding = 0;
    while (padding < 2 && padding < encoded.size() && encoded[encoded.size() - 1 - padding] == '=')
        ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// The name a header line gives in `filename=`, empty when none.
std::string fileNameIn(const std::string& line) {
    const size_t at = line.find("filename=");
    if (at == std::string::npos) return {};
    // 9 is the length of "filename=".
    size_t begin = at + 9;
    const bool quoted = begin < line.size() && line[begin] == '"';
    if (quoted) ++begin;
    // A quoted name ends at the closing quote, and an unquoted one at a semicolon or blank; with
    // no end found, the rest of the line is taken.
    const size_t end = line.find_first_of(quoted ? "\"" : "; ", begin);
    // Only the last path component is kept, so "x/y/Ct.dbf" becomes "Ct.dbf".
    return fs::path(line.substr(begin, end == std::string::npos ? std::string::npos : end - begin))
        .filename()
        .string();
}

// The base64 attachments of a raw message, by file name: a part whose headers name a file,
// its body from the blank line after the headers to the next boundary line.
std::vector<std::pair<std::string, std::string>> attachmentsOf(const std::string& message) {
    std::vector<std::pair<std::string, std::string>> found;
    std::istringstream in(message);
    std::string name, body;
    // The state stays Outside until a line names a file, Headers until the blank line after it,
    // and Body until a line beginning with "--".
    enum { Outside, Headers, Body } state = Outside;
    for (std::string line; std::getline(in, line);) {
        // getline leaves the '\r' of CRLF lines, so it is stripped before any comparison.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The boundary is tested before the Body branch, so it closes the part and does not join
        // the body; a part not followed by such a line is never added.
        if (state == Body && line.rfind("--", 0) == 0) {
            found.emplace_back(name, base64Decoded(body));
            state = Outside;
        }
        // Inside a body, even a line holding "filename=" is data.
        if (state == Body) {
            body += line;
        } else if (const std::string named = fileNameIn(line); !named.empty()) {
            name = named;
            body.clear();
            state = Headers;
        } else if (state == Headers && line.empty()) {
            state = Body;
        }
    }
    return found;
}

int yearOf(const char* yearText) {
    const std::string t = text(yearText);
    // Exactly four digits are accepted; anything else throws, and guarded reports it as
    // kInterOther.
    if (t.size() != 4 ||
        !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        throw std::invalid_argument("Niepoprawny rok: " + t);
    return std::stoi(t);
}

// Removes what an unpacking left in its work directory.
void emptied(const fs::path& work) {
    // The directory itself stays; only its contents are removed, with errors ignored.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(work, ignored))
        fs::remove_all(entry.path(), ignored);
}

} // namespace
} // namespace ewidor

using namespace ewidor;

extern "C" __attribute__((visibility("default"))) void
WyslijPaczki(const InterLink* link, const InterPackage* package, InterResult* result) {
    guarded(result, [&] {
        if (!link || !package) throw std::invalid_argument("Brak parametrów wywołania");
        // The package is written into a work directory and sent from there, and the directory is
        // removed when the call returns, whatever the outcome.
        WorkDir work;
        const std::string name = fileNameOf(*link, *package);
        const std::string file = (work.path() / name).string();
        writePackage(*link, *package, file);
        // Protocol 1 is FTP; any other value sends by e-mail.
        if (link->protocol == 1) {
            Transfer::Upload(ftpOf(*link), text(link->ftpDirectory), file, name);
            return;
        }
        MailMessage m;
        // The message goes from the mailbox to itself, with the package attached under its
        // travelling name.
        m.from = m.to = text(link->mailbox);
        m.subject = "Ewidor: " + std::string(kindName(package->kind)) + " " +
                    text(link->groupName) + " " + text(package->monthLabel);
        m.body = "Paczka " + std::string(kindName(package->kind)) + " grupy " +
                 text(link->groupName) + " za " + text(package->monthLabel) +
                 " r.\nWysłał: " + text(link->userName) + "\n";
        m.attachmentPath = file;
        m.attachmentName = name;
        Transfer::SendMail(smtpOf(*link), m);
    });
}

extern "C" __attribute__((visibility("default"))) void WyslijDoPliku(const InterLink* link,
                                                                     const InterPackage* package,
                                                                     const char* fileName,
                                                                     InterResult* result) {
    guarded(result, [&] {
        // An empty file name is refused like a null one.
        if (!link || !package || !fileName || !*fileName)
            throw std::invalid_argument("Brak parametrów wywołania");
        // The package is written straight to the chosen path.
        writePackage(*link, *package, fileName);
    });
}

extern "C" __attribute__((visibility("default"))) void
WezCentrale(const InterLink* link, const char* importDir, InterResult* result) {
    guarded(result, [&] {
        if (!link || !importDir) throw std::invalid_argument("Brak parametrów wywołania");
        // A bad year fails before any server is contacted.
        const int year = yearOf(link->yearText);
        // Only the year's reference files are taken, under their own names: whatever else
        // the server or the mailbox holds (other years, other names, paths) is left there.
        WorkDir work;
        // Each taken file is stored under the reference file's own name for the year, not the name
        // it arrived with. Names that ReferenceFiles::Find does not know are dropped, and a name
        // met twice leaves the last copy.
        auto keep = [&](const std::string& name, const std::string& bytes) {
            const ReferenceFile* file = ReferenceFiles::Find(name, year);
            if (!file) return;
            std::ofstream out(work.path() / ReferenceFiles::FileName(*file, year),
                              std::ios::binary | std::ios::trunc);
            out << bytes;
            if (!out) throw PackageFileError("Nie można zapisać zbioru " + name);
        };
        if (link->protocol == 1) {
            const ServerLink ftp = ftpOf(*link);
            // On FTP the directory listing is filtered first, so only known names are downloaded.
            for (const auto& name : Transfer::List(ftp, text(link->ftpDirectory)))
                if (ReferenceFiles::Find(name, year))
                    keep(name, Transfer::Download(ftp, text(link->ftpDirectory), name));
        } else {
            // From the mailbox every message is fetched, and keep filters its attachments.
            for (const auto& message : Transfer::FetchMail(pop3Of(*link)))
                for (const auto& [name, bytes] : attachmentsOf(message))
                    keep(name, bytes);
        }
        // The collected set goes to ReferenceFiles::Accept for importDir. An error here or in any
        // fetch is reported through guarded, and the work directory is removed either way.
        ReferenceFiles::Accept(work.path().string(), importDir, year);
    });
}

extern "C" __attribute__((visibility("default"))) void
PobierzCTzPliku(const char* fileName, const char* importDir, const char* yearText,
                const char* /*header*/, InterResult* result) {
    guarded(result, [&] {
        if (!fileName || !importDir) throw std::invalid_argument("Brak parametrów wywołania");
        // The program has checked the header and the trailer; the archive between them is
        // unpacked into the work directory Z_PLIKU of ImportDir, and only a whole, sound set of
        // the year's reference files goes on into ImportDir.
        std::ifstream in(fileName, std::ios::binary);
        // The whole file is read into memory for Unpack.
        if (!in) throw PackageFileError(std::string("Nie można odczytać pliku ") + fileName);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Z_PLIKU is created if absent and reused across calls, so it is emptied after the
        // unpacking whether that succeeds or throws.
        const fs::path work = fs::path(importDir) / "Z_PLIKU";
        fs::create_directories(work);
        // yearOf is inside the try, so a bad year also empties Z_PLIKU before the error is
        // rethrown for guarded to report.
        try {
            DeliveredFile::Unpack(bytes, work.string(), importDir, yearOf(yearText));
        } catch (...) {
            emptied(work);
            throw;
        }
        emptied(work);
    });
}
