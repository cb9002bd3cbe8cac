#pragma once
// The updater "UpdKarVQ.exe", started by the program's command "&Aktualizacja" as
//   UpdKarVQ.exe Pobierz FTP Z T|N
// Pobierz: fetch a new version; FTP: from the FTP server of Konfig's [Aktualizacja];
// Z: replace ("zastąp") the program beside the updater with it; T: the user holds the right to
// download a new version, N: he does not, and nothing is done. The words are compared without
// regard to case. The program does not wait for the updater; the updater starts nothing when
// it is done: the user starts the program again.
#include "UpdateRefused.h"

#include <ostream>
#include <string>
#include <vector>

namespace ewidor {

class Updater {
public:
    // `programDir`: the updater's own directory, ending in '/', where the program lies.
    explicit Updater(std::string programDir) : programDir_(std::move(programDir)) {}
    // Does what `args` (without the program name) ask; the outcome goes to `out` when the
    // program was replaced, to `err` otherwise.
    UpdateExit Run(const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) const;

    static constexpr const char* kDone =
        "Zainstalowano nową wersję systemu.\nProszę ponownie uruchomić program.";
    static constexpr const char* kUnchanged = "Program nie został zmieniony.";

private:
    std::string programDir_;
};

} // namespace ewidor
