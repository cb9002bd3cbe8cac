/*
 * Reads and writes dBase-family table files. readHeader checks the 32-byte header and the 32-byte
 * field descriptors and turns them into a HeaderInfo, from which Table builds its schema, lock
 * scheme, optional record cipher and structural index at open. Records are addressed by number
 * through recordOffset, and the count is always read fresh from the file. Every record change runs
 * through changeIndexed, so keys and record bytes land in one transaction under the index write
 * lock. Processes coordinate through one-byte locks at fixed offsets: one for the open, one
 * guarding the count during appends, one per record. Whole-table rewrites build a temporary file
 * that replaces the table when the caller's transaction commits.
 */
#include "Table.h"

#include "CommitLock.h"

#include "Error.h"
#include "RecordCipher.h"
#include "Transaction.h"
#include "index/IndexSet.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace xb {

namespace {

constexpr uint64_t kOpenMarker = 0x7FFFFFFF;       // shared lock = open, exclusive lock = exclusive open
constexpr uint64_t kFoxProBase = 0x7FFFFFFE;       // header lock; record N at base - N
constexpr uint64_t kClipperBase = 1000000000;      // header lock; record N at base + N
// 4 << 20 is 4 MiB. With 100-byte records, one read covers 41943 records.
constexpr size_t kScanBlock = 4 << 20;             // bytes read at once within a scan
// lockHeader retries for this long before giving up with RecordLocked.
constexpr auto kHeaderLockWait = std::chrono::seconds(10);

// Little-endian: the bytes {0x41, 0x01} give 0x0141, that is 321.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
// Only the low 16 bits of `v` are stored, low byte first. Higher bits are dropped silently.
void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Version bytes a table may carry. readHeader refuses any other byte before reading the rest of
// the header.
bool knownVersion(uint8_t v) {
    switch (v) {
    case 0x03: case 0x04: case 0x83: case 0x8B: case 0x30: case 0x31: case 0x32: case 0xF5: return true;
    default: return false;
    }
}

// For these versions, readHeader takes bit 0 of descriptor byte 18 as the mark of a system field.
bool visualFoxPro(uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }

// Any capital letter passes here. Whether the table may be written with such a field is decided
// separately, by writableType in requireWritable.
bool knownType(char t) {
    return (t >= 'A' && t <= 'Z') || t == '0' || t == '@' || t == '+';
}

// Every structural error carries the file's path, and the text names the part that failed.
[[noreturn]] void corrupt(File& file, const std::string& what) {
    throw Error(ErrorCode::Corrupt, "Uszkodzona tabela (" + what + ")", file.path());
}

// Three bytes of local date: years since 1900, month 1 to 12, day of month. The year byte is a
// plain cast, so it wraps after 255.
void todayBytes(uint8_t out[3]) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    out[0] = static_cast<uint8_t>(tm.tm_year);  // years since 1900
    out[1] = static_cast<uint8_t>(tm.tm_mon + 1);
    out[2] = static_cast<uint8_t>(tm.tm_mday);
}

// The process id keeps temporary files of different processes apart. For example, "t.dbf" in
// process 4242 becomes "t.dbf.4242.tmp".
std::string tempPathFor(const std::string& path) {
    return path + "." + std::to_string(::getpid()) + ".tmp";
}

// Builds the header and descriptors for a table with `count` records. The header length is 32
// bytes, plus 32 per field, plus one terminator, so three fields give 129 bytes. The record length
// is 1 for the deletion flag plus each field's length. Names longer than 10 bytes are cut, and
// byte 10 of each name slot stays zero. All bytes not set here stay zero.
std::string buildHeader(const std::vector<FieldDef>& fields, uint8_t version, uint8_t flags, uint8_t ldid,
                        uint32_t count) {
    size_t headerLength = 32 + 32 * fields.size() + 1;
    std::string h(headerLength, '\0');
    auto* p = reinterpret_cast<uint8_t*>(h.data());
    p[0] = version;
    todayBytes(p + 1);
    put32(p + 4, count);
    put16(p + 8, static_cast<uint32_t>(headerLength));
    uint32_t recordLength = 1;
    for (const auto& f : fields) recordLength += static_cast<uint32_t>(f.length);
    put16(p + 10, recordLength);
    p[28] = flags;
    p[29] = ldid;
    // Field data starts at 1 because byte 0 of each record is the deletion flag.
    uint32_t offset = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        uint8_t* d = p + 32 + 32 * i;
        const auto& f = fields[i];
        std::memcpy(d, f.name.data(), std::min<size_t>(f.name.size(), 10));
        d[11] = static_cast<uint8_t>(f.type);
        put32(d + 12, offset);
        // A Character length is split over bytes 16 and 17, so 300 becomes 44 and 1. readHeader
        // joins the two bytes the same way.
        if (f.type == FieldType::Character) {
            d[16] = static_cast<uint8_t>(f.length & 0xFF);
            d[17] = static_cast<uint8_t>(f.length >> 8);
        } else {
            d[16] = static_cast<uint8_t>(f.length);
            d[17] = static_cast<uint8_t>(f.decimals);
        }
        offset += static_cast<uint32_t>(f.length);
    }
    // The terminator sits in the header's last byte, right after the final descriptor.
    p[headerLength - 1] = 0x0D;
    return h;
}

} // namespace

// An explicit code page always wins. Otherwise the language-driver byte is mapped, and a byte that
// maps to nothing or to an unsupported page falls back to 852.
int codePageForDriver(uint8_t ldid, int requested) {
    if (requested != 0) return requested;
    int fromByte = CodePage::fromLanguageDriver(ldid);
    return fromByte != 0 && CodePage::supported(fromByte) ? fromByte : 852;
}

HeaderInfo readHeader(File& file) {
    // The header (and so the record count) is read before the file size: an appender
    // writes its record before the count, so the size seen afterwards always covers
    // the count read. The other order could see a new count with an old size.
    uint8_t h[32];
    // Only the fixed 32 bytes are read at first. The full header length is not known until bytes 8
    // and 9 are seen.
    if (file.readAt(0, h, 32) != 32) corrupt(file, "plik krótszy niż nagłówek");
    uint64_t size = file.size();
    HeaderInfo info;
    info.version = h[0];
    if (!knownVersion(info.version)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", info.version);
        corrupt(file, std::string("to nie jest tabela dBase, bajt wersji ") + buf);
    }
    info.lastUpdateYear = 1900 + h[1];
    info.lastUpdateMonth = h[2];
    info.lastUpdateDay = h[3];
    info.recordCount = le32(h + 4);
    info.headerLength = le16(h + 8);
    info.recordLength = le16(h + 10);
    info.flags = h[28];
    info.languageDriver = h[29];
    // 64 bytes leave room for the fixed part and at least one descriptor.
    if (info.headerLength < 64) corrupt(file, "za krótki nagłówek");
    // A record needs its deletion flag plus at least one byte of field data.
    if (info.recordLength < 2) corrupt(file, "zerowa długość rekordu");
    if (info.headerLength > size) corrupt(file, "nagłówek dłuższy niż plik");

    // The whole header is read again at its stated length. Descriptors are taken in 32-byte slots
    // from offset 32 until a terminator or until no full slot remains, so bytes after the
    // terminator are never parsed.
    std::vector<uint8_t> header(info.headerLength);
    if (file.readAt(0, header.data(), header.size()) != header.size()) corrupt(file, "nie można odczytać opisu pól");
    uint32_t total = 1;
    for (size_t pos = 32; pos + 32 <= header.size(); pos += 32) {
        const uint8_t* d = header.data() + pos;
        if (d[0] < 0x20) break;  // terminator (0x0D, also 0x0A or 0x00 in some writers)
        FieldDef f;
        size_t nameLength = 0;
        while (nameLength < 11 && d[nameLength] != 0) ++nameLength;
        f.name.assign(reinterpret_cast<const char*>(d), nameLength);
        while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
        char type = static_cast<char>(d[11]);
        if (!knownType(type)) corrupt(file, "nieznany typ pola '" + f.name + "'");
        f.type = static_cast<FieldType>(type);
        f.length = d[16];
        f.decimals = d[17];
        // Joins the split length, so the bytes 44 and 1 give 300, and clears decimals.
        if (f.type == FieldType::Character) {
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.type == FieldType::Date || f.type == FieldType::Logical) f.decimals = 0;
        // A field is a system field if its type is NullFlags, or if the version passes
        // visualFoxPro and bit 0 of descriptor byte 18 is set. createLike and copyRecords skip
        // such fields.
        f.system = f.type == FieldType::NullFlags || (visualFoxPro(info.version) && (d[18] & 0x01));
        if (f.length == 0) corrupt(file, "pole '" + f.name + "' o zerowej długości");
        // Offsets come from the running total, not from descriptor bytes 12 to 15. This is why the
        // total must equal the record length below.
        f.offset = static_cast<int>(total);
        total += static_cast<uint32_t>(f.length);
        info.fields.push_back(std::move(f));
    }
    if (info.fields.empty()) corrupt(file, "brak opisu pól");
    if (total != info.recordLength) corrupt(file, "opis pól nie zgadza się z długością rekordu");
    // The header plus all counted records must fit in the file; the file may be longer. For
    // example, a 97-byte header with 10 records of 50 bytes needs 597 bytes.
    uint64_t needed = info.headerLength + static_cast<uint64_t>(info.recordCount) * info.recordLength;
    if (needed > size)
        corrupt(file, "plik obcięty: nagłówek podaje " + std::to_string(info.recordCount) + " rekordów");
    return info;
}

namespace {

// An index that does not list the records as it should is never used silently: a shared
// writable open is refused, an exclusive one rebuilds it, a read-only one reads without it.
void guardOrders(Table& table, const std::vector<IndexedOrder*>& orders) {
    // Only the orders that ordersOutOfStep reports are handled. An empty result leaves the open
    // untouched.
    std::vector<IndexedOrder*> stale = ordersOutOfStep(table, orders);
    if (stale.empty()) return;
    std::vector<std::string> names;
    std::string listed;
    for (IndexedOrder* o : stale) {
        names.push_back(o->name);
        listed += (listed.empty() ? "" : ", ") + o->name;
    }
    const std::string what = "Indeks " + listed + " nie zgadza się z tabelą";
    if (table.readOnly()) {
        // Reading goes on without it; check still compares it with the records.
        for (IndexedOrder* o : stale)
            o->problem = what;
    } else if (table.exclusive()) {
        table.reindex(); // compiles the orders anew: `stale` points at the old ones
        table.indexes()->rebuiltAtOpen = names;
    } else {
        // Writing through it would spread the damage to every record changed.
        throw Error(
            ErrorCode::Corrupt,
            what + " (zmieniona bez indeksu albo indeks innej tabeli): należy wykonać reindeksację",
            table.path());
    }
}

} // namespace

// The header is read before any lock is taken, and the schema, lock scheme and cipher all come
// from it. The open lock is tried next, and the structural index is opened last, after the lock is
// held.
Table::Table(std::unique_ptr<File> file, const OpenOptions& options) : file_(std::move(file)), options_(options) {
    header_ = readHeader(*file_);
    int cp = codePageForDriver(header_.languageDriver, options_.codePage);
    schema_ = std::make_shared<Schema>(header_.fields, CodePage::get(cp));
    // The lock scheme follows the table's structural-index flag, so every process opening the same
    // table locks records at the same offsets.
    scheme_ = hasStructuralIndex() ? LockScheme::FoxPro : LockScheme::Clipper;
    uint8_t marks[RecordCipher::kHeaderBytes];
    // A cipher is set up only when the bytes at kHeaderOffset carry its marks. The password from
    // the options is handed over together with those marks.
    if (file_->readAt(RecordCipher::kHeaderOffset, marks, sizeof marks) == sizeof marks && RecordCipher::marked(marks))
        cipher_ = std::make_unique<RecordCipher>(marks, options_.password, file_->path());
    LockKind kind = options_.exclusive ? LockKind::Exclusive : LockKind::Shared;
    // The try does not wait. A shared open fails while another process holds an exclusive open,
    // and an exclusive open fails while any other process has the table open.
    if (!file_->tryLock(kOpenMarker, 1, kind)) {
        throw Error(ErrorCode::TableInUse,
                    options_.exclusive ? "Tabela jest otwarta przez innego użytkownika"
                                       : "Tabela jest otwarta na wyłączność przez innego użytkownika",
                    file_->path());
    }
    // This flag tells the destructor to release the open lock. rewriteAll clears it on the
    // temporary table whose file it takes over.
    openLockHeld_ = true;
    if (hasStructuralIndex()) {
        // A damaged structural index stops the open: writing past it would leave it stale.
        indexes_ = std::make_unique<IndexSet>(schema_, file_->path(), options_.readOnly);
        indexes_->openStructural();
        guardOrders(*this, indexes_->orders());
    }
}

// `file_` is null when rewriteAll has moved the file out of a temporary table. Indexes are closed
// before the locks are released. Errors from unlocking are swallowed, because a destructor must
// not throw.
Table::~Table() {
    if (!file_) return;
    indexes_.reset();
    try {
        unlockAll();
        if (openLockHeld_) file_->unlock(kOpenMarker, 1);
    } catch (...) {
        // closing the descriptor releases whatever is left
    }
}

// Any interrupted transaction in the table's directory is rolled back first. A read-only open that
// is also exclusive still opens the file for reading and writing.
std::unique_ptr<Table> Table::open(const std::string& path, const OpenOptions& options) {
    // A transaction a dead process left half-written is rolled back before the file is opened
    // (the rollback may put an older file back in its place).
    recoverDirectory(directoryOf(path));
    auto file = openFile(path, options.readOnly && !options.exclusive ? OpenMode::ReadOnly : OpenMode::ReadWrite);
    return open(std::move(file), options);
}

// The file is wrapped by journaled before the Table is built. rewriteAll's temporary table is
// built without this wrapper.
std::unique_ptr<Table> Table::open(std::unique_ptr<File> file, const OpenOptions& options) {
    return std::unique_ptr<Table>(new Table(journaled(std::move(file)), options));
}

// New tables always get version byte 0x03 and a count of zero, with the 0x1A end marker right
// after the header. A password needs at least 1 + kMinimumRecordData record bytes. If the write
// fails, the partly written file is removed.
void Table::create(const std::string& path, const std::vector<FieldDef>& fields, const CreateOptions& options) {
    validateFieldDefs(fields);
    const CodePage& cp = CodePage::get(options.codePage);
    std::string bytes = buildHeader(fields, 0x03, options.structuralIndex ? 0x01 : 0x00, cp.languageDriver(), 0);
    bytes += '\x1A';
    if (!options.password.empty()) {
        uint32_t recordLength = 1;
        for (const auto& f : fields) recordLength += static_cast<uint32_t>(f.length);
        if (recordLength < 1 + RecordCipher::kMinimumRecordData)
            throw Error(ErrorCode::Unsupported, "Rekord za krótki do szyfrowania (najmniej 16 bajtów)", path);
        auto marks = RecordCipher::newHeader(options.password);
        bytes.replace(RecordCipher::kHeaderOffset, marks.size(), reinterpret_cast<const char*>(marks.data()), marks.size());
    }
    auto file = openFile(path, OpenMode::CreateNew);
    try {
        file->writeAt(0, bytes.data(), bytes.size());
    } catch (...) {
        file.reset();
        removeFile(path);
        throw;
    }
}

// Copies the model's non-system fields and its code page. All other CreateOptions stay at their
// defaults.
void Table::createLike(const std::string& path, const Table& model) {
    std::vector<FieldDef> fields;
    for (const auto& f : model.schema().fields())
        if (!f.system) fields.push_back(f);
    CreateOptions options;
    options.codePage = model.schema().codePage().number();
    create(path, fields, options);
}

// Opens the table exclusive and writable, then appends the new fields after the old ones. Each
// record keeps its old bytes and is padded with spaces, so the new fields start out as spaces. The
// rewrite only takes effect when `transaction` commits.
void Table::addFields(const std::string& path, const std::vector<FieldDef>& added, const OpenOptions& options) {
    OpenOptions exclusive = options;
    exclusive.exclusive = true;
    exclusive.readOnly = false;
    auto table = open(path, exclusive);
    std::vector<FieldDef> fields;
    for (const auto& f : table->schema().fields()) fields.push_back(f);
    for (const auto& f : added) fields.push_back(f);
    validateFieldDefs(fields);
    auto newSchema = std::make_shared<Schema>(fields, table->schema().codePage());
    int oldLength = table->schema().recordLength();
    Transaction transaction;
    table->rewriteAll(fields, [&](Table& target) {
        std::vector<Record> batch;
        table->scan([&](uint32_t, const char* bytes) {
            std::string rec(bytes, static_cast<size_t>(oldLength));
            // For example, an old length of 50 and a new length of 60 add ten spaces at the end.
            rec.resize(static_cast<size_t>(newSchema->recordLength()), ' ');
            batch.emplace_back(newSchema, std::move(rec));
            // Batches of 4096 records keep memory bounded while cutting down on separate appends.
            if (batch.size() >= 4096) {
                target.appendMany(batch);
                batch.clear();
            }
            return true;
        });
        target.appendMany(batch);
    });
    transaction.commit();
}

// Only bit 0 of header byte 28 changes; the other flag bits are kept.
void Table::setStructuralIndexFlag(bool on) {
    requireWritable();
    uint8_t flags = on ? (header_.flags | 0x01) : (header_.flags & ~0x01);
    file_->writeAt(28, &flags, 1);
    header_.flags = flags;
}

// Record numbers start at 1. With a 97-byte header and 50-byte records, record 3 starts at 97 + 2
// × 50 = 197. Callers check the number first, since 0 would wrap around.
uint64_t Table::recordOffset(uint32_t recno) const {
    return header_.headerLength + static_cast<uint64_t>(recno - 1) * header_.recordLength;
}

// Record 5 locks the byte at 0x7FFFFFF9 under FoxPro and at 1000000005 under Clipper.
uint64_t Table::recordLockOffset(uint32_t recno) const {
    return scheme_ == LockScheme::FoxPro ? kFoxProBase - recno : kClipperBase + recno;
}

uint64_t Table::headerLockOffset() const { return scheme_ == LockScheme::FoxPro ? kFoxProBase : kClipperBase; }

// A table with any non-system field whose type writableType rejects cannot be written at all, even
// when the change leaves that field alone.
void Table::requireWritable() const {
    if (options_.readOnly) throw Error(ErrorCode::ReadOnly, "Tabela otwarta tylko do odczytu", file_->path());
    for (const auto& f : schema_->fields())
        if (!writableType(f.type) && !f.system)
            throw Error(ErrorCode::Unsupported, "Zapis do tabeli z polem typu '" + std::string(1, static_cast<char>(f.type)) +
                                                    "' nie jest obsługiwany", file_->path());
}

void Table::requireExclusive(const char* what) const {
    if (!options_.exclusive)
        throw Error(ErrorCode::NotExclusive, std::string(what) + " wymaga otwarcia tabeli na wyłączność", file_->path());
}

// Called with the header lock held. Header bytes 1 to 7 are three date bytes followed by the
// four-byte count.
uint32_t Table::countToAppendTo() {
    // The date and count are read whole and told to the transaction: its journal, which keeps
    // them for a rollback, need not read them again.
    std::vector<uint8_t> head(7);
    if (file_->readAt(1, head.data(), head.size()) != head.size()) corrupt(*file_, "nie można odczytać liczby rekordów");
    uint32_t count = le32(head.data() + 3);
    detail::noteOldBytes(*file_, 1, std::move(head));
    return count;
}

// Read from the file on every call, never from `header_`, so records that other processes append
// are seen.
uint32_t Table::recordCount() {
    uint8_t b[4];
    if (file_->readAt(4, b, 4) != 4) corrupt(*file_, "nie można odczytać liczby rekordów");
    return le32(b);
}

// The bounds are 1 to the current count. The returned record is already decrypted.
Record Table::read(uint32_t recno) {
    if (recno == 0 || recno > recordCount())
        throw Error(ErrorCode::NoRecord, "Nie ma rekordu " + std::to_string(recno), file_->path());
    std::string bytes(header_.recordLength, '\0');
    if (file_->readAt(recordOffset(recno), bytes.data(), bytes.size()) != bytes.size())
        corrupt(*file_, "rekord " + std::to_string(recno) + " obcięty");
    if (cipher_) cipher_->decrypt(recno, bytes.data(), bytes.size());
    return Record(schema_, std::move(bytes));
}

// An exclusive open never takes record locks. A lock already held returns true at once, and a
// refused lock returns false without waiting.
bool Table::tryLock(uint32_t recno) {
    if (options_.exclusive || locks_.count(recno)) return true;
    if (!file_->tryLock(recordLockOffset(recno), 1, LockKind::Exclusive)) return false;
    locks_.insert(recno);
    return true;
}

void Table::lock(uint32_t recno) {
    if (!tryLock(recno))
        throw Error(ErrorCode::RecordLocked, "Rekord " + std::to_string(recno) + " jest zablokowany przez innego użytkownika",
                    file_->path());
}

// A record this table does not hold is ignored, so another process's lock is never released.
void Table::unlock(uint32_t recno) {
    if (!locks_.erase(recno)) return;
    file_->unlock(recordLockOffset(recno), 1);
}

void Table::unlockAll() {
    for (uint32_t recno : locks_) file_->unlock(recordLockOffset(recno), 1);
    locks_.clear();
}

// Waits for the append lock with a growing pause: 20, 40, 80 µs and so on, up to 2 ms per try, for
// 10 seconds in all. Exclusive opens skip it.
void Table::lockHeader() {
    if (options_.exclusive) return;
    auto deadline = std::chrono::steady_clock::now() + kHeaderLockWait;
    auto pause = std::chrono::microseconds(20);
    while (!file_->tryLock(headerLockOffset(), 1, LockKind::Exclusive)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw Error(ErrorCode::RecordLocked, "Nagłówek tabeli jest zablokowany przez innego użytkownika", file_->path());
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
}

void Table::unlockHeader() {
    if (!options_.exclusive) file_->unlock(headerLockOffset(), 1);
}

// The update date and the count are written together in one seven-byte write.
void Table::writeCount(uint32_t count) {
    uint8_t b[7];
    todayBytes(b);
    put32(b + 3, count);
    file_->writeAt(1, b, sizeof b);
}

// The caller must hold the record's lock. The old bytes are read, decrypted, for the index to
// compare keys. Only a copy of the record is encrypted, so the caller's record stays plain.
void Table::write(uint32_t recno, const Record& record) {
    requireWritable();
    if (!holdsLock(recno))
        throw Error(ErrorCode::NotLocked, "Zapis rekordu " + std::to_string(recno) + " bez blokady", file_->path());
    if (record.bytes().size() != header_.recordLength)
        throw Error(ErrorCode::BadValue, "Rekord innej tabeli", file_->path());
    if (recno == 0 || recno > recordCount())
        throw Error(ErrorCode::NoRecord, "Nie ma rekordu " + std::to_string(recno), file_->path());
    changeIndexed([&] {
        if (indexes_) indexes_->changed(recno, read(recno).bytes(), record.bytes());
        std::string stored = record.bytes();
        if (cipher_) cipher_->encrypt(recno, stored.data(), stored.size());
        file_->writeAt(recordOffset(recno), stored.data(), stored.size());
    });
}

uint32_t Table::append(const Record& record) { return appendMany({record}); }

// Numbers the new records under the header lock, starting at the current count plus one. An empty
// list writes nothing and takes no lock. The buffer ends with 0x1A, which overwrites the old end
// marker.
uint32_t Table::appendMany(const std::vector<Record>& records) {
    requireWritable();
    for (const auto& r : records)
        if (r.bytes().size() != header_.recordLength) throw Error(ErrorCode::BadValue, "Rekord innej tabeli", file_->path());
    if (records.empty()) return recordCount() + 1;
    std::string buffer;
    buffer.reserve(records.size() * header_.recordLength + 1);
    for (const auto& r : records) buffer += r.bytes();
    buffer += '\x1A';
    uint32_t first = 0;
    changeIndexed([&] {
        lockHeader();
        try {
            uint32_t count = countToAppendTo();
            first = count + 1;
            // With a count of 10, appending 3 records gives records 11 to 13 and a new count of
            // 13. Indexes are told before the data is written.
            if (indexes_) indexes_->appended(first, records);
            if (cipher_)
                for (size_t i = 0; i < records.size(); ++i)
                    cipher_->encrypt(first + static_cast<uint32_t>(i), buffer.data() + i * header_.recordLength,
                                     header_.recordLength);
            // Data first, count last: a reader or a crash never sees a count past written data.
            file_->writeAt(recordOffset(count + 1), buffer.data(), buffer.size());
            // The header lock is released before changeIndexed ends the index write and commits.
            writeCount(count + static_cast<uint32_t>(records.size()));
            unlockHeader();
        } catch (...) {
            unlockHeader();
            throw;
        }
    });
    return first;
}

// Only the flag byte is written, `*` for deleted and a space otherwise. The index sees the record
// before and after, differing only in that byte.
void Table::setDeleted(uint32_t recno, bool deleted) {
    requireWritable();
    if (!holdsLock(recno))
        throw Error(ErrorCode::NotLocked, "Zmiana rekordu " + std::to_string(recno) + " bez blokady", file_->path());
    if (recno == 0 || recno > recordCount())
        throw Error(ErrorCode::NoRecord, "Nie ma rekordu " + std::to_string(recno), file_->path());
    char flag = deleted ? '*' : ' ';
    changeIndexed([&] {
        if (indexes_) {
            std::string before = read(recno).bytes();
            std::string after = before;
            after[0] = flag;
            indexes_->changed(recno, before, after);
        }
        file_->writeAt(recordOffset(recno), &flag, 1);
    });
}

// Runs the change inside the index write window. A failure ends the window with false and
// rethrows, so the transaction is not committed.
template <class Change> void Table::changeIndexed(Change&& change) {
    // The index files stay locked from before the record changes until its keys are written,
    // so another process never finds a record without its keys. Key changes are worked out
    // first and their pages written last: a damaged index page stops the change before the
    // record is touched.
    // The whole change is one transaction (or a part of the caller's): a crash never leaves the
    // record without its keys or the keys without the record.
    Transaction transaction;
    if (indexes_) {
        indexes_->beginWrite();
        try {
            change();
        } catch (...) {
            indexes_->endWrite(false);
            throw;
        }
        indexes_->endWrite(true);
    } else {
        change();
    }
    transaction.commit();
}

// The index set is created on first use, even for a table that has no index files yet.
IndexSet& Table::indexSet() {
    if (!indexes_) indexes_ = std::make_unique<IndexSet>(schema_, file_->path(), options_.readOnly);
    return *indexes_;
}

void Table::createTag(const std::string& tag, const std::string& expression, const std::string& condition) {
    requireWritable();
    requireExclusive("Tworzenie indeksu");
    Transaction transaction;  // the new .cdx and the table's flag for it come together
    // The flag is set only after the tag exists, inside the same transaction.
    indexSet().createTag(*this, tag, expression, condition, OrderOptions{});
    if (!hasStructuralIndex()) setStructuralIndexFlag(true);
    transaction.commit();
}

bool Table::deleteTag(const std::string& tag) {
    requireWritable();
    requireExclusive("Usunięcie indeksu");
    // Returns false when the table has no index set or the tag is not found.
    return indexes_ && indexes_->deleteTag(tag);
}

void Table::createNtx(const std::string& path, const std::string& expression, const std::string& condition) {
    requireWritable();
    requireExclusive("Tworzenie indeksu");
    Transaction transaction;
    indexSet().createNtx(*this, path, expression, condition, OrderOptions{});
    transaction.commit();
}

// Only the newly opened order is checked, because openNtx adds it last in the list of orders.
void Table::openNtx(const std::string& path) {
    indexSet().openNtx(path);
    guardOrders(*this, {indexes_->orders().back()});
}

void Table::reindex() {
    requireWritable();
    requireExclusive("Odbudowa indeksów");
    // A table without indexes has nothing to rebuild.
    if (!indexes_) return;
    Transaction transaction;
    indexes_->rebuild(*this);
    transaction.commit();
}

void Table::dropStructuralIndex() {
    requireWritable();
    requireExclusive("Usunięcie indeksu");
    indexSet().dropStructural();
    // The flag is cleared only if it was set, after the index itself is dropped.
    if (hasStructuralIndex()) setStructuralIndexFlag(false);
}

void Table::scan(const std::function<bool(uint32_t, const char*)>& visit) {
    scanRange(1, recordCount(), visit);
}

// A first number of 0 is read as 1, and the last is clamped to the count. Records are read in
// blocks of up to 4 MiB, and a single record longer than that is read alone. The pointer passed to
// `visit` is only valid during the call. Returning false stops the scan.
void Table::scanRange(uint32_t first, uint32_t last, const std::function<bool(uint32_t, const char*)>& visit) {
    if (first == 0) first = 1;
    last = std::min(last, recordCount());
    if (first > last) return;
    size_t perBlock = std::max<size_t>(1, kScanBlock / header_.recordLength);
    std::vector<char> buffer(perBlock * header_.recordLength);
    for (uint32_t recno = first; recno <= last;) {
        // The difference is taken in 64 bits, so `last - recno + 1` cannot overflow.
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(perBlock, static_cast<uint64_t>(last) - recno + 1));
        size_t want = static_cast<size_t>(n) * header_.recordLength;
        size_t got = file_->readAt(recordOffset(recno), buffer.data(), want);
        // `recno + got / length` is the first record that was not read in full.
        if (got != want) corrupt(*file_, "plik obcięty przy rekordzie " + std::to_string(recno + got / header_.recordLength));
        char* p = buffer.data();
        for (uint32_t i = 0; i < n; ++i, p += header_.recordLength) {
            if (cipher_) cipher_->decrypt(recno + i, p, header_.recordLength);
            if (!visit(recno + i, p)) return;
        }
        recno += n;
    }
}

// Visits the listed records, reading neighbouring ones in one go. A run grows while numbers keep
// ascending, are at most `gap` apart, and stay within perBlock of its first number. With 100-byte
// records `gap` is 163, so {5, 7, 300} takes one read for 5 to 7 and another for 300.
void Table::readRecords(const std::vector<uint32_t>& recnos, const std::function<bool(uint32_t, const char*)>& visit) {
    const uint32_t count = recordCount();
    const size_t length = header_.recordLength;
    // Gaps up to this many records are read through rather than starting a new read.
    const uint32_t gap = static_cast<uint32_t>(std::max<size_t>(1, 16384 / length));
    const size_t perBlock = std::max<size_t>(1, kScanBlock / length);
    std::vector<char> buffer;
    for (size_t i = 0; i < recnos.size();) {
        uint32_t first = recnos[i];
        // Numbers that are 0 or past the count are skipped without error.
        if (first == 0 || first > count) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < recnos.size() && recnos[j + 1] <= count && recnos[j + 1] >= recnos[j] &&
               recnos[j + 1] - recnos[j] <= gap && recnos[j + 1] - first < perBlock)
            ++j;
        uint32_t last = recnos[j];
        size_t want = static_cast<size_t>(last - first + 1) * length;
        buffer.resize(want);
        if (file_->readAt(recordOffset(first), buffer.data(), want) != want)
            corrupt(*file_, "plik obcięty przy rekordzie " + std::to_string(last));
        for (size_t k = i; k <= j; ++k) {
            // A number listed twice in a row is visited once. Decrypting the same slot a second
            // time would garble it.
            if (k > i && recnos[k] == recnos[k - 1]) continue;
            char* p = buffer.data() + static_cast<size_t>(recnos[k] - first) * length;
            if (cipher_) cipher_->decrypt(recnos[k], p, length);
            if (!visit(recnos[k], p)) return;
        }
        i = j + 1;
    }
}

// Requires an exclusive open and a running transaction. Leaves the table on the new file with the
// new header and schema. Indexes are not rebuilt here; pack and zap do that themselves.
void Table::rewriteAll(const std::vector<FieldDef>& fields, const std::function<void(Table& target)>& fill) {
    requireExclusive("Przebudowa tabeli");
    // The new contents go to a temporary file that replaces the table in one rename at the
    // commit of the caller's transaction (with the index files rebuilt for it), so a crash
    // leaves either the old table and indexes or the new ones, never a mixture.
    Transaction* transaction = Transaction::current();
    if (!transaction) throw Error(ErrorCode::WrongState, "Przebudowa tabeli poza transakcją", file_->path());
    std::string temp = tempPathFor(file_->path());
    // Any leftover file of the same name is removed first, so CreateNew can succeed.
    removeFile(temp);
    try {
        // The new header keeps only bit 0 of the flags and keeps the old language driver. The
        // version is always 0x03 and the count is zero.
        std::string bytes = buildHeader(fields, 0x03, header_.flags & 0x01, header_.languageDriver, 0) + '\x1A';
        if (cipher_) {
            // The new file keeps the salt and check value: the same password opens it.
            char marks[RecordCipher::kHeaderBytes];
            file_->readAt(RecordCipher::kHeaderOffset, marks, sizeof marks);
            bytes.replace(RecordCipher::kHeaderOffset, sizeof marks, marks, sizeof marks);
        }
        auto tempFile = openFile(temp, OpenMode::CreateNew);
        tempFile->writeAt(0, bytes.data(), bytes.size());
        OpenOptions options;
        options.exclusive = true;
        options.codePage = schema_->codePage().number();
        options.password = options_.password;
        // The new file is private until renamed: written without a journal, synced before the rename.
        std::unique_ptr<Table> target(new Table(std::move(tempFile), options));  // holds its exclusive open lock
        fill(*target);
        target->file().sync();
        std::string path = file_->path();
        transaction->replace(temp, path);
        // Record locks were taken on the old file, so they are released before it is replaced.
        unlockAll();
        // The table takes over the temporary table's file, with the exclusive open lock held on
        // it. It is now wrapped in a journal and given the table's own path for later writes.
        file_ = journaled(std::move(target->file_));
        file_->setPath(path);
        header_ = target->header_;
        schema_ = target->schema_;
        target->openLockHeld_ = false;
    } catch (...) {
        removeFile(temp);
        throw;
    }
}

// Keeps every record whose flag is not `*`, in order, so records are renumbered. The indexes are
// then rebuilt from the new records in the same transaction.
void Table::pack() {
    requireWritable();
    requireExclusive("Pakowanie tabeli");
    std::vector<FieldDef> fields(schema_->fields().begin(), schema_->fields().end());
    Transaction transaction;
    rewriteAll(fields, [this](Table& target) {
        std::vector<Record> batch;
        scan([&](uint32_t, const char* bytes) {
            if (bytes[0] != '*') batch.emplace_back(schema_, std::string(bytes, header_.recordLength));
            if (batch.size() >= 4096) {
                target.appendMany(batch);
                batch.clear();
            }
            return true;
        });
        target.appendMany(batch);
    });
    if (indexes_) indexes_->rebuild(*this);
    transaction.commit();
}

// An empty fill leaves a table with only its header and end marker. The indexes are rebuilt empty.
void Table::zap() {
    requireWritable();
    requireExclusive("Usunięcie wszystkich rekordów");
    std::vector<FieldDef> fields(schema_->fields().begin(), schema_->fields().end());
    Transaction transaction;
    rewriteAll(fields, [](Table&) {});
    if (indexes_) indexes_->rebuild(*this);
    transaction.commit();
}

// Fields are paired by name, looking up each destination field in the source. Destination system
// fields are skipped, and fields without a match stay as in blankRecord. Deleted source records
// are skipped. Bytes are copied raw only when type, length, decimals and code page all match;
// otherwise the value is converted. Returns the number of records appended.
uint32_t copyRecords(Table& from, Table& to) {
    const Schema& src = from.schema();
    const Schema& dst = to.schema();
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < dst.fieldCount(); ++i) {
        int j = src.indexOf(dst.field(i).name);
        if (j >= 0 && !dst.field(i).system) pairs.emplace_back(j, i);
    }
    uint32_t copied = 0;
    std::vector<Record> batch;
    auto srcSchema = from.schemaPtr();
    from.scan([&](uint32_t, const char* bytes) {
        if (bytes[0] == '*') return true;
        Record in(srcSchema, std::string(bytes, static_cast<size_t>(src.recordLength())));
        Record out = to.blankRecord();
        for (auto [j, i] : pairs) {
            const FieldDef& sf = src.field(j);
            const FieldDef& df = dst.field(i);
            bool sameBytes = sf.type == df.type && sf.length == df.length && sf.decimals == df.decimals &&
                             src.codePage().number() == dst.codePage().number();
            if (sameBytes) out.setRaw(i, in.raw(j));
            else out.set(i, in.value(j));
        }
        batch.push_back(std::move(out));
        ++copied;
        if (batch.size() >= 4096) {
            to.appendMany(batch);
            batch.clear();
        }
        return true;
    });
    to.appendMany(batch);
    return copied;
}

} // namespace xb
