#pragma once
// "Kopiowanie zbiorów z Centrali" > "Pobranie zbiorów": the year's reference files brought into
// ImportDir from the headquarters' export directory (local network), from the mailbox or the
// FTP server (communication library, WezCentrale) or from a file the headquarters delivered
// (its header and trailer checked here, its archive unpacked by PobierzCTzPliku).
//
// Nothing is loaded here; the load reads ImportDir later. Every way needs a signed-in user with
// the right Centrala, checked when the work is done, and is refused while a load runs.
#include "CommLibrary.h"
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

enum class FetchWay { Lan, Mailbox, Ftp, File };

class ReferenceFetching {
public:
    // The password of the mailbox or the FTP user, asked for each transfer (none: cancelled).
    using AskPassword = std::function<std::optional<std::string>(const std::string& prompt)>;
    // The open dialog of the delivered file (none: cancelled).
    using ChooseFile = std::function<std::optional<std::string>()>;

    ReferenceFetching(const Session& session, Prompter& prompter, WaitIndicator* wait = nullptr)
        : session_(session), prompter_(prompter), wait_(wait) {}

    // True when the fetch ran to its end (also when it brought no file).
    bool Fetch(FetchWay way);

    AskPassword askPassword;
    ChooseFile chooseFile;
    // Where the library is looked for; SystemDir unless a caller says otherwise.
    std::optional<std::string> libraryDir;

    static constexpr const char* kFileDialogTitle = "Proszę wskazać plik ze zbiorami centrali ...";
    static constexpr const char* kFileFilter = "pliki zbiorów \"Sentaru\"  (*.zvq)|*.zvq";
    static constexpr const char* kWorkDir = "Z_PLIKU";

private:
    bool allowed(FetchWay way);
    bool fromLan();
    bool fromServer(FetchWay way);
    bool fromFile();
    // Empties the delivered file's work directory of tables and texts; false when it is
    // missing and cannot be made.
    bool prepareWorkDir(const std::string& dir);
    // The reference files of ImportDir with their sizes and times, to tell what a call changed.
    std::map<std::string, std::string> snapshot() const;
    void reportFetched(const std::map<std::string, std::string>& before);
    void showLibraryFailure(const std::string& message);
    // Calls the library's `entry` with the wait box shown, `after` once it returned; then its
    // failure or the files it brought.
    bool callLibrary(CommOperation operation, const char* entry, const std::string& waitText,
                     const std::function<void(void*, InterResult&)>& call,
                     const std::function<void()>& after = {});

    const Session& session_;
    Prompter& prompter_;
    WaitIndicator* wait_;
};

} // namespace ewidor
