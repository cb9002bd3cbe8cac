#pragma once
// One tag of a CDX file: a B+ tree of 512-byte nodes below a 1024-byte tag header.
// Interior entries carry the greatest (key, record) of their child. The compound
// file's directory of tag names is a tag of the same kind at offset 0.
// Callers hold the PagedFile lock scope (CdxFile does) around every call.
#include "CdxNode.h"
#include "PagedFile.h"

namespace xb {

struct CdxTagHeader {
    uint32_t root = 0;
    int keyLength = 0;
    uint8_t options = 0;
    bool descending = false;
    std::string expression, condition;
};

CdxTagHeader readCdxTagHeader(PagedFile& file, uint64_t offset);
std::vector<uint8_t> buildCdxTagHeader(const CdxTagHeader& h);

class CdxTag {
public:
    CdxTag(PagedFile& file, uint64_t headerOffset, char pad);

    uint64_t headerOffset() const { return header_; }
    CdxTagHeader header();  // read now

    void insert(const IndexEntry& e);
    // Inserts many entries, sorted, filling each leaf they fall into before writing it.
    void insertSorted(const std::vector<IndexEntry>& sorted);
    bool remove(const IndexEntry& e);
    std::vector<IndexEntry> forward(const Bound& from, size_t max);
    std::vector<IndexEntry> backward(const Bound& from, size_t max);
    void forEach(const std::function<bool(const IndexEntry&)>& visit);
    // Every entry from the last to the first.
    void forEachBackward(const std::function<bool(const IndexEntry&)>& visit);
    uint64_t pagesRead() const { return pagesRead_; }

    // Writes a complete tree for sorted entries into fresh pages; returns the root offset.
    static uint32_t buildTree(PagedFile& file, const std::vector<IndexEntry>& sorted, int keyLength, char pad);

private:
    // A node on the path of a change: shared with the page cache until it is edited.
    struct Step {
        uint32_t offset;
        std::shared_ptr<const CdxNode> shared;
        size_t index;  // entry taken in this node
        std::shared_ptr<CdxNode> owned; // the edited node, once there is one
        size_t inserted = SIZE_MAX;     // a leaf's one new entry, when that is its only change

        const CdxNode& node() const { return owned ? *owned : *shared; }
        std::shared_ptr<const CdxNode> current() const { return owned ? owned : shared; }
        // Only in a change: the edited node is always written (or freed) before the scope ends.
        // A node nobody but the page cache holds is edited where it lies, sparing a copy of its
        // keys: a scope that fails drops the whole cache, so the bytes and the node never part.
        CdxNode& edit() {
            if (!owned)
                owned = shared.use_count() <= 2 ? std::const_pointer_cast<CdxNode>(shared)
                                                : std::make_shared<CdxNode>(*shared);
            return *owned;
        }
    };
    // The node at `offset`, decoded once while its page stays cached.
    std::shared_ptr<const CdxNode> load(uint32_t offset);
    // Root and key length from the header's first page (the expression pool is not needed).
    uint32_t readRoot();
    // Writes a node and keeps it as the page's decoded form.
    void store(uint32_t offset, std::shared_ptr<const CdxNode> node);
    // Path from the root to the leaf holding the first entry for which `after` is true
    // (the last leaf when none is); the leaf's index is that entry's position.
    template <class After> std::vector<Step> descend(const After& after);
    void setRoot(uint32_t root);
    void fixUp(std::vector<Step>& path);
    void replaceInParent(std::vector<Step>& path, size_t level, std::vector<std::pair<IndexEntry, uint32_t>> items);
    uint32_t newPage();
    void freePage(uint32_t offset);
    void relink(uint32_t offset, bool leftSide, uint32_t to);

    PagedFile& file_;
    uint64_t header_;
    char pad_;
    int keyLength_ = 0;
    uint64_t pagesRead_ = 0;
};

} // namespace xb
