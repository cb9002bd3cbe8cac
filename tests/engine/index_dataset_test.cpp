// Dataset operations through an active order, run against both kinds of order:
// a tag of the structural .cdx and a single-order .ntx.
#include "Dataset.h"
#include "Error.h"
#include "TempDir.h"
#include "index/IndexSet.h"

#include <gtest/gtest.h>

using namespace xb;
using namespace testsupport;

namespace {

// One row of the test table; SetUp writes its members into NR_EW, Z_DNIA, KTORA and NAZWISKO in
// that order, and its position in kCards gives the record number.
struct Card {
    double nrEw;
    Date day;
    double ktora;
    const char* name;
};

// Record numbers 1..10.
const Card kCards[] = {
    {20, {2026, 3, 2}, 0, "Nowak Jan"},       {10, {2026, 3, 1}, 0, "Kowalski Adam"},
    {30, {2026, 3, 1}, 0, "Żak Ewa"},         {10, {2026, 3, 2}, 0, "Kowalski Adam"},
    {20, {2026, 3, 1}, 0, "Nowak Jan"},       {10, {2026, 3, 2}, 1, "Kowalski Adam"},
    {40, {2026, 3, 3}, 0, "Kowalczyk Olga"},  {10, {2026, 3, 3}, 0, "Kowalski Adam"},
    {25, {2026, 3, 1}, 0, "Adamska Ida"},     {20, {2026, 3, 3}, 0, "Nowak Jan"},
};

enum class Kind { Cdx, Ntx };

// Each test gets a new table in its own temp directory: ten records, record 4 deleted, and two
// orders, one on NR_EW and one on UPPER(NAZWISKO). The parameter decides whether these are built
// as .cdx tags or as .ntx files.
class OrderedDataset : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        path_ = dir_.file("KARTYDZ.DBF");
        Table::create(path_, parseFieldList("NR_EW,N,6,0;Z_DNIA,D;KTORA,N,1,0;NAZWISKO,C,20"));
        OpenOptions ex;
        ex.exclusive = true;
        auto t = Table::open(path_, ex);
        for (const Card& c : kCards) {
            Record r = t->blankRecord();
            r.set("NR_EW", c.nrEw);
            r.set("Z_DNIA", c.day);
            r.set("KTORA", c.ktora);
            r.set("NAZWISKO", std::string(c.name));
            t->append(r);
        }
        // Record 4 is deleted before the orders are built, so no expected walk lists it. NR_EW 10
        // gives 2, 6, 8 and not 2, 4, 6, 8.
        t->setDeleted(4, true);  // hidden: NR_EW 10, 2026-03-02
        if (GetParam() == Kind::Cdx) {
            t->createTag("WgPrac", "NR_EW");
            t->createTag("Nazw", "UPPER(NAZWISKO)");
        } else {
            t->createNtx(dir_.file("wgprac.ntx"), "NR_EW");
            t->createNtx(dir_.file("nazw.ntx"), "UPPER(NAZWISKO)");
        }
    }

    // With .ntx files, both must be opened on the table before setActiveTag, because the tag names
    // given here must match an open order. The structural .cdx needs no such step.
    std::unique_ptr<Dataset> open(const std::string& tag) {
        auto d = std::make_unique<Dataset>(path_);
        d->open();
        if (GetParam() == Kind::Ntx) {
            d->table().openNtx(dir_.file("wgprac.ntx"));
            d->table().openNtx(dir_.file("nazw.ntx"));
        }
        d->setActiveTag(tag);
        return d;
    }

    // Starts at the first or last entry of the active order and steps until the move fails. It
    // collects each record number on the way, so it follows any range that is set.
    static std::vector<uint32_t> walk(Dataset& d, bool forward) {
        std::vector<uint32_t> seen;
        for (bool ok = forward ? d.first() : d.last(); ok; ok = forward ? d.next() : d.prior()) seen.push_back(d.recno());
        return seen;
    }

    TempDir dir_;
    std::string path_;
};

TEST_P(OrderedDataset, TraversesInKeyOrderWithDuplicatesInRecordOrder) {
    auto d = open("WgPrac");
    // Equal keys follow record order: key 10 gives 2, 6, 8 and key 20 gives 1, 5, 10. The backward
    // walk is the exact reverse, so ties come back in reverse as well.
    EXPECT_EQ(walk(*d, true), (std::vector<uint32_t>{2, 6, 8, 1, 5, 10, 9, 3, 7}));
    EXPECT_EQ(walk(*d, false), (std::vector<uint32_t>{7, 3, 9, 10, 5, 1, 8, 6, 2}));
    d->setActiveTag("Nazw");
    // Upper-cased names: ADAMSKA (9), KOWALCZYK (7), KOWALSKI (2, 6, 8), NOWAK (1, 5, 10), and Żak
    // (3) last, because its key sorts after the others.
    EXPECT_EQ(walk(*d, true), (std::vector<uint32_t>{9, 7, 2, 6, 8, 1, 5, 10, 3}));
}

TEST_P(OrderedDataset, SeeksExactNearestAndPartial) {
    auto d = open("WgPrac");
    struct Case { Value key; bool exact; bool found; uint32_t recno; };
    // An exact miss (21) returns false, leaves the record it was on (record 2, after first()) and
    // does not set eof, so its recno of 9 is never checked. A nearest seek goes to the first key
    // not below its own: 21 finds 25 (record 9), 11 finds 20 (record 1), and 5 finds 10 (record
    // 2). 41 is past the last key, so it fails and sets eof.
    for (const Case& c : {Case{20.0, true, true, 1}, Case{25.0, true, true, 9}, Case{21.0, true, false, 9},
                          Case{21.0, false, true, 9}, Case{11.0, false, true, 1}, Case{5.0, false, true, 2},
                          Case{41.0, false, false, 0}}) {
        // Repositioning on each pass makes `before` the first record in key order (2) for every
        // case.
        d->first();
        uint32_t before = d->recno();
        bool found = c.exact ? d->seek(c.key) : d->seekNearest(c.key);
        EXPECT_EQ(found, c.found) << std::get<double>(c.key);
        uint32_t expected = c.found ? c.recno : before;
        if (c.found || c.exact) {
            EXPECT_EQ(d->recno(), expected) << std::get<double>(c.key);
        }
        EXPECT_EQ(d->eof(), !c.found && !c.exact);
    }
    d->setActiveTag("Nazw");
    // A string key matches as a prefix: "KOWALC" reaches Kowalczyk (7), and "KOWALS" reaches the
    // first of the Kowalski records (2).
    EXPECT_TRUE(d->seek(std::string("KOWALC")));
    EXPECT_EQ(d->recno(), 7u);
    EXPECT_TRUE(d->seek(std::string("KOWALS")));
    EXPECT_EQ(d->recno(), 2u);
    EXPECT_FALSE(d->seek(std::string("KOWALZ")));
    // No key starts with "O"; the nearest following one is Żak's.
    EXPECT_TRUE(d->seekNearest(std::string("O")));
    EXPECT_EQ(d->text("NAZWISKO"), "Żak Ewa");
}

TEST_P(OrderedDataset, RangesLimitTheOrder) {
    auto d = open("WgPrac");
    // Both bounds are inclusive, so the keys 10 and 20 are included. Seeking 30, outside the
    // range, fails.
    d->setRange(10.0, 20.0);
    EXPECT_EQ(walk(*d, true), (std::vector<uint32_t>{2, 6, 8, 1, 5, 10}));
    EXPECT_EQ(walk(*d, false), (std::vector<uint32_t>{10, 5, 1, 8, 6, 2}));
    EXPECT_FALSE(d->seek(30.0));
    d->clearRange();
    d->setActiveTag("Nazw");
    // Equal string bounds act as a prefix and keep every key that begins with KOWAL: 7, then 2, 6,
    // 8.
    d->setRange(std::string("KOWAL"), std::string("KOWAL"));
    EXPECT_EQ(walk(*d, true), (std::vector<uint32_t>{7, 2, 6, 8}));
}

TEST_P(OrderedDataset, LocatesSeveralFieldsThroughTheOrderOfTheFirst) {
    auto d = open("WgPrac");
    IndexedOrder* order = d->table().indexes()->find("WgPrac");
    uint64_t pagesBefore = order->order->pagesRead();
    using Keys = std::vector<std::pair<std::string, Value>>;
    // The field names match in any case ("Ktora"). The growing page count shows that locate
    // searched the order of NR_EW, the first field, rather than scanning the table.
    EXPECT_TRUE(d->locate(Keys{{"NR_EW", 10.0}, {"Z_DNIA", Date{2026, 3, 2}}, {"Ktora", 1.0}}));
    EXPECT_EQ(d->recno(), 6u);
    EXPECT_GT(order->order->pagesRead(), pagesBefore);
    // The only record with these values is record 4, which is deleted.
    EXPECT_FALSE(d->locate(Keys{{"NR_EW", 10.0}, {"Z_DNIA", Date{2026, 3, 2}}, {"Ktora", 0.0}}));  // deleted
    EXPECT_TRUE(d->locate(Keys{{"NR_EW", 20.0}, {"Z_DNIA", Date{2026, 3, 3}}, {"KTORA", 0.0}}));
    EXPECT_EQ(d->recno(), 10u);
    // Walking on from a located record follows the active order.
    EXPECT_TRUE(d->next());
    EXPECT_EQ(d->recno(), 9u);
}

TEST_P(OrderedDataset, SeesChangesOfOtherHandlesAtOnce) {
    auto d = open("WgPrac");
    ASSERT_TRUE(d->seek(20.0));
    ASSERT_TRUE(d->next());  // record 5, read ahead of it are 10, 9, 3, 7
    {
        auto other = Table::open(path_);
        // The structural .cdx opens with the table; an .ntx is kept up to date by this handle only
        // if it is opened here.
        if (GetParam() == Kind::Ntx) other->openNtx(dir_.file("wgprac.ntx"));
        Record r = other->blankRecord();
        r.set("NR_EW", 21.0);
        other->append(r);                   // record 11
        other->lock(10);
        Record ten = other->read(10);
        ten.set("NR_EW", 99.0);
        other->write(10, ten);
        other->unlock(10);
    }
    std::vector<uint32_t> rest;
    while (d->next()) rest.push_back(d->recno());
    // Record 11 (key 21) and record 10's new key, 99, are both seen by d's next steps, even though
    // record 10 had key 20 when d reached record 5: 11 comes before 9, and 10 comes after 7.
    EXPECT_EQ(rest, (std::vector<uint32_t>{11, 9, 3, 7, 10}));
}

// Record 3 moves from key 30 to 5 and becomes first. Record 11 (key 35) goes between 25 and 40.
// Removing record 1 (key 20) leaves 5 and 10 for that key.
TEST_P(OrderedDataset, EditsAndAppendsKeepTheOrder) {
    auto d = open("WgPrac");
    ASSERT_TRUE(d->seek(30.0));
    d->edit();
    d->set("NR_EW", 5.0);
    d->post();
    EXPECT_TRUE(d->next());  // from key 5 the next is 10
    EXPECT_EQ(d->recno(), 2u);
    d->append();
    d->set("NR_EW", 35.0);
    d->post();
    EXPECT_EQ(d->recno(), 11u);
    EXPECT_TRUE(d->next());
    EXPECT_EQ(d->recno(), 7u);
    ASSERT_TRUE(d->seek(20.0));
    d->remove();  // moves to the next in key order
    EXPECT_EQ(d->recno(), 5u);
    EXPECT_EQ(walk(*d, true), (std::vector<uint32_t>{3, 2, 6, 8, 5, 10, 9, 11, 7}));
}

// The result is the set of record numbers that all the given orders list for their keys, with
// string keys matched as prefixes. "KOWAL" with 40 leaves only 7, and an unknown tag throws.
TEST_P(OrderedDataset, RecordNumbersMatchingEveryOrderComeFromTheIndexAlone) {
    auto d = open("WgPrac");
    // NR_EW 10 is on records 2, 4, 6, 8; names beginning "KOWALSKI" on the same four, not
    // on Kowalczyk (7). The deleted record 4 is listed: the records are not read.
    EXPECT_EQ(d->recnosMatching({{"WgPrac", 10.0}, {"Nazw", std::string("KOWALSKI")}}),
              (std::vector<uint32_t>{2, 4, 6, 8}));
    EXPECT_EQ(d->recnosMatching({{"Nazw", std::string("KOWAL")}, {"WgPrac", 40.0}}), (std::vector<uint32_t>{7}));
    EXPECT_TRUE(d->recnosMatching({{"WgPrac", 10.0}, {"Nazw", std::string("NOWAK")}}).empty());
    EXPECT_TRUE(d->recnosMatching({{"WgPrac", 11.0}}).empty());
    EXPECT_THROW(d->recnosMatching({{"WgPrac", 10.0}, {"Brak", 1.0}}), Error);
}

// Names the two instances Cdx and Ntx in test output.
INSTANTIATE_TEST_SUITE_P(BothFormats, OrderedDataset, ::testing::Values(Kind::Cdx, Kind::Ntx),
                         [](const auto& info) { return info.param == Kind::Cdx ? std::string("Cdx") : std::string("Ntx"); });

// The combination check positions MAPA on the nearest key of cost centre and department.
TEST(NearestKey, CombinationOfCostCentreAndDepartment) {
    TempDir dir;
    std::string path = dir.file("MAPA.DBF");
    CreateOptions co;
    co.codePage = 1250;
    Table::create(path, parseFieldList("ST_KOSZT,C,5;ODDZIAL,C,3;ZLECENIE,C,6"), co);
    {
        OpenOptions ex;
        ex.exclusive = true;
        auto t = Table::open(path, ex);
        for (auto [s, o, z] : {std::tuple{"10200", "001", "Z00001"}, std::tuple{"10200", "003", "Z00002"},
                               std::tuple{"10300", "001", "Z00003"}}) {
            Record r = t->blankRecord();
            r.set("ST_KOSZT", std::string(s));
            r.set("ODDZIAL", std::string(o));
            r.set("ZLECENIE", std::string(z));
            t->append(r);
        }
        // The key is the three fields joined, for example "10200003Z00002".
        t->createTag("Jeden", "ST_KOSZT+ODDZIAL+ZLECENIE");
    }
    Dataset d(path);
    d.open();
    // The name matches the tag "Jeden" only up to case.
    d.setActiveTag("JEDEN");
    struct Case { const char* key; bool reached; const char* costCentre; const char* department; };
    // "10200002" has no exact match, so it reaches the next key, 10200003…. "10200" reaches the
    // first key with that prefix, 10200001…. "10300009" is past the last key, 10300001Z00003, so
    // it is not reached.
    for (const Case& c : {Case{"10200003", true, "10200", "003"}, Case{"10200002", true, "10200", "003"},
                          Case{"10200", true, "10200", "001"}, Case{"10300009", false, "", ""}}) {
        bool reached = d.seekNearest(std::string(c.key));
        EXPECT_EQ(reached, c.reached) << c.key;
        if (!reached) continue;
        EXPECT_EQ(d.text("ST_KOSZT"), c.costCentre) << c.key;
        EXPECT_EQ(d.text("ODDZIAL"), c.department) << c.key;
    }
}

TEST(RecnosMatching, ReadsPastOneBatchOfEqualKeys) {
    TempDir dir;
    std::string path = dir.file("KARTYDZ.DBF");
    Table::create(path, parseFieldList("NR_EW,N,6,0;Z_DNIA,D"));
    {
        OpenOptions ex;
        ex.exclusive = true;
        auto t = Table::open(path, ex);
        // 700 cards of one employee, every third of them on 2 March (record numbers 1, 4, 7, ...).
        for (int i = 0; i < 700; ++i) {
            Record r = t->blankRecord();
            r.set("NR_EW", 7.0);
            // Records with i%3 != 0 fall in January and never on 2 March.
            r.set("Z_DNIA", i % 3 == 0 ? Date{2026, 3, 2} : Date{2026, 1, 1 + i % 28});
            t->append(r);
        }
        t->createTag("WgPrac", "NR_EW");
        t->createTag("WgDat", "Z_DNIA");
    }
    Dataset d(path);
    d.open();
    std::vector<uint32_t> expected;
    // Record numbers 1, 4, …, 700: 234 records in all.
    for (uint32_t recno = 1; recno <= 700; ++recno)
        if ((recno - 1) % 3 == 0) expected.push_back(recno);
    EXPECT_EQ(d.recnosMatching({{"WgPrac", 7.0}, {"WgDat", Date{2026, 3, 2}}}), expected);
    // All 700 records share the key 7, so every one is listed.
    EXPECT_EQ(d.recnosMatching({{"WgPrac", 7.0}}).size(), 700u);
}

} // namespace
