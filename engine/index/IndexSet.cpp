/*
 * Keeps a table's structural .cdx and its open .ntx files, compiling each order's key and FOR
 * expressions against the schema into IndexedOrder objects. Record writes reach the orders through
 * appended() and changed(), between beginWrite() and endWrite(). Those two take and release
 * exclusive page locks on every file, counting nested calls. Creating a tag or an NTX, and
 * rebuilding, first scan the table for the expected entries. They then build a new file beside the
 * old one, leave the swap to the current transaction's commit, and reopen the built file under its
 * final path. ordersOutOfStep() samples a few records to find orders that do not match the table.
 */
#include "IndexSet.h"

#include "../Error.h"
#include "../Table.h"
#include "../Transaction.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace xb {

namespace {

// A dot counts as the extension only after the last slash: "a.d/t" becomes "a.d/t.cdx", while
// "a/t.dbf" becomes "a/t.cdx".
std::string withExtension(const std::string& path, const std::string& ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path.substr(0, dot) : path;
    return base + ext;
}

void validateTagName(const std::string& name) {
    // A name must be 1 to 10 characters long and start with a letter. The rest may be letters,
    // digits or underscores, so "2A" and "A-B" are refused.
    bool ok = !name.empty() && name.size() <= 10 && std::isalpha(static_cast<unsigned char>(name[0]));
    for (char c : name) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!ok) throw Error(ErrorCode::BadValue, "Niepoprawna nazwa tagu '" + name + "' (do 10 liter, cyfr lub _)");
}

// A new index file is built beside the old one and put in its place when the caller's
// transaction commits: until then the old one stays whole and usable, and a crash leaves one
// or the other, never a file half-written. Returns the new file's temporary name.
std::string buildBeside(const std::string& path, bool copyOld, const std::function<void(const std::string&)>& build) {
    // The process id in the name keeps two processes building the same index from sharing a
    // temporary file. A left-over from an earlier run is removed first.
    std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    removeFile(temp);
    try {
        if (copyOld) {
            // With copyOld, build starts from the old file's bytes instead of an empty file. The
            // copy is cut to the count readAt returns.
            auto old = openFile(path, OpenMode::ReadOnly);
            std::string bytes(old->size(), '\0');
            bytes.resize(old->readAt(0, bytes.data(), bytes.size()));
            openFile(temp, OpenMode::CreateNew)->writeAt(0, bytes.data(), bytes.size());
        }
        build(temp);
        // The bytes are synced before the transaction takes the file, so commit never puts in
        // place a file still held only in cache.
        openFile(temp, OpenMode::ReadWrite)->sync();
        Transaction* tx = Transaction::current();
        if (!tx) throw Error(ErrorCode::WrongState, "Budowa indeksu poza transakcją", path);
        tx->replace(temp, path);
    } catch (...) {
        // Any failure, including a missing transaction, deletes the temporary file and leaves the
        // old one as it was.
        removeFile(temp);
        throw;
    }
    return temp;
}

// The built file, opened under the name it gets at commit.
std::unique_ptr<File> openBuilt(const std::string& temp, const std::string& path, bool readOnly) {
    auto file = journaled(openFile(temp, readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite));
    // Until commit the file is read from its temporary name, but it already reports the path it
    // will have after the replace.
    file->setPath(path);
    return file;
}

void sortEntries(std::vector<IndexEntry>& entries) {
    bool shortKeys = std::all_of(entries.begin(), entries.end(), [](const IndexEntry& e) { return e.key.size() <= 8; });
    // The empty check also guards front() below.
    if (!shortKeys || entries.empty()) {
        std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) { return compareEntries(a, b) < 0; });
        return;
    }
    // Keys of up to 8 bytes (numbers, dates, short codes) sort as big-endian integers with
    // the record number: the same order as comparing bytes, several times faster.
    size_t length = entries.front().key.size();
    std::vector<std::pair<uint64_t, uint32_t>> packed;
    packed.reserve(entries.size());
    for (const auto& e : entries) {
        uint64_t v = 0;
        // Each key is padded with zero bytes to eight and read big-endian: key "AB" gives
        // 0x4142000000000000. Pairs then sort by that value, then by record number.
        for (size_t i = 0; i < 8; ++i) v = (v << 8) | (i < e.key.size() ? static_cast<uint8_t>(e.key[i]) : 0);
        packed.emplace_back(v, e.recno);
        // Keys are rebuilt at the greatest length seen.
        length = std::max(length, e.key.size());
    }
    std::sort(packed.begin(), packed.end());
    for (size_t n = 0; n < packed.size(); ++n) {
        std::string key(length, '\0');
        // Byte i is taken from bits 56-8i, undoing the packing above.
        for (size_t i = 0; i < length; ++i) key[i] = static_cast<char>(packed[n].first >> (56 - 8 * i));
        entries[n] = {std::move(key), packed[n].second};
    }
}

// Keeps the first (lowest) record of each key of entries sorted ascending.
void keepFirstOfEachKey(std::vector<IndexEntry>& entries) {
    // Needs input sorted by compareEntries: std::unique keeps the first of each run, which is the
    // lowest record number.
    auto last = std::unique(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) { return a.key == b.key; });
    entries.erase(last, entries.end());
}

// Ascending entries into the order of a descending .ntx: keys descending, equal keys by record.
void descendingKeys(std::vector<IndexEntry>& entries) {
    // For example, (A,1)(A,2)(B,3) becomes (B,3)(A,2)(A,1) here, and reversing each run of one key
    // gives (B,3)(A,1)(A,2).
    std::reverse(entries.begin(), entries.end());
    for (auto run = entries.begin(); run != entries.end();) {
        auto end = std::find_if(run, entries.end(), [&](const IndexEntry& e) { return e.key != run->key; });
        std::reverse(run, end);
        run = end;
    }
}

} // namespace

namespace {

// The key of a tag on one plain field, straight from the record bytes (the common case,
// and the one building millions of keys spends its time in); nothing when the bytes need
// the general evaluation.
std::optional<std::string> fieldKey(const IndexedOrder& o, const Schema& schema, const ExprRow& row) {
    const FieldDef& f = schema.field(o.key->singleField());
    const char* raw = row.bytes + f.offset;
    auto length = static_cast<size_t>(f.length);
    // A character key is the field's bytes cut to the key length and padded with spaces.
    if (o.type == ExprType::Character) {
        std::string k(raw, std::min(length, static_cast<size_t>(o.keyLength)));
        k.resize(static_cast<size_t>(o.keyLength), ' ');
        return k;
    }
    // Only CDX date and numeric keys are encoded here. Every NTX non-character key goes through
    // the general evaluation.
    if (o.format != IndexFormat::Cdx) return std::nullopt;
    if (o.type == ExprType::Date && f.type == FieldType::Date && length == 8) {
        int v[8];
        for (size_t i = 0; i < 8; ++i) {
            // A blank or damaged date, or one that is not a valid calendar day, falls back to the
            // general evaluation.
            if (raw[i] < '0' || raw[i] > '9') return std::nullopt;
            v[i] = raw[i] - '0';
        }
        Date d{v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]};
        if (!d.valid()) return std::nullopt;
        return keys::cdxDouble(static_cast<double>(d.julianDay()));
    }
    // Fifteen digits at most keep the integer exact in a double, since 10^15 is below 2^53.
    if (o.type == ExprType::Numeric && f.type == FieldType::Numeric && f.decimals == 0 && length <= 15) {
        size_t i = 0;
        while (i < length && raw[i] == ' ') ++i;
        bool negative = i < length && raw[i] == '-';
        if (negative) ++i;
        if (i == length) return std::nullopt;
        int64_t v = 0;
        for (; i < length; ++i) {
            // Any other character, such as a decimal point or a trailing space, sends the field to
            // the general evaluation.
            if (raw[i] < '0' || raw[i] > '9') return std::nullopt;
            v = v * 10 + (raw[i] - '0');
        }
        return keys::cdxDouble(static_cast<double>(negative ? -v : v));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> IndexedOrder::keyOf(const ExprRow& row) const {
    // An order whose expressions failed to compile cannot produce keys, so it throws with the
    // recorded problem.
    if (!key) throw Error(ErrorCode::Unsupported, "Indeks " + name + ": " + problem);
    // A record that fails the FOR condition gets no entry.
    if (condition && !condition->test(row)) return std::nullopt;
    if (key->singleField() >= 0)
        if (auto k = fieldKey(*this, key->schema(), row)) return k;
    return keys::encode(format, type, keyLength, decimals, key->evaluate(row));
}

std::string IndexedOrder::seekKey(const Value& v, const CodePage& cp, bool partial) const {
    if (type == ExprType::Character) {
        std::string bytes;
        if (const auto* s = std::get_if<std::string>(&v)) bytes = cp.encode(*s);
        else throw Error(ErrorCode::BadValue, "Indeks " + name + " ma klucze znakowe");
        // A longer value is cut to the key length. A full seek pads to the whole key, while a
        // partial seek keeps the shorter prefix for prefix matching.
        if (bytes.size() > static_cast<size_t>(keyLength)) bytes.resize(static_cast<size_t>(keyLength));
        if (!partial) bytes.resize(static_cast<size_t>(keyLength), ' ');
        return bytes;
    }
    // Other key types accept only a value of the matching kind: a string for a numeric order is
    // refused.
    bool fits = (type == ExprType::Numeric && std::holds_alternative<double>(v)) ||
                (type == ExprType::Date && std::holds_alternative<Date>(v)) ||
                (type == ExprType::Logical && std::holds_alternative<bool>(v));
    if (!fits) throw Error(ErrorCode::BadValue, "Wartość innego typu niż klucze indeksu " + name);
    return keys::encode(format, type, keyLength, decimals, v);
}

namespace {

void requireExclusiveWrite(Table& table) {
    if (table.readOnly()) throw Error(ErrorCode::ReadOnly, "Tabela otwarta tylko do odczytu", table.path());
    if (!table.exclusive())
        throw Error(ErrorCode::NotExclusive, "Tworzenie indeksu wymaga otwarcia tabeli na wyłączność", table.path());
}

} // namespace

void createTag(Table& table, const std::string& tag, const std::string& expression, const std::string& condition,
               const OrderOptions& options) {
    requireExclusiveWrite(table);
    // buildBeside hands the new file to this transaction, so it replaces the old one only at
    // commit, together with the flag set below.
    Transaction transaction;  // the new .cdx and the table's flag for it come together
    table.indexSet().createTag(table, tag, expression, condition, options);
    if (!table.hasStructuralIndex()) table.setStructuralIndexFlag(true);
    transaction.commit();
}

void createNtx(Table& table, const std::string& path, const std::string& expression, const std::string& condition,
               const OrderOptions& options) {
    requireExclusiveWrite(table);
    Transaction transaction;
    table.indexSet().createNtx(table, path, expression, condition, options);
    transaction.commit();
}

IndexSet::IndexSet(std::shared_ptr<const Schema> schema, std::string tablePath, bool readOnly)
    : schema_(std::move(schema)), tablePath_(std::move(tablePath)), readOnly_(readOnly) {}

IndexSet::~IndexSet() = default;

// An existing file is looked for in three spellings of the extension. Otherwise the name is chosen
// by the table's case: "T.DBF" gives "T.CDX", while "t.dbf" or "t.Dbf" gives "t.cdx".
std::string IndexSet::structuralPath(const std::string& tablePath) {
    for (const char* ext : {".cdx", ".CDX", ".Cdx"}) {
        std::string candidate = withExtension(tablePath, ext);
        if (fileExists(candidate)) return candidate;
    }
    bool upper = tablePath.size() >= 4 && tablePath.substr(tablePath.size() - 4) == ".DBF";
    return withExtension(tablePath, upper ? ".CDX" : ".cdx");
}

std::unique_ptr<IndexedOrder> IndexSet::compile(std::string name, IndexFormat format, std::unique_ptr<IndexOrder> order,
                                                const OrderInfo& info) {
    auto o = std::make_unique<IndexedOrder>();
    o->name = std::move(name);
    o->format = format;
    o->order = std::move(order);
    o->keyLength = info.keyLength;
    o->unique = info.unique;
    o->descending = info.descending;
    try {
        // A parse error is caught below and kept as the problem. The order stays listed with no
        // key: writes refuse to run, and keyOf throws.
        o->key = Expression::parse(info.expression, schema_);
        if (!info.condition.empty()) o->condition = Expression::parse(info.condition, schema_);
        o->type = o->key->type();
        o->decimals = o->key->decimals();
        int expected = keys::keyLength(format, o->type, o->key->width());
        // A new order has key length 0 and skips this check. A file whose stored length disagrees
        // with the expression is marked unusable.
        if (info.keyLength != 0 && expected != info.keyLength) {
            o->problem = "długość klucza " + std::to_string(info.keyLength) + " nie odpowiada wyrażeniu '" +
                         info.expression + "' (" + std::to_string(expected) + ")";
            o->key.reset();
        }
        if (o->condition && o->condition->type() != ExprType::Logical) {
            o->problem = "warunek FOR nie jest logiczny";
            o->key.reset();
        }
    } catch (const Error& e) {
        o->problem = e.what();
        o->key.reset();
        o->condition.reset();
    }
    // A new order takes its key length from the expression.
    if (info.keyLength == 0 && o->key) o->keyLength = keys::keyLength(format, o->type, o->key->width());
    // Set even for a broken order, using the default Character type.
    o->pad = keys::padByte(format, o->type);
    return o;
}

void IndexSet::loadCdxOrders() {
    cdxOrders_.clear();
    if (!cdx_) return;
    for (const auto& [name, offset] : cdx_->tags()) {
        (void)offset;
        // The pad byte depends on the key type, known only after the expression is compiled.
        auto probe = cdx_->order(name, ' ');
        OrderInfo info = probe->info();
        auto compiled = compile(name, IndexFormat::Cdx, nullptr, info);
        compiled->order = cdx_->order(name, compiled->pad);
        cdxOrders_.push_back(std::move(compiled));
    }
}

void IndexSet::openStructural() {
    std::string path = structuralPath(tablePath_);
    if (!fileExists(path)) return;
    cdx_ = CdxFile::open(path, readOnly_);
    loadCdxOrders();
}

void IndexSet::openNtx(const std::string& path) {
    // A path that is already open is not added twice.
    for (const auto& n : ntx_)
        if (n.path == path) return;
    addNtx(path, NtxFile::open(path, readOnly_));
}

void IndexSet::addNtx(const std::string& path, std::unique_ptr<NtxFile> file) {
    // The raw pointer stays valid while this entry lives, because the compiled order takes
    // ownership of the file.
    NtxFile* raw = file.get();
    OrderInfo info = file->info();
    NtxHeader h = file->header();
    auto compiled = compile(info.name, IndexFormat::Ntx, std::move(file), info);
    // For numeric keys, the decimals stored in the NTX header take the place of the expression's.
    if (compiled->key && compiled->type == ExprType::Numeric) compiled->decimals = h.decimals;
    ntx_.push_back({path, raw, std::move(compiled)});
}

void IndexSet::closeNtx(const std::string& path) {
    ntx_.erase(std::remove_if(ntx_.begin(), ntx_.end(), [&](const Ntx& n) { return n.path == path; }), ntx_.end());
}

// CDX tags come first, then the NTX files. rebuild() relies on this order to match entries to
// orders.
std::vector<IndexedOrder*> IndexSet::orders() {
    std::vector<IndexedOrder*> out;
    for (auto& o : cdxOrders_) out.push_back(o.get());
    for (auto& n : ntx_) out.push_back(n.order.get());
    return out;
}

IndexedOrder* IndexSet::find(const std::string& name) {
    for (IndexedOrder* o : orders())
        if (equalsIgnoreCase(o->name, name)) return o;
    return nullptr;
}

std::vector<PagedFile*> IndexSet::files() {
    std::vector<PagedFile*> out;
    if (cdx_) out.push_back(&cdx_->pages());
    for (auto& n : ntx_) out.push_back(&n.file->pages());
    return out;
}

void IndexSet::beginWrite() {
    // Only the outermost call checks the orders and takes the locks; nested calls just count.
    if (writeDepth_++ > 0) return;
    try {
        // A broken order could not be kept up to date, so no write starts while one exists.
        for (IndexedOrder* o : orders())
            if (!o->key) throw Error(ErrorCode::Unsupported, "Zapis niemożliwy: indeks " + o->name + ": " + o->problem);
        std::vector<PagedFile*> held;
        try {
            for (PagedFile* f : files()) {
                f->lockExclusive();
                held.push_back(f);
            }
        } catch (...) {
            // Locks already taken are released if a later file fails to lock.
            for (PagedFile* f : held) f->unlock();
            throw;
        }
    } catch (...) {
        // The count is reset so that a failed begin needs no endWrite.
        writeDepth_ = 0;
        throw;
    }
}

void IndexSet::endWrite(bool commit) {
    // An endWrite with no matching begin is ignored. Only the outermost call releases the files.
    if (writeDepth_ == 0 || --writeDepth_ > 0) return;
    std::exception_ptr failure;
    for (PagedFile* f : files()) {
        try {
            // Without commit, each file discards its changes before it unlocks.
            if (!commit) f->discard();
            f->unlock();
        } catch (...) {
            // Every file is still unlocked after a failure; the first failure is rethrown at the
            // end.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void IndexSet::beginRead() {
    for (PagedFile* f : files()) f->lockShared();
}

void IndexSet::endRead() {
    for (PagedFile* f : files()) f->unlock();
}

void IndexSet::appended(uint32_t first, const std::vector<Record>& records) {
    for (IndexedOrder* o : orders()) {
        std::vector<IndexEntry> entries;
        entries.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            // The records are numbered first, first+1 and so on. Records left out by a FOR
            // condition add nothing.
            auto key = o->keyOf({records[i].bytes().data(), first + static_cast<uint32_t>(i)});
            if (key) entries.push_back({std::move(*key), first + static_cast<uint32_t>(i)});
        }
        sortEntries(entries);
        o->order->insertSorted(entries);
    }
}

void IndexSet::changed(uint32_t recno, const std::string& before, const std::string& after) {
    for (IndexedOrder* o : orders()) {
        auto was = o->keyOf({before.data(), recno});
        auto now = o->keyOf({after.data(), recno});
        // An unchanged key, or a record excluded both before and after, needs no tree work.
        if (was == now) continue;
        // A key missing from a damaged index is not an obstacle: check reports it, reindex cures it.
        if (was) o->order->remove({*was, recno});
        // The old entry is removed before the new one is inserted.
        if (now) o->order->insert({*now, recno});
    }
}

std::vector<std::vector<IndexEntry>> IndexSet::expectedEntries(Table& table, const std::vector<IndexedOrder*>& orders) {
    std::vector<std::vector<IndexEntry>> out(orders.size());
    uint32_t count = table.recordCount();
    for (auto& v : out) v.reserve(count);
    // One scan fills the entry lists of all given orders; returning true keeps it going.
    table.scan([&](uint32_t recno, const char* bytes) {
        for (size_t i = 0; i < orders.size(); ++i) {
            auto key = orders[i]->keyOf({bytes, recno});
            if (key) out[i].push_back({std::move(*key), recno});
        }
        return true;
    });
    for (size_t i = 0; i < orders.size(); ++i) {
        sortEntries(out[i]);
        // Uniqueness is applied to ascending entries. Only NTX files then get descending keys; a
        // descending CDX tag gets ascending entries along with its flag.
        if (orders[i]->unique) keepFirstOfEachKey(out[i]);
        if (orders[i]->descending && orders[i]->format == IndexFormat::Ntx) descendingKeys(out[i]);
    }
    return out;
}

void IndexSet::createTag(Table& table, const std::string& name, const std::string& expression, const std::string& condition,
                         const OrderOptions& options) {
    validateTagName(name);
    OrderInfo info;
    // Tag names are stored in upper case.
    info.name = upperAscii(name);
    info.expression = expression;
    info.condition = condition;
    info.unique = options.unique;
    info.descending = options.descending;
    auto order = compile(info.name, IndexFormat::Cdx, nullptr, info);
    if (!order->key) throw Error(ErrorCode::BadValue, order->problem);
    // The entries are computed before any file is touched, so a failed scan leaves the index as it
    // was.
    auto entries = expectedEntries(table, {order.get()});
    // A .cdx the table does not announce is a left-over nobody kept up to date: started afresh.
    bool keep = cdx_ != nullptr;
    std::string path = keep ? cdx_->path() : structuralPath(tablePath_);
    std::string temp = buildBeside(path, keep, [&](const std::string& temp) {
        // Without a kept file, the tag goes into a fresh file.
        if (!keep) CdxFile::create(temp);
        auto cdx = CdxFile::open(openFile(temp, OpenMode::ReadWrite), false);
        cdx->addTag({info.name, expression, condition, order->keyLength, order->pad, std::move(entries[0]), options.unique,
                     options.descending});
    });
    // Orders opened from the old CdxFile are dropped before it is replaced.
    cdxOrders_.clear();
    cdx_ = CdxFile::open(openBuilt(temp, path, readOnly_), readOnly_);
    loadCdxOrders();
}

bool IndexSet::deleteTag(const std::string& name) {
    if (!cdx_) return false;
    bool removed = cdx_->removeTag(name);
    loadCdxOrders();
    return removed;
}

void IndexSet::createNtx(Table& table, const std::string& path, const std::string& expression, const std::string& condition,
                         const OrderOptions& options) {
    OrderInfo info;
    info.expression = expression;
    info.condition = condition;
    info.unique = options.unique;
    info.descending = options.descending;
    // The order has no name here; addNtx takes its name from the built file's info.
    auto order = compile("", IndexFormat::Ntx, nullptr, info);
    if (!order->key) throw Error(ErrorCode::BadValue, order->problem);
    auto entries = expectedEntries(table, {order.get()});
    std::string temp = buildBeside(path, false, [&](const std::string& temp) {
        NtxFile::create(temp, expression, condition, order->keyLength, order->decimals, entries[0], false, options.unique,
                        options.descending);
    });
    // An NTX already open at this path is closed, so the order is not listed twice.
    closeNtx(path);
    addNtx(path, NtxFile::open(openBuilt(temp, path, readOnly_), readOnly_));
}

void IndexSet::rebuild(Table& table) {
    std::vector<IndexedOrder*> all = orders();
    // Every order must be usable before any file is rebuilt.
    for (IndexedOrder* o : all)
        if (!o->key) throw Error(ErrorCode::Unsupported, "Nie można odbudować indeksu " + o->name + ": " + o->problem);
    auto entries = expectedEntries(table, all);
    std::vector<CdxTagDefinition> definitions;
    // i walks entries in orders() order. It covers the CDX tags here and carries on through the
    // NTX files below.
    size_t i = 0;
    for (auto& o : cdxOrders_) {
        OrderInfo info = o->order->info();
        definitions.push_back(
            {o->name, info.expression, info.condition, o->keyLength, o->pad, std::move(entries[i++]), info.unique, info.descending});
    }
    if (cdx_) {
        std::string path = cdx_->path();
        // The counter is read before the old file is replaced.
        uint32_t counter = cdx_->changeCounter();
        std::string temp = buildBeside(path, false, [&](const std::string& temp) {
            CdxFile::create(temp);
            // The change counter goes on from the old file's: it never goes back.
            uint8_t be[4] = {static_cast<uint8_t>(counter >> 24), static_cast<uint8_t>(counter >> 16),
                             static_cast<uint8_t>(counter >> 8), static_cast<uint8_t>(counter)};
            openFile(temp, OpenMode::ReadWrite)->writeAt(8, be, sizeof be);
            CdxFile::open(openFile(temp, OpenMode::ReadWrite), false)->rewrite(definitions);
        });
        cdxOrders_.clear();
        cdx_ = CdxFile::open(openBuilt(temp, path, readOnly_), readOnly_);
        loadCdxOrders();
    }
    std::vector<std::string> ntxPaths;
    for (auto& n : ntx_) {
        // Each NTX is copied first, so its rewrite starts from the old file's bytes.
        std::string temp = buildBeside(n.path, true, [&](const std::string& temp) {
            NtxFile::open(openFile(temp, OpenMode::ReadWrite), false)->rewrite(entries[i]);
        });
        ++i;
        ntxPaths.push_back(temp);
    }
    // The NTX files are reopened only after all of them are built. ntxPaths[k] belongs to old[k].
    std::vector<Ntx> old = std::move(ntx_);
    ntx_.clear();
    for (size_t k = 0; k < old.size(); ++k) addNtx(old[k].path, NtxFile::open(openBuilt(ntxPaths[k], old[k].path, readOnly_), readOnly_));
}

std::vector<OrderInfo> IndexSet::readDefinitions(const std::string& cdxPath) {
    auto cdx = CdxFile::open(cdxPath, true);
    std::vector<OrderInfo> out;
    for (const auto& [name, offset] : cdx->tags()) {
        (void)offset;
        // The ' ' pad is enough here, since only the definitions are read.
        out.push_back(cdx->order(name, ' ')->info());
    }
    return out;
}

void IndexSet::dropStructural() {
    // The orders and the file are dropped before the file is removed.
    std::string path = cdx_ ? cdx_->path() : structuralPath(tablePath_);
    cdxOrders_.clear();
    cdx_.reset();
    if (fileExists(path)) removeFile(path);
}

} // namespace xb

namespace xb {

namespace {

// Whether the order lists record `recno` under the key its bytes give. A unique order
// lists only the first record of a key, and long runs of one key in a descending order
// are not searched through: any record of the key there counts as listed.
bool listsRecord(IndexedOrder& o, uint32_t recno, const std::string& bytes) {
    auto key = o.keyOf({bytes.data(), recno});
    if (!key) return true; // its FOR condition leaves the record out
    if (!o.unique && !o.descending) {
        // A plain order must have exactly (key, recno) as the first entry at or after that
        // position.
        auto at = o.order->forward({*key, recno, true}, 1);
        return !at.empty() && at[0].key == *key && at[0].recno == recno;
    }
    constexpr size_t kLook = 64;
    // The run of the key is read from its start. A unique order counts as listing the record if
    // any entry has the key; a descending order needs the record itself.
    auto run = o.order->forward({*key, 0, true}, kLook);
    for (const auto& e : run) {
        if (e.key != *key) return false;
        if (o.unique || e.recno == recno) return true;
    }
    // A full run of 64 that all share the key and lack the record is taken as listed.
    return run.size() == kLook;
}

} // namespace

std::vector<IndexedOrder*> ordersOutOfStep(Table& table, const std::vector<IndexedOrder*>& orders) {
    std::vector<IndexedOrder*> out;
    // The count and the samples are read under the orders' locks: a writer committing on
    // another desktop holds them until its records and keys are all written.
    std::vector<std::unique_ptr<OrderLock>> locks;
    // Unusable orders are not locked. The shared locks are released when `locks` goes out of scope
    // at return.
    for (IndexedOrder* o : orders)
        if (o->key) locks.push_back(std::make_unique<OrderLock>(*o->order, false));
    const uint32_t count = table.recordCount();
    std::vector<std::pair<uint32_t, std::string>> samples;
    // The first, middle and last records are sampled. For 4 records that means 1, 2 and 4; for 1
    // record just 1; for 0 records none.
    for (uint32_t recno : {1u, (count + 1) / 2, count})
        if (recno >= 1 && recno <= count && (samples.empty() || samples.back().first != recno))
            samples.emplace_back(recno, table.read(recno).bytes());
    for (IndexedOrder* o : orders) {
        if (!o->key) continue; // cannot be used at all; its problem says why
        auto first = o->order->forward({std::string(), 0, true}, 1);
        // An empty order fits only an empty table, or one whose FOR condition may exclude every
        // record. Otherwise the first entry's record number must fall within 1..count, which
        // catches an index left from a larger table.
        bool inStep = first.empty() ? count == 0 || o->condition.has_value()
                                    : first[0].recno >= 1 && first[0].recno <= count;
        for (const auto& [recno, bytes] : samples)
            inStep = inStep && listsRecord(*o, recno, bytes);
        if (!inStep) out.push_back(o);
    }
    return out;
}

} // namespace xb
