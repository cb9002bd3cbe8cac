/*
 * Starts servers.py under python3 as a child process with mode, port file, store and credentials,
 * then takes the port the script writes into a file in a temporary directory. ClosedPort binds a
 * loopback socket to port 0 and reports the port chosen.
 */
#include "Servers.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sendtest {

LoopbackServer::LoopbackServer(const std::string& mode, const std::string& store,
                               const std::string& user, const std::string& password) {
    const std::string portFile = dir_.file("port");
    child_ = std::make_unique<testsupport::ReadyChild>(
        "/usr/bin/python3",
        std::vector<std::string>{SERVERS_SCRIPT, mode, portFile, store, user, password});
    // If the child never gets ready, port_ stays 0, which ready() reports as not ready; stoi
    // throws if the file holds no number.
    if (child_->ready()) port_ = std::stoi(testsupport::readFile(portFile));
}

int ClosedPort() {
    // Bound and closed again: the port was free a moment ago and nothing listens on it.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

} // namespace sendtest
