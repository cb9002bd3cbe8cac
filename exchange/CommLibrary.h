#pragma once
// The program's side of the communication library: the file in SystemDir, loaded for one
// operation, its entry point looked up by name, called once and released. The refusals when
// the file is missing, cannot be loaded or lacks the entry point are shown here.
#include "InterVQ.h"
#include "Message.h"
#include "Prompter.h"
#include "Session.h"

#include <functional>
#include <optional>
#include <string>

namespace ewidor {

// What the call is for; it decides the titles and texts of the refusals.
enum class CommOperation { Sending, Fetching, Unpacking };

class CommLibrary {
public:
    static constexpr const char* kFileName = "InterVQ.dll";

    explicit CommLibrary(std::string systemDir) : systemDir_(std::move(systemDir)) {}

    // Loads the library, looks up `entry` and hands its address to `call`; false (the refusal
    // shown) when the library or the entry point is not there. The library is released after.
    bool Call(CommOperation operation, const char* entry, Prompter& prompter,
              const std::function<void(void* function)>& call) const;

    // Copies the library from the program's directory into a site's SystemDir (the demo site
    // gets one this way); false when the program's directory holds none.
    static bool InstallInto(const std::string& exeDir, const std::string& systemDir);

    // The refusals, for the operation.
    static Message Missing(const std::string& systemDir, CommOperation operation);
    static Message NotLoadable();
    static Message NoEntry(CommOperation operation);

private:
    std::string systemDir_;
};

// The library's link block (InterLink) filled from the session's settings, group and signed-in
// user, for sending and fetching alike; it owns the texts the block points to.
class SessionLink {
public:
    // protocol: 0 e-mail, 1 FTP; `password` of the mailbox or the FTP user.
    SessionLink(const Session& session, uint8_t protocol, std::string password);
    SessionLink(const SessionLink&) = delete;
    SessionLink& operator=(const SessionLink&) = delete;
    const InterLink* get() const { return &link_; }

private:
    std::string userName_, mailboxUser_, password_;
    InterLink link_{};
};

} // namespace ewidor
