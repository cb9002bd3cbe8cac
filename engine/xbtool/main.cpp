// xbtool: the engine's command-line tool for administrators and scripts.
// Exit status: 0 success, 1 a check that fails, 2 an error (message on standard error).
#include "../Error.h"
#include "../Table.h"
#include "Csv.h"
#include "Commands.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Printed to standard output for --help (status 0), and to standard error when fewer than two
// positional arguments are given (status 2).
const char* kUsage =
    "Użycie:\n"
    "  xbtool info TABLE\n"
    "  xbtool dump TABLE [--deleted]\n"
    "  xbtool create TABLE FIELDLIST\n"
    "  xbtool import TABLE            (CSV na standardowym wejściu)\n"
    "  xbtool check TABLE [FILE.ntx ...]\n"
    "  xbtool index TABLE TAG EXPRESSION [FOR] [--unique] [--descending]   (tag indeksu .cdx)\n"
    "  xbtool index TABLE --ntx FILE EXPRESSION [FOR] [--unique] [--descending]\n"
    "  xbtool reindex TABLE [FILE.ntx ...]\n"
    "  xbtool pack TABLE [FILE.ntx ...]             (usuwa rekordy oznaczone do usunięcia)\n"
    "  xbtool keys TABLE TAG|FILE.ntx               (CSV: klucz, numer rekordu)\n"
    "  xbtool sql DIR STATEMENT|- [--param NAME=VALUE ...]  (- : polecenie ze standardowego wejścia)\n"
    "Każde polecenie przyjmuje --codepage 852|1250, a dla tabel szyfrowanych --password HASŁO.\n";

} // namespace

int main(int argc, char** argv) {
    xbtool::Arguments args;
    std::vector<std::string> positional;
    // Options may appear anywhere on the line. An unrecognised word, including an unknown "--"
    // option, becomes positional. So does an option that needs a value but comes last.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--codepage" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, and the check below then rejects it.
            args.codePage = std::atoi(argv[++i]);
            if (args.codePage != 852 && args.codePage != 1250) {
                std::cerr << "xbtool: strona kodowa musi być 852 albo 1250\n";
                return 2;
            }
        } else if (a.rfind("--codepage=", 0) == 0) {
            // The --codepage=N form is stored without the 852/1250 check. Text that is not a
            // number gives 0 here.
            args.codePage = std::atoi(a.c_str() + 11);
        } else if (a == "--password" && i + 1 < argc) {
            args.password = argv[++i];
        } else if (a == "--param" && i + 1 < argc) {
            std::string p = argv[++i];
            size_t eq = p.find('=');
            // "=x" is rejected, but "NAME=" is kept with an empty value. The split is at the first
            // '=', so "A=B=C" gives A and "B=C".
            if (eq == std::string::npos || eq == 0) {
                std::cerr << "xbtool: parametr w postaci NAZWA=WARTOŚĆ\n";
                return 2;
            }
            args.params.emplace_back(p.substr(0, eq), p.substr(eq + 1));
        } else if (a == "--deleted") {
            args.deleted = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 2) {
        std::cerr << kUsage;
        return 2;
    }
    args.command = positional[0];
    // The second positional argument is the table, or the directory for sql; everything after it
    // goes to rest.
    args.table = positional[1];
    args.rest.assign(positional.begin() + 2, positional.end());
    try {
        // run's return value becomes the exit status. An xb::Error has its number added to the
        // message; any other std::exception also gives status 2.
        return xbtool::run(args, std::cin, std::cout, std::cerr);
    } catch (const xb::Error& e) {
        std::cerr << "xbtool: " << e.what() << " [" << e.number() << "]\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "xbtool: " << e.what() << "\n";
        return 2;
    }
}
