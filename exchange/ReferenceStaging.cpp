/*
 * Checks and builds the new reference tables of one load without touching the site. The
 * constructor matches each known reference file to the file of ImportDir named for the year, and
 * to the site table it feeds. Problem checks those files. Prepare builds the tables that need it
 * in the work directory and copies every result beside its target under kTempSuffix, recording
 * each pair. Commit hands all pairs to a transaction. The destructor removes the pairs that were
 * never handed over and the work directory, and RemoveLeftovers cleans what a killed process left.
 */
#include "ReferenceStaging.h"

#include "Error.h"
#include "File.h"
#include "OrderMerge.h"
#include "Paths.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"
#include "Transaction.h"

#include <filesystem>

namespace ewidor {
namespace {

namespace fs = std::filesystem;

// Numeric and Float count as one type, so a field of either type matches a site field of either
// type.
bool numeric(xb::FieldType type) {
    return type == xb::FieldType::Numeric || type == xb::FieldType::Float;
}

// The fields the site table needs that the file lacks or holds with another type. The
// categories' columns of the cost centres follow the site's categories and are not required.
std::optional<std::string> missingField(const std::string& path, const TableDef& def) {
    // Opening can throw xb::Error, which Problem turns into the reason. Only the first mismatch is
    // reported.
    auto table = xb::Table::open(path, xb::OpenOptions{.readOnly = true});
    const xb::Schema& schema = table->schema();
    for (const xb::FieldDef& wanted : def.fields) {
        if (wanted.name.rfind("GRUPA_", 0) == 0) continue;
        const int at = schema.indexOf(wanted.name);
        if (at < 0) return "brak pola " + wanted.name;
        const xb::FieldType type = schema.field(at).type;
        if (type != wanted.type && !(numeric(type) && numeric(wanted.type)))
            return "pole " + wanted.name + " jest innego typu";
    }
    return std::nullopt;
}

// The .cdx index beside a table: a/b/MAPA.DBF gives MAPA.cdx in a/b, matched case-insensitively to
// a file already there.
std::string indexPathOf(const std::string& tablePath) {
    const fs::path p(tablePath);
    return pathNoCase(p.parent_path().string() + "/", p.stem().string() + ".cdx");
}

// Used only for cleanup, so a missing path or a failed removal is ignored.
void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

} // namespace

ReferenceStaging::ReferenceStaging(std::string dataRoot, std::string yearDir, std::string importDir,
                                   int year)
    : dataRoot_(std::move(dataRoot)), yearDir_(std::move(yearDir)),
      importDir_(std::move(importDir)), workDir_(dataRoot_ + kWorkDir + "/"), year_(year) {
    // Present() keeps the order of ReferenceFiles::All(), and a file absent from ImportDir is
    // skipped. The site table's DirKind decides whether the target lies in the data root or in the
    // year directory.
    const TableCatalogue catalogue;
    for (const ReferenceFile& file : ReferenceFiles::All()) {
        const auto source = findNoCase(importDir_, ReferenceFiles::FileName(file, year_));
        if (!source) continue;
        const TableDef& site = catalogue.site(file.siteTable);
        const std::string& dir = site.dir == DirKind::Root ? dataRoot_ : yearDir_;
        present_.push_back({&file, *source, pathNoCase(dir, site.fileName)});
    }
}

// Commit empties replacements_, so after it only the work directory is removed here. Before
// Commit, every temporary copy is deleted as well.
ReferenceStaging::~ReferenceStaging() {
    for (const auto& [temp, target] : replacements_)
        removeQuietly(temp);
    removeQuietly(workDir_);
}

// Needs no staging object. It removes the work directory and every entry of the data root and the
// year directory whose name ends in kTempSuffix and is longer than the suffix. A directory that
// cannot be read is skipped.
void ReferenceStaging::RemoveLeftovers(const std::string& dataRoot, const std::string& yearDir) {
    removeQuietly(fs::path(dataRoot) / kWorkDir);
    for (const std::string& dir : {dataRoot, yearDir}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir, error)) {
            const std::string name = entry.path().filename().string();
            const std::string suffix = kTempSuffix;
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                removeQuietly(entry.path());
        }
    }
}

// Checks the files in Present() order and stops at the first problem. The engine's damage check
// runs first, then the fields are compared with the reference definition for the file's stem. Any
// engine error while opening becomes the reason.
std::optional<std::string> ReferenceStaging::Problem() const {
    const TableCatalogue catalogue;
    for (const StagedFile& staged : present_) {
        const std::string name = fs::path(staged.source).filename().string();
        std::optional<std::string> why = ReferenceFiles::Damage(staged.source);
        try {
            if (!why) why = missingField(staged.source, catalogue.reference(staged.file->stem));
        } catch (const xb::Error& e) {
            why = e.what();
        }
        if (why) return "Zbiór " + name + " nie nadaje się do wczytania:\n" + *why;
    }
    return std::nullopt;
}

// Meaningful only after Prepare, which sets catalogueCreated_; before Prepare, any orders file is
// returned.
std::optional<std::string> ReferenceStaging::OrdersToMerge() const {
    for (const StagedFile& staged : present_)
        if (staged.file->way == LoadWay::Orders && !catalogueCreated_) return staged.source;
    return std::nullopt;
}

// The pair is recorded before the sync, so a failing sync still leaves the copy for the destructor
// to remove. The sync puts the copy on disk before the transaction renames it.
void ReferenceStaging::placeBeside(const std::string& built, const std::string& target) {
    const std::string temp = target + kTempSuffix;
    fs::copy_file(built, temp, fs::copy_options::overwrite_existing);
    replacements_.emplace_back(temp, target);
    xb::openFile(temp, xb::OpenMode::ReadWrite)->sync();
}

std::string ReferenceStaging::stageTable(const StagedFile& staged) {
    const TableCatalogue catalogue;
    const TableDef& def = catalogue.site(staged.file->siteTable);
    const std::string path = workDir_ + def.fileName;
    if (staged.file->way == LoadWay::Orders) {
        // The catalogue gets its own layout; a central file without identifiers gets them
        // numbered from 1 (an order without a number gets none).
        TableFactory::Create(def, workDir_);
        auto central = xb::Table::open(staged.source, xb::OpenOptions{.readOnly = true});
        auto orders = xb::Table::open(path, xb::OpenOptions{.exclusive = true});
        xb::copyRecords(*central, *orders);
        if (central->schema().indexOf("ID_ZL") < 0) {
            // Example: records with NR_ZLEC "A", empty and "B" get ID_ZL 1, 0 and 2.
            int next = 1;
            for (uint32_t recno = 1; recno <= orders->recordCount(); ++recno) {
                xb::Record r = orders->read(recno);
                r.set("ID_ZL", static_cast<double>(r.text("NR_ZLEC").empty() ? 0 : next++));
                orders->write(recno, r);
            }
        }
        // Kept for load, which raises Licznik.dbf to this value when the catalogue is created.
        createdHighestId_ = OrderMerge::HighestId(*orders);
        return path;
    }
    // For the other rebuilt tables, the copy is packed under the site's code page. The table
    // closes at the end of this block, before the index tags are built on the file.
    fs::copy_file(staged.source, path, fs::copy_options::overwrite_existing);
    {
        xb::OpenOptions options{.exclusive = true};
        options.codePage = def.codePage;
        xb::Table::open(path, options)->pack();
    }
    TableFactory::CreateIndexTags(def, path);
    return path;
}

void ReferenceStaging::Prepare(const std::function<void()>& step) {
    // Starts from an empty work directory, so no file of an earlier run is staged.
    removeQuietly(workDir_);
    fs::create_directories(workDir_);
    for (const StagedFile& staged : present_) {
        const LoadWay way = staged.file->way;
        // There are three ways. An orders file with an existing catalogue is left to OrderMerge. A
        // rebuilt table, or an orders file with no catalogue, is staged together with its .cdx.
        // Any other file is copied beside its target as it came.
        if (way == LoadWay::Orders && xb::fileExists(staged.target)) {
            // merged into the catalogue inside the transaction
        } else if (way == LoadWay::Rebuild || way == LoadWay::Orders) {
            const std::string built = stageTable(staged);
            placeBeside(built, staged.target);
            placeBeside(indexPathOf(built), indexPathOf(staged.target));
            catalogueCreated_ = catalogueCreated_ || way == LoadWay::Orders;
        } else {
            placeBeside(staged.source, staged.target);
        }
        // Runs for every present file, the skipped orders file included, which matches the count
        // Run gives the wait box.
        if (step) step();
    }
}

// Must follow Prepare. A second call registers nothing.
void ReferenceStaging::Commit(xb::Transaction& transaction) {
    for (const auto& [temp, target] : replacements_)
        transaction.replace(temp, target);
    replacements_.clear(); // the transaction owns them now: renamed at commit, dropped otherwise
}

} // namespace ewidor
