// Feeds arbitrary bytes to the reader of the headquarters' delivered file: the header and
// trailer checks, then the unpacking into a work directory and the taking of the reference
// files into an import directory. Must never crash or hang, and never write a file anywhere
// but those two directories.
#include "DeliveredFile.h"
#include "PackageFile.h"
#include "ReferenceFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// One directory of the run, holding only the work and import directories; removed at exit.
char runDir[] = "/tmp/fuzz-delivered-XXXXXX";

const fs::path& top() {
    static const fs::path path = [] {
        if (!mkdtemp(runDir)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(runDir, ignored);
        });
        return fs::path(runDir);
    }();
    return path;
}

void emptied(const fs::path& dir) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ewidor::DeliveredEnds ends = ewidor::DeliveredFile::EndsOf(bytes);
    (void)ewidor::DeliveredFile::Refusal(ends, "plik.zvq", 2026);
    const fs::path work = top() / "IMPORT" / "Z_PLIKU", import = top() / "IMPORT";
    emptied(work);
    try {
        (void)ewidor::DeliveredFile::Unpack(bytes, work.string(), import.string() + "/", 2026);
    } catch (const ewidor::PackageFileError&) {
    } catch (const ewidor::ReferenceFileError&) {
    }
    // Only the two directories may hold anything.
    for (const auto& entry : fs::directory_iterator(top()))
        if (entry.path() != import) std::abort();
    for (const auto& entry : fs::directory_iterator(import))
        if (entry.path() != work &&
            !ewidor::ReferenceFiles::Find(entry.path().filename().string(), 2026))
            std::abort();
    emptied(import);
    return 0;
}
