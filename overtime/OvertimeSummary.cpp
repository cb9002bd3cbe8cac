/*
 * Builds per-employee overtime totals for the chosen group over a period. Calculate sums the
 * minutes of overtime, balance and time taken from Godziny in the data root, and saves that result
 * as an NG_ scratch table in the year directory. It then sums the scratch table again by name and
 * number, and reads it into rows sorted with NameLess. Only one scratch table is kept at a time:
 * it is removed before each calculation and when the object is destroyed.
 */
#include "OvertimeSummary.h"

#include "Error.h"
#include "FlagFile.h"
#include "NameOrder.h"
#include "OvertimeRegister.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "sql/Query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace ewidor {

namespace {
constexpr int kHighestCounter = 99;
} // namespace

OvertimeSummary::OvertimeSummary(const Session& session, Prompter& prompter,
                                 std::function<void()> beep)
    : session_(session), prompter_(prompter), beep_(std::move(beep)) {}

OvertimeSummary::~OvertimeSummary() {
    dropScratch();
}

bool OvertimeSummary::MayOpen() {
    return OvertimeRegister::RightsHeld(session_, prompter_) &&
           FlagFile::Check(session_.dirs.DataRoot, FlagKind::Renovation, prompter_, beep_) ==
               FlagState::Free;
}

std::string OvertimeSummary::Caption() const {
    return session_.GroupName + " - suma godzin nadpracowanych";
}

Period OvertimeSummary::YearBounds() const {
    return {{session_.SelectedYear, 1, 1}, {session_.SelectedYear, 12, 31}};
}

Period OvertimeSummary::DefaultPeriod() const {
    return {{session_.SelectedYear, 1, 1},
            PackageNumber::Days(session_.SelectedYear, session_.SelectedMonth).last};
}

std::string OvertimeSummary::ScratchName(int group, int counter) {
    char name[32];
    // Group 7 with counter 12 gives NG_00712.dbf; counters stop at 99, so they keep two digits.
    std::snprintf(name, sizeof name, "NG_%03d%02d.dbf", group, counter);
    return name;
}

std::string OvertimeSummary::Condition(bool withAdvance) {
    std::string line = "where (G.JEDN=:NrJ) and (G.STATUS<>'U'";
    // With advance, records with no overtime day count by their taken day within the same period.
    if (withAdvance)
        return line + ") AND (((G.NADPRAC_DN>=:OdDnia) AND (G.NADPRAC_DN<=:DoDnia))or "
                      "((G.NADPRAC_DN IS NULL) AND (G.WYBRANO_DN>=:OdDnia) AND "
                      "(G.WYBRANO_DN<=:DoDnia)))";
    return line + ") AND (G.NADPRAC_DN>=:OdDnia) AND (G.NADPRAC_DN<=:DoDnia)";
}

void OvertimeSummary::dropScratch() {
    if (scratch_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(scratch_, ec); // a file another tool holds stays; the name moves on
    scratch_.clear();
}

std::string OvertimeSummary::newScratch(const xb::Query& sums) {
    for (int counter = 1; counter <= kHighestCounter; ++counter) {
        std::string name = ScratchName(session_.GroupNumber, counter);
        // A name already present under any letter case is skipped without trying.
        if (existsNoCase(session_.YearDir, name)) continue;
        try {
            // Created exclusively: a desktop that took the same name a moment ago wins it.
            sums.saveAs(session_.YearDir + name);
            return name;
        } catch (const xb::Error& e) {
            // Only a lost race moves on to the next counter; any other failure ends the
            // calculation.
            if (e.code() != xb::ErrorCode::AlreadyExists) throw;
        }
    }
    // Reached when all 99 names for this group are taken.
    throw xb::Error(xb::ErrorCode::AlreadyExists, "Brak wolnej nazwy tabeli roboczej NG_",
                    session_.YearDir);
}

bool OvertimeSummary::Calculate(const Period& period, bool withAdvance, WaitIndicator* wait) {
    if (!OvertimeRegister::RightsHeld(session_, prompter_)) return false;
    // The old rows and the old scratch table go first, so a failed calculation leaves an empty
    // list and nothing stale.
    rows_.clear();
    dropScratch();
    if (wait) {
        wait->SetText("Trwają obliczenia ...");
        wait->SetMaximum(3);
        wait->Show();
    }
    try {
        xb::Query sums(session_.dirs.DataRoot,
                       "Select G.NAZWISKO,G.NR_EW, SUM(G.G_NADPRAC*60+G.M_NADPRAC) AS MNadpr, "
                       "SUM(G.G_DOWYBRAN*60+G.M_DOWYBRAN) AS MDoWybr, "
                       "SUM(G.G_WYBRAN*60+G.M_WYBRAN) AS MWybr from godziny G " +
                           Condition(withAdvance) + " group By G.NAZWISKO,G.NR_EW");
        sums.setParam("NrJ", static_cast<double>(session_.GroupNumber));
        sums.setParam("OdDnia", period.from);
        sums.setParam("DoDnia", period.to);
        sums.open();
        if (wait) wait->Step();
        std::string name = newScratch(sums);
        // Recorded at once so that the next calculation or the destructor removes the table, even
        // if the second query fails.
        scratch_ = session_.YearDir + name;
        if (wait) wait->Step();
        // The minute sums are split by the window, canonically, not by FLOOR and MOD: a
        // negative balance keeps both its parts negative.
        xb::Query totals(session_.YearDir,
                         "Select Nazwisko,Nr_Ew, SUM(MNADPR) AS MNadpr, SUM(MDOWYBR) AS MDoWybr, "
                         "SUM(MWYBR) AS MWybr from \"" +
                             name + "\" group by Nazwisko, Nr_Ew order by Nazwisko");
        totals.open();
        for (bool more = totals.first(); more; more = totals.next())
            rows_.push_back({totals.text("NAZWISKO"), static_cast<long>(totals.number("NR_EW")),
                             static_cast<int>(std::lround(totals.number("MNADPR"))),
                             static_cast<int>(std::lround(totals.number("MDOWYBR"))),
                             static_cast<int>(std::lround(totals.number("MWYBR")))});
        // The sort is stable, so names that NameLess treats as equal keep the query's order by
        // Nazwisko.
        std::stable_sort(rows_.begin(), rows_.end(), [](const SummaryRow& a, const SummaryRow& b) {
            return NameLess(a.name, b.name);
        });
    } catch (const xb::Error& e) {
        rows_.clear();
        if (wait) wait->Close();
        prompter_.ShowMessage("Błąd !", e.what());
        return false;
    }
    if (wait) wait->Close();
    return true;
}

} // namespace ewidor
