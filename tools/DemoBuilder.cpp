/*
 * Build lays out a new installation under `dir`. It creates the directories, Konfig, the users
 * file and the event log. It then creates every catalogue table: root tables in BAZY_K, year
 * tables in the Rok directory of both years, reference files in IMPORT and EXPORTCT, and the
 * headquarters' tables in BAZY_CT. Some tables are seeded with demo rows. Afterwards the demo
 * modules add schedules, bonuses, overtime, absences and cards, close months and archive one, in
 * an order where each step finds the data the earlier ones wrote.
 */
#include "DemoBuilder.h"

#include "DemoAbsences.h"
#include "DemoBonuses.h"
#include "DemoCards.h"
#include "DemoData.h"
#include "DemoMonths.h"
#include "DemoOvertime.h"
#include "DemoSchedules.h"
#include "EventLog.h"
#include "IniFile.h"
#include "InstallationParams.h"
#include "Settings.h"
#include "Table.h"
#include "TableCatalogue.h"
#include "TableFactory.h"
#include "UsersFile.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ewidor {
namespace {

// Paths are later built by string concatenation, as in dataRoot + "Rok" + year, so directories
// carry a trailing slash.
std::string dirOf(const fs::path& p) {
    return p.string() + "/";
}

// A record with every number 0 and every logical false, as the site's programs write them.
xb::Record zeroRecord(xb::Table& table) {
    xb::Record r = table.blankRecord();
    const auto& fields = table.schema().fields();
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        if (fields[static_cast<size_t>(i)].type == xb::FieldType::Logical) r.set(i, false);
        if (fields[static_cast<size_t>(i)].type == xb::FieldType::Numeric ||
            fields[static_cast<size_t>(i)].type == xb::FieldType::Float)
            r.set(i, 0.0);
    }
    return r;
}

void fill(const std::string& path, const std::vector<demo::Row>& rows) {
    // With no rows, the freshly created table is never opened.
    if (rows.empty()) return;
    auto table = xb::Table::open(path);
    std::vector<xb::Record> records;
    for (const auto& row : rows) {
        xb::Record r = zeroRecord(*table);
        // The demo row's fields overwrite the zeros. All records go in with one appendMany call.
        for (const auto& [field, value] : row)
            r.set(field, value);
        records.push_back(std::move(r));
    }
    table->appendMany(records);
}

void create(const TableDef& def, const fs::path& dir, const std::vector<demo::Row>& rows = {},
            int year = 0) {
    // The path TableFactory::Create returns is the one fill opens. Root tables pass year 0.
    fill(TableFactory::Create(def, dirOf(dir), year), rows);
}

// Each pair of names gets the same demo rows. A name not listed gets an empty table.
std::vector<demo::Row> rowsFor(const std::string& table, int year) {
    if (table == "STAKOSZ" || table == "Stk") return demo::CostCentres();
    if (table == "KATZLEC") return demo::Orders();
    if (table == "Zlec") return demo::CentralOrderFile();
    if (table == "Oddzialy" || table == "Oddz") return demo::Departments();
    if (table == "KodyUZ" || table == "KdUz") return demo::AbsenceCodes();
    if (table == "RodZW" || table == "RoZW") return demo::SickLeaveKinds();
    if (table == "MAPA" || table == "Mp") return demo::Combinations();
    if (table == "Dni_GS" || table == "Dni") return demo::ExtraDays(year);
    if (table == "Licznik") return demo::Counters();
    if (table == "grupy") return demo::Categories();
    return {};
}

// The three directories Konfig points to all lie under `root`.
void writeKonfig(const fs::path& root) {
    Settings s;
    s.BazySystemuEwidor = dirOf(root / "BAZY_K");
    s.ZbioryCentrali = dirOf(root / "EXPORTCT");
    s.BazyDocelowe = dirOf(root / "BAZY_CT");
    s.Barborka = true;
    s.EdycjaKwot = true;
    InstallationParams p;
    p.Wlasciciel = "Zakład Mechaniczny \"Przykład\" S.A.";
    p.DzienRozliczenia = 1;
    IniFile ini;
    s.Write(ini);
    p.Write(ini);
    ini.Save((root / "Konfig").string());
}

// The demo's administrator (every right) and clerk (the rights of daily work), both
// allowed every demo group; README lists their signs and passwords.
void writeUsers(const fs::path& root, int currentYear) {
    using namespace std::chrono;
    // `today` gives both the password date and the base for the validity end.
    year_month_day today{floor<days>(system_clock::now())};
    std::string groups;
    for (const auto& row : demo::Groups()) {
        for (const auto& [field, value] : row) {
            if (field != "NUMER") continue;
            char three[8];
            // Each group number is formatted as three digits after a slash, so groups 1, 2 and 3
            // give "/001/002/003".
            std::snprintf(three, sizeof three, "/%.3d", static_cast<int>(std::get<double>(value)));
            groups += three;
        }
    }
    auto user = [&](const char* sign, const char* password, const char* first,
                    const char* surname) {
        UserRecord u;
        u.Sign = sign;
        u.Password = password;
        u.FirstName = first;
        u.Surname = surname;
        u.Groups = groups;
        // Validity starts on 1 January of the previous year, so it covers both years the site
        // holds.
        u.ValidFrom = year{currentYear - 1} / January / 1;
        u.ValidTo = UsersFile::YearLater(today);
        u.PasswordDate = today;
        return u;
    };
    UserRecord admin = user("AD", "ADMIN1", "Administrator", "Demonstracyjny");
    // Every one of the twelve rights is set.
    admin.rights = Rights{true, true, true, true, true, true, true, true, true, true, true, true};
    UserRecord clerk = user("KL", "KLERK1", "Krystyna", "Kadrowa");
    clerk.rights.EdycjaZbior = clerk.rights.MozeUrlopy = clerk.rights.MozePremie = true;
    clerk.rights.DoCentr = true;
    std::string path = (root / "HasKarU").string();
    // The administrator is written to slot 0 and the clerk to slot 1 of the same file.
    if (!UsersFile::WriteUser(path, 0, admin) || !UsersFile::WriteUser(path, 1, clerk))
        throw std::runtime_error("Nie zapisano pliku " + path);
}

} // namespace

void DemoBuilder::Build(const std::string& dir) const {
    // Only Konfig and BAZY_K are checked. Other directories that already exist are reused by
    // create_directories.
    fs::path root = fs::absolute(dir).lexically_normal();
    if (fs::exists(root / "Konfig") || fs::exists(root / "BAZY_K"))
        throw std::runtime_error("W katalogu " + root.string() + " jest już instalacja systemu");
    // Year tables are created in the previous and the current year.
    const int years[] = {options_.currentYear - 1, options_.currentYear};
    TableCatalogue catalogue;
    fs::create_directories(root / "BAZY_K");
    for (const char* sub : {"IMPORT", "INTER", "EXPORTCT", "BAZY_CT"})
        fs::create_directories(root / sub);
    writeKonfig(root);
    writeUsers(root, options_.currentYear);
    EventLog(dirOf(root / "BAZY_K")).EnsureExists();

    for (const auto& def : catalogue.siteTables()) {
        if (def.name == "Log") continue;     // the event log is created with its password above
        if (def.name == "ArchTmp") continue; // the archive's work copy exists only while archiving
        if (def.dir == DirKind::Root) {
            // Only KOS, GRUPY and Jedn get demo rows among the root tables. The rest are created
            // empty.
            const std::vector<demo::Row> rows = def.name == "KOS"
                                                    ? demo::Employees(options_.employees)
                                                : def.name == "GRUPY" ? demo::Categories()
                                                : def.name == "Jedn"  ? demo::Groups()
                                                                      : std::vector<demo::Row>{};
            create(def, root / "BAZY_K", rows);
            continue;
        }
        // Each year table is created in both years, with that year's rows from rowsFor.
        for (int year : years) {
            fs::path yearDir = root / "BAZY_K" / ("Rok" + std::to_string(year));
            fs::create_directories(yearDir);
            create(def, yearDir, rowsFor(def.name, year), year);
        }
    }
    // Schedules come before the absences, overtime and cards below, since those steps read the
    // months' schedules.
    if (options_.scheduleMonths > 0)
        FillDemoSchedules(dirOf(root / "BAZY_K"), options_.currentYear, options_.scheduleMonths);
    for (const auto& def : catalogue.referenceFiles()) {
        for (const char* sub : {"IMPORT", "EXPORTCT"})
            create(def, root / sub, rowsFor(def.name, options_.currentYear), options_.currentYear);
    }
    for (const auto& def : catalogue.hqTables()) {
        if (def.dir == DirKind::HqRoot) {
            create(def, root / "BAZY_CT");
            continue;
        }
        for (int year : years) {
            fs::path yearDir = root / "BAZY_CT" / ("Rok" + std::to_string(year));
            fs::create_directories(yearDir);
            create(def, yearDir);
        }
    }
    using namespace std::chrono;
    const year_month_day today =
        options_.today.value_or(year_month_day{floor<days>(system_clock::now())});
    bool thisYear = int(today.year()) == options_.currentYear;
    // When `today` lies in another year than currentYear, the site is built as of January.
    int month = thisYear ? int(unsigned(today.month())) : 1;
    const std::string dataRoot = dirOf(root / "BAZY_K");
    // Bonuses and amounts go in whether or not there are schedules.
    demo::AddBonusesAndAmounts(dataRoot, options_.currentYear, month);
    // The previous month's overtime is written and sent only when schedules exist and the month is
    // not January.
    if (month > 1 && options_.scheduleMonths > 0) {
        // The previous month's overtime went to the headquarters; the current month's waits.
        demo::AddOvertimeRegister(dataRoot, options_.currentYear, month - 1);
        demo::SiteSession site(dirOf(root), options_.currentYear);
        demo::SendDemoOvertime(site, month - 1);
    }
    demo::AddOvertimeRegister(dataRoot, options_.currentYear, month);
    // Absences and cards need the current month's schedule, so the build stops here when fewer
    // months have schedules.
    if (options_.scheduleMonths < month) return;
    // The previous year as the site lived it: absences in spring and autumn, every card, every
    // month closed by today, most of them sent.
    const int previous = options_.currentYear - 1;
    // The previous year is filled out only when `today` is in the current year or later.
    if (int(today.year()) >= options_.currentYear) {
        AddDemoAbsences(dataRoot, previous, 3);
        AddDemoAbsences(dataRoot, previous, 9);
        demo::SiteSession site(dirOf(root), previous);
        demo::AddDemoCards(site, today);
        demo::CloseDemoMonths(site, today);
        // The previous year's month is archived only in January or February. Later in the year,
        // the current year's archive at the end is used instead.
        if (month <= 2) demo::ArchiveDemoMonth(site);
    }
    // Absences of the spring too, so that closed months show them with their cards.
    if (month > 4) AddDemoAbsences(dataRoot, options_.currentYear, 3);
    AddDemoAbsences(dataRoot, options_.currentYear, month);
    demo::SiteSession site(dirOf(root), options_.currentYear);
    demo::AddDemoCards(site, today);
    demo::CloseDemoMonths(site, today);
    if (month > 2) demo::ArchiveDemoMonth(site);
}

} // namespace ewidor
