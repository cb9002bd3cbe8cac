// UpdKarVQ.exe: replaces the program beside it by the new version on the update server.
//   UpdKarVQ.exe Pobierz FTP Z T|N     (see Updater.h; exit statuses in UpdateRefused.h)
#include "Updater.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    // The updater's own file, not how it was called: it replaces the program beside itself.
    std::error_code ec;
    const auto self = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "Nie można ustalić katalogu programu (" << ec.message() << ") !\n"
                  << ewidor::Updater::kUnchanged << "\n";
        return static_cast<int>(ewidor::UpdateExit::NotConfigured);
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto exit =
        ewidor::Updater(self.parent_path().string() + "/").Run(args, std::cout, std::cerr);
    return static_cast<int>(exit);
}
