// Interoperability of indexes: the engine reads every .cdx and .ntx of the corpus
// with the keys DBD::XBase reads, and DBD::XBase reads the tags the engine writes
// (built at once and then maintained record by record) with the same keys in the
// same order.
#include "Error.h"
#include "Table.h"
#include "TableCheck.h"
#include "TempDir.h"
#include "index/IndexSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

using namespace xb;
using namespace testsupport;

namespace {

const std::string kCorpus = std::string(EWIDOR_CORPUS_DIR) + "/";

std::string dbdKeys(const std::string& file, const std::string& tag, char type) {
    std::string out;
    int status = runCommand("perl " + shellQuote(INDEX_KEYS_SCRIPT) + " " + shellQuote(file) + " " + shellQuote(tag) + " " +
                                std::string(1, type) + " 2>&1",
                            &out);
    EXPECT_EQ(status, 0) << out;
    return out;
}

std::string hex(std::string key) {
    while (!key.empty() && (key.back() == ' ' || key.back() == '\0')) key.pop_back();
    std::string out;
    char buf[3];
    for (unsigned char c : key) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// Our entries of an order in the form index_keys.pl prints with the given type.
std::string engineKeys(IndexedOrder& order, char type) {
    std::string out;
    order.order->forEach([&](const IndexEntry& e) {
        if (type == 'C') {
            out += hex(e.key);
        } else {
            // Dates too: DBD::XBase gives their Julian day numbers when asked for numbers.
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", keys::cdxDoubleValue(e.key));
            out += buf;
        }
        out += "|" + std::to_string(e.recno) + "\n";
        return true;
    });
    return out;
}

struct CorpusIndex {
    const char* table;
    const char* index;  // empty: the structural .cdx
};

class CorpusIndexes : public ::testing::TestWithParam<CorpusIndex> {};

TEST_P(CorpusIndexes, EngineReadsTheKeysDbdXBaseReads) {
    const CorpusIndex& c = GetParam();
    OpenOptions o;
    o.readOnly = true;
    auto table = Table::open(kCorpus + c.table, o);
    std::string indexPath = std::string(c.index).empty() ? "" : kCorpus + c.index;
    if (!indexPath.empty()) table->openNtx(indexPath);
    ASSERT_NE(table->indexes(), nullptr);
    auto orders = table->indexes()->orders();
    ASSERT_FALSE(orders.empty());
    if (indexPath.empty()) {
        std::string cdx = table->indexes()->structural()->path();
        std::string names;
        for (auto [name, offset] : table->indexes()->structural()->tags()) names += name + "\n";
        EXPECT_EQ(names, dbdKeys(cdx, "--tags", 'C'));
        for (IndexedOrder* order : orders)
            EXPECT_EQ(engineKeys(*order, 'C'), dbdKeys(cdx, order->name, 'C')) << c.table << " tag " << order->name;
    } else {
        EXPECT_EQ(engineKeys(*orders[0], 'C'), dbdKeys(indexPath, "", 'C')) << c.index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, CorpusIndexes,
    ::testing::Values(CorpusIndex{"dbd-xbase/rooms.dbf", ""}, CorpusIndex{"javadbf/foxpro-xsource/employees.dbf", ""},
                      CorpusIndex{"javadbf/foxpro-xsource/foxref_ref.dbf", ""},
                      CorpusIndex{"javadbf/foxpro-xsource/payments.dbf", ""}, CorpusIndex{"ruby-dbf/foxprodb/calls.dbf", ""},
                      CorpusIndex{"ruby-dbf/foxprodb/contacts.dbf", ""}, CorpusIndex{"ruby-dbf/foxprodb/setup.dbf", ""},
                      CorpusIndex{"ruby-dbf/foxprodb/types.dbf", ""}, CorpusIndex{"php-xbase/issue115.dbf", ""},
                      CorpusIndex{"clip-itk/customer.dbf", "clip-itk/custlast.ntx"},
                      CorpusIndex{"clip-itk/customer.dbf", "clip-itk/custname.ntx"},
                      CorpusIndex{"dbd-xbase/ntx-char.dbf", "dbd-xbase/ntx-char.ntx"}));

// A daily-card-like table with character, numeric (also negative) and date keys.
void fillCards(Table& t, int count, std::mt19937& rng, const char* const* names, size_t nameCount) {
    std::vector<Record> batch;
    for (int i = 0; i < count; ++i) {
        Record r = t.blankRecord();
        r.set("NR_EW", static_cast<double>(rng() % 400 + 1));
        r.set("Z_DNIA", Date{2026, static_cast<int>(rng() % 12 + 1), static_cast<int>(rng() % 28 + 1)});
        r.set("NAZWISKO", std::string(names[rng() % nameCount]));
        r.set("KWOTA", static_cast<double>(static_cast<int>(rng() % 20001) - 10000) / 100.0);
        batch.push_back(std::move(r));
    }
    t.appendMany(batch);
}

TEST(CdxInterop, DbdXBaseReadsOurTagsBuiltAndMaintained) {
    TempDir dir;
    std::string path = dir.file("KARTYDZ.DBF");
    Table::create(path, parseFieldList("NR_EW,N,6,0;Z_DNIA,D;NAZWISKO,C,20;KWOTA,N,8,2"));
    const char* names[] = {"Żółć Anna", "Kowalski Jan", "kowalska ewa", "Nowak", "Ąbecki", "Zieliński Piotr", ""};
    std::mt19937 rng(7);
    {
        OpenOptions ex;
        ex.exclusive = true;
        auto t = Table::open(path, ex);
        fillCards(*t, 2500, rng, names, std::size(names));
        t->createTag("WgPrac", "NR_EW");
        t->createTag("WgDat", "Z_DNIA");
        t->createTag("Nazw", "UPPER(NAZWISKO)");
        t->createTag("Kwota", "KWOTA");
        t->createTag("Zyje", "NAZWISKO", ".NOT.DELETED()");
    }
    {
        // Maintenance on a shared open: appends one by one, key edits, deletions and recalls.
        auto t = Table::open(path);
        fillCards(*t, 300, rng, names, std::size(names));
        for (int i = 0; i < 800; ++i) {
            Record r = t->blankRecord();
            r.set("NR_EW", static_cast<double>(rng() % 400 + 1));
            r.set("Z_DNIA", Date{2027, 1, static_cast<int>(rng() % 28 + 1)});
            r.set("NAZWISKO", std::string(names[rng() % std::size(names)]));
            t->append(r);
        }
        for (uint32_t recno = 1; recno <= t->recordCount(); recno += 7) {
            t->lock(recno);
            Record r = t->read(recno);
            r.set("NR_EW", static_cast<double>(rng() % 400 + 1));
            r.set("NAZWISKO", std::string(names[rng() % std::size(names)]));
            t->write(recno, r);
            if (recno % 3 == 0) t->setDeleted(recno, true);
            if (recno % 9 == 0) t->setDeleted(recno, false);
            t->unlock(recno);
        }
    }
    OpenOptions ro;
    ro.readOnly = true;
    auto t = Table::open(path, ro);
    std::string cdx = t->indexes()->structural()->path();
    struct Case { const char* tag; char type; };
    for (Case c : {Case{"WGPRAC", 'N'}, Case{"WGDAT", 'N'}, Case{"NAZW", 'C'}, Case{"KWOTA", 'N'}, Case{"ZYJE", 'C'}}) {
        IndexedOrder* order = t->indexes()->find(c.tag);
        ASSERT_NE(order, nullptr) << c.tag;
        auto expected = t->indexes()->expectedEntries(*t, {order});
        std::vector<IndexEntry> have;
        order->order->forEach([&](const IndexEntry& e) {
            have.push_back(e);
            return true;
        });
        EXPECT_TRUE(have == expected[0]) << c.tag;
        EXPECT_EQ(engineKeys(*order, c.type), dbdKeys(cdx, c.tag, c.type)) << c.tag;
    }
}

// Entries of an order as its own walk gives them.
std::vector<IndexEntry> walk(IndexedOrder& order) {
    std::vector<IndexEntry> out;
    order.order->forEach([&](const IndexEntry& e) {
        out.push_back(e);
        return true;
    });
    return out;
}

// Unique and descending orders we write, built at once and then kept record by record:
// the engine walks them in their order, `check` finds them in step, and DBD::XBase reads
// the file's own order: a descending .ntx from the greatest key down (Clipper keeps it so
// in the tree), a descending .cdx tag ascending (FoxPro keeps the tree ascending and reads
// such a tag from its end, as we do).
TEST(OrderOptions, UniqueAndDescendingOrdersAsDbdXBaseReadsThem) {
    const char* names[] = {"Żółć Anna", "Kowalski Jan", "kowalska ewa", "Nowak", "Ąbecki", "Zieliński Piotr", ""};
    struct Case {
        const char* name;
        bool ntx;
        OrderOptions options;
    };
    const Case cases[] = {
        {"UNIK", false, {true, false}},  {"MALEJ", false, {false, true}},  {"UNIKMAL", false, {true, true}},
        {"unik", true, {true, false}},   {"malej", true, {false, true}},   {"unikmal", true, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.file("KARTYDZ.DBF");
        std::string ntx = dir.file(std::string(c.name) + ".ntx");
        Table::create(path, parseFieldList("NR_EW,N,6,0;Z_DNIA,D;NAZWISKO,C,20;KWOTA,N,8,2"));
        std::mt19937 rng(11);
        {
            OpenOptions ex;
            ex.exclusive = true;
            auto t = Table::open(path, ex);
            fillCards(*t, 1500, rng, names, std::size(names));
            if (c.ntx) createNtx(*t, ntx, "NAZWISKO", "", c.options);
            else createTag(*t, c.name, "NAZWISKO", "", c.options);
        }
        {
            // Appends one by one, most with keys already there, some with new ones.
            auto t = Table::open(path);
            if (c.ntx) t->openNtx(ntx);
            for (int i = 0; i < 400; ++i) {
                Record r = t->blankRecord();
                r.set("NAZWISKO", i % 5 == 0 ? "Nowy " + std::to_string(i) : std::string(names[rng() % std::size(names)]));
                t->append(r);
            }
            // Key changes; a unique order loses a key whose first record leaves it (as
            // FoxPro's does, until a reindex), so only the orders with every record see them.
            for (uint32_t recno = 3; !c.options.unique && recno <= t->recordCount(); recno += 7) {
                t->lock(recno);
                Record r = t->read(recno);
                r.set("NAZWISKO", std::string(names[rng() % std::size(names)]));
                t->write(recno, r);
                t->unlock(recno);
            }
        }
        CheckReport report = checkTable(path, 0, c.ntx ? std::vector<std::string>{ntx} : std::vector<std::string>{});
        EXPECT_TRUE(report.ok()) << (report.ok() ? "" : report.problems.front());

        OpenOptions ro;
        ro.readOnly = true;
        auto t = Table::open(path, ro);
        if (c.ntx) t->openNtx(ntx);
        IndexedOrder* order = t->indexes()->find(c.name);
        ASSERT_NE(order, nullptr);
        std::vector<IndexEntry> have = walk(*order);
        // What the order must hold, from the records: one entry per key for a unique order.
        std::map<std::string, std::vector<uint32_t>> byKey;
        t->scan([&](uint32_t recno, const char* bytes) {
            byKey[*order->keyOf({bytes, recno})].push_back(recno);
            return true;
        });
        std::vector<IndexEntry> want;
        for (const auto& [key, recnos] : byKey)
            for (size_t k = 0; k < (c.options.unique ? 1 : recnos.size()); ++k) want.push_back({key, recnos[k]});
        if (c.options.descending) {
            // Greatest key first; equal keys by record in an .ntx, from the last record in a .cdx.
            std::stable_sort(want.begin(), want.end(), [&](const IndexEntry& a, const IndexEntry& b) {
                return c.ntx ? compareDescendingKeys(a, b) < 0 : compareEntries(b, a) < 0;
            });
        }
        EXPECT_TRUE(have == want) << have.size() << " entries, expected " << want.size();
        EXPECT_EQ(have.size(), c.options.unique ? byKey.size() : static_cast<size_t>(t->recordCount()));

        std::string theirs = dbdKeys(c.ntx ? ntx : t->indexes()->structural()->path(), c.ntx ? "" : c.name, 'C');
        std::string ours = engineKeys(*order, 'C');
        if (c.options.descending && !c.ntx) {
            // The tree of a descending tag is ascending: DBD::XBase lists our walk backwards.
            std::vector<std::string> lines;
            for (size_t at = 0, end; (end = ours.find('\n', at)) != std::string::npos; at = end + 1)
                lines.push_back(ours.substr(at, end - at + 1));
            ours.clear();
            for (auto line = lines.rbegin(); line != lines.rend(); ++line) ours += *line;
        }
        EXPECT_EQ(theirs, ours);
    }
}

} // namespace
