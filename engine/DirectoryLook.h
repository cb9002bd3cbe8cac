#pragma once
// What a writer last saw of a directory's journals, so that it need not read the directory
// again at every transaction (Transaction.cpp rolls back what dead writers left there).
//
// A look is still good while the directory's identity and times are as they were and every
// journal of another process seen then is still locked by its living owner. The times are read
// past the attribute cache of network file systems. A journal made within one tick of the file
// system's clock after a look would leave the times unchanged: its maker moves them on before
// the journal is first written (JournalPool::create), so the look is never trusted over it.
#include "File.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace xb::detail {

struct DirectoryStamp {
    uint64_t device = 0, inode = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const DirectoryStamp&) const = default;
};

// The directory's stamp as the file server has it now; none when it cannot be read.
std::optional<DirectoryStamp> directoryStamp(const std::string& directory);

// Remembers, per directory, its stamp before a full look and the journals of live writers found.
class DirectoryLooks {
public:
    static DirectoryLooks& instance();
    // True when the last look at `directory` still holds.
    bool stillGood(const std::string& directory);
    // Records a full look: `stamp` read before the directory was listed, `liveJournals` the
    // paths of the journals other processes held locked.
    void remember(const std::string& directory, std::optional<DirectoryStamp> stamp,
                  const std::vector<std::string>& liveJournals);

private:
    DirectoryLooks() = default;
    struct Look {
        DirectoryStamp stamp;
        std::vector<std::unique_ptr<File>> journals;  // opened to probe their owners' locks
    };
    std::mutex mutex_;
    std::map<std::string, Look> looks_;
};

} // namespace xb::detail
