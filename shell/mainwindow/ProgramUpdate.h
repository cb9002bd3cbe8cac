#pragma once
// The command "&Aktualizacja": starts the updater kept beside the program, which fetches a new
// version from the FTP server of Konfig's [Aktualizacja] and replaces the program's executable,
// so the program must end as soon as the updater runs.
//
// The menu shows the command when SystemDir holds the updater (UpdaterPresent) and enables it
// by the user's right; Run checks the same again, because the command may be reached another
// way, and a program ended for an updater that will refuse would be a program lost for nothing.
#include "Prompter.h"
#include "Session.h"

#include <string>
#include <vector>

namespace ewidor {

class ProgramUpdate {
public:
    static constexpr const char* kUpdater = "UpdKarVQ.exe";

    // `programDir`: the running program's own directory, ending in '/'.
    ProgramUpdate(const Session& session, Prompter& prompter, std::string programDir);

    // SystemDir + "UpdKarVQ.EXE" exists (the name compared without regard to case).
    static bool UpdaterPresent(const std::string& systemDir);
    // "Pobierz", "FTP", "Z" and "T" when the user holds the right, else "N".
    static std::vector<std::string> Arguments(bool holdsRight);
    // The updater beside the program.
    std::string Program() const;

    // Checks the right and the setting, then starts the updater. True when it runs: the
    // caller closes the group lists and ends the program. False after a message; the program
    // goes on.
    bool Run();

    // Starts `program` with `arguments` as a process of its own, in the program's directory,
    // that the caller does not wait for; false when it could not be started.
    static bool StartDetached(const std::string& program,
                              const std::vector<std::string>& arguments);

    static constexpr const char* kTitle = "Uwaga !";
    static constexpr const char* kNotStarted = "Brak możliwości pobrania nowej wersji systemu !";
    static constexpr const char* kSwitchedOff =
        "Pobieranie nowej wersji systemu jest wyłączone !\n\n"
        "Należy je włączyć w konfiguracji systemu (strona \"Aktualizacja\").";

private:
    const Session& session_;
    Prompter& prompter_;
    std::string programDir_;
};

} // namespace ewidor
