/*
 * Runs the load of the headquarters' reference files as one guarded sequence. Run first checks the
 * user, the year and ImportDir (mayRun), then takes the site's tables exclusively and the load
 * flag (holdTables). It rolls back and removes what a killed load left, and has ReferenceStaging
 * check and build the new files. load hands every built file to one engine transaction, together
 * with the orders' merge or the counter's raise, and commits it. The session refresh, the event
 * and the closing message follow only when load did not throw. Run's unique_ptr owns the flag, is
 * reset after the refresh and is destroyed on each early return.
 */
#include "ReferenceLoad.h"

#include "Access.h"
#include "CrashPoints.h"
#include "Error.h"
#include "Field.h"
#include "File.h"
#include "FlagFile.h"
#include "OrderMerge.h"
#include "Paths.h"
#include "ReferenceStaging.h"
#include "SignIn.h"
#include "TDane.h"
#include "Table.h"
#include "Transaction.h"

#include <algorithm>

namespace ewidor {
namespace {

// Appended by showFailure to every failure message, after the reason and before the optional
// remedy.
constexpr const char* kNothingChanged = "\n\nNie zmieniono żadnych zbiorów.";

// The tables a load replaces or merges into, taken exclusively for a moment before it starts.
constexpr const char* kYearTables[] = {"STAKOSZ.DBF", "KATZLEC.DBF", "Oddzialy.dbf", "KodyUZ.dbf",
                                       "RodZW.dbf",   "MAPA.DBF",    "Dni_GS.dbf"};

// The lines of the closing message: the categories, the year's tables, the orders last.
constexpr const char* kLineOrder[] = {"grupy", "Stk", "Oddz", "KdUz", "RoZW", "Dni", "Mp", "Zlec"};

// Another desktop holds a table or a record. Run shows these as a network conflict with a retry
// hint instead of the engine's error number.
bool busy(const xb::Error& e) {
    return e.code() == xb::ErrorCode::TableInUse || e.code() == xb::ErrorCode::RecordLocked;
}

} // namespace

// Refuses unless all of these hold: the user holds Centrala, the data root and the year directory
// are known, neither the renovation nor the load flag is busy, the selected year is the newest one
// (the largest of LastYear and every entry of Years), and ImportDir holds grupy.dbf.
bool ReferenceLoad::mayRun() {
    if (!Access::Holds(session_, prompter_, &Rights::Centrala)) return false;
    const std::string& root = session_.dirs.DataRoot;
    if (root.empty() || session_.YearDir.empty()) {
        prompter_.ShowMessage("Uwaga !", "Nie wskazano katalogu baz danych !");
        return false;
    }
    for (FlagKind kind : {FlagKind::Renovation, FlagKind::HqLoad})
        if (FlagFile::Check(root, kind, prompter_) == FlagState::Busy) return false;
    int newest = session_.LastYear;
    for (int year : session_.Years)
        newest = std::max(newest, year);
    if (session_.SelectedYear != newest) {
        const std::string y = std::to_string(newest);
        prompter_.ShowMessage("Operacja niemożliwa !",
                              "Teraz można wczytać zbiory Centrali tylko z roku " + y +
                                  "  !\n\nNależy wybrać rok " + y + " z listy.");
        return false;
    }
    // Only grupy.dbf is required here; the staging skips any other reference file that is absent.
    if (session_.dirs.ImportDir.empty() || !existsNoCase(session_.dirs.ImportDir, "grupy.dbf")) {
        prompter_.ShowMessage("Uwaga !", "Brak zbiorów do wczytania !");
        return false;
    }
    return true;
}

// The exclusive opens only prove that no other desktop has these tables open. The flag is taken
// and its line written at offset 0 while they are held. Any engine error, from an open or from the
// flag, ends in the warning about other users and a null result.
std::unique_ptr<FlagFile> ReferenceLoad::holdTables() {
    // This desktop's own handles would keep the tables from the exclusive opens.
    for (TableHandle* table : data_.tables())
        table->close();
    for (QueryHandle* query : data_.queries())
        query->close();
    const std::string& root = session_.dirs.DataRoot;
    try {
        std::vector<std::unique_ptr<xb::Table>> held;
        const xb::OpenOptions exclusive{.exclusive = true};
        // GRUPY.DBF lives in the data root and the rest in the year directory. A table that does
        // not exist yet is not held.
        if (existsNoCase(root, "GRUPY.DBF"))
            held.push_back(xb::Table::open(pathNoCase(root, "GRUPY.DBF"), exclusive));
        for (const char* name : kYearTables)
            if (existsNoCase(session_.YearDir, name))
                held.push_back(xb::Table::open(pathNoCase(session_.YearDir, name), exclusive));
        auto flag = FlagFile::Hold(root, FlagKind::HqLoad);
        const std::string line = kFlagLine;
        xb::openFile(FlagFile::Path(root, FlagKind::HqLoad), xb::OpenMode::ReadWrite)
            ->writeAt(0, line.data(), line.size());
        return flag; // the tables are released here; the flag guards the load from now on
    } catch (const xb::Error&) {
        prompter_.ShowMessage("Uwaga !", "Brak możliwości wczytania zbiorów centrali !\n"
                                         "Pracują inni użytkownicy !");
        return nullptr;
    }
}

// The order matters: Prepare builds every temporary file (one wait step per file), Commit hands
// them to the transaction, the merge or the counter's raise joins it, and only
// transaction.commit() changes the site. If an exception is thrown before the commit, the
// staging's destructor removes whatever was not handed over.
void ReferenceLoad::load(ReferenceStaging& staging) {
    staging.Prepare([this] { wait_.Step(); });
    const std::string catalogue = pathNoCase(session_.YearDir, "KATZLEC.DBF");
    const std::string counters = pathNoCase(session_.YearDir, "Licznik.dbf");
    // Checked before the commit. Without Licznik.dbf no counter is raised in any case.
    const bool counted = xb::fileExists(counters);
    xb::Transaction transaction;
    staging.Commit(transaction);
    OrderMergeResult merged;
    // There are three cases. If the catalogue already existed, the central orders are merged into
    // it. If the catalogue was created from the central file, the counter is raised to its largest
    // ID_ZL. If no orders file came, the counter is raised to the largest ID_ZL of the existing
    // catalogue.
    if (auto central = staging.OrdersToMerge()) {
        merged = OrderMerge::Merge(*central, catalogue, counters);
    } else if (counted && staging.CatalogueCreated()) {
        OrderMerge::RaiseCounter(counters, staging.CreatedHighestId());
    } else if (counted && xb::fileExists(catalogue)) {
        auto orders = xb::Table::open(catalogue, xb::OpenOptions{.readOnly = true});
        OrderMerge::RaiseCounter(counters, OrderMerge::HighestId(*orders));
    }
    // This is the last of the Present().size() + 1 steps that Run sets for the wait box.
    wait_.Step();
    MonthCrashPoint("reference-load-before-commit");
    transaction.commit();
    MonthCrashPoint("reference-load-committed");
    // The lines follow kLineOrder rather than Present(). A staged file whose stem is not listed
    // there gets no line.
    for (const char* stem : kLineOrder)
        for (const StagedFile& staged : staging.Present())
            if (xb::equalsIgnoreCase(staged.file->stem, stem)) addLine(staged, merged, staging);
}

// A merge that changed nothing adds no line. A load that brings only an unchanged orders file
// therefore ends with the "nothing changed" message.
void ReferenceLoad::addLine(const StagedFile& staged, const OrderMergeResult& merged,
                            const ReferenceStaging& staging) {
    if (staged.file->way != LoadWay::Orders)
        lines_.push_back(ReferenceFiles::Line(*staged.file, session_.SelectedYear));
    else if (staging.CatalogueCreated())
        lines_.push_back("      Katalog zleceń rok " + std::to_string(session_.SelectedYear));
    else if (merged.changed())
        lines_.push_back(ReferenceFiles::Line(*staged.file, session_.SelectedYear));
}

void ReferenceLoad::refreshSession() {
    // The loaded tables are what the session holds in memory from now on: the categories,
    // whether the year has permitted combinations, its extra days off and working Saturdays.
    session_.MapaPresent = existsNoCase(session_.YearDir, "MAPA.DBF");
    // The tables are already committed at this point, so an error is shown and Run still returns
    // true.
    try {
        data_.OpenRootTables(session_.dirs.DataRoot);
        session_.extraDays.Clear();
        if (existsNoCase(session_.YearDir, "Dni_GS.dbf"))
            session_.extraDays.Load(session_.YearDir, data_.QDniGS.sql());
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
    }
}

// No event is written when nothing changed, or when no user is signed in. A failure to write the
// event is shown, and the summary still follows.
void ReferenceLoad::report(const EventTime& now) {
    if (lines_.empty()) {
        prompter_.ShowMessage(kTitle, "Nie zmieniono żadnych zbiorów !");
        return;
    }
    try {
        if (const UserRecord* user = session_.User())
            EventLog(session_.dirs.DataRoot)
                .WriteEvent(SignIn::UserText(*user), EventKind::HqLoad, now);
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what());
    }
    std::string text = "Uaktualniono następujące zbiory:";
    for (const auto& line : lines_)
        text += "\n" + line;
    prompter_.ShowMessage(kTitle, text);
}

// Closes the wait box before the message. The remedy, when given, goes on its own line after
// kNothingChanged.
void ReferenceLoad::showFailure(const std::string& title, const std::string& why,
                                const std::string& remedy) {
    wait_.Close();
    prompter_.ShowMessage(title, why + kNothingChanged + (remedy.empty() ? "" : "\n" + remedy));
}

bool ReferenceLoad::Run(const EventTime& now) {
    // Cleared first so that Lines() never shows an earlier run's result.
    lines_.clear();
    if (!mayRun()) return false;
    std::unique_ptr<FlagFile> flag = holdTables();
    if (!flag) return false;
    // What a killed load left: its journal is rolled back first, then its files go.
    xb::recoverDirectory(session_.dirs.DataRoot);
    xb::recoverDirectory(session_.YearDir);
    // Runs while the flag is held and after both journals are rolled back.
    ReferenceStaging::RemoveLeftovers(session_.dirs.DataRoot, session_.YearDir);
    ReferenceStaging staging(session_.dirs.DataRoot, session_.YearDir, session_.dirs.ImportDir,
                             session_.SelectedYear);
    wait_.SetText("Trwa wczytywanie zbiorów centrali ...");
    // One step for each present file in Prepare, plus one after the merge in load.
    wait_.SetMaximum(static_cast<int>(staging.Present().size()) + 1);
    wait_.Show();
    // The wait box is already shown; showFailure closes it.
    if (auto problem = staging.Problem()) {
        showFailure("Uwaga !", *problem, "Proszę ponownie pobrać zbiory z centrali.");
        return false;
    }
    try {
        load(staging);
    } catch (const xb::Error& e) {
        if (busy(e))
            showFailure("Konflikt sieciowy !",
                        "Brak możliwości wczytania zbiorów centrali !\nPracują inni użytkownicy !",
                        "Proszę spróbować ponownie po ich wyjściu z programu.");
        else
            showFailure("Błąd nr " + std::to_string(e.number()),
                        "Wczytanie zbiorów centrali nie powiodło się:\n" + std::string(e.what()));
        return false;
    } catch (const std::exception& e) {
        showFailure("Błąd !",
                    "Wczytanie zbiorów centrali nie powiodło się:\n" + std::string(e.what()));
        return false;
    }
    // Runs only after a committed load. The session is refreshed while the flag is still held, and
    // the flag is released before the closing message.
    refreshSession();
    flag.reset();
    wait_.Close();
    report(now);
    return true;
}

} // namespace ewidor
