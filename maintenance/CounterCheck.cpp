/*
 * Checks the counters kept in record 1 of Licznik.dbf against the identifiers stored in the year's
 * vacations, sick leaves and orders, and repairs them. Run() first opens every table involved
 * exclusively and gives up if any of them cannot be had. Then, table by table, readIds() collects
 * the identifiers with their record numbers, Judge() decides the new counter and any renumbering,
 * and Run() writes the renumbered records back. The counter record is written once, after all
 * three tables, and every table is released before the result is returned.
 */
#include "CounterCheck.h"

#include "Error.h"
#include "File.h"
#include "Paths.h"
#include "Table.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace ewidor {

namespace {

// Ties a table's identifier field to the Licznik.dbf field that counts it, together with the wait
// text shown while that table is checked.
struct IdColumn {
    const char* table;   // file name
    const char* field;   // identifier
    const char* counter; // field of Licznik
    const char* status;
};

const IdColumn kVacations{"Urlopy.dbf", "ID_UR", "URLOPY",
                          "Trwa kontrola liczników urlopów - proszę czekać ..."};
const IdColumn kSickLeaves{"Zwoln.dbf", "ID_ZW", "ZWOLNIENIA",
                           "Trwa kontrola liczników zwolnień lek. - proszę czekać ..."};
const IdColumn kOrders{"KATZLEC.DBF", "ID_ZL", "ZLECENIA",
                       "Trwa kontrola liczników zleceń - proszę czekać ... "};

// Tables held exclusively while the counters are checked, so that nobody takes a
// number or adds a record meanwhile; Harmon and MAPA only when the year has them.
const char* const kHeld[] = {"Licznik.dbf", "KARTYDZ.DBF", "ARCHIWDZ.DBF", "PREMIE.DBF",
                             "KATZLEC.DBF", "Urlopy.dbf",  "Zwoln.dbf"};
const char* const kHeldWhenPresent[] = {"Harmon.dbf", "MAPA.DBF"};

struct Ids {
    std::vector<int> values;
    std::vector<uint32_t> recnos;
};

// Collects the identifier of every live record in record order, with its record number at the same
// position, so a position returned by Judge() leads back to its record. A record whose first byte
// is '*' is deleted in dBase terms and is skipped.
Ids readIds(xb::Table& table, const char* field) {
    Ids ids;
    const xb::FieldDef& f = table.schema().field(table.schema().require(field));
    table.scan([&](uint32_t recno, const char* bytes) {
        if (bytes[0] == '*') return true;
        double number = 0;
        xb::codec::parseNumber(std::string_view(bytes + f.offset, static_cast<size_t>(f.length)),
                               number);
        // The raw field bytes are parsed without building a Record, and the value is truncated to
        // int.
        ids.values.push_back(static_cast<int>(number));
        ids.recnos.push_back(recno);
        return true;
    });
    return ids;
}

std::unique_ptr<xb::Table> openHeld(const std::string& path) {
    xb::OpenOptions options;
    options.exclusive = true;
    return xb::Table::open(path, options);
}

} // namespace

// Example with renumbering: ids {3,5,3,7} and counter 6 give highest 7 and duplicates {3}. New
// numbers start after max(7, 6-1)=7, so the second 3, at position 2, becomes 8 and the counter
// becomes 9. Without renumbering, the same input only raises the counter to 8, because 7 >= 6.
CounterVerdict CounterCheck::Judge(const std::vector<int>& ids, int counter, bool renumber) {
    CounterVerdict v;
    v.counter = counter;
    int highest = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
    std::map<int, int> seen;
    std::set<int> duplicates;
    for (int id : ids)
        if (++seen[id] == 2) duplicates.insert(id);
    v.duplicates.assign(duplicates.begin(), duplicates.end());
    if (!v.duplicates.empty() && renumber) {
        // Starting at max(highest, counter - 1) puts every new identifier above every stored
        // identifier and at or above the counter, so no number already handed out is reused.
        int next = std::max(highest, counter - 1);
        std::set<int> taken;
        for (size_t i = 0; i < ids.size(); ++i)
            if (!taken.insert(ids[i]).second) v.renumbered.emplace_back(i, ++next);
        v.counter = next + 1;
        v.repaired = true;
        return v;
    }
    // The counter is repaired when it would hand out a number already stored, or when it is below
    // 1; for example, no ids and counter 0 give counter 1. A counter already above the highest
    // identifier is left as it is.
    if (highest >= counter || counter < 1) {
        v.counter = highest + 1;
        v.repaired = true;
    }
    return v;
}

std::string CounterCheck::ResultLine(CounterResult result) {
    switch (result) {
    case CounterResult::Correct:
        return "Wszystkie liczniki są poprawne !";
    case CounterResult::Repaired:
        return "Naprawiono wszystkie liczniki.";
    case CounterResult::Wrong:
        return "Pozostały niepoprawne liczniki !";
    case CounterResult::NotChecked:
        break;
    }
    return "Nie można sprawdzić liczników !";
}

CounterResult CounterCheck::Run() {
    wait_.SetText("Trwa wstępna kontrola - proszę czekać ... ");
    std::map<std::string, std::unique_ptr<xb::Table>> held;
    try {
        // Any table that cannot be opened exclusively throws xb::Error; the tables opened so far
        // are released by held.clear() and nothing is checked.
        for (const char* name : kHeld)
            held[name] = openHeld(pathNoCase(yearDir_, name));
        for (const char* name : kHeldWhenPresent)
            if (existsNoCase(yearDir_, name)) held[name] = openHeld(pathNoCase(yearDir_, name));
    } catch (const xb::Error&) {
        held.clear();
        prompter_.ShowMessage(
            "Uwaga !",
            existsNoCase(yearDir_, "Katzlec.dbf")
                ? "Brak możliwości sprawdzenia liczników !\n       Pracują inni użytkownicy !"
                : "Brak możliwości sprawdzenia liczników !\nNie są wczytane zbiory centrali na "
                  "rok " +
                      std::to_string(year_) + " !");
        return CounterResult::NotChecked;
    }
    xb::Table& counters = *held["Licznik.dbf"];
    // An empty Licznik.dbf gets a blank record so that record 1 exists to be read here and written
    // back at the end.
    if (counters.recordCount() == 0) counters.append(counters.blankRecord());
    xb::Record record = counters.read(1);
    bool repaired = false, wrong = false;
    for (const IdColumn* column : {&kVacations, &kSickLeaves, &kOrders}) {
        wait_.SetText(column->status);
        wait_.Step();
        xb::Table& table = *held[column->table];
        Ids ids = readIds(table, column->field);
        bool orders = column == &kOrders;
        CounterVerdict v =
            Judge(ids.values, static_cast<int>(record.number(column->counter)), !orders);
        for (auto [position, id] : v.renumbered) {
            xb::Record r = table.read(ids.recnos[position]);
            r.set(column->field, static_cast<double>(id));
            table.write(ids.recnos[position], r);
        }
        if (orders && !v.duplicates.empty()) {
            std::string list;
            for (int id : v.duplicates)
                list += std::to_string(id) + ",  ";
            prompter_.ShowMessage(
                "Uwaga !",
                "Zdublowane są liczniki zleceń:\n       " + list +
                    "\n\nProszę powiadomić administratora systemu !\n"
                    "Dalsza praca z systemem może spowodować błędną deklarację zleceń !");
            wrong = true;
        }
        // Only the in-memory counter record changes here; it is written once after the loop.
        if (v.repaired) record.set(column->counter, static_cast<double>(v.counter));
        repaired = repaired || v.repaired;
    }
    counters.write(1, record);
    // The tables are closed before SprLicz.dbf is removed.
    held.clear();
    if (existsNoCase(yearDir_, "SprLicz.dbf")) xb::removeFile(pathNoCase(yearDir_, "SprLicz.dbf"));
    // Wrong takes precedence over Repaired: duplicated orders stay wrong even when counters were
    // repaired.
    if (wrong) return CounterResult::Wrong;
    return repaired ? CounterResult::Repaired : CounterResult::Correct;
}

} // namespace ewidor
