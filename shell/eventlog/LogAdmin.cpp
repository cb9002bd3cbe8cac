/*
 * Controls the encrypted event log: a query over it filtered by criteria, and archiving of the
 * shown rows. Open and Archive first check the Kontrup right through Access. Archiving copies the
 * rows the query shows into the work table and records their record numbers. It then closes the
 * query, puts the work table into the archive, and marks exactly those records deleted in the log.
 * The work files are removed whether this succeeds or fails, and the query is reopened afterwards.
 */
#include "LogAdmin.h"

#include "Access.h"
#include "Error.h"
#include "EventLog.h"
#include "Paths.h"
#include "PolishCollation.h"
#include "Table.h"

#include <filesystem>

namespace ewidor {

namespace fs = std::filesystem;

namespace {
// The log is encrypted, so every open must carry its password.
xb::OpenOptions logOptions() {
    xb::OpenOptions options;
    options.password = EventLog::kPassword;
    return options;
}
} // namespace

// The query starts with the SQL of empty criteria and its password, but is opened only by Open or
// Apply.
LogAdmin::LogAdmin(const Session& session, Prompter& prompter)
    : session_(session), dataRoot_(session.dirs.DataRoot), prompter_(prompter),
      query_(dataRoot_, LogFilter::Sql({})) {
    query_.setPassword(EventLog::kPassword);
}

bool LogAdmin::MayWork() const {
    return Access::Holds(session_, prompter_, &Rights::Kontrup, {.validity = false});
}

bool LogAdmin::Open() {
    if (!MayWork()) return false;
    reopen();
    return true;
}

void LogAdmin::reopen() {
    // The SQL is rebuilt before each open, so the current criteria take effect.
    query_.setSql(LogFilter::Sql(criteria_));
    query_.open();
}

void LogAdmin::Apply(const LogCriteria& criteria) {
    criteria_ = criteria;
    reopen();
}

bool LogAdmin::LogHasEvents() {
    // True as soon as one record has a kind above zero.
    return xb::executeSql(dataRoot_, "SELECT * FROM \"Log.vq\" WHERE ID_ZD>0", {},
                          EventLog::kPassword) > 0;
}

std::vector<std::string> LogAdmin::Users() {
    xb::Query q(dataRoot_, "select distinct Uzytkownik from \"Log.vq\"");
    q.setPassword(EventLog::kPassword);
    q.open();
    std::vector<std::string> users;
    for (bool more = q.first(); more; more = q.next())
        users.push_back(q.text("Uzytkownik"));
    // The key function returns each string itself, so the users are sorted by Polish collation of
    // their own text.
    SortPolish(users, [](const std::string& u) -> const std::string& { return u; });
    return users;
}

// ArchTmp.dbf with the log's fields and the kind's name, one record a shown row.
std::vector<uint32_t> LogAdmin::copyShown() {
    // The work table is created without a password, so the archive is unencrypted. The record
    // numbers are collected in query order and later say which log records to delete.
    std::vector<uint32_t> recnos;
    fs::remove(WorkPath());
    xb::Table::create(
        WorkPath(), xb::parseFieldList(std::string(EventLog::kFields) + "Zdarzenie,Character,30;"));
    auto work = xb::Table::open(WorkPath());
    std::vector<xb::Record> rows;
    for (bool more = query_.first(); more; more = query_.next()) {
        xb::Record r = work->blankRecord();
        for (const char* field : {"DNIA", "CZAS", "UZYTKOWNIK", "ID_ZD"})
            r.set(field, query_.value(field));
        r.set("ZDARZENIE", EventLog::KindName(static_cast<int>(query_.number("ID_ZD"))));
        rows.push_back(std::move(r));
        recnos.push_back(query_.recno());
    }
    work->appendMany(rows);
    return recnos;
}

// The first archive is the work table itself, linked into place so that a second
// desktop archiving at the same moment appends to it instead of replacing it.
void LogAdmin::appendToArchive() {
    std::error_code ec;
    if (!fs::exists(ArchivePath())) {
        // A successful link makes the work table itself the archive. removeWorkFiles later removes
        // only the work name, and the archive keeps its data.
        fs::create_hard_link(WorkPath(), ArchivePath(), ec);
        if (!ec) return;
        if (!fs::exists(ArchivePath())) {
            fs::rename(WorkPath(), ArchivePath()); // a share that cannot link
            return;
        }
    }
    // The archive already exists, or appeared while linking, so the rows are appended to it.
    auto work = xb::Table::open(WorkPath());
    auto archive = xb::Table::open(ArchivePath());
    xb::copyRecords(*work, *archive);
}

void LogAdmin::deleteFromLog(const std::vector<uint32_t>& recnos) {
    auto log = xb::Table::open(pathNoCase(dataRoot_, EventLog::kFileName), logOptions());
    for (uint32_t recno : recnos) {
        // Each record is locked only while its deleted mark is set, so other workstations can keep
        // appending.
        log->lock(recno);
        log->setDeleted(recno, true);
        log->unlock(recno);
    }
}

void LogAdmin::removeWorkFiles() {
    std::error_code ec;
    fs::remove(WorkPath(), ec);
    fs::remove(WorkPath() + ".BAK", ec);
}

bool LogAdmin::Archive() {
    if (!MayWork()) return false;
    // Nothing happens unless the user confirms.
    if (!prompter_.Ask("Proszę zdecydować !",
                       "Archiwizacja LOG-u spowoduje zapisanie aktualnie wyświetlonych zdarzeń\n"
                       "do oddzielnego NIESZYFROWANEGO pliku. Jednocześnie zdarzenia te zostaną\n"
                       "                         usunięte z bieżącego LOG-u.\n\n"
                       "        Czy na pewno chcesz zarchiwizować wyświelone zdarzenia  ?",
                       true))
        return false;
    bool done = false;
    try {
        std::vector<uint32_t> recnos = copyShown();
        // The query is closed only after copyShown has read it, and before the log is opened for
        // deleting.
        query_.close();
        appendToArchive();
        deleteFromLog(recnos);
        done = true;
    } catch (const std::exception&) {
        done = false;
    }
    removeWorkFiles();
    if (done)
        prompter_.ShowMessage("Sukces !", "Pomyślnie zarchiwowano wybrane zdarzenia !");
    else
        prompter_.ShowMessage(
            "Błąd !",
            "Nie udało się zarchiwizować LOG-u - prawdopodobnie pracują inni użytkownicy !");
    // If reopening fails, the query is left closed and Archive still returns done.
    try {
        reopen();
    } catch (const xb::Error&) {
        query_.close();
    }
    return done;
}

} // namespace ewidor
