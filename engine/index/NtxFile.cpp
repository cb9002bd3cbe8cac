/*
 * Reads and maintains a single-order B-tree index kept in fixed 1024-byte pages, where page 0 is a
 * header naming the root page, the head of a free-page list, the key length, the page capacity and
 * the key and FOR expressions. decodeNtxNode and encodeNtxNode turn one page into an NtxNode and
 * back; a node has one more child link than entries, and a zero link marks a leaf. insert and
 * remove take an exclusive page lock, descend from the root recording a path of Steps, then
 * rewrite the touched pages on the way back up by splitting, shifting to a neighbour leaf or
 * merging, and recycle pages through the free list. forward, backward and forEach walk the tree in
 * the file's order under a shared lock. create and rewrite bulk-load a whole tree level by level
 * from entries already in order.
 */
#include "NtxFile.h"

#include "../Error.h"
#include "../Transaction.h"
#include "Bytes.h"

#include <algorithm>
#include <cstring>

namespace xb {

using namespace bytes;

namespace {

// Every page, the header included, has this size. Page offsets are byte offsets, so they are
// multiples of it, and offset 0 always means the header, never a node.
constexpr uint32_t kNtxPage = 1024;
constexpr uint64_t kNtxLockOffset = 1000000000;
// Bounds every descent and recursion, so that a cycle of child links is reported as corruption
// instead of being followed forever.
constexpr int kMaxDepth = 64;


// Used by decodeNtxNode, which has no PagedFile to report through; load catches this error and
// reports it again through the file, adding the page offset.
[[noreturn]] void bad(const std::string& what) { throw Error(ErrorCode::Corrupt, "Uszkodzona strona indeksu (" + what + ")"); }

// Stops at the first NUL or after max bytes, so a field filled to its edge with no terminator
// still yields a bounded string.
std::string cString(const uint8_t* p, size_t max) {
    size_t n = 0;
    while (n < max && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Parsed again by every operation rather than cached, so each one sees the root and free list as
// they stand under its own lock.
NtxHeader parseHeader(const std::vector<uint8_t>& b, PagedFile& pages) {
    NtxHeader h;
    h.signature = le16(b.data());
    h.root = le32(b.data() + 4);
    int itemSize = le16(b.data() + 12);
    h.keyLength = le16(b.data() + 14);
    h.decimals = le16(b.data() + 16);
    h.maxItems = le16(b.data() + 18);
    h.freePage = le32(b.data() + 8);
    h.expression = cString(b.data() + 22, 256);
    h.unique = b[278] != 0;
    h.descending = b[280] != 0;
    h.condition = cString(b.data() + 282, 256);
    if ((h.signature & 0xFF06) != 0x0006 && h.signature != 3) pages.corrupt("zła sygnatura pliku NTX");
    if (h.keyLength < 1 || h.keyLength > 250 || itemSize != h.keyLength + 8) pages.corrupt("zła długość klucza");
    // Each item takes keyLength + 8 bytes plus a 2-byte offset slot, after a 2-byte count. With
    // keyLength 10 this gives 1022 / 20 = 51, so maxItems from 2 to 51 is accepted.
    int limit = (static_cast<int>(kNtxPage) - 2) / (h.keyLength + 10);
    if (h.maxItems < 2 || h.maxItems > limit) pages.corrupt("zła liczba kluczy na stronie");
    return h;
}

// Uses the same offsets parseHeader reads. The texts are cut to 255 bytes, so the zero-filled
// buffer always leaves a NUL inside each 256-byte field for cString to stop at.
std::vector<uint8_t> headerBytes(const NtxHeader& h) {
    std::vector<uint8_t> b(kNtxPage, 0);
    putLe16(b.data(), h.signature);
    putLe16(b.data() + 2, 1);
    putLe32(b.data() + 4, h.root);
    putLe32(b.data() + 8, h.freePage);
    putLe16(b.data() + 12, static_cast<uint32_t>(h.keyLength + 8));
    putLe16(b.data() + 14, static_cast<uint32_t>(h.keyLength));
    putLe16(b.data() + 16, static_cast<uint32_t>(h.decimals));
    putLe16(b.data() + 18, static_cast<uint32_t>(h.maxItems));
    putLe16(b.data() + 20, static_cast<uint32_t>(h.maxItems / 2));
    std::memcpy(b.data() + 22, h.expression.data(), std::min<size_t>(h.expression.size(), 255));
    b[278] = h.unique ? 1 : 0;
    b[280] = h.descending ? 1 : 0;
    std::memcpy(b.data() + 282, h.condition.data(), std::min<size_t>(h.condition.size(), 255));
    return b;
}

// Splits `count` items into `nodes` groups separated by nodes - 1 items, as evenly as possible.
int orderOf(const NtxHeader& h, const IndexEntry& a, const IndexEntry& b) {
    return h.descending ? compareDescendingKeys(a, b) : compareEntries(a, b);
}

// Bounds are compared with the same direction rule as orderOf, so forward and backward follow the
// file's own order.
int toBound(const NtxHeader& h, const IndexEntry& e, const Bound& b) {
    return h.descending ? compareToBoundDescendingKeys(e, b) : compareToBound(e, b);
}

// A node counts as a leaf only when every child link is zero. decodeNtxNode always yields count +
// 1 links.
bool isLeaf(const NtxNode& n) {
    return std::all_of(n.children.begin(), n.children.end(), [](uint32_t c) { return c == 0; });
}

// Spreads the remainder over the first groups. For example, count 10 and nodes 3 leave 8 items for
// the pages (2 go up as separators), split 3, 3, 2. This needs nodes >= 1 and count >= nodes - 1.
std::vector<size_t> groupSizes(size_t count, size_t nodes) {
    size_t inNodes = count - (nodes - 1);
    std::vector<size_t> sizes(nodes, inNodes / nodes);
    for (size_t i = 0; i < inNodes % nodes; ++i) ++sizes[i];
    return sizes;
}

} // namespace

// One less than the header's limit, because a page also needs a slot for its last child link, then
// rounded down to even. With keyLength 10: 1022 / 20 = 51, minus 1 gives 50. With keyLength 12:
// 1022 / 22 = 46, giving 45, rounded down to 44.
int ntxMaxItems(int keyLength) {
    int max = (static_cast<int>(kNtxPage) - 2) / (keyLength + 10) - 1;
    if (max % 2) --max;
    return max;
}

// Follows each slot's stored offset, so the items may sit anywhere on the page. Slot i < count
// holds child, record number and key. The last slot holds only a 4-byte child link, which is why
// it needs just 4 bytes inside the page.
NtxNode decodeNtxNode(const uint8_t* page, const NtxHeader& h) {
    size_t count = le16(page);
    if (count > static_cast<size_t>(h.maxItems)) bad("za dużo kluczy na stronie");
    size_t first = 2 + (static_cast<size_t>(h.maxItems) + 1) * 2;
    auto keyLength = static_cast<size_t>(h.keyLength);
    NtxNode node;
    for (size_t i = 0; i <= count; ++i) {
        size_t at = le16(page + 2 + 2 * i);
        size_t need = i < count ? keyLength + 8 : 4;
        if (at < first || at + need > kNtxPage) bad("zły adres pozycji na stronie");
        node.children.push_back(le32(page + at));
        if (i < count)
            node.entries.push_back({std::string(reinterpret_cast<const char*>(page + at + 8), keyLength), le32(page + at + 4)});
    }
    return node;
}

// Writes all maxItems + 1 slots at fixed positions, used or not. A key longer than keyLength is
// cut, and a shorter one leaves zero bytes, which is why insert and remove pad keys first. A node
// with no entries and one child is how freePage marks a freed page.
std::vector<uint8_t> encodeNtxNode(const NtxNode& node, const NtxHeader& h) {
    std::vector<uint8_t> b(kNtxPage, 0);
    auto max = static_cast<size_t>(h.maxItems);
    auto itemSize = static_cast<size_t>(h.keyLength) + 8;
    size_t first = 2 + (max + 1) * 2;
    putLe16(b.data(), static_cast<uint32_t>(node.entries.size()));
    for (size_t i = 0; i <= max; ++i) {
        size_t at = first + i * itemSize;
        putLe16(b.data() + 2 + 2 * i, static_cast<uint32_t>(at));
        if (i < node.children.size()) putLe32(b.data() + at, node.children[i]);
        if (i < node.entries.size()) {
            putLe32(b.data() + at + 4, node.entries[i].recno);
            std::memcpy(b.data() + at + 8, node.entries[i].key.data(), std::min(itemSize - 8, node.entries[i].key.size()));
        }
    }
    return b;
}

// Caches the descending flag once, so that compare needs no header read and no lock.
NtxFile::NtxFile(std::unique_ptr<File> file, bool readOnly)
    : pages_(std::make_unique<PagedFile>(std::move(file), kNtxPage, kNtxLockOffset, readOnly, ChangeCounterField{2, 2, false})) {
    descending_ = header().descending;
}

int NtxFile::compare(const IndexEntry& a, const IndexEntry& b) const {
    return descending_ ? compareDescendingKeys(a, b) : compareEntries(a, b);
}

// The opened file is passed through journaled before the paged layer is built over it.
std::unique_ptr<NtxFile> NtxFile::open(const std::string& path, bool readOnly) {
    return open(journaled(openFile(path, readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite)), readOnly);
}

std::unique_ptr<NtxFile> NtxFile::open(std::unique_ptr<File> file, bool readOnly) {
    return std::unique_ptr<NtxFile>(new NtxFile(std::move(file), readOnly));
}

NtxHeader NtxFile::header() {
    PageLock lock(*pages_, false);
    return parseHeader(pages_->page(0), *pages_);
}

uint32_t NtxFile::changeCounter() { return pages_->changeCounter(); }

// The name is the file name after the last '/' and before the last '.', in upper case ASCII:
// "data/cust.ntx" gives "CUST". A name without a dot is kept whole.
OrderInfo NtxFile::info() {
    NtxHeader h = header();
    OrderInfo i;
    std::string base = path();
    size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    i.name = upperAscii(base.substr(0, dot));
    i.expression = h.expression;
    i.condition = h.condition;
    i.keyLength = h.keyLength;
    i.unique = h.unique;
    i.descending = h.descending;
    return i;
}

// Offset 0 is the header and can never be a node. A decode failure is reported through the file
// together with the page's offset.
NtxNode NtxFile::load(uint32_t offset, const NtxHeader& h) {
    if (offset == 0 || offset % kNtxPage != 0) pages_->corrupt("zły adres strony " + std::to_string(offset));
    ++pagesRead_;
    try {
        return decodeNtxNode(pages_->page(offset).data(), h);
    } catch (const Error& e) {
        pages_->corrupt(std::string(e.what()) + ", strona " + std::to_string(offset));
    }
}

void NtxFile::store(uint32_t offset, const NtxNode& node, const NtxHeader& h) {
    pages_->write(offset, encodeNtxNode(node, h));
}

// Copies page 0 and changes only the root field, leaving the rest of the header as it was.
void NtxFile::setRoot(uint32_t root) {
    std::vector<uint8_t> b = pages_->page(0);
    putLe32(b.data() + 4, root);
    pages_->write(0, std::move(b));
}

void NtxFile::setFreePage(uint32_t page) {
    std::vector<uint8_t> b = pages_->page(0);
    putLe32(b.data() + 8, page);
    pages_->write(0, std::move(b));
}

// A freed page holds no keys; its first item's child field links the next freed page
// (where Clipper and Harbour keep that link too).
uint32_t NtxFile::newPage(NtxHeader& h) {
    // Takes the head of the free list only when it is a page boundary inside the file and the page
    // there holds no keys. Otherwise a new page is allocated and the list is left untouched. h is
    // updated as well, so later calls in the same operation see the new head.
    uint32_t page = h.freePage;
    if (page != 0 && page % kNtxPage == 0 && page + kNtxPage <= pages_->end()) {
        NtxNode freed = load(page, h);
        if (freed.entries.empty()) {
            h.freePage = freed.children[0];
            setFreePage(h.freePage);
            return page;
        }
    }
    return static_cast<uint32_t>(pages_->allocate(1));
}

// Pushes the page onto the front of the free list, so the page freed last is the one reused first.
void NtxFile::freePage(NtxHeader& h, uint32_t page) {
    NtxNode freed;
    freed.children = {h.freePage};
    store(page, freed, h);
    h.freePage = page;
    setFreePage(page);
}

bool NtxFile::sameKeyOnPath(const std::vector<Step>& path, const IndexEntry& entry) const {
    // With one entry per key, an entry of the same key sorts next to the new one: it is a
    // neighbour of the insert position in the leaf or on one of the separators above it.
    for (const Step& s : path) {
        // Keys are compared byte for byte, padding included, because both sides were padded to
        // keyLength.
        if (s.index < s.node.entries.size() && s.node.entries[s.index].key == entry.key) return true;
        if (s.index > 0 && s.node.entries[s.index - 1].key == entry.key) return true;
    }
    return false;
}

// Writes are made under an exclusive page lock. The key is padded with spaces, or cut, to the
// file's key length, so it compares and stores like the keys already in the file.
void NtxFile::insert(const IndexEntry& e) {
    PageLock lock(*pages_, true);
    NtxHeader h = parseHeader(pages_->page(0), *pages_);
    IndexEntry entry = e;
    entry.key.resize(static_cast<size_t>(h.keyLength), ' ');
    std::vector<Step> path;
    uint32_t offset = h.root;
    for (;;) {
        if (path.size() > kMaxDepth) pages_->corrupt("pętla w drzewie indeksu");
        NtxNode node = load(offset, h);
        size_t i = 0;
        while (i < node.entries.size() && orderOf(h, node.entries[i], entry) < 0) ++i;
        uint32_t child = node.children[i];
        path.push_back({offset, std::move(node), i});
        if (child == 0) break;
        offset = child;
    }
    if (h.unique && sameKeyOnPath(path, entry)) return;  // the first record of the key keeps it
    IndexEntry up = entry;
    uint32_t upRight = 0;  // page right of `up`
    // Works from the leaf upward. At the leaf, up is the new entry with a zero right link. Above
    // it, up is the item a split promoted, and upRight is the new page that split made.
    for (size_t level = path.size(); level-- > 0;) {
        Step& s = path[level];
        auto at = static_cast<long>(s.index);
        s.node.entries.insert(s.node.entries.begin() + at, up);
        s.node.children.insert(s.node.children.begin() + at + 1, upRight);
        // Once a page has room, the pages above it are unchanged and the insert is done.
        if (s.node.entries.size() <= static_cast<size_t>(h.maxItems)) {
            store(s.offset, s.node, h);
            return;
        }
        // A full leaf hands its first or last entry to a neighbour leaf with room, through
        // the separator between them, instead of splitting: pages stay fuller.
        if (level > 0 && level + 1 == path.size() && shiftToNeighbour(path, level, h)) return;
        // Split around the middle item, which moves up to the parent. An item added after
        // every other one (keys growing with time, as cards do) leaves the left page full
        // instead, so that such keys fill pages as a rebuild would.
        bool last = static_cast<size_t>(at) + 1 == s.node.entries.size();
        // With maxItems 50, a page that reaches 51 entries normally splits at m = 25: 25 stay, one
        // goes up, 25 move right. If the new entry came last, m = 49: 49 stay, entry 49 goes up,
        // and 1 moves right.
        size_t m = last ? s.node.entries.size() - 2 : s.node.entries.size() / 2;
        NtxNode right;
        right.entries.assign(s.node.entries.begin() + static_cast<long>(m) + 1, s.node.entries.end());
        // The right page takes the links that follow the promoted item, and the left page keeps m
        // + 1 links, so both keep one more link than entries.
        right.children.assign(s.node.children.begin() + static_cast<long>(m) + 1, s.node.children.end());
        up = s.node.entries[m];
        s.node.entries.resize(m);
        s.node.children.resize(m + 1);
        upRight = newPage(h);
        store(s.offset, s.node, h);
        store(upRight, right, h);
        // A split root gets a new root above it, holding the one promoted item over the two
        // halves. The loop ends here because no level is left.
        if (level == 0) {
            NtxNode root;
            root.entries.push_back(up);
            root.children = {s.offset, upRight};
            uint32_t newRoot = newPage(h);
            store(newRoot, root, h);
            setRoot(newRoot);
        }
    }
}

// Returns false when the entry is not in the tree. The descent stops at the first page holding an
// equal entry, which may be an inner page.
bool NtxFile::remove(const IndexEntry& e) {
    PageLock lock(*pages_, true);
    NtxHeader h = parseHeader(pages_->page(0), *pages_);
    IndexEntry entry = e;
    entry.key.resize(static_cast<size_t>(h.keyLength), ' ');
    std::vector<Step> path;
    for (uint32_t offset = h.root; offset != 0;) {
        if (path.size() > kMaxDepth) pages_->corrupt("pętla w drzewie indeksu");
        NtxNode node = load(offset, h);
        size_t i = 0;
        while (i < node.entries.size() && orderOf(h, node.entries[i], entry) < 0) ++i;
        bool found = i < node.entries.size() && node.entries[i] == entry;
        uint32_t child = node.children[i];
        path.push_back({offset, std::move(node), i});
        if (found) break;
        offset = child;
    }
    // This covers an empty tree (root 0) and a descent that reached a leaf without finding the
    // entry.
    if (path.empty() || path.back().index >= path.back().node.entries.size() || !(path.back().node.entries[path.back().index] == entry))
        return false;
    Step& found = path.back();
    size_t i = found.index;
    // A leaf's links are all zero, so removing any one of them keeps the count of links at entries
    // + 1.
    if (isLeaf(found.node)) {
        found.node.entries.erase(found.node.entries.begin() + static_cast<long>(i));
        found.node.children.erase(found.node.children.begin() + static_cast<long>(i));
        storeAfterRemoval(path, h);
        return true;
    }
    // The predecessor (last item of the left subtree) takes its place; pages left empty by
    // earlier removals are skipped, and an entirely empty left subtree is dropped.
    std::vector<Step> down;
    // Follows the last link of each page down to a zero link. Each step records index = number of
    // entries, the position storeAfterRemoval reads as the child's place in its parent.
    for (uint32_t page = found.node.children[i]; page != 0;) {
        if (down.size() > kMaxDepth) pages_->corrupt("pętla w drzewie indeksu");
        NtxNode n = load(page, h);
        uint32_t next = n.children.back();
        size_t last = n.entries.size();
        down.push_back({page, std::move(n), last});
        page = next;
    }
    // The empty pages dropped here (a chain, one child each) go to the free list.
    for (; !down.empty() && down.back().node.entries.empty(); down.pop_back()) freePage(h, down.back().offset);
    // No entry is left under children[i], whose chain was just freed. The entry and that left link
    // go, and the pages are not rebalanced.
    if (down.empty()) {
        found.node.entries.erase(found.node.entries.begin() + static_cast<long>(i));
        found.node.children.erase(found.node.children.begin() + static_cast<long>(i));
        store(found.offset, found.node, h);
        return true;
    }
    // The deepest page that still holds entries gives up its last entry as the predecessor. Its
    // last link, either zero or the dropped empty chain, goes with it.
    Step& holder = down.back();
    found.node.entries[i] = holder.node.entries.back();
    holder.node.entries.pop_back();
    holder.node.children.pop_back();
    store(found.offset, found.node, h);
    bool leaf = isLeaf(holder.node);
    // Appending the downward steps makes the holder the last step, with its parent just before it,
    // as storeAfterRemoval expects.
    path.insert(path.end(), std::make_move_iterator(down.begin()), std::make_move_iterator(down.end()));
    if (leaf) storeAfterRemoval(path, h);
    else store(path.back().offset, path.back().node, h);
    return true;
}

// Called only for an overfull leaf that has a parent. It returns false when neither adjacent
// sibling is a leaf with fewer than maxItems entries, and the caller then splits.
bool NtxFile::shiftToNeighbour(std::vector<Step>& path, size_t level, const NtxHeader& h) {
    Step& s = path[level];
    Step& parent = path[level - 1];
    size_t j = parent.index;
    auto max = static_cast<size_t>(h.maxItems);
    // Rotates left: the separator j - 1 moves down to the end of the left leaf, and the overfull
    // leaf's first entry replaces it. All three pages are then written.
    if (j > 0) {
        uint32_t at = parent.node.children[j - 1];
        NtxNode left = load(at, h);
        if (isLeaf(left) && left.entries.size() < max) {
            left.entries.push_back(parent.node.entries[j - 1]);
            left.children.push_back(0);
            parent.node.entries[j - 1] = s.node.entries.front();
            s.node.entries.erase(s.node.entries.begin());
            s.node.children.pop_back();
            store(at, left, h);
            store(s.offset, s.node, h);
            store(parent.offset, parent.node, h);
            return true;
        }
    }
    // Rotates right: the separator j moves to the front of the right leaf, and the overfull leaf's
    // last entry takes its place.
    if (j < parent.node.entries.size()) {
        uint32_t at = parent.node.children[j + 1];
        NtxNode right = load(at, h);
        if (isLeaf(right) && right.entries.size() < max) {
            right.entries.insert(right.entries.begin(), parent.node.entries[j]);
            right.children.push_back(0);
            parent.node.entries[j] = s.node.entries.back();
            s.node.entries.pop_back();
            s.node.children.pop_back();
            store(at, right, h);
            store(s.offset, s.node, h);
            store(parent.offset, parent.node, h);
            return true;
        }
    }
    return false;
}

// A leaf with at least maxItems / 2 entries, or the root itself, is only stored. With maxItems 50,
// a leaf of 24 merges with a left leaf of 25, since 25 + 1 + 24 = 50 fits. An underfull parent is
// not rebalanced further up.
void NtxFile::storeAfterRemoval(std::vector<Step>& path, NtxHeader& h) {
    Step& leaf = path.back();
    auto half = static_cast<size_t>(h.maxItems / 2);
    if (path.size() < 2 || leaf.node.entries.size() >= half) return store(leaf.offset, leaf.node, h);
    Step& parent = path[path.size() - 2];
    size_t j = parent.index;  // the leaf is parent.children[j]
    auto max = static_cast<size_t>(h.maxItems);
    auto merge = [&](NtxNode& left, size_t separator, NtxNode& right) {
        left.entries.push_back(parent.node.entries[separator]);
        left.entries.insert(left.entries.end(), right.entries.begin(), right.entries.end());
        // Only leaves are merged, so the merged page's links are all zero.
        left.children.assign(left.entries.size() + 1, 0);
        parent.node.entries.erase(parent.node.entries.begin() + static_cast<long>(separator));
        parent.node.children.erase(parent.node.children.begin() + static_cast<long>(separator) + 1);
    };
    // When the leaf merges into its left neighbour, the leaf's page is freed and not stored. When
    // the right neighbour merges into the leaf, the right page is freed instead.
    bool merged = false, leafFreed = false;
    if (j > 0) {
        uint32_t at = parent.node.children[j - 1];
        NtxNode left = load(at, h);
        if (isLeaf(left) && left.entries.size() + 1 + leaf.node.entries.size() <= max) {
            merge(left, j - 1, leaf.node);
            store(at, left, h);
            freePage(h, leaf.offset);
            merged = leafFreed = true;
        }
    }
    if (!merged && j < parent.node.entries.size()) {
        uint32_t at = parent.node.children[j + 1];
        NtxNode right = load(at, h);
        if (isLeaf(right) && leaf.node.entries.size() + 1 + right.entries.size() <= max) {
            merge(leaf.node, j, right);
            freePage(h, at);
            merged = true;
        }
    }
    if (!leafFreed) store(leaf.offset, leaf.node, h);
    if (!merged) return;
    if (parent.node.entries.empty() && path.size() == 2) {
        // The root kept one child only: that child becomes the root.
        setRoot(parent.node.children[0]);
        freePage(h, parent.offset);
        return;
    }
    store(parent.offset, parent.node, h);
}

// Assumes wanted is false up to some entry and true from then on. The subtree left of the first
// wanted entry may still hold wanted entries, so it is searched before the entries and their right
// subtrees. The walk stops once out holds max entries.
void NtxFile::collectForward(uint32_t page, const NtxHeader& h, const std::function<bool(const IndexEntry&)>& wanted,
                             size_t max, std::vector<IndexEntry>& out, int depth) {
    if (page == 0 || out.size() >= max) return;
    if (depth > kMaxDepth) pages_->corrupt("pętla w drzewie indeksu");
    NtxNode node = load(page, h);
    size_t i = 0;
    while (i < node.entries.size() && !wanted(node.entries[i])) ++i;
    collectForward(node.children[i], h, wanted, max, out, depth + 1);
    for (; i < node.entries.size() && out.size() < max; ++i) {
        out.push_back(node.entries[i]);
        collectForward(node.children[i + 1], h, wanted, max, out, depth + 1);
    }
}

// Mirror of collectForward. k counts the wanted prefix, and the subtree after it is searched
// first, because its entries follow entries[k - 1]. The other entries and their left subtrees are
// then taken from k - 1 down to 0.
void NtxFile::collectBackward(uint32_t page, const NtxHeader& h, const std::function<bool(const IndexEntry&)>& wanted,
                              size_t max, std::vector<IndexEntry>& out, int depth) {
    if (page == 0 || out.size() >= max) return;
    if (depth > kMaxDepth) pages_->corrupt("pętla w drzewie indeksu");
    NtxNode node = load(page, h);
    size_t k = 0;
    while (k < node.entries.size() && wanted(node.entries[k])) ++k;
    collectBackward(node.children[k], h, wanted, max, out, depth + 1);
    for (size_t j = k; j > 0 && out.size() < max; --j) {
        out.push_back(node.entries[j - 1]);
        collectBackward(node.children[j - 1], h, wanted, max, out, depth + 1);
    }
}

// Returns up to max entries at or after the bound (strictly after when the bound is not
// inclusive), in the file's order.
std::vector<IndexEntry> NtxFile::forward(const Bound& from, size_t max) {
    PageLock lock(*pages_, false);
    NtxHeader h = parseHeader(pages_->page(0), *pages_);
    std::vector<IndexEntry> out;
    collectForward(h.root, h, [&](const IndexEntry& x) {
        int c = toBound(h, x, from);
        return from.inclusive ? c >= 0 : c > 0;
    }, max, out, 0);
    return out;
}

// Returns up to max entries at or before the bound, from the nearest one backward.
std::vector<IndexEntry> NtxFile::backward(const Bound& from, size_t max) {
    PageLock lock(*pages_, false);
    NtxHeader h = parseHeader(pages_->page(0), *pages_);
    std::vector<IndexEntry> out;
    collectBackward(h.root, h, [&](const IndexEntry& x) {
        int c = toBound(h, x, from);
        return from.inclusive ? c <= 0 : c < 0;
    }, max, out, 0);
    return out;
}

// Visits every entry in the file's order. Once visit returns false, the stop flag cuts off every
// remaining recursion.
void NtxFile::forEach(const std::function<bool(const IndexEntry&)>& visit) {
    PageLock lock(*pages_, false);
    NtxHeader h = parseHeader(pages_->page(0), *pages_);
    bool stop = false;
    std::function<void(uint32_t, int)> walk = [&](uint32_t page, int depth) {
        if (page == 0 || stop) return;
        if (depth > kMaxDepth) pages_->corrupt("pętla w drzewie indeksu");
        NtxNode node = load(page, h);
        for (size_t i = 0; i < node.entries.size() && !stop; ++i) {
            walk(node.children[i], depth + 1);
            if (!stop && !visit(node.entries[i])) stop = true;
        }
        walk(node.children.back(), depth + 1);
    };
    walk(h.root, 0);
}

// Builds pages bottom-up and returns the root's offset. With 120 entries and maxItems 50 the leaf
// level has (120 + 1 + 50) / 51 = 3 pages of 40, 39 and 39, with 2 separators. The next level fits
// in one page, which becomes the root. No entries gives a single empty leaf as the root.
uint32_t NtxFile::buildTree(PagedFile& pages, const NtxHeader& h, const std::vector<IndexEntry>& sorted) {
    auto max = static_cast<size_t>(h.maxItems);
    // Level by level: items of this level and the pages below them (none for leaves).
    std::vector<IndexEntry> items = sorted;
    std::vector<uint32_t> below(items.size() + 1, 0);
    for (;;) {
        size_t nodes = std::max<size_t>(1, (items.size() + 1 + max) / (max + 1));
        std::vector<size_t> sizes = groupSizes(items.size(), nodes);
        std::vector<IndexEntry> upItems;
        std::vector<uint32_t> upPages;
        size_t at = 0;
        for (size_t n = 0; n < nodes; ++n) {
            NtxNode node;
            node.entries.assign(items.begin() + static_cast<long>(at), items.begin() + static_cast<long>(at + sizes[n]));
            node.children.assign(below.begin() + static_cast<long>(at), below.begin() + static_cast<long>(at + sizes[n] + 1));
            auto offset = static_cast<uint32_t>(pages.allocate(1));
            pages.write(offset, encodeNtxNode(node, h));
            upPages.push_back(offset);
            at += sizes[n];
            // The item between two pages is not stored on this level. It goes up as the separator
            // over them.
            if (n + 1 < nodes) upItems.push_back(items[at++]);
        }
        if (nodes == 1) return upPages[0];
        items = std::move(upItems);
        below = std::move(upPages);
    }
}

// Nothing here sorts or removes duplicates, so sorted must already be in the file's order and hold
// one entry per key for a unique order. The header is written straight to the new file so that the
// constructor can parse it.
void NtxFile::create(const std::string& path, const std::string& expression, const std::string& condition, int keyLength,
                     int decimals,
                     const std::vector<IndexEntry>& sorted, bool replace, bool unique, bool descending) {
    if (replace && fileExists(path)) removeFile(path);
    auto file = openFile(path, OpenMode::CreateNew);
    NtxHeader h;
    h.keyLength = keyLength;
    h.decimals = decimals;
    h.maxItems = ntxMaxItems(keyLength);
    h.expression = expression;
    h.condition = condition;  // written to the header, or the file would list every record when reopened
    if (!condition.empty()) h.signature |= 0x0001;  // the Clipper flag of a FOR condition
    h.unique = unique;
    h.descending = descending;
    std::vector<uint8_t> head = headerBytes(h);
    file->writeAt(0, head.data(), head.size());
    auto ntx = open(std::move(file), false);
    ntx->rewrite(sorted);
}

// The page allocated right after restart is left for the header, which is written last with the
// new root and an empty free list.
void NtxFile::rewrite(const std::vector<IndexEntry>& sorted) {
    PageLock lock(*pages_, true);
    NtxHeader h = parseHeader(pages_->page(0), *pages_);
    pages_->restart();
    pages_->allocate(1);
    uint32_t root = buildTree(*pages_, h, sorted);
    h.root = root;
    h.freePage = 0;
    pages_->write(0, headerBytes(h));
}

} // namespace xb
