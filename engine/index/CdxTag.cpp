/*
 * Reads and changes one tag's B+tree inside a CDX file through PagedFile, and builds a fresh tree
 * from sorted entries. Each operation reads the root offset and key length from the tag header
 * page, then descend walks from the root to a leaf and records one Step per level. Insert and
 * remove edit the leaf, and fixUp then writes edited nodes from the bottom up: it updates parent
 * separators, splits pages that overflow, frees emptied non-root pages and adds a new root when
 * the root splits. Each interior entry is the last entry of its child, leaves are chained through
 * left and right offsets for scans, and freed pages form a list headed at offset 4 of the file
 * header.
 */
#include "CdxTag.h"

#include "../Error.h"
#include "Bytes.h"

#include <algorithm>
#include <cstring>

namespace xb {

using namespace bytes;

namespace {

// A path longer than this is taken as a cycle in the tree.
constexpr size_t kMaxDepth = 64;


// The NUL-terminated string at `at`: empty when at lies outside the pool, running to the pool's
// end when no NUL follows.
std::string poolString(const std::vector<uint8_t>& pool, size_t at) {
    if (at >= pool.size()) return {};
    size_t end = at;
    while (end < pool.size() && pool[end] != 0) ++end;
    return std::string(reinterpret_cast<const char*>(pool.data() + at), end - at);
}

} // namespace

CdxTagHeader readCdxTagHeader(PagedFile& file, uint64_t offset) {
    // A tag header spans two pages: fixed fields in the first, the expression and condition
    // strings in the second.
    const std::vector<uint8_t> head = file.page(offset);
    const std::vector<uint8_t>& pool = file.page(offset + kCdxPage);
    CdxTagHeader h;
    h.root = le32(head.data());
    h.keyLength = le16(head.data() + 12);
    h.options = head[14];
    h.descending = le16(head.data() + 502) != 0;
    if (h.keyLength < 1 || h.keyLength > 240) file.corrupt("długość klucza " + std::to_string(h.keyLength));
    size_t forAt = le16(head.data() + 504), forLength = le16(head.data() + 506);
    size_t keyAt = le16(head.data() + 508);
    h.expression = poolString(pool, keyAt);
    // With no usable condition offset, the condition is taken to follow the expression and its
    // NUL, where buildCdxTagHeader puts it.
    if (forAt == 0 || forAt >= kCdxPage) forAt = h.expression.size() + 1;
    // forLength includes the NUL, as buildCdxTagHeader writes it, so more than 1 means a non-empty
    // condition; option bit 0x08 also makes it read.
    if (forLength > 1 || (h.options & 0x08)) h.condition = poolString(pool, forAt);
    return h;
}

// The expression goes at pool offset 0 and the condition after its NUL. Offset 508 stays zero,
// which readCdxTagHeader reads as the expression's offset.
std::vector<uint8_t> buildCdxTagHeader(const CdxTagHeader& h) {
    std::vector<uint8_t> b(2 * kCdxPage, 0);
    putLe32(b.data(), h.root);
    putLe16(b.data() + 12, static_cast<uint32_t>(h.keyLength));
    b[14] = h.options;
    b[15] = 1;
    // Expression capped at 220 bytes and condition at what the pool page leaves after both NULs,
    // so the zero fill terminates both.
    size_t keyLength = std::min<size_t>(h.expression.size(), 220);
    size_t forLength = std::min<size_t>(h.condition.size(), kCdxPage - keyLength - 2);
    putLe16(b.data() + 502, h.descending ? 1 : 0);
    // Offset 504 gets the condition's pool offset; 506 and 510 get lengths that count the NUL.
    putLe16(b.data() + 504, static_cast<uint32_t>(keyLength + 1));
    putLe16(b.data() + 506, static_cast<uint32_t>(forLength + 1));
    putLe16(b.data() + 510, static_cast<uint32_t>(keyLength + 1));
    std::memcpy(b.data() + kCdxPage, h.expression.data(), keyLength);
    std::memcpy(b.data() + kCdxPage + keyLength + 1, h.condition.data(), forLength);
    return b;
}

CdxTag::CdxTag(PagedFile& file, uint64_t headerOffset, char pad) : file_(file), header_(headerOffset), pad_(pad) {}

CdxTagHeader CdxTag::header() {
    CdxTagHeader h = readCdxTagHeader(file_, header_);
    keyLength_ = h.keyLength;
    return h;
}

// Read on each operation, so every operation sees the current root, and keyLength_ is set before
// keys are padded and nodes decoded.
uint32_t CdxTag::readRoot() {
    const std::vector<uint8_t>& head = file_.page(header_);
    keyLength_ = le16(head.data() + 12);
    if (keyLength_ < 1 || keyLength_ > 240) file_.corrupt("długość klucza " + std::to_string(keyLength_));
    return le32(head.data());
}

std::shared_ptr<const CdxNode> CdxTag::load(uint32_t offset) {
    // Offsets inside the first two pages and the none marker are rejected before any read.
    if (offset == kCdxNone || offset < 2 * kCdxPage) file_.corrupt("zły adres strony " + std::to_string(offset));
    ++pagesRead_;
    try {
        return file_.decoded<CdxNode>(
            offset, [&](const uint8_t* page) { return decodeCdxNode(page, keyLength_, pad_); });
    } catch (const Error& e) {
        // decodeCdxNode's message names no page; the offset is added here.
        file_.corrupt(std::string(e.what()) + ", strona " + std::to_string(offset));
    }
}

void CdxTag::store(uint32_t offset, std::shared_ptr<const CdxNode> node) {
    std::vector<uint8_t> bytes;
    // Callers size nodes to fit before storing, so a failure here is reported as corruption.
    if (!encodeCdxNode(*node, keyLength_, pad_, bytes)) file_.corrupt("strona nie mieści kluczy");
    file_.write(offset, std::move(bytes), std::move(node));
}

void CdxTag::setRoot(uint32_t root) {
    std::vector<uint8_t> head = file_.page(header_);
    putLe32(head.data(), root);
    file_.write(header_, std::move(head));
}

uint32_t CdxTag::newPage() {
    // Free pages are listed in the file header (offset 4), each pointing to the next.
    std::vector<uint8_t> head = file_.page(0);
    uint32_t free = le32(head.data() + 4);
    // The list head is taken only if it is page-aligned, lies past the first two pages and ends
    // inside the file; otherwise a fresh page is allocated and the list is left as it is.
    if (free != 0 && free != kCdxNone && free % kCdxPage == 0 && free >= 2 * kCdxPage && free + kCdxPage <= file_.end()) {
        // A free page keeps the next free page at its offset 4, where freePage puts it.
        uint32_t next = le32(file_.page(free).data() + 4);
        putLe32(head.data() + 4, next);
        file_.write(0, std::move(head));
        return free;
    }
    uint64_t at = file_.allocate(1);
    // Past this offset the page would end beyond 32 bits.
    if (at > 0xFFFFFE00u) file_.corrupt("plik indeksu za duży");
    return static_cast<uint32_t>(at);
}

void CdxTag::freePage(uint32_t offset) {
    // Pushes the page onto the free list: the page gets the old head at offset 4, and the header
    // gets the page.
    std::vector<uint8_t> head = file_.page(0);
    std::vector<uint8_t> page(kCdxPage, 0);
    putLe16(page.data(), 0xFFFF);  // no valid node; readers never reach it through the tree
    putLe32(page.data() + 4, le32(head.data() + 4));
    putLe32(page.data() + 8, kCdxNone);
    putLe32(head.data() + 4, offset);
    file_.write(offset, std::move(page));
    file_.write(0, std::move(head));
}

// Patches one sibling pointer in the raw page: the left pointer at offset 4, the right at 8.
void CdxTag::relink(uint32_t offset, bool leftSide, uint32_t to) {
    if (offset == kCdxNone) return;
    std::vector<uint8_t> page = file_.page(offset);
    putLe32(page.data() + (leftSide ? 4 : 8), to);
    file_.write(offset, std::move(page));
}

// `after` must be false for a prefix of each node's sorted entries and true for the rest. In a
// leaf, index is the first entry it holds for; in an interior node it picks the first child whose
// last entry satisfies it.
template <class After> std::vector<CdxTag::Step> CdxTag::descend(const After& after) {
    std::vector<Step> path;
    uint32_t offset = readRoot();
    for (;;) {
        if (path.size() > kMaxDepth) file_.corrupt("pętla w drzewie indeksu");
        std::shared_ptr<const CdxNode> node = load(offset);
        const auto& entries = node->entries;
        size_t n = entries.size();
        // Entries are sorted, so `after` turns true once and stays true.
        auto i = static_cast<size_t>(
            std::partition_point(entries.begin(), entries.end(),
                                 [&](const IndexEntry& x) { return !after(x); }) -
            entries.begin());
        if (node->leaf()) {
            path.push_back({offset, std::move(node), i, nullptr});
            return path;
        }
        if (n == 0) {
            if (!path.empty()) file_.corrupt("pusty węzeł wewnętrzny");
            // An emptied root reads as an empty leaf; a copy, as readers come here too.
            auto leaf = std::make_shared<CdxNode>(*node);
            leaf->attributes = 3;
            path.push_back({offset, std::move(node), 0, std::move(leaf)});
            return path;
        }
        // No separator satisfies `after`, so the target lies past every key and the last child is
        // taken; there insert appends and backward scans begin.
        if (i == n) i = n - 1;
        uint32_t child = node->children[i];
        path.push_back({offset, std::move(node), i, nullptr});
        offset = child;
    }
}

// readRoot runs first so keyLength_ is known before the key is padded or cut to it. The
// lower-bound descent puts a duplicate before equal entries already stored.
void CdxTag::insert(const IndexEntry& e) {
    readRoot();
    IndexEntry entry = e;
    entry.key.resize(static_cast<size_t>(keyLength_), pad_);
    auto path = descend([&](const IndexEntry& x) { return compareEntries(x, entry) >= 0; });
    Step& leaf = path.back();
    auto& entries = leaf.edit().entries;
    entries.insert(entries.begin() + static_cast<long>(leaf.index), entry);
    // Marks the single new entry so fixUp can patch the leaf page instead of encoding it anew.
    leaf.inserted = leaf.index;
    fixUp(path);
}

// Only an entry equal to e after padding, at the lower-bound position, is removed; on false
// nothing is edited.
bool CdxTag::remove(const IndexEntry& e) {
    readRoot();
    IndexEntry entry = e;
    entry.key.resize(static_cast<size_t>(keyLength_), pad_);
    auto path = descend([&](const IndexEntry& x) { return compareEntries(x, entry) >= 0; });
    Step& leaf = path.back();
    if (leaf.index >= leaf.node().entries.size() || !(leaf.node().entries[leaf.index] == entry))
        return false;
    auto& entries = leaf.edit().entries;
    entries.erase(entries.begin() + static_cast<long>(leaf.index));
    fixUp(path);
    return true;
}

// Expects entries sorted by compareEntries. Each round descends for the first pending entry,
// merges into that leaf the pending entries up to its last key, and lets fixUp split; the next
// round descends again because splits move entries to other pages.
void CdxTag::insertSorted(const std::vector<IndexEntry>& sorted) {
    if (sorted.size() == 1) return insert(sorted.front());  // a single card: no merging
    readRoot();
    size_t next = 0;
    while (next < sorted.size()) {
        IndexEntry first = sorted[next];
        first.key.resize(static_cast<size_t>(keyLength_), pad_);
        auto path = descend([&](const IndexEntry& x) { return compareEntries(x, first) >= 0; });
        Step& leaf = path.back();
        std::vector<IndexEntry>& entries = leaf.edit().entries;
        // Every following entry up to this leaf's greatest belongs here too (all of them in the last leaf).
        bool last = leaf.node().right == kCdxNone || entries.empty();
        IndexEntry greatest = entries.empty() ? first : entries.back();
        std::vector<IndexEntry> merged;
        merged.reserve(entries.size() + 16);
        size_t i = 0;
        bool taken = false;  // the first entry belongs to the leaf the descent found
        while (next < sorted.size()) {
            IndexEntry e = sorted[next];
            e.key.resize(static_cast<size_t>(keyLength_), pad_);
            if (taken && !last && compareEntries(e, greatest) > 0) break;
            taken = true;
            while (i < entries.size() && compareEntries(entries[i], e) < 0) merged.push_back(std::move(entries[i++]));
            merged.push_back(std::move(e));
            ++next;
            // One round merges at most 2048 entries, stored ones included.
            if (merged.size() > 4 * kCdxPage) break;  // splits stay small
        }
        while (i < entries.size()) merged.push_back(std::move(entries[i++]));
        entries = std::move(merged);
        fixUp(path);
    }
}

// Items replace the parent's entry and child for this step: none deletes it, one sets a new
// separator, several put split parts in order. Editing the parent through edit() lets fixUp
// continue to it.
void CdxTag::replaceInParent(std::vector<Step>& path, size_t level,
                             std::vector<std::pair<IndexEntry, uint32_t>> items) {
    CdxNode& p = path[level - 1].edit();
    auto at = static_cast<long>(path[level - 1].index);
    p.entries.erase(p.entries.begin() + at);
    p.children.erase(p.children.begin() + at);
    for (size_t i = 0; i < items.size(); ++i) {
        p.entries.insert(p.entries.begin() + at + static_cast<long>(i), items[i].first);
        p.children.insert(p.children.begin() + at + static_cast<long>(i), items[i].second);
    }
}

void CdxTag::fixUp(std::vector<Step>& path) {
    for (size_t level = path.size(); level-- > 0;) {
        Step& s = path[level];
        if (!s.owned) return; // unchanged, and so is every node above
        CdxNode& node = *s.owned;
        if (level == 0) {
            // A root interior node that has lost its last child becomes an empty root leaf.
            if (!node.leaf() && node.entries.empty()) node.attributes = 3;
        } else if (node.entries.empty()) {
            // An emptied node leaves the tree: its neighbours point past it, its parent forgets it.
            relink(node.left, false, node.right);
            relink(node.right, true, node.left);
            // The page is freed only after no neighbour points at it.
            freePage(s.offset);
            replaceInParent(path, level, {});
            continue;
        }
        std::vector<uint8_t> bytes;
        // A leaf with one new entry: its cached page is patched rather than encoded anew.
        bool patched = false;
        if (s.inserted != SIZE_MAX) {
            // The page as it stood before this insertion, which insertIntoCdxLeaf needs.
            bytes = file_.page(s.offset);
            patched = insertIntoCdxLeaf(bytes, node, s.inserted, keyLength_, pad_);
        }
        if (patched || encodeCdxNode(node, keyLength_, pad_, bytes)) {
            file_.write(s.offset, std::move(bytes), s.owned);
            if (level == 0) return;
            const Step& p = path[level - 1];
            // Separator unchanged: neither the parent nor anything above needs rewriting.
            if (p.node().entries[p.index] == node.entries.back()) return;
            replaceInParent(path, level, {{node.entries.back(), s.offset}});
            continue;
        }
        // Split: the last part keeps the page (and so its place among the parent's entries).
        std::vector<std::pair<size_t, size_t>> parts;  // [begin, end) of entries
        size_t n = node.entries.size();
        if (node.leaf()) {
            CdxLeafPacker packer(keyLength_, pad_);
            // An even split is used when both halves fit; otherwise greedy packing fills leaves in
            // order.
            size_t half = n / 2;
            bool halves = true;
            for (size_t i = 0; i < half && halves; ++i) halves = packer.tryAdd(node.entries[i]);
            packer.reset();
            for (size_t i = half; i < n && halves; ++i) halves = packer.tryAdd(node.entries[i]);
            if (halves) {
                parts = {{0, half}, {half, n}};
            } else {
                size_t begin = 0;
                packer.reset();
                for (size_t i = 0; i < n; ++i) {
                    if (!packer.tryAdd(node.entries[i])) {
                        parts.push_back({begin, i});
                        begin = i;
                        packer.reset();
                        // One entry always fits an empty leaf: an item of at most 6 bytes plus at
                        // most 240 key bytes.
                        packer.tryAdd(node.entries[i]);
                    }
                }
                parts.push_back({begin, n});
            }
        } else {
            size_t cap = cdxBranchCapacity(keyLength_);
            // The fewest pages that fit, entries divided evenly: 30 entries with capacity 27 give
            // 2 parts of 15.
            size_t count = (n + cap - 1) / cap;
            for (size_t i = 0; i < count; ++i) parts.push_back({i * n / count, (i + 1) * n / count});
        }
        std::vector<uint32_t> offsets;
        for (size_t i = 0; i + 1 < parts.size(); ++i) offsets.push_back(newPage());
        offsets.push_back(s.offset);
        std::vector<std::pair<IndexEntry, uint32_t>> items;
        // Parts never carry the root bit; a split root gets a new root above them.
        auto attributes = static_cast<uint16_t>(node.attributes & ~1u);
        for (size_t i = 0; i < parts.size(); ++i) {
            auto part = std::make_shared<CdxNode>();
            part->attributes = attributes;
            part->left = i == 0 ? node.left : offsets[i - 1];
            part->right = i + 1 == parts.size() ? node.right : offsets[i + 1];
            auto [b, e] = parts[i];
            part->entries.assign(node.entries.begin() + static_cast<long>(b),
                                 node.entries.begin() + static_cast<long>(e));
            if (!node.leaf())
                part->children.assign(node.children.begin() + static_cast<long>(b),
                                      node.children.begin() + static_cast<long>(e));
            // Each part's separator is its last entry.
            items.push_back({part->entries.back(), offsets[i]});
            store(offsets[i], std::move(part));
        }
        // The right neighbour still points at s.offset, now the last part, so only the left
        // neighbour is relinked.
        relink(node.left, false, offsets.front());
        if (level == 0) {
            // A split root may leave more parts than one branch page takes (a bulk insert into a
            // small tree): branch levels go in between until the parts fit under one root.
            size_t cap = cdxBranchCapacity(keyLength_);
            // Example: capacity 27 and 60 parts give 3 branches of 20, which then fit under one
            // root.
            while (items.size() > cap) {
                size_t count = (items.size() + cap - 1) / cap;
                std::vector<uint32_t> pages;
                for (size_t i = 0; i < count; ++i) pages.push_back(newPage());
                std::vector<std::pair<IndexEntry, uint32_t>> up;
                for (size_t i = 0; i < count; ++i) {
                    auto branch = std::make_shared<CdxNode>();
                    branch->attributes = 0;
                    branch->left = i == 0 ? kCdxNone : pages[i - 1];
                    branch->right = i + 1 == count ? kCdxNone : pages[i + 1];
                    for (size_t k = i * items.size() / count; k < (i + 1) * items.size() / count; ++k) {
                        branch->entries.push_back(items[k].first);
                        branch->children.push_back(items[k].second);
                    }
                    up.push_back({branch->entries.back(), pages[i]});
                    store(pages[i], std::move(branch));
                }
                items = std::move(up);
            }
            // The new root gets its own page, since the old root's page now holds the last part.
            auto root = std::make_shared<CdxNode>();
            root->attributes = 1;
            for (auto& [entry, child] : items) {
                root->entries.push_back(entry);
                root->children.push_back(child);
            }
            uint32_t at = newPage();
            store(at, std::move(root));
            // The header switches root only after every page under the new root is written.
            setRoot(at);
            return;
        }
        replaceInParent(path, level, std::move(items));
    }
}

// Collects up to max entries from the bound onward, following right links; max 0 returns nothing.
std::vector<IndexEntry> CdxTag::forward(const Bound& from, size_t max) {
    auto wanted = [&](const IndexEntry& x) {
        int c = compareToBound(x, from);
        return from.inclusive ? c >= 0 : c > 0;
    };
    auto path = descend(wanted);
    std::vector<IndexEntry> out;
    std::shared_ptr<const CdxNode> node = path.back().current();
    size_t i = path.back().index;
    for (size_t pages = 0; out.size() < max; ++pages) {
        for (; i < node->entries.size() && out.size() < max; ++i)
            if (wanted(node->entries[i])) out.push_back(node->entries[i]);
        if (out.size() >= max || node->right == kCdxNone) break;
        // More hops than the file has pages means the sibling chain loops.
        if (pages > file_.end() / kCdxPage) file_.corrupt("pętla w łańcuchu stron");
        node = load(node->right);
        if (!node->leaf()) file_.corrupt("sąsiad liścia nie jest liściem");
        i = 0;
    }
    return out;
}

// Mirrors forward: descent finds the first entry past the bound, and entries before it are
// collected right to left across left links; inclusive keeps entries equal to the bound.
std::vector<IndexEntry> CdxTag::backward(const Bound& from, size_t max) {
    auto unwanted = [&](const IndexEntry& x) {
        int c = compareToBound(x, from);
        return from.inclusive ? c > 0 : c >= 0;
    };
    auto path = descend(unwanted);
    std::vector<IndexEntry> out;
    std::shared_ptr<const CdxNode> node = path.back().current();
    size_t i = path.back().index;
    for (size_t pages = 0; out.size() < max; ++pages) {
        for (; i > 0 && out.size() < max; --i)
            if (!unwanted(node->entries[i - 1])) out.push_back(node->entries[i - 1]);
        if (out.size() >= max || node->left == kCdxNone) break;
        if (pages > file_.end() / kCdxPage) file_.corrupt("pętla w łańcuchu stron");
        node = load(node->left);
        if (!node->leaf()) file_.corrupt("sąsiad liścia nie jest liściem");
        i = node->entries.size();
    }
    return out;
}

void CdxTag::forEach(const std::function<bool(const IndexEntry&)>& visit) {
    // Always true picks the first child at every level, reaching the leftmost leaf.
    auto path = descend([](const IndexEntry&) { return true; });
    std::shared_ptr<const CdxNode> node = path.back().current();
    for (size_t pages = 0;; ++pages) {
        for (const auto& e : node->entries)
            if (!visit(e)) return;
        if (node->right == kCdxNone) return;
        if (pages > file_.end() / kCdxPage) file_.corrupt("pętla w łańcuchu stron");
        node = load(node->right);
        if (!node->leaf()) file_.corrupt("sąsiad liścia nie jest liściem");
    }
}

void CdxTag::forEachBackward(const std::function<bool(const IndexEntry&)>& visit) {
    // Always false sends descent to the last child at every level, reaching the rightmost leaf.
    auto path = descend([](const IndexEntry&) { return false; });
    std::shared_ptr<const CdxNode> node = path.back().current();
    for (size_t pages = 0;; ++pages) {
        for (auto e = node->entries.rbegin(); e != node->entries.rend(); ++e)
            if (!visit(*e)) return;
        if (node->left == kCdxNone) return;
        if (pages > file_.end() / kCdxPage) file_.corrupt("pętla w łańcuchu stron");
        node = load(node->left);
        if (!node->leaf()) file_.corrupt("sąsiad liścia nie jest liściem");
    }
}

// Expects sorted entries whose keys are at least keyLength bytes, as the packer and encoder read
// that many. Writes each level onto newly allocated pages, leaves first, and returns the root
// offset; empty input gives one empty leaf that is also the root.
uint32_t CdxTag::buildTree(PagedFile& file, const std::vector<IndexEntry>& sorted, int keyLength, char pad) {
    // Leaves packed full, then interior levels over them until one node remains.
    std::vector<CdxNode> level;
    CdxLeafPacker packer(keyLength, pad);
    CdxNode current;
    current.attributes = 2;
    for (const auto& e : sorted) {
        if (!packer.tryAdd(e)) {
            level.push_back(std::move(current));
            current = CdxNode();
            current.attributes = 2;
            packer.reset();
            packer.tryAdd(e);
        }
        current.entries.push_back(e);
    }
    level.push_back(std::move(current));
    size_t cap = cdxBranchCapacity(keyLength);
    for (;;) {
        std::vector<uint32_t> offsets;
        // A level's offsets are allocated first so each node links to both neighbours before it is
        // encoded.
        for (size_t i = 0; i < level.size(); ++i) offsets.push_back(static_cast<uint32_t>(file.allocate(1)));
        for (size_t i = 0; i < level.size(); ++i) {
            level[i].left = i == 0 ? kCdxNone : offsets[i - 1];
            level[i].right = i + 1 == level.size() ? kCdxNone : offsets[i + 1];
            // A level of one node is the root, whether leaf or interior.
            if (level.size() == 1) level[i].attributes |= 1;
            std::vector<uint8_t> bytes;
            if (!encodeCdxNode(level[i], keyLength, pad, bytes)) file.corrupt("strona nie mieści kluczy");
            file.write(offsets[i], std::move(bytes));
        }
        if (level.size() == 1) return offsets[0];
        std::vector<CdxNode> parents;
        // Each parent takes up to cap children, the last possibly fewer; parent attributes stay 0.
        for (size_t i = 0; i < level.size(); i += cap) {
            CdxNode p;
            for (size_t j = i; j < std::min(level.size(), i + cap); ++j) {
                p.entries.push_back(level[j].entries.back());
                p.children.push_back(offsets[j]);
            }
            parents.push_back(std::move(p));
        }
        level = std::move(parents);
    }
}

} // namespace xb
