/*
 * Builds the vacation and sick-leave printouts of the selected month. MayPrint checks that both
 * reference tables of the year exist. Vacations and SickLeaves then reload the matching register
 * and stop with a message when it holds no document. Otherwise they start the report with the
 * package state, add one row per document with the kind's meaning looked up in KodyUZ.dbf, and end
 * with a total row. Both builders take kind meanings from KodyUZ.dbf only.
 */
#include "AbsenceReport.h"

#include "Dataset.h"
#include "Paths.h"
#include "SickLeaveRegister.h"
#include "VacationRegister.h"

#include <map>

namespace ewidor {
namespace {

// KOD -> meaning of a reference table of the year ("KodyUZ.dbf", "RodZW.dbf").
std::map<std::string, std::string> meanings(const std::string& yearDir, const char* file) {
    std::map<std::string, std::string> names;
    // A table missing from the year directory yields an empty map, so every lookUp gives empty
    // text and the kind column prints blank instead of failing.
    auto path = findNoCase(yearDir, file);
    if (!path) return names;
    xb::Dataset d(*path, xb::OpenOptions{.readOnly = true});
    d.open();
    for (bool more = d.first(); more; more = d.next()) {
        std::string kod = d.text("KOD");
        // Trailing spaces are cut so a padded code such as "U  " is stored as "U"; an all-space
        // code becomes empty, because find_last_not_of returns npos and npos + 1 wraps to 0.
        kod.erase(kod.find_last_not_of(' ') + 1);
        // emplace keeps the first row of a repeated code; later rows with the same KOD are
        // ignored.
        names.emplace(kod, d.text("ZNACZENIE"));
    }
    return names;
}

std::string lookUp(const std::map<std::string, std::string>& names, const std::string& key) {
    // An unknown code gives an empty meaning, not an error.
    auto it = names.find(key);
    return it == names.end() ? std::string() : it->second;
}

// "Otwarty" or "Zamkniety", the month-state parameter, of an absence package's state.
std::string stateText(char state) {
    // Any state other than 'O', a blank included, prints as closed.
    return state == 'O' ? "Otwarty" : "Zamkniety";
}

Report start(const Session& session, const char* name, int help, const std::string& what,
             char state, const xb::Date& today) {
    // The title reads e.g. group name + " - urlopy za " + month label + " r."; the intro and
    // closing lines are shared by both absence reports.
    Report report =
        StartReport(session, name, help,
                    session.GroupName + " - " + what + " za " + session.MonthLabel + " r.", today);
    report.params["JakiMiesiac"] = stateText(state);
    report.introLines = {std::string("Paczka ") + (state == 'O' ? "otwarta" : "zamknięta")};
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace

bool AbsenceReport::MayPrint(const Session& session, Prompter& prompter, bool vacations) {
    // Both files are looked up without regard to case, and both must be present.
    if (existsNoCase(session.YearDir, "KodyUZ.dbf") && existsNoCase(session.YearDir, "RodZW.dbf"))
        return true;
    // The text names vacations or sick leaves by the flag, and the selected year.
    prompter.ShowMessage(
        "Uwaga !", std::string(vacations ? "Wydruk urlopów z " : "Wydruk zwolnień lekarskich z ") +
                       std::to_string(session.SelectedYear) +
                       " roku jest niemożliwy,\n"
                       "              dopóki nie WCZYTASZ zbiorów z centrali.\n"
                       "Proszę wybrać \"Kopiowanie zbiorów z centrali\" z menu \"System\"  !");
    return false;
}

std::optional<Report> AbsenceReport::Vacations(const Session& session, Prompter& prompter,
                                               const TDaneGrupy& categories,
                                               const xb::Date& today) {
    VacationRegister documents(session, prompter, categories, {});
    // The register is reloaded before its list is read; the empty check below depends on this
    // fresh read.
    documents.Reload();
    if (documents.Vacations().empty()) {
        prompter.ShowMessage("Uwaga !",
                             "Na " + session.MonthLabel + " r. nie zapisano żadnego urlopu !");
        return std::nullopt;
    }
    Report report = start(session, kVacations, 450, "urlopy", documents.PackageState(), today);
    report.columns = {{"Lp.", 0.6, Align::Right},        {"Pracownik", 3.5, Align::Left},
                      {"Nr ewid.", 1, Align::Right},     {"Kod", 0.6, Align::Center},
                      {"Rodzaj urlopu", 4, Align::Left}, {"Od dnia", 1.3, Align::Center},
                      {"Do dnia", 1.3, Align::Center},   {"Dni", 0.8, Align::Right},
                      {"Godzin", 1.1, Align::Right}};
    const auto kinds = meanings(session.YearDir, "KodyUZ.dbf");
    // lp numbers rows from 1; days and minutes accumulate only for the total row.
    int lp = 0, days = 0, minutes = 0;
    for (const Vacation& v : documents.Vacations()) {
        report.rows.push_back(
            {{std::to_string(++lp), v.opis, std::to_string(v.nrEw), v.kod, lookUp(kinds, v.kod),
              DateText(v.from), DateText(v.to), std::to_string(v.dni), HoursText(v.minutes)},
             false,
             {}});
        days += v.dni;
        minutes += v.minutes;
    }
    // The total row is flagged true and fills all nine cells, leaving only days and hours
    // non-empty so they sit under their headings.
    report.rows.push_back(
        {{"", "RAZEM", "", "", "", "", "", std::to_string(days), HoursText(minutes)}, true, {}});
    return report;
}

std::optional<Report> AbsenceReport::SickLeaves(const Session& session, Prompter& prompter,
                                                const TDaneGrupy& categories,
                                                const xb::Date& today) {
    SickLeaveRegister documents(session, prompter, categories, {});
    // Same order as for vacations: reload first, then test for an empty list.
    documents.Reload();
    if (documents.SickLeaves().empty()) {
        prompter.ShowMessage("Uwaga !", "Na " + session.MonthLabel +
                                            " r. nie zapisano żadnego zwolnienia lekarskiego !");
        return std::nullopt;
    }
    Report report =
        start(session, kSickLeaves, 460, "zwolnienia lekarskie", documents.PackageState(), today);
    report.columns = {{"Lp.", 0.6, Align::Right},
                      {"Pracownik", 3.5, Align::Left},
                      {"Nr ewid.", 1, Align::Right},
                      {"Kod", 0.6, Align::Center},
                      {"Rodzaj zwolnienia", 3.5, Align::Left},
                      {"Od dnia", 1.3, Align::Center},
                      {"Do dnia", 1.3, Align::Center},
                      {"Dni", 0.8, Align::Right},
                      {"W szpitalu", 1, Align::Right},
                      {"Dni 25 %", 1, Align::Right},
                      {"Proc.", 0.8, Align::Right}};
    const auto kinds = meanings(session.YearDir, "KodyUZ.dbf");
    // Only days are totalled here; no minutes exist for sick leaves.
    int lp = 0, days = 0;
    for (const SickLeave& l : documents.SickLeaves()) {
        report.rows.push_back(
            {{std::to_string(++lp), l.opis, std::to_string(l.nrEw), l.kod, lookUp(kinds, l.kod),
              DateText(l.from), DateText(l.to), std::to_string(l.dni), std::to_string(l.szpital),
              std::to_string(l.dni25), l.proc},
             false,
             {}});
        days += l.dni;
    }
    // Eleven cells to match the eleven columns; hospital days, 25 % days and percentage stay empty
    // in the total.
    report.rows.push_back(
        {{"", "RAZEM", "", "", "", "", "", std::to_string(days), "", "", ""}, true, {}});
    return report;
}

} // namespace ewidor
