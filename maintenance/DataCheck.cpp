/*
 * Checks the year's work data against the employee register KOS.DBF and corrects it.
 * DataCheck::Run() builds a Checker, which reads the register once. The Checker then rewrites
 * employee names that differ from the register in each card, vacation, sick-leave and schedule
 * table present. Last, it gives package numbers to unnumbered daily cards and moves the cards of
 * archived packages into the archive. Every table is opened exclusively through TableRepair; if
 * the user gives up on one, the check stops there, and the corrections already written stay.
 */
#include "DataCheck.h"

#include "Error.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "TableRepair.h"

#include <map>
#include <set>
#include <stdexcept>

namespace ewidor {

namespace {

struct Employee {
    std::string name; // surname, a blank, first name
    int group = 0;
};
using Employees = std::map<int, Employee>;

// A table whose stored employee names are compared: its file, description for the
// busy question, status text and the field holding the name.
struct NamedTable {
    const char* file;
    const char* description;
    const char* status;
    const char* nameField;
};

const NamedTable kNamed[] = {
    {"ARCHIWDZ.DBF", "Archiwum kart pracy", "Kontrola archiwalnych kart pracy - proszę czekać ...",
     "NAZWISKO"},
    {"KARTYDZ.DBF", "Dzienne karty pracy", "Kontrola bieżących kart pracy - proszę czekać ...",
     "NAZWISKO"},
    {"Urlopy.dbf", "Urlopy", "Kontrola urlopów - proszę czekać ...", "OPIS_OBIEK"},
    {"Zwoln.dbf", "Zwolnienia lekarskie", "Kontrola zwolnień - proszę czekać ...", "OPIS_OBIEK"},
    {"Harmon.dbf", "Harmonogramy pracy", "Kontrola harmonogramów - proszę czekać ...", "NAZWISKO"},
};

// Thrown when the user gives up on a table another desktop holds.
struct GivenUp {};

// Reads KOS.DBF read-only into a map keyed by NR_EW, so a later live record with the same number
// replaces an earlier one. The group is taken from JEDN and later drives the package numbers.
Employees readEmployees(const std::string& dataRoot) {
    xb::OpenOptions options;
    options.readOnly = true;
    auto kos = xb::Table::open(pathNoCase(dataRoot, "KOS.DBF"), options);
    Employees employees;
    auto schema = kos->schemaPtr();
    kos->scan([&](uint32_t, const char* bytes) {
        if (bytes[0] == '*') return true;
        xb::Record r(schema, std::string(bytes, static_cast<size_t>(schema->recordLength())));
        employees[static_cast<int>(r.number("NR_EW"))] = {r.text("NAZWISKO") + " " + r.text("IMIE"),
                                                          static_cast<int>(r.number("JEDN"))};
        return true;
    });
    return employees;
}

// Parses a numeric field straight from the record bytes without building a Record, starting from
// 0.
double rawNumber(const xb::FieldDef& f, const char* bytes) {
    double n = 0;
    xb::codec::parseNumber(std::string_view(bytes + f.offset, static_cast<size_t>(f.length)), n);
    return n;
}

} // namespace

std::string DataCheck::ResultLine(DataResult result) {
    switch (result) {
    case DataResult::Corrected:
        return "Poprawiono wszystkie dane";
    case DataResult::Correct:
        return "Wszystkie dane poprawne";
    case DataResult::NotChecked:
        break;
    }
    return "Dane nie sprawdzone";
}

// The check applies only when the year has a daily or archived card table.
bool DataCheck::Applies() const {
    return existsNoCase(yearDir_, "KARTYDZ.DBF") || existsNoCase(yearDir_, "ARCHIWDZ.DBF");
}

namespace {

class Checker {
public:
    Checker(const std::string& dataRoot, const std::string& yearDir, Prompter& prompter,
            WaitIndicator& wait)
        : yearDir_(yearDir), prompter_(prompter), wait_(wait), employees_(readEmployees(dataRoot)) {
    }

    // Counts the records renamed, deleted, numbered or moved across all steps; any nonzero count
    // makes the result Corrected.
    size_t changed = 0;

    void names(const NamedTable& t) {
        if (!existsNoCase(yearDir_, t.file)) return;
        wait_.SetText(t.status);
        wait_.Step();
        auto table = open(t.file, t.description);
        const xb::Schema& schema = table->schema();
        const xb::FieldDef& number = schema.field(schema.require("NR_EW"));
        const int nameIndex = schema.require(t.nameField);
        const xb::FieldDef& nameField = schema.field(nameIndex);
        std::vector<std::pair<uint32_t, const std::string*>> wrong;
        // Names are compared in the table's bytes, so that only records that differ are decoded.
        std::map<int, std::string> encoded;
        table->scan([&](uint32_t recno, const char* bytes) {
            if (bytes[0] == '*') return true;
            int employee = static_cast<int>(rawNumber(number, bytes));
            auto it = employees_.find(employee);
            // Records of employees absent from the register are left alone.
            if (it == employees_.end()) return true;
            // Each employee's name is encoded once per table, in the table's code page, and
            // compared against all of that employee's records.
            auto [want, fresh] = encoded.try_emplace(employee);
            if (fresh)
                want->second = xb::codec::encode(nameField, it->second.name, schema.codePage());
            if (std::string_view(bytes + nameField.offset, static_cast<size_t>(nameField.length)) !=
                want->second)
                wrong.emplace_back(recno, &it->second.name);
            return true;
        });
        for (auto [recno, name] : wrong) {
            xb::Record r = table->read(recno);
            r.set(nameIndex, *name);
            table->write(recno, r);
        }
        changed += wrong.size();
    }

    // Gives a package number to each daily card that has none, then moves the cards of packages
    // already archived into ARCHIWDZ.DBF.
    void packageNumbers() {
        if (!existsNoCase(yearDir_, "KARTYDZ.DBF")) return;
        auto cards = open("KARTYDZ.DBF", "Dzienne karty pracy");
        const xb::Schema& schema = cards->schema();
        const xb::FieldDef& numer = schema.field(schema.require("NUMER"));
        std::vector<uint32_t> unnumbered;
        cards->scan([&](uint32_t recno, const char* bytes) {
            // Deleted records are skipped; a NUMER of 0 marks a card that has no package yet.
            if (bytes[0] != '*' && rawNumber(numer, bytes) == 0) unnumbered.push_back(recno);
            return true;
        });
        std::set<int> given;
        for (uint32_t recno : unnumbered) {
            xb::Record r = cards->read(recno);
            int employee = static_cast<int>(r.number("NR_EW"));
            // A card with no employee cannot be numbered, so it is deleted; the deletion becomes
            // final with the pack below.
            if (employee == 0) {
                cards->setDeleted(recno, true);
                ++changed;
                continue;
            }
            auto it = employees_.find(employee);
            // A card of an unknown employee, or one without a Z_DNIA date, stays unnumbered.
            if (it == employees_.end() || r.date("Z_DNIA").blank()) continue;
            int package = 0;
            // The package number comes from the employee's group and the month of Z_DNIA.
            try {
                package = PackageNumber::Encode(it->second.group, r.date("Z_DNIA").month);
            } catch (const std::invalid_argument&) {
                continue; // a group no package number can name: left as it is
            }
            r.set("NUMER", static_cast<double>(package));
            cards->write(recno, r);
            given.insert(package);
            ++changed;
        }
        // Cards whose new number belongs to a package already archived (STAN "A" in NAG_PACZ.DBF)
        // are moved out of the current cards.
        archive(*cards, archivedOf(given));
        // Pack removes deleted records for good: both the cards without an employee and the cards
        // moved to the archive. It runs whenever any card was unnumbered.
        if (!unnumbered.empty()) cards->pack();
    }

private:
    // TableRepair::OpenExclusive returns null when the user gives up on a table another desktop
    // holds, and the GivenUp throw then unwinds the whole check.
    std::unique_ptr<xb::Table> open(const char* file, const char* description) {
        auto table = TableRepair::OpenExclusive(pathNoCase(yearDir_, file), description, prompter_);
        if (!table) throw GivenUp{};
        return table;
    }

    std::set<int> archivedOf(const std::set<int>& packages) {
        std::set<int> archived;
        // With no new numbers, or no package list, nothing is archived and NAG_PACZ.DBF is not
        // opened.
        if (packages.empty() || !existsNoCase(yearDir_, "NAG_PACZ.DBF")) return archived;
        auto headers = open("NAG_PACZ.DBF", "Spis paczek");
        headers->scan([&](uint32_t recno, const char* bytes) {
            if (bytes[0] == '*') return true;
            xb::Record r = headers->read(recno);
            int numer = static_cast<int>(r.number("NUMER"));
            if (packages.count(numer) && r.text("STAN") == "A") archived.insert(numer);
            return true;
        });
        return archived;
    }

    // Moves the cards of archived packages field by field into ArchiwDz.dbf.
    void archive(xb::Table& cards, const std::set<int>& packages) {
        if (packages.empty()) return;
        auto archiveTable = open("ARCHIWDZ.DBF", "Archiwum kart pracy");
        std::vector<uint32_t> moved;
        std::vector<xb::Record> copies;
        // Every live card whose NUMER is among the packages is moved, not only the cards numbered
        // in this run.
        cards.scan([&](uint32_t recno, const char* bytes) {
            if (bytes[0] == '*') return true;
            xb::Record r = cards.read(recno);
            if (!packages.count(static_cast<int>(r.number("NUMER")))) return true;
            xb::Record copy = archiveTable->blankRecord();
            // A field is copied by name when the card table has it and the archive field is not a
            // system field; archive fields without a counterpart stay blank.
            for (const auto& f : archiveTable->schema().fields())
                if (!f.system && r.schema().indexOf(f.name) >= 0) copy.set(f.name, r.value(f.name));
            copies.push_back(std::move(copy));
            moved.push_back(recno);
            return true;
        });
        // All copies are appended before any card is marked deleted, so a throw from the append
        // leaves every card in place.
        archiveTable->appendMany(copies);
        for (uint32_t recno : moved)
            cards.setDeleted(recno, true);
        changed += moved.size();
    }

    std::string yearDir_;
    Prompter& prompter_;
    WaitIndicator& wait_;
    Employees employees_;
};

} // namespace

// Names are checked before package numbers; a GivenUp from any table ends the check as NotChecked.
DataResult DataCheck::Run() {
    try {
        Checker checker(dataRoot_, yearDir_, prompter_, wait_);
        for (const NamedTable& t : kNamed)
            checker.names(t);
        checker.packageNumbers();
        return checker.changed ? DataResult::Corrected : DataResult::Correct;
    } catch (const GivenUp&) {
        return DataResult::NotChecked;
    }
}

} // namespace ewidor
