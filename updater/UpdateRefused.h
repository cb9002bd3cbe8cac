#pragma once
// Why the updater ended without replacing the program: its exit status and a Polish message.
#include <stdexcept>
#include <string>

namespace ewidor {

// Exit statuses of the updater.
enum class UpdateExit : int {
    Replaced = 0,       // the program was replaced by the new version
    WrongArguments = 1, // not started as "Pobierz FTP Z T|N"
    NoRight = 2,        // started with N: the user may not download a new version
    NotConfigured = 3,  // no Konfig, download switched off, no server, no program to replace
    TransferFailed = 4, // the server could not be reached or the transfer broke off
    DamagedFile = 5,    // the fetched file is empty or its checksum does not match
    NotReplaced = 6,    // the program's directory could not be written
};

class UpdateRefused : public std::runtime_error {
public:
    UpdateRefused(UpdateExit exit, const std::string& message)
        : std::runtime_error(message), exit_(exit) {}
    UpdateExit exit() const { return exit_; }

private:
    UpdateExit exit_;
};

} // namespace ewidor
