/*
 * Reads memo, general and picture values from the memo file beside a table, in dBase III, dBase IV
 * or FoxPro layout. beside finds the file by the table's stem and picks the layout from the
 * extension and the table's version byte. The constructor takes the block size from the header.
 * value turns a field's raw bytes into a block number and readText picks the layout reader.
 * readExactly bounds reads by the file size. Text comes back decoded with the code page, and
 * binary contents as lowercase hex.
 */
#include "MemoFile.h"

#include "Error.h"
#include "PathCase.h"

#include <filesystem>

namespace xb {

namespace {

// The dBase III block size, and the fallback when a header gives none.
constexpr uint32_t kDbtBlock = 512;
constexpr size_t kChunk = 4096;

uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Each byte becomes two digits, high half first: byte 0x1A becomes "1a".
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

bool memoType(FieldType type) {
    return type == FieldType::Memo || type == FieldType::General || type == FieldType::Picture;
}

MemoFile::MemoFile(std::unique_ptr<File> file, std::string path, Kind kind)
    : file_(std::move(file)), path_(std::move(path)), kind_(kind) {
    if (!file_) return;
    uint8_t h[22] = {};
    size_t got = file_->readAt(0, h, sizeof h);
    // FoxPro stores the block size big-endian at bytes 6-7: bytes 00 40 give 64.
    if (kind_ == Kind::FoxPro && got >= 8) blockSize_ = static_cast<uint32_t>((h[6] << 8) | h[7]);
    // dBase IV keeps its block size at bytes 20-21; dBase III always uses 512.
    if (kind_ == Kind::DBase4 && got >= 22)
        blockSize_ = static_cast<uint32_t>(h[20] | (h[21] << 8));
    // A zero size or a short header falls back to 512, so block numbers never all map to offset 0.
    if (blockSize_ == 0) blockSize_ = kDbtBlock;
}

std::shared_ptr<MemoFile> MemoFile::beside(const std::string& tablePath, uint8_t tableVersion) {
    std::filesystem::path table(tablePath);
    std::string directory = table.parent_path().string();
    std::string stem = table.stem().string();
    // .fpt is tried first, so when both files exist the FoxPro one is used.
    for (const char* ext : {".fpt", ".dbt"}) {
        auto found = findPathNoCase(directory.empty() ? "." : directory, stem + ext);
        if (!found) continue;
        // ext[1] is the letter after the dot.
        Kind kind = ext[1] == 'f'          ? Kind::FoxPro
                    : tableVersion == 0x83 ? Kind::DBase3
                                           : Kind::DBase4;
        return std::shared_ptr<MemoFile>(
            new MemoFile(openFile(*found, OpenMode::ReadOnly), *found, kind));
    }
    bool fox = tableVersion == 0xF5 || tableVersion == 0x30 || tableVersion == 0x31 ||
               tableVersion == 0x32;
    std::string expected =
        (directory.empty() ? stem : directory + "/" + stem) + (fox ? ".fpt" : ".dbt");
    // With no memo file found, a MemoFile without a File is still returned under the expected
    // path; value throws NotFound only when a field points at a block.
    return std::shared_ptr<MemoFile>(
        new MemoFile(nullptr, expected, fox ? Kind::FoxPro : Kind::DBase3));
}

std::shared_ptr<MemoFile> MemoFile::forTable(const Table& table) {
    for (const auto& f : table.schema().fields())
        if (memoType(f.type)) return beside(table.path(), table.header().version);
    return nullptr;
}

void MemoFile::corrupt(const std::string& what) const {
    throw Error(ErrorCode::Corrupt, "Uszkodzony plik notatek (" + what + ")", path_);
}

Value MemoFile::value(const FieldDef& field, std::string_view raw, const CodePage& cp) {
    uint64_t block = 0;
    // A 4-byte field holds the block number as a little-endian integer; wider fields hold digits
    // padded with blanks or NULs, so "      12" gives 12.
    if (raw.size() == 4) {
        block = le32(reinterpret_cast<const uint8_t*>(raw.data()));
    } else {
        for (char c : raw) {
            if (c == ' ' || c == '\0') continue;
            if (c < '0' || c > '9') corrupt("pole " + field.name + " nie zawiera numeru bloku");
            block = block * 10 + static_cast<uint64_t>(c - '0');
        }
    }
    // Block 0 means the field has no memo and yields an empty value.
    if (block == 0) return {};
    if (!file_) throw Error(ErrorCode::NotFound, "Brak pliku notatek tabeli", path_);
    bool binary = field.type != FieldType::Memo;
    std::string bytes = readText(block, binary);
    if (binary) return hex(bytes);
    return cp.decode(bytes);
}

std::string MemoFile::readText(uint64_t block, bool& binary) {
    // Block 3 with 64-byte blocks starts at offset 192.
    uint64_t offset = block * blockSize_;
    if (offset >= file_->size()) corrupt("blok " + std::to_string(block) + " poza plikiem");
    switch (kind_) {
    case Kind::FoxPro:
        return foxPro(offset, binary);
    case Kind::DBase4:
        return dbase4(offset);
    case Kind::DBase3:
        break;
    }
    return dbase3(offset);
}

std::string MemoFile::readExactly(uint64_t offset, uint64_t size) {
    if (offset + size > file_->size())
        corrupt("notatka w bloku " + std::to_string(offset / blockSize_) + " sięga poza plik");
    std::string out(static_cast<size_t>(size), '\0');
    if (file_->readAt(offset, out.data(), out.size()) != out.size()) corrupt("plik obcięty");
    return out;
}

// dBase III: the text runs to the first end-of-file byte (0x1A), or to the file's end.
std::string MemoFile::dbase3(uint64_t offset) {
    std::string out;
    char chunk[kChunk];
    for (;;) {
        size_t got = file_->readAt(offset, chunk, sizeof chunk);
        std::string_view view(chunk, got);
        size_t end = view.find('\x1A');
        // Text stops at the first 0x1A, even one found in a later chunk.
        if (end != std::string_view::npos) return out.append(view.substr(0, end));
        out.append(view);
        // A short read means the end of the file came before any 0x1A.
        if (got < sizeof chunk) return out;
        offset += got;
    }
}

// dBase IV: FF FF 08 00, then the length of the memo with these 8 bytes (LE), then the
// text. A block without the mark is read the dBase III way, as dBase IV itself reads
// memos that dBase III wrote.
std::string MemoFile::dbase4(uint64_t offset) {
    uint8_t h[8] = {};
    if (file_->readAt(offset, h, sizeof h) != sizeof h || h[0] != 0xFF || h[1] != 0xFF ||
        h[2] != 0x08 || h[3] != 0x00)
        return dbase3(offset);
    uint32_t length = le32(h + 4);
    // The length counts the 8 header bytes: 20 gives 12 bytes of text, and 8 or less gives empty
    // text.
    return length <= 8 ? std::string() : readExactly(offset + 8, length - 8);
}

// FoxPro: type (BE; 1 text, 0 picture, 2 object) and length (BE), then the data.
std::string MemoFile::foxPro(uint64_t offset, bool& binary) {
    std::string head = readExactly(offset, 8);
    const auto* h = reinterpret_cast<const uint8_t*>(head.data());
    // Any type but 1 sets binary, even for a Memo field, so value returns hex for it.
    if (be32(h) != 1) binary = true;
    return readExactly(offset + 8, be32(h + 4));
}

} // namespace xb
