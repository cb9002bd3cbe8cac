/*
 * Turns the fixed table list into rows for one year, then works through them in a single run.
 * SetYear builds rows_ from kTables. Run takes the renovation flag, resets every row and passes
 * each one to regenerate, which chooses pack or rebuild; both end in finish. Every state change
 * goes through setState, so the window's row callback sees it. After the tables, the counter and
 * data checks run on the same year directory, and the outcome gathers their results with the
 * status text.
 */
#include "Renovation.h"

#include "Error.h"
#include "File.h"
#include "FlagFile.h"
#include "Paths.h"
#include "TableRepair.h"
#include "WorkTables.h"

#include <algorithm>

namespace ewidor {

namespace {

// One entry of the fixed table list. root is true only for KOS, the one table kept directly in the
// data root rather than in the year directory.
struct Listed {
    const char* name;
    const char* fileName;
    const char* description;
    bool root;
};

// In the order they are processed.
const Listed kTables[] = {
    {"KOS", "KOS.DBF", "Spis pracowników", true},
    {"KATZLEC", "KATZLEC.DBF", "Spis zleceń", false},
    {"KARTYDZ", "KARTYDZ.DBF", "Dzienne karty pracy", false},
    {"PREMIE", "PREMIE.DBF", "Premie", false},
    {"ARCHIWDZ", "ARCHIWDZ.DBF", "Archiwum kart pracy", false},
    {"NAG_PACZ", "NAG_PACZ.DBF", "Spis paczek", false},
    {"PACZKI", "PACZKI.DBF", "Miesięczne karty pracy", false},
    {"Urlopy", "Urlopy.dbf", "Urlopy", false},
    {"Zwoln", "Zwoln.dbf", "Zwolnienia lekarskie", false},
    {"Harmon", "Harmon.dbf", "Harmonogramy pracy", false},
    {"MAPA", "MAPA.DBF", "Tabela powiązań", false},
};

// Only the daily and archived card tables get their empty cards deleted and their record count
// kept after the run.
bool isCards(const RenovationRow& row) {
    return row.name == "KARTYDZ" || row.name == "ARCHIWDZ";
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// The sign-in test comes first, so a signed-in user on an unconfigured installation sees only the
// sign-in message. Each refusal returns false after its message, and callers simply stop.
bool Renovation::MayRun(const Session& session, Prompter& prompter) {
    if (session.SignedIn()) {
        prompter.ShowMessage("Uwaga !",
                             "Renowację systemu można wykonać tylko wtedy, gdy nikt nie jest "
                             "zalogowany.\n\nNależy najpierw wylogować się z systemu !");
        return false;
    }
    if (session.State != InstallState::Configured || session.dirs.DataRoot.empty()) {
        prompter.ShowMessage("Uwaga !", "Nie wskazano katalogu baz danych !");
        return false;
    }
    return true;
}

std::vector<int> Renovation::Years(const Session& session) {
    // Works on a copy, so sorting leaves the session's own order untouched.
    std::vector<int> years = session.Years;
    std::sort(years.begin(), years.end());
    return years;
}

// Example: years {2021, 2023, 2022} with selected year 2019 give 2023, the largest after sorting.
// With no years the result is 0.
int Renovation::PreselectedYear(const Session& session) {
    std::vector<int> years = Years(session);
    if (years.empty()) return 0;
    if (std::find(years.begin(), years.end(), session.SelectedYear) != years.end())
        return session.SelectedYear;
    return years.back();
}

std::string Renovation::YearDir(const std::string& dataRoot, int year) {
    // For year 2023 the part joined to the data root is Rok2023, and a trailing slash is always
    // appended.
    return pathNoCase(dataRoot, "Rok" + std::to_string(year)) + "/";
}

// startOfToday_ is fixed at construction, so a window left open past midnight keeps the day it was
// opened on unless SetStartOfToday replaces it.
Renovation::Renovation(std::string dataRoot, int year, Prompter& prompter, WaitIndicator& wait)
    : dataRoot_(std::move(dataRoot)), prompter_(prompter), wait_(wait),
      startOfToday_(WorkTables::StartOfToday()) {
    SetYear(year);
}

Renovation::~Renovation() = default;

// Rebuilding the rows discards every note, state and record count of an earlier run. A view of the
// rows must therefore be rebuilt too, as TReindeks does after a year change.
void Renovation::SetYear(int year) {
    year_ = year;
    rows_.clear();
    std::string yearDir = YearDir(dataRoot_, year);
    for (const Listed& t : kTables) {
        // MAPA is the only table skipped when its file is absent. Every other missing table still
        // gets a row and is handled during the run: Harmon is reported, the others fail.
        if (std::string(t.name) == "MAPA" && !existsNoCase(yearDir, t.fileName)) continue;
        RenovationRow row;
        row.name = t.name;
        row.fileName = t.fileName;
        row.directory = t.root ? dataRoot_ : yearDir;
        // Root rows keep their plain description; year rows get the year appended, as in "Urlopy -
        // rok 2023".
        row.description =
            t.root ? t.description : std::string(t.description) + " - rok " + std::to_string(year);
        rows_.push_back(std::move(row));
    }
}

// Every state change passes through here so the listener, if one is set, can redraw that row. The
// index is a position in rows_ and must be valid.
void Renovation::setState(size_t index, RowState state) {
    rows_[index].state = state;
    if (rowChanged_) rowChanged_(index);
}

// Empty notes are ignored, and further notes are joined with "; ", so "a" then "b" gives "a; b".
void Renovation::addNote(RenovationRow& row, const std::string& note) {
    if (note.empty()) return;
    row.note += (row.note.empty() ? "" : "; ") + note;
}

RenovationOutcome Renovation::Run(RenovationForm form) {
    RenovationOutcome outcome;
    // A busy flag ends the run before anything changes, and outcome.ran stays false.
    if (FlagFile::Check(dataRoot_, FlagKind::Renovation, prompter_) == FlagState::Busy)
        return outcome;
    std::unique_ptr<FlagFile> flag;
    // Holding the flag and writing its text share one try, so a failure in either is treated as
    // the flag being taken and no table is touched.
    try {
        flag = FlagFile::Hold(dataRoot_, FlagKind::Renovation);
        const std::string line = "Flaga regeneracji\r\n";
        xb::openFile(FlagFile::Path(dataRoot_, FlagKind::Renovation), xb::OpenMode::ReadWrite)
            ->writeAt(0, line.data(), line.size());
    } catch (const xb::Error&) {
        // Taken by another desktop between the test and the hold.
        FlagFile::Check(dataRoot_, FlagKind::Renovation, prompter_);
        return outcome;
    }
    outcome.ran = true;
    // Notes, counts and states from any earlier run are reset, and each row is announced as
    // Waiting before any work starts.
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].note.clear();
        rows_[i].records = -1;
        setState(i, RowState::Waiting);
    }
    // Allows one step per table plus nine more; the checks below receive the same indicator.
    wait_.SetMaximum(static_cast<int>(rows_.size()) + 9);
    wait_.Show();
    std::string yearDir = YearDir(dataRoot_, year_);
    // Stale working tables are removed only in the maintenance form, measured against the start of
    // today fixed earlier.
    if (form == RenovationForm::Maintenance)
        outcome.removedWorkTables = WorkTables::RemoveStale(yearDir, startOfToday_);
    // allDone stays true only if every row ends Done. A Failed row does not stop the loop, so the
    // later tables are still processed.
    outcome.allDone = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Working is announced before the work, so the window marks the row while it runs.
        setState(i, RowState::Working);
        setState(i, regenerate(rows_[i], form));
        outcome.allDone = outcome.allDone && rows_[i].state == RowState::Done;
        wait_.Step();
    }
    // An error in either check shows its text and number and ends the checks. Results not yet
    // assigned stay NotChecked, and the table results are kept.
    try {
        outcome.counters = CounterCheck(yearDir, year_, prompter_, wait_).Run();
        DataCheck data(dataRoot_, yearDir, prompter_, wait_);
        if (data.Applies()) outcome.data = data.Run();
    } catch (const xb::Error& e) {
        prompter_.ShowMessage("Błąd !", e.what() + std::string("\n  Błąd numer ") +
                                            std::to_string(e.number()));
    }
    wait_.Close();
    bool maintenance = form == RenovationForm::Maintenance;
    // The status wording differs by form; only the failure text is also shown as a message.
    if (outcome.allDone) {
        outcome.status =
            maintenance ? "Zregenerowano wszystkie indeksy." : "Odtworzono wszystkie indeksy.";
    } else {
        outcome.status = maintenance ? "Nie naprawiono wszystkich indeksów !"
                                     : "Nie odtworzono wszystkich indeksów !";
        prompter_.ShowMessage("Uwaga !", outcome.status);
    }
    return outcome;
}

RowState Renovation::regenerate(RenovationRow& row, RenovationForm form) {
    std::string path = pathNoCase(row.directory, row.fileName);
    // Harmon counts as Done with a note, since a year may have no schedules; any other missing
    // table fails with a message.
    if (!xb::fileExists(path)) {
        if (row.name == "Harmon") {
            prompter_.ShowMessage("Uwaga !",
                                  "W roku " + std::to_string(year_) + " nie było harmonogramów.");
            row.note = "brak harmonogramów";
            return RowState::Done;
        }
        prompter_.ShowMessage("Uwaga !",
                              "Brak bazy zawierającej " + row.description +
                                  " !\n\nNależy wykonać \"Wczytanie zbiorów z centrali\" !");
        return RowState::Failed;
    }
    const std::string refused = "Regeneracja indeksów tabeli " + quoted(row.description) +
                                " nie jest możliwa !\n\nNależy skorzystać z opcji \"Ratunek\" !";
    // Maintenance needs an existing index file to pack. Rescue skips this test because rebuild
    // removes the index anyway.
    if (form == RenovationForm::Maintenance && !xb::fileExists(TableRepair::IndexPath(path))) {
        prompter_.ShowMessage("Uwaga !", refused);
        return RowState::Failed;
    }
    wait_.SetText("Trwa indeksowanie ...  proszę czekać ... ");
    try {
        // Rescue always rebuilds. Maintenance packs and falls back to a rebuild only on a Corrupt
        // error; any other error is rethrown to the outer handler.
        if (form == RenovationForm::Rescue) return rebuild(row);
        try {
            return pack(row);
        } catch (const xb::Error& e) {
            if (e.code() != xb::ErrorCode::Corrupt) throw;
            // An index file that cannot even be opened is built anew from the catalogue.
            addNote(row, "odtworzono nieczytelny indeks");
            return rebuild(row);
        }
    } catch (const xb::Error& e) {
        // Failures of both forms land here, including a failed fallback rebuild. Maintenance shows
        // the rescue advice, and rescue shows the error text.
        prompter_.ShowMessage("Uwaga !", form == RenovationForm::Maintenance
                                             ? refused
                                             : "Odtworzenie indeksów tabeli " +
                                                   quoted(row.description) +
                                                   " nie jest możliwe !\n\n" + e.what());
        return RowState::Failed;
    }
}

RowState Renovation::pack(RenovationRow& row) {
    std::string path = pathNoCase(row.directory, row.fileName);
    auto table = TableRepair::OpenExclusive(path, row.description, prompter_);
    // A table that cannot be opened exclusively fails the row. Index findings are noted before
    // finish packs it.
    if (!table) return RowState::Failed;
    addNote(row, TableRepair::IndexFindings(*table));
    finish(*table, row, {});
    return RowState::Done;
}

RowState Renovation::rebuild(RenovationRow& row) {
    std::string path = pathNoCase(row.directory, row.fileName);
    try {
        // A failed removal is reported as another user locking the index, and the row fails
        // without the table being opened.
        TableRepair::RemoveIndexFile(path);
    } catch (const xb::Error&) {
        prompter_.ShowMessage("Konflikt sieciowy ...",
                              "Odtworzenie indeksów tabeli " + quoted(row.description) +
                                  " nie jest możliwe !\n\n      Inny użytkownik blokuje indeks !");
        return RowState::Failed;
    }
    TableRepair::ClearStructuralFlag(path);
    auto table = TableRepair::OpenExclusive(path, row.description, prompter_);
    if (!table) return RowState::Failed;
    // Tags come from the catalogue rows for this file name. They are created inside finish, after
    // record adoption and empty-card deletion and before any pack.
    finish(*table, row, [&] {
        for (const IndexEntry& entry : TableRepair::CatalogueRows(row.fileName))
            table->createTag(entry.tag, entry.expression);
    });
    return RowState::Done;
}

// The shared tail of pack and rebuild: adopt records past the count, delete empty cards in card
// tables, build tags if given, then pack or reindex.
void Renovation::finish(xb::Table& table, RenovationRow& row,
                        const std::function<void()>& buildTags) {
    if (uint32_t adopted = TableRepair::AdoptRecordsPastCount(table))
        addNote(row, "odzyskano rekordy zapisane poza licznikiem: " + std::to_string(adopted));
    if (isCards(row))
        if (uint32_t empty = TableRepair::DeleteEmptyCards(table))
            addNote(row, "usunięto puste karty: " + std::to_string(empty));
    if (buildTags) buildTags();
    // Packing a table without deleted records would write the same file again: then
    // the tags are rebuilt alone (tags just built need not even that).
    if (TableRepair::HasDeleted(table))
        table.pack();
    else if (!buildTags)
        table.reindex();
    // The count is read after any pack, so deleted and emptied cards are not included.
    if (isCards(row)) row.records = static_cast<long>(table.recordCount());
}

} // namespace ewidor
