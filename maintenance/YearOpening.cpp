/*
 * Opens a new data year. Command and MayOpen check the user's right, the season and that the year
 * directory is absent. Open lists the previous year's tables to carry, checks the renovation flag
 * and that no source is in use, builds empty copies with the catalogue's tags in the side
 * directory "Rok<year>.nowy", seeds the counters, renames the directory into place and adds the
 * year to the session. Refusals and errors reach the user only through the prompter, and progress
 * only through the wait indicator.
 */
#include "YearOpening.h"

#include "Error.h"
#include "FlagFile.h"
#include "IndexCatalogue.h"
#include "Paths.h"
#include "Table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace ewidor {

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Only .DBF files, in any case, are carried, minus four named reference tables and any name
// beginning SUM, OBC, DRU, DIA or WYK. For example "Sum01.dbf" and "Mapa.dbf" stay behind, while
// "Urlopy.dbf" is carried.
bool carried(const std::string& fileName) {
    std::string name = upper(fileName);
    if (name.size() < 4 || name.substr(name.size() - 4) != ".DBF") return false;
    for (const char* delivered : {"STAKOSZ.DBF", "KATZLEC.DBF", "MAPA.DBF", "KALEND.DBF"})
        if (name == delivered) return false;
    for (const char* work : {"SUM", "OBC", "DRU", "DIA", "WYK"})
        if (name.rfind(work, 0) == 0) return false;
    return true;
}

} // namespace

bool YearOpening::MayOpen(const Session& session, Prompter& prompter) {
    const UserRecord* user = session.User();
    // A missing user or invalid rights are refused the same way as a missing OtworzRok.
    if (user && session.RightsValid && user->rights.OtworzRok) return true;
    prompter.ShowMessage("Uwaga !", "Brak uprawnień do otwarcia roku !");
    return false;
}

// In January or February of year Y it gives Y, in December it gives Y+1, and from March to
// November it gives nothing.
std::optional<int> YearOpening::YearFor(std::chrono::year_month_day today) {
    int year = static_cast<int>(today.year());
    unsigned month = static_cast<unsigned>(today.month());
    if (month <= 2) return year;
    if (month == 12) return year + 1;
    return std::nullopt;
}

std::optional<int> YearOpening::Command(const Session& session, std::chrono::year_month_day today,
                                        Prompter& prompter) {
    if (!MayOpen(session, prompter)) return std::nullopt;
    std::optional<int> year = YearFor(today);
    if (!year) {
        prompter.ShowMessage("Uwaga !", "Otwarcie roku jest możliwe od grudnia do lutego !");
        return std::nullopt;
    }
    if (directoryExists(session.dirs.DataRoot + "Rok" + std::to_string(*year))) {
        prompter.ShowMessage("Uwaga !", "Rok " + std::to_string(*year) + " jest już otwarty !");
        return std::nullopt;
    }
    return year;
}

std::vector<std::string> YearOpening::FilesToCopy(const std::string& sourceDir) {
    std::vector<std::string> files;
    std::error_code ec;
    // Directory errors stay in ec, so a missing or unreadable source gives an empty list, which
    // Open reports as no tables from the previous year.
    for (const auto& entry : fs::directory_iterator(sourceDir, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && carried(name)) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string YearOpening::sourceDir() const {
    // The previous year's directory is looked up through pathNoCase, so its existing spelling is
    // used, while targetDir is built as plain "Rok" plus the year.
    return pathNoCase(session_.dirs.DataRoot, "Rok" + std::to_string(year_ - 1)) + "/";
}

std::string YearOpening::targetDir() const {
    return session_.dirs.DataRoot + "Rok" + std::to_string(year_) + "/";
}

bool YearOpening::Open() {
    if (!MayOpen(session_, prompter_)) return false;
    wait_.SetText("Proszę czekać ... Trwa sprawdzanie ...");
    std::vector<std::string> files = FilesToCopy(sourceDir());
    if (files.empty()) {
        prompter_.ShowMessage("Uwaga !", "Brak zbiorów z roku " + std::to_string(year_ - 1));
        return false;
    }
    if (FlagFile::Check(session_.dirs.DataRoot, FlagKind::Renovation, prompter_) == FlagState::Busy)
        return false;
    if (directoryExists(targetDir())) {
        prompter_.ShowMessage("Uwaga !", "Rok " + std::to_string(year_) + " jest już otwarty !");
        return false;
    }
    if (!sourcesFree(files)) return false;
    std::string building = session_.dirs.DataRoot + "Rok" + std::to_string(year_) + ".nowy/";
    std::error_code ec;
    // A leftover side directory of a killed run is removed first. Any failure of create_directory
    // is reported as missing rights, whatever its cause.
    fs::remove_all(building, ec);
    if (!fs::create_directory(building, ec)) {
        prompter_.ShowMessage("Uwaga !", "Nie masz uprawnień do założenia zbiorów na rok " +
                                             std::to_string(year_) + " !");
        return false;
    }
    try {
        build(building, files);
        startCounters(building);
        // building ends with "/", so parent_path gives the directory itself: "Rok<year>.nowy/"
        // becomes "Rok<year>.nowy", which is renamed to "Rok<year>".
        fs::rename(fs::path(building).parent_path(), fs::path(targetDir()).parent_path());
    } catch (const std::exception& e) {
        fs::remove_all(building, ec);
        prompter_.ShowMessage("Błąd !", e.what());
        return false;
    }
    addToYearList();
    std::string y = std::to_string(year_);
    prompter_.ShowMessage(
        "UWAGA !", "  Zbiory danych na rok " + y +
                       " zostały pomyślnie założone !\n\n"
                       "  Jednak edycja wszystkich danych na rok " +
                       y +
                       " będzie niemożliwa,\n"
                       "           dopóki nie zostaną WCZYTANE zbiory z centrali.\n\n"
                       "Należy wykonać \"Kopiowanie zbiorów z centrali\" z menu \"System\"  !");
    return true;
}

bool YearOpening::sourcesFree(const std::vector<std::string>& files) {
    for (const auto& file : files) {
        try {
            xb::OpenOptions options;
            options.readOnly = true;
            // The returned table is a temporary that is dropped at once, so the open only tests
            // whether the file can be opened now.
            xb::Table::open(sourceDir() + file, options);
        } catch (const xb::Error& e) {
            // The first failing file stops the check. TableInUse gives the network-conflict
            // message, and any other engine error is shown with the file name.
            if (e.code() != xb::ErrorCode::TableInUse) {
                prompter_.ShowMessage("Błąd !", e.what() + std::string("\n") + file);
                return false;
            }
            prompter_.ShowMessage("Konflikt sieciowy !", "Otwarcie roku " + std::to_string(year_) +
                                                             " jest chwilowo niemożliwe.\n\n"
                                                             "Inny użytkownik blokuje dane.\n"
                                                             "Proszę spróbować za chwilę ...");
            return false;
        }
    }
    return true;
}

void YearOpening::build(const std::string& dir, const std::vector<std::string>& files) {
    const std::vector<IndexEntry> tags = IndexCatalogue::forYearOpening();
    // One step per file, plus one for startCounters.
    wait_.SetMaximum(static_cast<int>(files.size()) + 1);
    for (const auto& file : files) {
        wait_.SetText("Proszę czekać ... Kopiowanie " + file);
        {
            xb::OpenOptions options;
            options.readOnly = true;
            auto source = xb::Table::open(sourceDir() + file, options);
            xb::Table::createLike(dir + file, *source);
        }
        xb::OpenOptions exclusive;
        exclusive.exclusive = true;
        auto table = xb::Table::open(dir + file, exclusive);
        for (const IndexEntry& entry : tags)
            if (entry.fileName == upper(file)) table->createTag(entry.tag, entry.expression);
        wait_.Step();
    }
}

// One record whose counters give 1 as the first number of the year: a blank record
// would hand out 0, which the renovation takes for a counter that fell behind.
void YearOpening::startCounters(const std::string& dir) {
    xb::OpenOptions exclusive;
    exclusive.exclusive = true;
    auto counters = xb::Table::open(pathNoCase(dir, "Licznik.dbf"), exclusive);
    // A counters table that already has records is left alone, and no step is made.
    if (counters->recordCount() > 0) return;
    xb::Record record = counters->blankRecord();
    for (const char* field : {"ZLECENIA", "URLOPY", "ZWOLNIENIA"})
        if (counters->schema().indexOf(field) >= 0) record.set(field, 1.0);
    counters->append(record);
    wait_.Step();
}

void YearOpening::addToYearList() {
    auto& years = session_.Years;
    // The year is added once and the list is kept sorted. LastYear becomes the largest entry, and
    // the year list is enabled only with two years or more.
    if (std::find(years.begin(), years.end(), year_) == years.end()) years.push_back(year_);
    std::sort(years.begin(), years.end());
    session_.LastYear = years.back();
    session_.YearListEnabled = years.size() > 1;
}

void YearOpening::Remind() const {
    std::string y = std::to_string(year_);
    // The two reminders depend on separate settings, so none, one or both may be shown.
    if (session_.settings.KontrolowacUrlopy)
        prompter_.ShowMessage("Przypomnienie !",
                              "Proszę nie zapomnieć o \"Otwarciu urlopów\" w roku " + y + " !");
    if (session_.settings.KwiecienKoncemRoku)
        prompter_.ShowMessage(
            "Uwaga !",
            "Celem skopiowania zleceń aktywnych w grudniu " + std::to_string(year_ - 1) +
                " roku, do roku bieżącego \n"
                "należy wybrać opcję \"Uzupełnienie katalogu zleceń\" z menu \"Katalogi\"");
}

} // namespace ewidor
