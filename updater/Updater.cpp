/*
 * Checks the updater's command line, then hands the program directory to UpdateSource and
 * ProgramReplacement and maps the outcome to an exit status. Each refusal ends with its
 * UpdateRefused status, its message and kUnchanged on err; any other exception gives
 * NotConfigured.
 */
#include "Updater.h"

#include "ProgramReplacement.h"
#include "UpdateSource.h"

#include <algorithm>
#include <cctype>

namespace ewidor {
namespace {

bool sameWord(const std::string& a, const char* b) {
    const std::string w(b);
    // Lengths are compared first so std::equal never reads past w; letters match regardless of
    // case.
    return a.size() == w.size() && std::equal(a.begin(), a.end(), w.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// True for T, false for N; throws for anything that is not the program's command line.
bool holdsRight(const std::vector<std::string>& args) {
    // Exactly four words after the program name are required; extra ones are refused.
    const bool command = args.size() == 4 && sameWord(args[0], "Pobierz") &&
                         sameWord(args[1], "FTP") && sameWord(args[2], "Z") &&
                         (sameWord(args[3], "T") || sameWord(args[3], "N"));
    if (!command)
        throw UpdateRefused(
            UpdateExit::WrongArguments,
            "Niepoprawne parametry wywołania !\nUżycie: UpdKarVQ.exe Pobierz FTP Z T|N");
    return sameWord(args[3], "T");
}

} // namespace

UpdateExit Updater::Run(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) const {
    try {
        // The syntax is checked before the right, so a malformed line gives WrongArguments even if
        // it ends in N.
        if (!holdsRight(args))
            throw UpdateRefused(UpdateExit::NoRight,
                                "Brak uprawnienia do pobrania nowej wersji systemu !");
        ProgramReplacement(programDir_).Run(UpdateSource::Read(programDir_));
        out << kDone << "\n";
        return UpdateExit::Replaced;
    } catch (const UpdateRefused& e) {
        err << e.what() << "\n" << kUnchanged << "\n";
        return e.exit();
    } catch (const std::exception& e) {
        // Konfig that cannot be read, or memory: the program was not touched either.
        err << e.what() << "\n" << kUnchanged << "\n";
        return UpdateExit::NotConfigured;
    }
}

} // namespace ewidor
