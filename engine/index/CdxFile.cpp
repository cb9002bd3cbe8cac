/*
 * Reads and writes compound index files, whose directory tag at offset 0 maps each tag name,
 * upper-cased and padded to ten characters, to the offset of that tag's two-page header, which is
 * followed by the tag's tree. CdxFile owns the PagedFile. Its path-based open wraps the file with
 * journaled(), so writes made through it join the thread's transaction. CdxOrder presents one tag
 * as an IndexOrder and takes a shared or exclusive page lock around each call. Tag changes
 * (addTag, removeTag, rewrite) edit the directory under an exclusive lock.
 */
#include "CdxFile.h"

#include "../Error.h"
#include "../Transaction.h"

#include <algorithm>

namespace xb {

namespace {

constexpr uint64_t kCdxLockOffset = 0x7FFFFFFE;
constexpr int kTagNameLength = 10;

// The directory's keys are tag names, so its key length is the fixed name width; checkHeader
// relies on that width to recognise a compound file.
CdxTagHeader directoryHeader(uint32_t root) {
    CdxTagHeader h;
    h.root = root;
    h.keyLength = kTagNameLength;
    h.options = 0xE0;
    return h;
}

// A tag as an order. A descending tag keeps its entries ascending in the tree and is
// read from the end, so forward and backward trade places; a unique tag takes a new
// entry only when no entry of its key is there.
class CdxOrder : public IndexOrder {
public:
    CdxOrder(CdxFile& file, uint64_t header, char pad, std::string name)
        : file_(file), tag_(file.pages(), header, pad), name_(std::move(name)) {
        PageLock lock(file_.pages(), false);
        CdxTagHeader h = tag_.header();
        // Bit 0x01 is the same unique flag that writeTag sets.
        unique_ = (h.options & 0x01) != 0;
        descending_ = h.descending;
    }

    IndexFormat format() const override { return IndexFormat::Cdx; }
    OrderInfo info() override {
        PageLock lock(file_.pages(), false);
        CdxTagHeader h = tag_.header();
        OrderInfo i;
        i.name = name_;
        i.expression = h.expression;
        i.condition = h.condition;
        i.keyLength = h.keyLength;
        i.unique = (h.options & 0x01) != 0;
        i.descending = h.descending;
        return i;
    }
    int compare(const IndexEntry& a, const IndexEntry& b) const override {
        return descending_ ? compareEntries(b, a) : compareEntries(a, b);
    }
    void insert(const IndexEntry& e) override {
        PageLock lock(file_.pages(), true);
        // On a unique tag, an entry whose key is already present is dropped without error. For
        // example, a second record with key "ABC" leaves the tag holding only the first one.
        if (unique_ && hasKey(e.key)) return;
        tag_.insert(e);
    }
    void insertSorted(const std::vector<IndexEntry>& sorted) override {
        PageLock lock(file_.pages(), true);
        // The unique case inserts entries one at a time, so hasKey also sees entries added earlier
        // in the same batch and keeps only the first of equal keys.
        if (!unique_) return tag_.insertSorted(sorted);
        for (const auto& e : sorted)
            if (!hasKey(e.key)) tag_.insert(e);
    }
    bool remove(const IndexEntry& e) override {
        PageLock lock(file_.pages(), true);
        return tag_.remove(e);
    }
    std::vector<IndexEntry> forward(const Bound& from, size_t max) override {
        PageLock lock(file_.pages(), false);
        // The tree of a descending tag stays ascending, so reading it forward means walking the
        // tree backward.
        return descending_ ? tag_.backward(from, max) : tag_.forward(from, max);
    }
    std::vector<IndexEntry> backward(const Bound& from, size_t max) override {
        PageLock lock(file_.pages(), false);
        return descending_ ? tag_.forward(from, max) : tag_.backward(from, max);
    }
    void forEach(const std::function<bool(const IndexEntry&)>& visit) override {
        PageLock lock(file_.pages(), false);
        descending_ ? tag_.forEachBackward(visit) : tag_.forEach(visit);
    }
    uint64_t pagesRead() const override { return tag_.pagesRead(); }
    // These let a caller hold the page lock across several calls; each method above still takes
    // its own PageLock.
    void lock(bool exclusive) override { exclusive ? file_.pages().lockExclusive() : file_.pages().lockShared(); }
    void unlock() override { file_.pages().unlock(); }
    uint32_t changeCounter() override { return file_.changeCounter(); }

private:
    bool hasKey(const std::string& key) {
        // Seeks the first entry at or after a bound built from the key, then checks that the entry
        // really has that key rather than a greater one.
        auto found = tag_.forward(Bound{key, 0, true}, 1);
        return !found.empty() && compareToBound(found[0], Bound{key, 0, true}) == 0;
    }

    CdxFile& file_;
    CdxTag tag_;
    std::string name_;
    bool unique_ = false;
    bool descending_ = false;
};

} // namespace

// Builds the directory key for a tag name: upper-cased, cut to ten characters and padded with
// spaces. "orders" becomes "ORDERS" plus four spaces, and "customername" becomes "CUSTOMERNA".
std::string cdxTagKey(const std::string& name) {
    std::string key = upperAscii(name).substr(0, kTagNameLength);
    key.resize(kTagNameLength, ' ');
    return key;
}

CdxFile::CdxFile(std::unique_ptr<File> file, bool readOnly)
    : pages_(std::make_unique<PagedFile>(std::move(file), kCdxPage, kCdxLockOffset, readOnly, ChangeCounterField{8, 4, true})) {
    checkHeader();
}

void CdxFile::checkHeader() {
    PageLock lock(*pages_, false);
    // A valid file holds at least three pages: the two directory header pages and the directory's
    // root node, as create writes them.
    if (pages_->end() < 3 * kCdxPage) pages_->corrupt("plik krótszy niż nagłówek");
    CdxTagHeader h = readCdxTagHeader(*pages_, 0);
    if (h.keyLength != kTagNameLength) pages_->corrupt("to nie jest złożony plik indeksu");
}

std::unique_ptr<CdxFile> CdxFile::open(const std::string& path, bool readOnly) {
    return open(journaled(openFile(path, readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite)), readOnly);
}

std::unique_ptr<CdxFile> CdxFile::open(std::unique_ptr<File> file, bool readOnly) {
    return std::unique_ptr<CdxFile>(new CdxFile(std::move(file), readOnly));
}

// Opens the file with CreateNew and without journaled(), so the new file is written outside any
// transaction. Its layout is the directory header (root at page 2) followed by an empty root node.
void CdxFile::create(const std::string& path) {
    auto file = openFile(path, OpenMode::CreateNew);
    std::vector<uint8_t> image = buildCdxTagHeader(directoryHeader(2 * kCdxPage));
    CdxNode root;
    root.attributes = 3;
    std::vector<uint8_t> page;
    encodeCdxNode(root, kTagNameLength, ' ', page);
    image.insert(image.end(), page.begin(), page.end());
    file->writeAt(0, image.data(), image.size());
}

uint32_t CdxFile::changeCounter() { return pages_->changeCounter(); }

std::vector<std::pair<std::string, uint32_t>> CdxFile::tags() {
    PageLock lock(*pages_, false);
    CdxTag directory(*pages_, 0, ' ');
    std::vector<std::pair<std::string, uint32_t>> out;
    directory.forEach([&](const IndexEntry& e) {
        std::string name = e.key;
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
        out.emplace_back(name, e.recno);
        // Returning false stops the walk, so at most 1000 tags are listed.
        return out.size() < 1000;
    });
    return out;
}

std::unique_ptr<IndexOrder> CdxFile::order(const std::string& tag, char pad) {
    for (const auto& [name, offset] : tags())
        if (equalsIgnoreCase(name, tag)) return std::make_unique<CdxOrder>(*this, offset, pad, name);
    throw Error(ErrorCode::NotFound, "Nie ma tagu '" + tag + "'", path());
}

void CdxFile::writeTag(const CdxTagDefinition& definition) {
    // Takes no lock itself; addTag and rewrite call it while holding the exclusive lock. The
    // header pages are reserved before the tree is built, and the header offset is stored in the
    // directory entry's record-number field.
    uint64_t header = pages_->allocate(2);
    uint32_t root = CdxTag::buildTree(*pages_, definition.sorted, definition.keyLength, definition.pad);
    CdxTagHeader h;
    h.root = root;
    h.keyLength = definition.keyLength;
    // Bit 0x08 marks a tag with a condition and bit 0x01 a unique tag.
    h.options = static_cast<uint8_t>(0x60 | (definition.condition.empty() ? 0 : 0x08) | (definition.unique ? 0x01 : 0));
    h.descending = definition.descending;
    h.expression = definition.expression;
    h.condition = definition.condition;
    std::vector<uint8_t> bytes = buildCdxTagHeader(h);
    pages_->write(header, std::vector<uint8_t>(bytes.begin(), bytes.begin() + kCdxPage));
    pages_->write(header + kCdxPage, std::vector<uint8_t>(bytes.begin() + kCdxPage, bytes.end()));
    CdxTag directory(*pages_, 0, ' ');
    directory.insert({cdxTagKey(definition.name), static_cast<uint32_t>(header)});
}

void CdxFile::addTag(const CdxTagDefinition& definition) {
    PageLock lock(*pages_, true);
    // Removing any tag of the same name first keeps the directory from holding two entries for one
    // name.
    removeTag(definition.name);
    writeTag(definition);
}

bool CdxFile::removeTag(const std::string& name) {
    PageLock lock(*pages_, true);
    for (const auto& [tag, offset] : tags()) {
        if (!equalsIgnoreCase(tag, name)) continue;
        CdxTag directory(*pages_, 0, ' ');
        // The directory key is rebuilt from the stored name, and the offset must match for the
        // entry to be removed.
        return directory.remove({cdxTagKey(tag), offset});
    }
    return false;
}

void CdxFile::rewrite(const std::vector<CdxTagDefinition>& definitions) {
    PageLock lock(*pages_, true);
    // Resets the paged file, then lays out the directory header and an empty root again, as create
    // does, before writing each definition in order.
    pages_->restart();
    std::vector<uint8_t> header = buildCdxTagHeader(directoryHeader(2 * kCdxPage));
    pages_->allocate(3);
    pages_->write(0, std::vector<uint8_t>(header.begin(), header.begin() + kCdxPage));
    pages_->write(kCdxPage, std::vector<uint8_t>(header.begin() + kCdxPage, header.end()));
    CdxNode root;
    root.attributes = 3;
    std::vector<uint8_t> page;
    encodeCdxNode(root, kTagNameLength, ' ', page);
    pages_->write(2 * kCdxPage, std::move(page));
    for (const auto& definition : definitions) writeTag(definition);
}

} // namespace xb
