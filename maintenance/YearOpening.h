#pragma once
// Opening a new year (window TOtworzRok): the year directory "Rok" + year below the
// data root with an empty table of the same structure for every table of the
// previous year, except the reference tables the headquarters delivers for each year
// and the working tables of reports; the index tags of the catalogue are built anew
// and the counters start again at 1.
//
// The tables are built in a directory beside it ("Rok" + year + ".nowy") that is
// renamed into place when all are done: a failure or a killed run never leaves a
// half-filled year, which would be refused as "already open" ever after. A leftover
// of a killed run is removed by the next opening.
#include "Prompter.h"
#include "Session.h"
#include "WaitIndicator.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

class YearOpening {
public:
    // The main-window command: the user's right, the season and the year's absence.
    // Returns the year to open, or none after the refusal's message.
    static std::optional<int> Command(const Session& session, std::chrono::year_month_day today,
                                      Prompter& prompter);
    // The right to open a year: valid rights and OtworzRok.
    static bool MayOpen(const Session& session, Prompter& prompter);
    // The year opened on `today`: this one in January and February, the next in December.
    static std::optional<int> YearFor(std::chrono::year_month_day today);
    // The table files of `sourceDir` carried into the new year, in name order.
    static std::vector<std::string> FilesToCopy(const std::string& sourceDir);

    YearOpening(Session& session, int year, Prompter& prompter, WaitIndicator& wait)
        : session_(session), year_(year), prompter_(prompter), wait_(wait) {}

    int Year() const { return year_; }
    std::string Label() const { return "Założenie baz danych na rok " + std::to_string(year_); }
    // Opens the year; true when it was opened. Says what happens through the wait
    // indicator's text; refusals and failures through the prompter. On success the
    // year joins the session's year list and the closing message is shown.
    bool Open();
    // The reminders after a successful opening (vacations, orders carried over).
    void Remind() const;

private:
    std::string sourceDir() const;
    std::string targetDir() const;
    bool sourcesFree(const std::vector<std::string>& files);
    void build(const std::string& dir, const std::vector<std::string>& files);
    void startCounters(const std::string& dir);
    void addToYearList();

    Session& session_;
    int year_;
    Prompter& prompter_;
    WaitIndicator& wait_;
};

} // namespace ewidor
