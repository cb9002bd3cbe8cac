// Table scan and append figures on a daily-card-shaped table (90 fields, about
// 300 bytes a record), next to a plain read() loop over the same file.
//   table_bench DIR [RECORDS] [--external]
// --external also times pgdbf, `xbtool dump` and python3-dbfread reading the same file.
#include "RawMatcher.h"
#include "Table.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace xb;
using Clock = std::chrono::steady_clock;

namespace {

// Wall-clock seconds since the given steady_clock point, as a double, so short runs keep their
// fraction.
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Builds the 90-field schema as one semicolon-separated list, four leading fields and 86
// three-digit numerics P1..P86, and hands it to parseFieldList.
std::vector<FieldDef> cardFields() {
    std::string list = "NUMER,Numeric,5,0;NR_EW,Numeric,6,0;Z_DNIA,Date;NAZWISKO,Character,25;";
    for (int i = 1; i <= 86; ++i) list += "P" + std::to_string(i) + ",Numeric,3,0;";
    return parseFieldList(list);
}

// Fields by position: NUMER, NR_EW, Z_DNIA, NAZWISKO, then P1..P86.
Record cardRecord(Table& t, uint32_t i) {
    Record r = t.blankRecord();
    // NUMER cycles through 1..12; NR_EW on the next line cycles through 1..3000, so it equals 1234
    // exactly when i % 3000 is 1233.
    r.set(0, static_cast<double>(1 + i % 12));
    r.set(1, static_cast<double>(1 + i % 3000));
    // Z_DNIA walks the 365 days from 2026-01-01, and 2026-03-15 is offset 73. The scan predicate
    // therefore needs i % 365 == 73 as well as the NR_EW condition. Both congruences agree mod 5,
    // so exactly one i in every 219,000 satisfies them.
    r.set(2, Date::fromJulianDay(Date{2026, 1, 1}.julianDay() + static_cast<long>(i % 365)));
    r.set(3, std::string("Kowalski-Żółć"));
    // Values run from 0 to 998, so they always fit the three-digit width of each P field.
    for (int f = 1; f <= 86; ++f) r.set(3 + f, static_cast<double>((i + f) % 999));
    return r;
}

// Recreates the file from scratch and appends in batches of 10,000, so no more than one batch of
// records is held at a time.
void build(const std::string& path, uint32_t records) {
    std::filesystem::remove(path);
    Table::create(path, cardFields());
    auto t = Table::open(path);
    std::vector<Record> batch;
    for (uint32_t i = 0; i < records; ++i) {
        batch.push_back(cardRecord(*t, i));
        if (batch.size() == 10000) {
            t->appendMany(batch);
            batch.clear();
        }
    }
    // Flushes the final partial batch; when records is a multiple of 10,000 this batch is empty.
    t->appendMany(batch);
}

// Times a raw sequential read of the whole file through a 4 MiB buffer and returns the byte count
// through bytes; the engine scan is measured against this figure.
double readLoop(const std::string& path, uint64_t& bytes) {
    auto start = Clock::now();
    int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<char> buffer(4 << 20);
    bytes = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) bytes += static_cast<uint64_t>(n);
    ::close(fd);
    return seconds(start);
}

// The timing includes opening the table and building the matcher, so the figure is the whole cost
// of a query, not the loop alone.
double engineScan(const std::string& path, uint64_t& matches) {
    auto start = Clock::now();
    auto t = Table::open(path);
    RawMatcher matcher(t->schema(), {{"NR_EW", 1234.0}, {"Z_DNIA", Date{2026, 3, 15}}});
    matches = 0;
    t->scan([&](uint32_t, const char* record) {
        // A leading '*' is the dBASE deleted-record mark, and such records are skipped before the
        // matcher reads the field bytes.
        if (record[0] != '*' && matcher.matches(record)) ++matches;
        // Returning true keeps the scan going to the last record.
        return true;
    });
    return seconds(start);
}

// Each call recreates APPEND.DBF empty, so every timed run appends into the same starting state;
// the records are built before the clock starts.
double appendSingles(const std::string& path, uint32_t records) {
    std::filesystem::remove(path);
    Table::create(path, cardFields());
    auto t = Table::open(path);
    std::vector<Record> prepared;
    for (uint32_t i = 0; i < records; ++i) prepared.push_back(cardRecord(*t, i));
    auto start = Clock::now();
    // Only this loop is timed, with one append call per record.
    for (const auto& r : prepared) t->append(r);
    return seconds(start);
}

// Runs f the given number of times and keeps the fastest result, which damps noise from other
// processes; 1e9 only seeds the minimum.
template <typename F> double best(int runs, F f) {
    double b = 1e9;
    for (int i = 0; i < runs; ++i) b = std::min(b, f());
    return b;
}

// Runs a shell command and times it; any nonzero exit status is reported as -1 seconds instead of
// a time.
double external(const std::string& command) {
    auto start = Clock::now();
    int rc = std::system(command.c_str());
    double s = seconds(start);
    return rc == 0 ? s : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: table_bench DIR [RECORDS] [--external]\n");
        return 2;
    }
    std::string dir = argv[1];
    // A second argument starting with '-' is treated as a flag rather than a count, so "DIR
    // --external" still gets the default of 1,000,000 records.
    uint32_t records = argc > 2 && argv[2][0] != '-' ? static_cast<uint32_t>(std::atol(argv[2])) : 1000000;
    // Only the last argument is checked for the flag.
    bool withExternal = std::strcmp(argv[argc - 1], "--external") == 0;
    std::string path = dir + "/KARTYDZ.DBF";

    auto start = Clock::now();
    build(path, records);
    std::printf("built %u records (record length %d) in %.2f s\n", records,
                Table::open(path)->schema().recordLength(), seconds(start));

    uint64_t bytes = 0, matches = 0;
    readLoop(path, bytes);  // warm the page cache
    // Each run overwrites bytes, and every run yields the file size.
    double plain = best(7, [&] { return readLoop(path, bytes); });
    double scan = best(7, [&] { return engineScan(path, matches); });
    std::printf("read() loop over %.0f MB:            %.4f s\n", bytes / 1e6, plain);
    std::printf("engine scan, predicate on 2 fields:   %.4f s  (%.2fx the read() loop, %llu matches)\n", scan,
                scan / plain, static_cast<unsigned long long>(matches));

    uint32_t appends = 100000;
    // Only 100,000 records are used here, whatever the table size, so the append rate is
    // comparable across runs.
    double append = best(3, [&] { return appendSingles(dir + "/APPEND.DBF", appends); });
    std::printf("append %u records one by one:      %.3f s  (%.0f records/s)\n", appends, append, appends / append);

    if (withExternal) {
        // Both converters read the whole file and write every record as text (best of 3).
        double pg = best(3, [&] { return external("pgdbf -s cp852 " + path + " > /dev/null"); });
        double dump = best(3, [&] { return external(std::string(XBTOOL) + " dump " + path + " > /dev/null"); });
        std::printf("pgdbf (full read to SQL):             %.2f s\n", pg);
        std::printf("xbtool dump (full read to CSV):       %.2f s  (%.2fx pgdbf)\n", dump, dump / pg);
        // This runs once rather than best of three; the script counts the records whose NR_EW is
        // 1234, the first condition of the engine scan.
        double py = external("/usr/bin/python3 -c 'import dbfread,sys\nn=0\nfor r in dbfread.DBF(sys.argv[1], encoding=\"cp852\"):\n"
                             " n+=r[\"NR_EW\"]==1234\nprint(n)' " + path + " > /dev/null");
        std::printf("python3-dbfread (iterate, same test): %.2f s\n", py);
    }
    std::filesystem::remove(path);
    std::filesystem::remove(dir + "/APPEND.DBF");
    return 0;
}
