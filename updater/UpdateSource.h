#pragma once
// Where a new version of the program comes from: the [Aktualizacja] section of the site's
// Konfig, found the way the program finds it. Konfig lies beside the program, or KonfLok
// beside the program names the data root BAZY_K and Konfig lies in the directory above it.
#include "Transfer.h"
#include "UpdateRefused.h"

#include <string>

namespace ewidor {

struct UpdateSource {
    ServerLink link;       // SerwerAkt, PortAkt, UserAkt, TimeOutAkt, PassiveModeAkt, the proxy
    std::string directory; // KatalogAkt

    // The source of the installation whose program lies in `programDir` (ending in '/').
    // Throws UpdateRefused (NotConfigured) when Konfig cannot be found, the download is not allowed
    // (MoznaAkt off) or no server is named.
    static UpdateSource Read(const std::string& programDir);
    // The directory whose Konfig applies to the program in `programDir`; empty when none.
    static std::string KonfigDir(const std::string& programDir);
};

} // namespace ewidor
