/*
 * Converts between 512-byte CDX tree pages and decoded CdxNode values. Interior pages hold
 * fixed-width key, big-endian record and big-endian child triples after a 12-byte header. Leaf
 * pages put packed little-endian items after a 24-byte header and store each key's remaining bytes
 * downward from the page end, leaving out the bytes shared with the previous key and the trailing
 * pad bytes. CdxLeafPacker applies the encoder's size rule so callers can choose how many entries
 * go into one leaf before encoding. insertIntoCdxLeaf edits an encoded leaf in place for one
 * insertion and reports when the whole node must be encoded instead.
 */
#include "CdxNode.h"

#include "../Error.h"
#include "Bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace xb {

using namespace bytes;

namespace {

// Room in a leaf for items and key bytes together: everything after the 24-byte leaf header.
constexpr size_t kLeafData = kCdxPage - 24;


// Decoding failures in this file end here; the message names no page, and CdxTag::load adds the
// offset.
[[noreturn]] void bad(const std::string& what) { throw Error(ErrorCode::Corrupt, "Uszkodzona strona indeksu (" + what + ")"); }

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// How many of the key's last bytes are the pad byte, eight at a time.
size_t trailingPads(const std::string& key, size_t k, char pad) {
    // The pad byte repeated in all eight bytes, so one XOR tests eight key bytes; key[0..k) is
    // read, so the key must be at least k bytes long.
    const uint64_t pads = 0x0101010101010101ull * static_cast<uint8_t>(pad);
    size_t trail = 0;
    while (kLittleEndian && trail + 8 <= k) {
        uint64_t w;
        std::memcpy(&w, key.data() + k - trail - 8, 8);
        // In a little-endian word the last key byte is the most significant, so the XOR's zero
        // high bytes are matching pads at the key's end. Example: k=10, key AB then eight spaces,
        // pad space: bytes 2..9 match and trail becomes 8; the byte loop then stops at B, giving
        // 8.
        if (uint64_t differ = w ^ pads) return trail + static_cast<size_t>(std::countl_zero(differ)) / 8;
        trail += 8;
    }
    while (trail < k && key[k - 1 - trail] == pad) ++trail;
    return trail;
}

// How many first bytes two keys share (up to `limit`), eight at a time.
size_t sharedPrefix(const char* a, const char* b, size_t limit) {
    size_t n = 0;
    while (kLittleEndian && n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        // The lowest nonzero byte of the XOR is the first differing byte in memory.
        if (uint64_t differ = x ^ y) return n + static_cast<size_t>(std::countr_zero(differ)) / 8;
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// A leaf's entry fields: record number, shared bytes and padding packed into perEntry bytes.
struct LeafLayout {
    // An item holds the record number in its low recBits, then the dup count, then the trail
    // count. writeItem reads only perEntry and the bit widths, so the masks may be left zero.
    size_t perEntry;
    int recBits, dupBits, trailBits;
    uint32_t recMask;
    uint8_t dupMask, trailMask;
};

// Assembles item i least significant byte first from the item array that starts after the 24-byte
// header.
uint64_t readItem(const uint8_t* page, size_t i, size_t perEntry) {
    uint64_t v = 0;
    const uint8_t* p = page + 24 + i * perEntry;
    for (size_t b = 0; b < perEntry; ++b) v |= static_cast<uint64_t>(p[b]) << (8 * b);
    return v;
}

// Fields are not masked: recno must fit recBits and the counts their widths, or they spill into
// the next field.
void writeItem(uint8_t* page, size_t i, const LeafLayout& l, uint32_t recno, size_t dup, size_t trail) {
    uint64_t item = static_cast<uint64_t>(recno) | (static_cast<uint64_t>(dup) << l.recBits) |
                    (static_cast<uint64_t>(trail) << (l.recBits + l.dupBits));
    uint8_t* p = page + 24 + i * l.perEntry;
    if constexpr (kLittleEndian) {
        std::memcpy(p, &item, l.perEntry);
    } else {
        for (size_t b = 0; b < l.perEntry; ++b) p[b] = static_cast<uint8_t>(item >> (8 * b));
    }
}

// Significant bits of v, at least one: 0 gives 1, 10 gives 4, 240 gives 8.
int bitsFor(uint32_t v) {
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return std::max(bits, 1);
}

CdxNode decodeLeaf(const uint8_t* page, CdxNode node, size_t count, int keyLength, char pad) {
    // Leaf header: record mask at 14, dup and trail masks at 18 and 19, the three bit widths at 20
    // to 22, item size at 23.
    uint32_t recMask = le32(page + 14);
    uint8_t dupMask = page[18], trailMask = page[19];
    int recBits = page[20], dupBits = page[21];
    int perEntry = page[23];
    // Widths are checked against the item size before any item is read; the masks are used as
    // written.
    if (perEntry < 1 || perEntry > 8 || recBits > 32 || dupBits > 8 || page[22] > 8 || recBits + dupBits + page[22] > perEntry * 8)
        bad("nagłówek liścia");
    if (24 + count * static_cast<size_t>(perEntry) > kCdxPage) bad("za dużo kluczy w liściu");
    // Key bytes are consumed from the page end downward, entry 0 highest; key data may not reach
    // below entriesEnd, where the item array stops.
    size_t dataEnd = kCdxPage;
    size_t entriesEnd = 24 + count * static_cast<size_t>(perEntry);
    std::string previous;
    node.entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint64_t item = readItem(page, i, static_cast<size_t>(perEntry));
        uint32_t recno = static_cast<uint32_t>(item) & recMask;
        size_t dup = (item >> recBits) & dupMask;
        size_t trail = (item >> (recBits + dupBits)) & trailMask;
        // The first entry has no previous key, so a nonzero dup count there is rejected.
        if (dup + trail > static_cast<size_t>(keyLength) || dup > previous.size()) bad("liczniki klucza");
        size_t take = static_cast<size_t>(keyLength) - dup - trail;
        if (dataEnd < entriesEnd + take) bad("klucze nachodzą na wpisy");
        dataEnd -= take;
        // Example: k=8, previous key ABCD plus four pads, dup 2, take 3 bytes XYZ, trail 3: the
        // key is ABXYZ plus three pads.
        std::string key = previous.substr(0, dup);
        key.append(reinterpret_cast<const char*>(page + dataEnd), take);
        key.append(trail, pad);
        node.entries.push_back({key, recno});
        previous = std::move(key);
    }
    return node;
}

} // namespace

// Record bits plus two count fields of equal width, rounded up to bytes and never below 3.
// Example: keyLength 10 (4-bit counts), maxRecno 1000 (10 bits): 18 bits, 3 bytes; maxRecno 100000
// (17 bits): 25 bits, 4 bytes.
int cdxEntryBytes(int keyLength, uint32_t maxRecno) {
    int dupBits = bitsFor(static_cast<uint32_t>(keyLength));
    return std::max((bitsFor(maxRecno) + 2 * dupBits + 7) / 8, 3);
}

void CdxLeafPacker::reset() {
    count_ = data_ = previousTrail_ = 0;
    maxRecno_ = 0;
    previous_.clear();
}

bool CdxLeafPacker::tryAdd(const IndexEntry& e) {
    const std::string& key = e.key;
    size_t k = keyLength_;
    // Dup and trail are worked out exactly as encodeCdxNode does, so the count agrees with what
    // the encoder fits.
    size_t trail = trailingPads(key, k, pad_);
    size_t dup = count_ > 0 ? sharedPrefix(previous_.data(), key.data(), std::min(k - trail, k - previousTrail_)) : 0;
    size_t take = k - dup - trail;
    // Item width follows the largest record number, so one entry can widen every item already
    // counted; the check uses the new width for all count_ + 1 items.
    uint32_t maxRecno = std::max(maxRecno_, e.recno);
    auto perEntry = static_cast<size_t>(cdxEntryBytes(static_cast<int>(k), maxRecno));
    // The same total as the encoder's per-entry check against the page end.
    if ((count_ + 1) * perEntry + data_ + take > kLeafData) return false;
    ++count_;
    data_ += take;
    maxRecno_ = maxRecno;
    previous_ = key;
    previousTrail_ = trail;
    return true;
}

// Each interior entry is the key plus two 4-byte numbers after a 12-byte header: keyLength 10
// gives 500 / 18 = 27.
size_t cdxBranchCapacity(int keyLength) { return (kCdxPage - 12) / (static_cast<size_t>(keyLength) + 8); }

CdxNode decodeCdxNode(const uint8_t* page, int keyLength, char pad) {
    if (keyLength < 1 || keyLength > 240) bad("długość klucza " + std::to_string(keyLength));
    CdxNode node;
    // Header common to both kinds: attributes and count as little-endian 16-bit values at 0 and 2,
    // left and right sibling offsets at 4 and 8.
    node.attributes = static_cast<uint16_t>(page[0] | (page[1] << 8));
    size_t count = static_cast<size_t>(page[2] | (page[3] << 8));
    node.left = le32(page + 4);
    node.right = le32(page + 8);
    // Pages freed by CdxTag::freePage carry 0xFFFF and so fail here.
    if (node.attributes > 7) bad("atrybuty strony " + std::to_string(node.attributes));
    if (node.leaf()) return decodeLeaf(page, std::move(node), count, keyLength, pad);
    if (count > cdxBranchCapacity(keyLength)) bad("za dużo kluczy w węźle");
    // Interior record and child numbers are big-endian, unlike the header fields.
    size_t step = static_cast<size_t>(keyLength) + 8;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = page + 12 + i * step;
        node.entries.push_back({std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(keyLength)),
                                be32(p + keyLength)});
        node.children.push_back(be32(p + keyLength + 4));
    }
    return node;
}

bool encodeCdxNode(const CdxNode& node, int keyLength, char pad, std::vector<uint8_t>& out) {
    out.assign(kCdxPage, 0);
    uint8_t* page = out.data();
    putLe16(page, node.attributes);
    putLe16(page + 2, static_cast<uint32_t>(node.entries.size()));
    putLe32(page + 4, node.left);
    putLe32(page + 8, node.right);
    auto k = static_cast<size_t>(keyLength);
    if (!node.leaf()) {
        if (node.entries.size() > cdxBranchCapacity(keyLength)) return false;
        for (size_t i = 0; i < node.entries.size(); ++i) {
            uint8_t* p = page + 12 + i * (k + 8);
            // A key shorter than keyLength leaves zero bytes, not the pad byte, after it.
            std::memcpy(p, node.entries[i].key.data(), std::min(k, node.entries[i].key.size()));
            putBe32(p + k, node.entries[i].recno);
            putBe32(p + k + 4, node.children[i]);
        }
        return true;
    }
    uint32_t maxRecno = 0;
    for (const auto& e : node.entries) maxRecno = std::max(maxRecno, e.recno);
    int dupBits = bitsFor(static_cast<uint32_t>(keyLength)), trailBits = dupBits;
    int perEntry = cdxEntryBytes(keyLength, maxRecno);
    // Example: keyLength 10 and maxRecno 1000 give perEntry 3 and recBits 24 - 4 - 4 = 16, room
    // for record numbers up to 65535.
    int recBits = perEntry * 8 - dupBits - trailBits;
    if (recBits > 32) recBits = 32;
    const LeafLayout layout{static_cast<size_t>(perEntry), recBits, dupBits, trailBits, 0, 0, 0};
    size_t dataEnd = kCdxPage;
    const std::string* previous = nullptr;
    size_t previousTrail = 0;
    for (size_t i = 0; i < node.entries.size(); ++i) {
        const std::string& key = node.entries[i].key;
        size_t trail = trailingPads(key, k, pad);
        // Shared bytes never reach into the previous key's cut-off padding: readers rebuild
        // that padding themselves and some rebuild it with zero bytes.
        size_t dup = previous ? sharedPrefix(previous->data(), key.data(), std::min(k - trail, k - previousTrail)) : 0;
        size_t take = k - dup - trail;
        // Checked entry by entry with the final item width, so key bytes never overlap any item.
        size_t entriesEnd = 24 + (i + 1) * static_cast<size_t>(perEntry);
        if (dataEnd < entriesEnd + take) return false;
        dataEnd -= take;
        std::memcpy(page + dataEnd, key.data() + dup, take);
        writeItem(page, i, layout, node.entries[i].recno, dup, trail);
        previous = &key;
        previousTrail = trail;
    }
    size_t used = node.entries.size() * static_cast<size_t>(perEntry) + (kCdxPage - dataEnd);
    // Free space at offset 12: what is left of kLeafData after items and key bytes.
    putLe16(page + 12, static_cast<uint32_t>(kLeafData - used));
    putLe32(page + 14, recBits >= 32 ? 0xFFFFFFFFu : ((1u << recBits) - 1));
    page[18] = static_cast<uint8_t>((1u << dupBits) - 1);
    page[19] = static_cast<uint8_t>((1u << trailBits) - 1);
    page[20] = static_cast<uint8_t>(recBits);
    page[21] = static_cast<uint8_t>(dupBits);
    page[22] = static_cast<uint8_t>(trailBits);
    page[23] = static_cast<uint8_t>(perEntry);
    return true;
}

// Expects node.entries to be the page's entries with entries[at] added. Every false return comes
// before the first write, so the page is untouched then.
bool insertIntoCdxLeaf(std::vector<uint8_t>& bytes, const CdxNode& node, size_t at, int keyLength, char pad) {
    if (bytes.size() != kCdxPage || !node.leaf()) return false;
    uint8_t* page = bytes.data();
    const size_t n = le16(page + 2);
    // The page must be a leaf holding exactly one entry fewer than node, and at may not exceed its
    // count.
    if ((le16(page) & 2) == 0 || n + 1 != node.entries.size() || at > n) return false;
    LeafLayout l{page[23], page[20], page[21], page[22], le32(page + 14), page[18], page[19]};
    const auto k = static_cast<size_t>(keyLength);
    // Only a layout this encoder writes: then the page's fields mean what they say here.
    if (l.perEntry < 3 || l.perEntry > 8 || l.dupBits != bitsFor(static_cast<uint32_t>(keyLength)) ||
        l.trailBits != l.dupBits || l.recBits != std::min<int>(static_cast<int>(l.perEntry) * 8 - 2 * l.dupBits, 32) ||
        l.dupMask != (1u << l.dupBits) - 1 || l.trailMask != l.dupMask)
        return false;
    const IndexEntry& e = node.entries[at];
    // Items are not widened, so the record number must fit the existing recBits.
    if (e.key.size() < k || (l.recBits < 32 && (e.recno >> l.recBits) != 0)) return false;
    // Where each old entry's key bytes lie: entry 0's at the page's end, each next one below.
    size_t top = kCdxPage, atTop = kCdxPage, previousTrail = 0, nextTrail = 0, nextTake = 0;
    for (size_t i = 0; i < n; ++i) {
        uint64_t item = readItem(page, i, l.perEntry);
        size_t dup = (item >> l.recBits) & l.dupMask, trail = (item >> (l.recBits + l.dupBits)) & l.trailMask;
        if (dup + trail > k || k - dup - trail > top - 24) return false;  // a page that does not add up
        // Old entry at-1 stays the new entry's predecessor.
        if (i + 1 == at) previousTrail = trail;
        // Old entry at becomes the new entry's successor, and its dup must be counted again
        // against the new key.
        if (i == at) {
            atTop = top;
            nextTrail = trail;
            nextTake = k - dup - trail;
        }
        top -= k - dup - trail;
    }
    // Appending: the new key bytes go just below all existing ones.
    if (at == n) atTop = top;
    if (top < 24 + n * l.perEntry) return false;
    const size_t oldEnd = top;  // the lowest byte of key data
    // The new entry's bytes, and the next entry's, which now follows it.
    size_t trail = trailingPads(e.key, k, pad);
    // Counted against the predecessor with the encoder's limit, so the patched page matches what
    // encodeCdxNode would write.
    size_t dup = at > 0 ? sharedPrefix(node.entries[at - 1].key.data(), e.key.data(), std::min(k - trail, k - previousTrail)) : 0;
    size_t take = k - dup - trail;
    size_t newNextDup = 0, newNextTake = 0;
    // Only the successor's encoding changes; the entries after it keep their predecessors and so
    // their bytes.
    if (at < n) {
        const std::string& next = node.entries[at + 1].key;
        newNextDup = sharedPrefix(e.key.data(), next.data(), std::min(k - nextTrail, k - trail));
        newNextTake = k - newNextDup - nextTrail;
    }
    // grow is negative when the successor shares more with the new key than with its old
    // predecessor.
    const long grow = static_cast<long>(take + newNextTake) - static_cast<long>(at < n ? nextTake : 0);
    const size_t newEnd = static_cast<size_t>(static_cast<long>(oldEnd) - grow);
    if (static_cast<long>(oldEnd) - grow < 0 || 24 + (n + 1) * l.perEntry > newEnd) return false;
    // The key bytes of the entries after the next one move as a block.
    const size_t restTop = at < n ? atTop - nextTake : atTop;
    // The block of later keys, [oldEnd, restTop), moves before the new bytes are written, because
    // for positive grow the new bytes cover the block's old top.
    std::memmove(page + newEnd, page + oldEnd, restTop - oldEnd);
    // Bytes the block left when moving up are zeroed.
    if (newEnd > oldEnd) std::memset(page + oldEnd, 0, newEnd - oldEnd);
    std::memcpy(page + atTop - take, e.key.data() + dup, take);
    if (at < n)
        std::memcpy(page + atTop - take - newNextTake, node.entries[at + 1].key.data() + newNextDup, newNextTake);
    // Items: the later ones one place on, the new one in its place, the next one with its new count.
    std::memmove(page + 24 + (at + 1) * l.perEntry, page + 24 + at * l.perEntry, (n - at) * l.perEntry);
    writeItem(page, at, l, e.recno, dup, trail);
    if (at < n) writeItem(page, at + 1, l, node.entries[at + 1].recno, newNextDup, nextTrail);
    putLe16(page, node.attributes);
    putLe16(page + 2, static_cast<uint32_t>(n + 1));
    putLe32(page + 4, node.left);
    putLe32(page + 8, node.right);
    size_t used = (n + 1) * l.perEntry + (kCdxPage - newEnd);
    putLe16(page + 12, static_cast<uint32_t>(kLeafData - used));
    return true;
}

} // namespace xb
