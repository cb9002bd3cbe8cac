#pragma once
// The program's executable replaced by the version published on the update server, or left
// exactly as it was.
//
// The server's directory KatalogAkt holds the new executable "ewidor" and beside it
// "ewidor.sha256", one line as sha256sum writes it: 64 hexadecimal digits of the SHA-256 of
// "ewidor", optionally followed by blanks and the file's name. The new file is fetched into a
// temporary file in the program's directory, checked against that sum, given the old
// executable's permissions (and the right to run) and renamed over the old executable in one
// step, so a program started at any moment finds either the old version or the whole new one.
// On any failure the temporary file is removed and the old executable is not touched.
#include "UpdateSource.h"

#include <string>
#include <string_view>

namespace ewidor {

class ProgramReplacement {
public:
    static constexpr const char* kProgram = "ewidor";
    static constexpr const char* kChecksum = "ewidor.sha256";

    // `programDir` ends in '/' and holds the executable kProgram.
    explicit ProgramReplacement(std::string programDir) : programDir_(std::move(programDir)) {}

    // Throws UpdateRefused with the reason; TransferError from the transfer is turned into one.
    void Run(const UpdateSource& source) const;

    // The sum of a checksum file's text in lower case; throws UpdateRefused (DamagedFile) when
    // the text holds none, or names another file.
    static std::string ParseChecksum(std::string_view text);
    // The SHA-256 of the file's contents in lower-case hexadecimal.
    static std::string Sha256OfFile(const std::string& path);

private:
    std::string programDir_;
};

} // namespace ewidor
