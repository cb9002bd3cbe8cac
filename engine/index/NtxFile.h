#pragma once
// A single-order index file (.ntx, Clipper format): a B tree of 1024-byte pages
// whose items hold (child page, record, key); every item of an interior page is
// itself an entry. Layout in engine/index/FORMAT.md.
//
// Descending files keep their keys in descending order in the tree itself (as Clipper
// and Harbour write them); unique files hold the first record of each key only.
// Pages emptied by removals go to the header's free list and are taken again first.
//
// Locking: byte 1 000 000 000 of the .ntx file, shared to read and exclusive to
// change (the Clipper index lock); the header's update counter (bytes 2-3) grows
// with every change.
#include "IndexOrder.h"
#include "PagedFile.h"

#include <memory>

namespace xb {

struct NtxNode {
    std::vector<IndexEntry> entries;
    std::vector<uint32_t> children;  // entries.size() + 1 page offsets, 0 = none
};

struct NtxHeader {
    uint16_t signature = 6;
    uint32_t root = 0;
    int keyLength = 0;
    int decimals = 0;
    int maxItems = 0;
    uint32_t freePage = 0;  // head of the list of pages freed by removals, 0 when none
    bool unique = false;
    bool descending = false;
    std::string expression, condition;
};

NtxNode decodeNtxNode(const uint8_t* page, const NtxHeader& h);
std::vector<uint8_t> encodeNtxNode(const NtxNode& node, const NtxHeader& h);
int ntxMaxItems(int keyLength);

class NtxFile : public IndexOrder {
public:
    static std::unique_ptr<NtxFile> open(const std::string& path, bool readOnly);
    static std::unique_ptr<NtxFile> open(std::unique_ptr<File> file, bool readOnly);
    // Creates the file with these sorted entries; throws AlreadyExists unless `replace`.
    // `sorted` is in the order's own order (compare()); a unique order keeps the first record of each key.
    static void create(const std::string& path, const std::string& expression, const std::string& condition, int keyLength,
                       int decimals,
                       const std::vector<IndexEntry>& sorted, bool replace, bool unique = false, bool descending = false);

    const std::string& path() const { return pages_->path(); }
    PagedFile& pages() { return *pages_; }
    NtxHeader header();
    // Rebuilds the tree from sorted entries (reindex), keeping the header's expression.
    void rewrite(const std::vector<IndexEntry>& sorted);

    IndexFormat format() const override { return IndexFormat::Ntx; }
    OrderInfo info() override;
    int compare(const IndexEntry& a, const IndexEntry& b) const override;
    void insert(const IndexEntry& e) override;
    bool remove(const IndexEntry& e) override;
    std::vector<IndexEntry> forward(const Bound& from, size_t max) override;
    std::vector<IndexEntry> backward(const Bound& from, size_t max) override;
    void forEach(const std::function<bool(const IndexEntry&)>& visit) override;
    uint64_t pagesRead() const override { return pagesRead_; }
    void lock(bool exclusive) override { exclusive ? pages_->lockExclusive() : pages_->lockShared(); }
    void unlock() override { pages_->unlock(); }
    uint32_t changeCounter() override;

private:
    explicit NtxFile(std::unique_ptr<File> file, bool readOnly);
    NtxNode load(uint32_t offset, const NtxHeader& h);
    void store(uint32_t offset, const NtxNode& node, const NtxHeader& h);
    void setRoot(uint32_t root);
    void setFreePage(uint32_t page);
    // A page for a new node: the first freed page when there is one, else a fresh one.
    uint32_t newPage(NtxHeader& h);
    void freePage(NtxHeader& h, uint32_t page);
    struct Step {
        uint32_t offset;
        NtxNode node;
        size_t index;  // child taken below this node
    };
    // Stores the last node of `path` (a leaf that lost an entry) and its parent, merging the
    // leaf with a neighbour when both fit one page, so that removals free pages for later inserts.
    void storeAfterRemoval(std::vector<Step>& path, NtxHeader& h);
    // Moves one entry of the overfull leaf path[level] to a neighbour leaf with room; false when none has.
    bool shiftToNeighbour(std::vector<Step>& path, size_t level, const NtxHeader& h);
    bool sameKeyOnPath(const std::vector<Step>& path, const IndexEntry& entry) const;
    void collectForward(uint32_t page, const NtxHeader& h, const std::function<bool(const IndexEntry&)>& wanted,
                        size_t max, std::vector<IndexEntry>& out, int depth);
    void collectBackward(uint32_t page, const NtxHeader& h, const std::function<bool(const IndexEntry&)>& wanted,
                         size_t max, std::vector<IndexEntry>& out, int depth);
    static uint32_t buildTree(PagedFile& pages, const NtxHeader& h, const std::vector<IndexEntry>& sorted);

    std::unique_ptr<PagedFile> pages_;
    uint64_t pagesRead_ = 0;
    bool descending_ = false;  // from the header at open; the order's direction never changes
};

} // namespace xb
