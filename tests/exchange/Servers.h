#pragma once
// A real server on loopback for one test, started from tests/exchange/servers.py (Debian's
// python3-aiosmtpd, python3-pyftpdlib, python3-twisted) and killed when the object goes.
#include "ReadyChild.h"
#include "TempDir.h"

#include <memory>
#include <string>

namespace sendtest {

class LoopbackServer {
public:
    // mode: "smtp", "ftp", "ftpcut", "pop3" or "silent"; `store` as servers.py describes it.
    LoopbackServer(const std::string& mode, const std::string& store, const std::string& user,
                   const std::string& password);
    int port() const { return port_; }
    bool ready() const { return child_ && child_->ready() && port_ > 0; }

private:
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ReadyChild> child_;
    int port_ = 0;
};

// A port on loopback that nobody listens on.
int ClosedPort();

} // namespace sendtest
