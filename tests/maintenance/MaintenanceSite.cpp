/*
 * Builds a demo installation in a temporary directory, points the session at it, and offers
 * helpers that read and write its DBF tables directly through xb::Table and xb::openFile, outside
 * the application's own services. Employees reads KOS, and AddCards builds on it, so tests seed
 * cards before damaging KOS or KARTYDZ with the raw helpers. CheckAll walks the root and each year
 * in session.Years, so it sees only the years the constructor listed. Counter and SetCounter read
 * and rewrite record 1 of a year's Licznik.dbf.
 */
#include "MaintenanceSite.h"

#include "DemoBuilder.h"
#include "File.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "Table.h"
#include "TableCheck.h"
#include "WorkTables.h"

#include <algorithm>
#include <filesystem>
#include <utime.h>

namespace fs = std::filesystem;

namespace ewidor::test {

// Matches whole texts only, so a caller must pass the exact text, trailing spaces included.
bool RecordingWait::Said(const std::string& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

MaintenanceSite::MaintenanceSite(int employees) {
    DemoOptions options;
    options.currentYear = kYear;
    options.employees = employees;
    DemoBuilder(options).Build(dir_.path().string());
    session.State = InstallState::Configured;
    // The trailing slash lets root() and yearDir() append names directly, e.g. root() +
    // "Rok2026/".
    session.dirs.DataRoot = (dir_.path() / "BAZY_K").string() + "/";
    session.Years = {kYear - 1, kYear};
    session.LastYear = kYear;
    session.SelectedYear = kYear;
    session.YearListEnabled = true;
}

std::string MaintenanceSite::yearDir(int year) const {
    return root() + "Rok" + std::to_string(year) + "/";
}

std::string MaintenanceSite::path(const std::string& file, int year) const {
    return pathNoCase(yearDir(year), file);
}

std::vector<MaintenanceSite::Employee> MaintenanceSite::Employees() const {
    std::vector<Employee> employees;
    auto kos = xb::Table::open(pathNoCase(root(), "KOS.DBF"));
    // Record numbers are 1-based and run to recordCount inclusive; the name joins surname and
    // first name with one space, the form cards store.
    for (uint32_t recno = 1; recno <= kos->recordCount(); ++recno) {
        xb::Record r = kos->read(recno);
        employees.push_back({static_cast<int>(r.number("NR_EW")),
                             static_cast<int>(r.number("JEDN")),
                             r.text("NAZWISKO") + " " + r.text("IMIE")});
    }
    return employees;
}

void MaintenanceSite::AddCards(int perEmployee, int year) {
    auto cards = xb::Table::open(path("KARTYDZ.DBF", year));
    std::vector<xb::Record> batch;
    for (const Employee& e : Employees()) {
        // Employees whose group PackageNumber rejects get no cards, since no package number could
        // be encoded for them.
        if (!PackageNumber::ValidGroup(e.group)) continue;
        for (int day = 1; day <= perEmployee; ++day) {
            xb::Record r = cards->blankRecord();
            // Every card goes into the employee's first package, Encode(group, 1).
            r.set("NUMER", static_cast<double>(PackageNumber::Encode(e.group, 1)));
            r.set("NR_EW", static_cast<double>(e.number));
            // Days cycle through 1..28 so any count stays a valid January date: with perEmployee
            // 30, days 29 and 30 land on January 1 and 2.
            r.set("Z_DNIA", xb::Date{year, 1, 1 + (day - 1) % 28});
            r.set("NAZWISKO", e.name);
            r.set("KTORA", 0.0);
            r.set("GODZ", 8.0);
            batch.push_back(std::move(r));
        }
    }
    // The whole batch is written in one appendMany call after the loop.
    cards->appendMany(batch);
}

void MaintenanceSite::Append(const std::string& tablePath,
                             const std::vector<std::vector<std::pair<std::string, double>>>& rows) {
    auto table = xb::Table::open(tablePath);
    for (const auto& row : rows) {
        xb::Record r = table->blankRecord();
        // Only the given fields are set; every other field keeps the blank record's value.
        for (const auto& [field, value] : row)
            r.set(field, value);
        table->append(r);
    }
}

void MaintenanceSite::SignInAdministrator() {
    UserRecord user;
    user.Sign = "AD";
    user.FirstName = "Administrator";
    user.Surname = "Demonstracyjny";
    // Only the year-opening right is set here; other rights keep UserRecord's defaults.
    user.rights.OtworzRok = true;
    session.Users = {user};
    // This user becomes the one signed in, with RightsValid set, so rights checks apply to them.
    session.CurrentUser = 0;
    session.RightsValid = true;
}

namespace {
void setFlags(const std::string& path, uint8_t flags) {
    // Overwrites the single header byte at offset 28 with `flags`, opening the file raw so no
    // table logic runs.
    xb::openFile(path, xb::OpenMode::ReadWrite)->writeAt(28, &flags, 1);
}
} // namespace

void MaintenanceSite::AppendBehindIndex(const std::string& tablePath) {
    // Clearing the flags before the append and restoring 1 afterwards leaves the appended record
    // without index keys, the damage the header describes; the inner scope closes the table before
    // the flags are restored.
    setFlags(tablePath, 0);
    {
        auto table = xb::Table::open(tablePath);
        // Record 1 is duplicated, so the table needs at least one record.
        xb::Record r = table->read(1);
        table->append(r);
    }
    setFlags(tablePath, 1);
}

void MaintenanceSite::CutCount(const std::string& tablePath, uint32_t by) {
    auto file = xb::openFile(tablePath, xb::OpenMode::ReadWrite);
    unsigned char bytes[4];
    // Bytes 4..7 hold the record count little-endian; the cast on the top byte keeps that shift
    // unsigned when the byte is 128 or more.
    file->readAt(4, bytes, 4);
    uint32_t count =
        bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    // E.g. a count of 10 cut by 2 is written back as 8; callers keep `by` no larger than the
    // count.
    count -= by;
    unsigned char out[4] = {
        static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    file->writeAt(4, out, 4);
}

void MaintenanceSite::GarbleIndex(const std::string& tablePath) {
    // The index sits beside the table with a .cdx extension, and pathNoCase finds its actual
    // spelling in that directory.
    fs::path cdx = fs::path(tablePath).replace_extension(".cdx");
    std::string index = pathNoCase(cdx.parent_path().string() + "/", cdx.filename().string());
    std::string junk(1024, '\x5A');
    auto file = xb::openFile(index, xb::OpenMode::ReadWrite);
    // Truncating first leaves exactly the 1024 junk bytes, with nothing of the old index after
    // them.
    file->truncate(0);
    file->writeAt(0, junk.data(), junk.size());
}

void MaintenanceSite::Touch(const std::string& path, std::time_t when) {
    // Access and modification times are both set to `when`; the renovation tests set work-table
    // ages this way.
    utimbuf times{when, when};
    ::utime(path.c_str(), &times);
}

std::vector<std::string> MaintenanceSite::CheckAll() const {
    std::vector<std::string> problems;
    // Only the root and the years in session.Years are scanned.
    std::vector<fs::path> dirs = {root()};
    for (int year : session.Years)
        dirs.push_back(yearDir(year));
    for (const auto& dir : dirs) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            std::string ext = entry.path().extension().string();
            // Only .dbf and .DBF extensions count, and files WorkTables::Matches accepts are
            // skipped.
            if ((ext != ".dbf" && ext != ".DBF") || WorkTables::Matches(name)) continue;
            xb::CheckReport report = xb::checkTable(entry.path().string());
            for (const auto& p : report.problems)
                problems.push_back(name + ": " + p);
        }
    }
    return problems;
}

double MaintenanceSite::Counter(const std::string& field, int year) const {
    auto table = xb::Table::open(path("Licznik.dbf", year));
    // The counters live in record 1 of the year's Licznik.dbf, one numeric field per counter.
    return table->read(1).number(field);
}

void MaintenanceSite::SetCounter(const std::string& field, double value, int year) {
    xb::OpenOptions options;
    // The table is opened exclusive before record 1 is rewritten in place.
    options.exclusive = true;
    auto table = xb::Table::open(path("Licznik.dbf", year), options);
    xb::Record r = table->read(1);
    r.set(field, value);
    table->write(1, r);
}

} // namespace ewidor::test
