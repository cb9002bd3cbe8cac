/*
 * Fetches the headquarters' reference files for the selected year into ImportDir. It either copies
 * them itself from a directory on the local network, or calls a communication library entry that
 * downloads them from a mailbox or FTP server or unpacks a delivered file. Fetch first runs
 * allowed, which checks rights, settings, ImportDir and the load flag, and then picks the way. The
 * library paths take a size/time snapshot of ImportDir before the call and compare it afterwards
 * to report which files changed. Unless the caller sets askPassword and chooseFile, server and
 * file fetches return false at once.
 */
#include "ReferenceFetching.h"

#include "Access.h"
#include "CommLibrary.h"
#include "DeliveredFile.h"
#include "FlagFile.h"
#include "MainServices.h"
#include "Paths.h"
#include "ReferenceFiles.h"

#include <filesystem>

namespace ewidor {
namespace {

namespace fs = std::filesystem;

// Each line is preceded by a newline, so the list starts on its own line below the heading; no
// lines give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "\n" + line;
    return text;
}

} // namespace

// The checks run in a fixed order: the Centrala right, then the setting and right of the chosen
// way, then ImportDir, then the load flag. The first failing check stops the fetch.
bool ReferenceFetching::allowed(FetchWay way) {
    if (!Access::Holds(session_, prompter_, &Rights::Centrala)) return false;
    if (way == FetchWay::Mailbox) {
        if (!session_.settings.Internet) {
            prompter_.ShowMessage("Pobranie zbiorów przez Internet niemożliwe !",
                                  "Poczta elektroniczna nie jest włączona w konfiguracji systemu "
                                  "!\n\nProszę skonfigurować system !");
            return false;
        }
        if (!Access::Holds(session_, prompter_, &Rights::InterDost)) return false;
    }
    if (way == FetchWay::Ftp) {
        if (!session_.settings.FTP) {
            prompter_.ShowMessage("Pobranie zbiorów z serwera FTP niemożliwe !",
                                  "Protokół FTP nie jest włączony w konfiguracji systemu !\n\n"
                                  "Proszę skonfigurować system !");
            return false;
        }
        if (!Access::Holds(session_, prompter_, &Rights::FtpDost)) return false;
    }
    if (session_.dirs.ImportDir.empty() || !directoryExists(session_.dirs.ImportDir)) {
        prompter_.ShowMessage("Uwaga !", "Brak katalogu zbiorów pobieranych z centrali (IMPORT) "
                                         "!\n\nProszę skonfigurować system !");
        return false;
    }
    // A load running on another desktop reads ImportDir: its files stay as they are meanwhile.
    return FlagFile::Check(session_.dirs.DataRoot, FlagKind::HqLoad, prompter_) == FlagState::Free;
}

bool ReferenceFetching::Fetch(FetchWay way) {
    if (!allowed(way)) return false;
    switch (way) {
    case FetchWay::Lan:
        return fromLan();
    case FetchWay::File:
        return fromFile();
    default:
        return fromServer(way);
    }
}

// Returns true even when no file was copied; false only when the source directory is unset or
// holds no grupy.dbf.
bool ReferenceFetching::fromLan() {
    const std::string& source = session_.dirs.HqFilesDir;
    if (source.empty()) {
        prompter_.ShowMessage("Uwaga !",
                              "Pobranie zbiorów z centrali przez lokalną sieć komputerową\n"
                              "jest niemożliwe - nie określono położenia katalogu źródłowego !");
        return false;
    }
    if (!existsNoCase(source, "grupy.dbf")) {
        prompter_.ShowMessage("Uwaga !", "Brak zbiorów do pobrania w centrali !");
        return false;
    }
    const int year = session_.SelectedYear;
    std::vector<std::string> lines;
    for (const ReferenceFile& file : ReferenceFiles::All()) {
        const std::string name = ReferenceFiles::FileName(file, year);
        const auto from = findNoCase(source, name);
        // Files absent from the source are skipped and left out of the list.
        if (!from) continue;
        // Written beside its final name and renamed over it: a copy cut short leaves the
        // earlier file, and a failed copy is only missing from the list.
        const std::string target = pathNoCase(session_.dirs.ImportDir, name);
        std::error_code error;
        fs::copy_file(*from, target + ".tmp", fs::copy_options::overwrite_existing, error);
        if (!error) fs::rename(target + ".tmp", target, error);
        if (error) {
            // Removes a leftover temporary file. Reusing error means a failed removal is ignored.
            fs::remove(target + ".tmp", error);
            continue;
        }
        lines.push_back(ReferenceFiles::Line(file, year));
    }
    prompter_.ShowMessage("Uwaga !", lines.empty() ? "Nie skopiowano żadnych zbiorów z centrali."
                                                   : "Skopiowano następujące zbiory z centrali:" +
                                                         joined(lines));
    return true;
}

// Maps each stem to a "size/time" text, for example "2048/" followed by the write-time tick count.
// A change in either value makes the file count as fetched.
std::map<std::string, std::string> ReferenceFetching::snapshot() const {
    std::map<std::string, std::string> files;
    for (const ReferenceFile& file : ReferenceFiles::All()) {
        const auto path = findNoCase(session_.dirs.ImportDir,
                                     ReferenceFiles::FileName(file, session_.SelectedYear));
        std::error_code error;
        if (!path) continue;
        const auto size = fs::file_size(*path, error);
        const auto time = fs::last_write_time(*path, error).time_since_epoch().count();
        files[file.stem] = std::to_string(size) + "/" + std::to_string(time);
    }
    return files;
}

void ReferenceFetching::reportFetched(const std::map<std::string, std::string>& before) {
    const auto after = snapshot();
    std::vector<std::string> lines;
    for (const ReferenceFile& file : ReferenceFiles::All()) {
        auto now = after.find(file.stem);
        auto then = before.find(file.stem);
        // A file is reported when it exists afterwards and was missing before or has a different
        // size/time. Files that disappeared are not mentioned.
        if (now != after.end() && (then == before.end() || then->second != now->second))
            lines.push_back(ReferenceFiles::Line(file, session_.SelectedYear));
    }
    prompter_.ShowMessage("Uwaga !",
                          lines.empty() ? "Nie pobrano żadnych zbiorów z centrali."
                                        : "Pobrano następujące zbiory z centrali:" + joined(lines));
}

void ReferenceFetching::showLibraryFailure(const std::string& message) {
    prompter_.ShowMessage("Nie pobrano zbiorów z centrali !",
                          message + "\n\nPobieranie anulowano.");
}

bool ReferenceFetching::fromServer(FetchWay way) {
    const Settings& s = session_.settings;
    if (way == FetchWay::Mailbox &&
        !MainServices::CheckMailSettings(s, MailDirection::Fetching, prompter_))
        return false;
    const std::string prompt =
        way == FetchWay::Mailbox ? "Hasło skrzynki pocztowej " + s.EMailSkrzynki + ":"
                                 : "Hasło użytkownika " + s.User + " serwera FTP " + s.Serwer + ":";
    // nullopt comes from a missing callback or a cancelled prompt, and the fetch ends without any
    // message.
    auto password = askPassword ? askPassword(prompt) : std::nullopt;
    if (!password) return false;
    const SessionLink link(session_, way == FetchWay::Ftp ? 1 : 0, *password);
    return callLibrary(CommOperation::Fetching, "WezCentrale", "Trwa pobieranie zbiorów ...",
                       [&](void* f, InterResult& result) {
                           reinterpret_cast<WezCentraleFn>(f)(
                               link.get(), session_.dirs.ImportDir.c_str(), &result);
                       });
}

bool ReferenceFetching::callLibrary(CommOperation operation, const char* entry,
                                    const std::string& waitText,
                                    const std::function<void(void*, InterResult&)>& call,
                                    const std::function<void()>& after) {
    const auto before = snapshot();
    if (wait_) {
        wait_->SetText(waitText);
        wait_->Show();
    }
    // The preset result makes a library call that never fills it count as a failure with this
    // message.
    InterResult result{kInterOther, "Biblioteka komunikacyjna nie podała wyniku."};
    // libraryDir, when set, replaces SystemDir as the library's location.
    const CommLibrary library(libraryDir.value_or(session_.dirs.SystemDir));
    const bool called =
        library.Call(operation, entry, prompter_, [&](void* f) { call(f, result); });
    // The wait indicator is closed and after runs whether or not the call succeeded, and before
    // any message is shown.
    if (wait_) wait_->Close();
    if (after) after();
    // A failed Call returns here without the "Nie pobrano" notice.
    if (!called) return false;
    if (result.code != kInterDone) {
        showLibraryFailure(result.message);
        return false;
    }
    reportFetched(before);
    return true;
}

// Creates the directory if needed, then removes its .dbf and .txt files, matching the extension in
// any case (for example GRUPY.DBF). Other files and subdirectories stay. Errors while listing or
// removing are ignored.
bool ReferenceFetching::prepareWorkDir(const std::string& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir, error)) {
        prompter_.ShowMessage("Wczytanie pliku niemożliwe !",
                              "Brak katalogu " + dir +
                                  " !\n\nProszę sprawdzić połączenia sieciowe lub powiadomić "
                                  "administratora !");
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".dbf" || extension == ".txt") fs::remove(entry.path(), error);
    }
    return true;
}

bool ReferenceFetching::fromFile() {
    auto chosen = chooseFile ? chooseFile() : std::nullopt;
    if (!chosen) return false;
    const std::string& file = *chosen;
    const auto ends = DeliveredFile::ReadEnds(file);
    if (!ends) {
        prompter_.ShowMessage("Błąd otwarcia pliku !", "Pliku " + file +
                                                           " nie można otworzyć !\n"
                                                           "Proszę spróbować za chwilę...");
        return false;
    }
    // The file is refused by what its ends hold, its name and the selected year, each refusal with
    // its own title and text.
    if (auto refusal = DeliveredFile::Refusal(*ends, file, session_.SelectedYear)) {
        prompter_.ShowMessage(refusal->title, refusal->text);
        return false;
    }
    // The work directory under ImportDir is emptied before unpacking, and again after the library
    // call whatever its outcome.
    const std::string work = session_.dirs.ImportDir + kWorkDir + "/";
    if (!prepareWorkDir(work)) return false;
    return callLibrary(
        CommOperation::Unpacking, "PobierzCTzPliku", "Trwa rozpakowywanie zbiorów ...",
        [&](void* f, InterResult& result) {
            reinterpret_cast<PobierzCTzPlikuFn>(f)(file.c_str(), session_.dirs.ImportDir.c_str(),
                                                   session_.YearText.c_str(), ends->header.c_str(),
                                                   &result);
        },
        [&] { prepareWorkDir(work); });
}

} // namespace ewidor
