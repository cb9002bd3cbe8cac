#pragma once
// The new reference tables made ready beside the site's tables before a load commits: each
// file of ImportDir checked (the engine's table check and the fields of its site table), the
// tables that need an index built in a work directory, and every new file copied next to the
// file it replaces under a temporary name. Registering them with a transaction (Commit) makes
// the renames part of its commit: a process killed before or during it leaves the old tables,
// which the engine's journal puts back at the next open.
//
// Nothing of the site changes here. Leftovers of a killed load (the work directory, temporary
// files) are removed by RemoveLeftovers before the next one starts.
#include "ReferenceFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xb {
class Transaction;
}

namespace ewidor {

struct StagedFile {
    const ReferenceFile* file;
    std::string source; // in ImportDir
    std::string target; // the site's table it feeds
};

class ReferenceStaging {
public:
    ReferenceStaging(std::string dataRoot, std::string yearDir, std::string importDir, int year);
    ~ReferenceStaging();
    ReferenceStaging(const ReferenceStaging&) = delete;
    ReferenceStaging& operator=(const ReferenceStaging&) = delete;

    // The reference files ImportDir holds, in the order of the table.
    const std::vector<StagedFile>& Present() const { return present_; }
    // The first file that cannot be loaded, with the reason; none when all can.
    std::optional<std::string> Problem() const;
    // Builds the new files (throws xb::Error); a central orders file is left for the merge
    // when the year has a catalogue already. `step` runs after each file.
    void Prepare(const std::function<void()>& step = {});
    // The central orders file to merge, none when there is none or it replaces the catalogue.
    std::optional<std::string> OrdersToMerge() const;
    // Whether the catalogue of orders is created from the central file.
    bool CatalogueCreated() const { return catalogueCreated_; }
    // The largest ID_ZL of a catalogue created here (0 otherwise).
    int CreatedHighestId() const { return createdHighestId_; }
    // Puts every prepared file in the place of its target at the commit of `transaction`.
    void Commit(xb::Transaction& transaction);

    static constexpr const char* kWorkDir = "WCZYT_CT";
    static constexpr const char* kTempSuffix = ".ctn";
    static void RemoveLeftovers(const std::string& dataRoot, const std::string& yearDir);

private:
    std::string stageTable(const StagedFile& staged); // in the work directory, indexed
    void placeBeside(const std::string& built, const std::string& target);

    std::string dataRoot_, yearDir_, importDir_, workDir_;
    int year_;
    std::vector<StagedFile> present_;
    std::vector<std::pair<std::string, std::string>> replacements_; // temporary, target
    bool catalogueCreated_ = false;
    int createdHighestId_ = 0;
};

} // namespace ewidor
