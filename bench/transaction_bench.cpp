// What transactions cost: single card saves (one record with its keys, one commit each),
// batch appends into a table with two tags, and an UPDATE of every record; each once with
// syncing at commit (as shipped) and once with syncing left to the system, so the difference
// is the price of durability.
//   transaction_bench DIR [RECORDS]
#include "Table.h"
#include "Transaction.h"
#include "sql/Query.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace xb;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Empties DIR, creates KARTY.DBF and opens it with exclusive set to build the WgPrac and WgDat
// tags, so every run starts from an empty table that already has both tags.
std::string freshTable(const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = dir + "/KARTY.DBF";
    Table::create(path, parseFieldList("NR_EW,N,6,0;Z_DNIA,D;NAZWISKO,C,20;GODZ,N,6,2"));
    OpenOptions ex;
    ex.exclusive = true;
    auto t = Table::open(path, ex);
    t->createTag("WgPrac", "NR_EW");
    t->createTag("WgDat", "Z_DNIA");
    return path;
}

// NR_EW spans 1..5000, and the day is capped at 28 so that every month from 1 to 12 gives a valid
// date.
Record card(Table& t, uint32_t i) {
    Record r = t.blankRecord();
    r.set("NR_EW", static_cast<double>(i % 5000 + 1));
    r.set("Z_DNIA", Date{2027, static_cast<int>(i % 12 + 1), static_cast<int>(i % 28 + 1)});
    r.set("NAZWISKO", std::string("Kowalski ") + std::to_string(i % 977));
    r.set("GODZ", 8.0);
    return r;
}

// Runs three timed phases on one fresh table: batch appends, 200 single-record saves, then a
// table-wide UPDATE through Query, each wrapped in a Transaction of the given durability.
void run(const std::string& dir, uint32_t records, Durability durability) {
    const char* name = durability == Durability::Sync ? "sync" : "deferred";
    std::string path = freshTable(dir);
    auto t = Table::open(path);

    auto start = Clock::now();
    for (uint32_t done = 0; done < records;) {
        // The last batch takes the remainder; for example, 25,000 records become batches of
        // 10,000, 10,000 and 5,000.
        uint32_t n = std::min<uint32_t>(10000, records - done);
        std::vector<Record> batch;
        for (uint32_t i = 0; i < n; ++i)
            batch.push_back(card(*t, done + i));
        // There is one commit per batch, so the sync cost is paid once per batch of up to 10,000
        // records.
        Transaction tx(durability);
        t->appendMany(batch);
        tx.commit();
        done += n;
    }
    double appendTime = seconds(start);
    std::printf(
        "%-8s batch appends, two tags, batches of 10000: %u records in %.2f s = %.0f records/s\n",
        name, records, appendTime, records / appendTime);

    const int saves = 200;
    start = Clock::now();
    for (int i = 0; i < saves; ++i) {
        // Multiplying by 7919 scatters the record numbers, and adding 1 keeps them 1-based; with
        // 100,000 records, i = 1 gives 7920.
        uint32_t recno = static_cast<uint32_t>(i * 7919) % records + 1;
        // The lock is held across the read, the write and the commit, and is dropped only after
        // the commit.
        t->lock(recno);
        Record r = t->read(recno);
        r.set("NR_EW", static_cast<double>(i + 1));
        Transaction tx(durability);
        t->write(recno, r);
        tx.commit();
        t->unlock(recno);
    }
    std::printf("%-8s single card save (record and its keys, one commit): %.2f ms each\n", name,
                seconds(start) * 1000 / saves);
    // Drops this handle before Query opens KARTY by name from DIR.
    t.reset();

    start = Clock::now();
    // NR_EW is the key of the WgPrac tag, so every record also changes its key in that tag.
    Query q(dir, "UPDATE KARTY SET GODZ = GODZ + 1, NR_EW = NR_EW + 1");
    size_t changed = 0;
    {
        // The whole UPDATE runs as one transaction with a single commit.
        Transaction tx(durability);
        changed = q.execute();
        tx.commit();
    }
    std::printf("%-8s UPDATE of %zu records (both keys change): %.2f s\n", name, changed,
                seconds(start));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: transaction_bench DIR [RECORDS]\n");
        return 2;
    }
    // std::stoul throws on a non-numeric count.
    uint32_t records = argc > 2 ? static_cast<uint32_t>(std::stoul(argv[2])) : 100000;
    // Sync runs first, then Deferred; freshTable wipes DIR for each, so both runs start alike.
    run(argv[1], records, Durability::Sync);
    run(argv[1], records, Durability::Deferred);
    std::filesystem::remove_all(argv[1]);
    return 0;
}
