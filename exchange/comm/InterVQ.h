#pragma once
// The communication library's four entry points, looked up by name and called with C linkage.
// Each takes one argument block, its fields in the order the program has always passed them
// (texts zero-terminated UTF-8, flags 0/1, month and year 16-bit, other numbers 32-bit), and a
// result block the library fills: code 0 when the work was done, else a Polish message saying
// what failed. The program loads the library per operation and releases it after the call.
#include <cstdint>

extern "C" {

// Outcome of one call.
struct InterResult {
    int32_t code;       // 0: done; InterCode below otherwise
    char message[1024]; // Polish, lines joined by '\n'; empty when done
};

enum InterCode : int32_t {
    kInterDone = 0,
    kInterNoConnection = 1, // server unreachable (closed port, unknown host)
    kInterTimeOut = 2,      // server did not answer in time
    kInterLoginDenied = 3,  // user or password refused
    kInterRefused = 4,      // the server refused the file or the message
    kInterPackage = 5,      // the package could not be read, written or checked
    kInterOther = 9,
};

// The e-mail and FTP settings and the signed-in user, shared by WyslijPaczki and WezCentrale.
struct InterLink {
    uint8_t protocol; // 0 e-mail, 1 FTP
    const char* groupName;
    const char* dataRoot;
    const char* userName; // the signed-in user: surname and first name
    const char* userSign;
    uint8_t proxy, passiveMode, smtpAuth, smtpSsl, pop3Ssl;
    int32_t proxyType, proxyPort, ftpTimeOut, ftpPort, smtpTimeOut, smtpPort, pop3TimeOut, pop3Port;
    int32_t groupHigh, groupLow; // group number div 100, mod 100
    const char* yearText;
    const char* proxyPassword;
    const char* proxyUser;
    const char* proxyServer;
    const char* ftpDirectory;
    const char* ftpUser;
    const char* ftpServer;
    const char* mailbox;     // EMailSkrzynki
    const char* mailboxUser; // the mailbox address up to the at sign
    const char* smtpServer;
    const char* pop3Server;
    const char* yearDir;
    const char* password; // of the mailbox or the FTP user, asked for each transfer, never stored
};

// What a package holds: kind 0 monthly packages, 3 bonuses, 4 overtime.
struct InterPackage {
    uint8_t kind;
    int16_t month, year;
    const char* version;
    const char* monthLabel;
};

typedef void (*WyslijPaczkiFn)(const InterLink* link, const InterPackage* package,
                               InterResult* result);
typedef void (*WezCentraleFn)(const InterLink* link, const char* importDir, InterResult* result);
typedef void (*WyslijDoPlikuFn)(const InterLink* link, const InterPackage* package,
                                const char* fileName, InterResult* result);
typedef void (*PobierzCTzPlikuFn)(const char* fileName, const char* importDir, const char* yearText,
                                  const char* header, InterResult* result);

} // extern "C"
