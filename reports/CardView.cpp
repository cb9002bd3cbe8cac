/*
 * Prepares what the card views display, with no widgets involved. LineNames loads code-to-name
 * maps from three dictionary tables of the year directory. CardView re-reads a card from the table
 * chosen by SourceOf, splits it into its lines named through LineNames, and turns its minute pairs
 * into class displays. The class tables fix the order of the displays. ClassLayout gives the same
 * entries with 0 minutes, so a window can be laid out before any card is read. Load must run
 * before Lines for names to be found; a missing name shows as an empty string.
 */
#include "CardView.h"

#include "CardLayout.h"
#include "CardTable.h"
#include "Dataset.h"
#include "MonthReview.h"
#include "Paths.h"

#include <chrono>

namespace ewidor {
namespace {

// The file name is matched without regard to case. The table is opened read-only and visit is
// called on each record from first to last. If no such file exists, visit is never called and the
// map stays empty.
template <class Visit>
void eachRecord(const std::string& yearDir, const char* name, Visit&& visit) {
    auto path = findNoCase(yearDir, name);
    if (!path) return; // a view without names still shows the codes
    xb::OpenOptions options;
    options.readOnly = true;
    xb::Dataset table(*path, options);
    table.open();
    for (bool more = table.first(); more; more = table.next())
        visit(table.current());
}

} // namespace

// Clearing first lets a later Load replace the previous year directory's names instead of mixing
// with them. A code listed twice keeps the name of its last record.
void LineNames::Load(const std::string& yearDir) {
    centres_.clear();
    departments_.clear();
    orders_.clear();
    eachRecord(yearDir, "STAKOSZ.DBF",
               [&](const xb::Record& r) { centres_[r.text("KOD")] = r.text("NAZWA"); });
    eachRecord(yearDir, "Oddzialy.dbf", [&](const xb::Record& r) {
        departments_[r.text("NR_ODDZ")] = r.text("NAZWA_ODDZ");
    });
    eachRecord(yearDir, "KATZLEC.DBF", [&](const xb::Record& r) {
        // An ID_ZL of 0 or less is not stored, so a card line whose ZL_ID is 0 finds no order and
        // shows an empty number and name.
        int id = static_cast<int>(r.number("ID_ZL"));
        if (id > 0) orders_[id] = {r.text("NR_ZLEC"), r.text("NAZWA_ZL")};
    });
}

// Every lookup returns an empty string for a code that was not loaded, so an unknown or blank code
// shows no name.
std::string LineNames::CostCentre(const std::string& code) const {
    auto it = centres_.find(code);
    return it == centres_.end() ? std::string() : it->second;
}

std::string LineNames::Department(const std::string& code) const {
    auto it = departments_.find(code);
    return it == departments_.end() ? std::string() : it->second;
}

std::string LineNames::OrderNumber(int id) const {
    auto it = orders_.find(id);
    return it == orders_.end() ? std::string() : it->second.first;
}

std::string LineNames::OrderName(int id) const {
    auto it = orders_.find(id);
    return it == orders_.end() ? std::string() : it->second.second;
}

std::string CardView::GoneText() {
    return "Inny użytkownik usunął tę kartę lub przeniósł ją do lub z kartoteki archiwalnej !"
           "\n\n      Aby ją obejrzeć otwórz \"Przegląd dziennych kart pracy powtórnie !";
}

std::string CardView::SourceOf(const Session& session) {
    // The archived state of the selected month picks the table. at() throws when SelectedMonth has
    // no entry in MonthStates.
    return CardTable::PathIn(session.YearDir, session.MonthStates.at(session.SelectedMonth) ==
                                                  MonthStates::kArchived);
}

std::optional<xb::Record> CardView::MainCard(const std::string& source, int numer, int nrEw,
                                             const xb::Date& day) {
    auto card = CardTable(source).MainCard(nrEw, day);
    // The card found for the employee and day is accepted only when its NUMER equals the package
    // number the view was opened with. Otherwise it counts as gone, and the caller shows GoneText.
    if (!card || static_cast<int>(card->record.number("NUMER")) != numer) return std::nullopt;
    return card->record;
}

std::vector<xb::Record> CardView::SupplementaryCards(const std::string& source, int nrEw,
                                                     const xb::Date& day) {
    std::vector<xb::Record> cards;
    // The records are moved out of the entries CardTable returns, keeping its order.
    for (auto& card : CardTable(source).SupplementaryCards(nrEw, day))
        cards.push_back(std::move(card.record));
    return cards;
}

std::vector<ViewLine> CardView::Lines(const xb::Record& card, const LineNames& names) {
    std::vector<ViewLine> lines;
    // Always gives kLines entries, empty lines included.
    for (int k = 0; k < CardLayout::kLines; ++k) {
        ViewLine l;
        l.centre = card.text(CardLayout::LineField("ST_KOSZT", k));
        l.centreName = names.CostCentre(l.centre);
        l.department = card.text(CardLayout::LineField("ODDZIAL", k));
        l.departmentName = names.Department(l.department);
        // ZL_ID is read as a number and truncated to int before the order lookup.
        int order = static_cast<int>(card.number(CardLayout::LineField("ZL_ID", k)));
        l.orderNumber = names.OrderNumber(order);
        l.orderName = names.OrderName(order);
        l.minutes = CardLayout::LineMinutes(card, k);
        lines.push_back(std::move(l));
    }
    return lines;
}

namespace {

struct ClassDef {
    const char* name;
    const char* label;
    const char* stem;
    const char* sundayStem; // the 100 % classes add their Sunday/holiday pair
};

// Each entry gives the control name, its label and the field stem passed to CardLayout::Pair. The
// order here is the order of the returned displays.
const ClassDef kClasses[] = {
    {"Nadl50", "Nadliczb. 50 % :", "N50_N", nullptr},
    {"Nadl100", "Nadliczb. 100 % :", "N100_N", "N100S_N"},
    {"Nocne", "Z dod. za nocne :", "NOCNE1_I", nullptr},
    {"Swieta", "Z dod. za święta :", "SWIETA_I", nullptr},
    {"Soboty", "Z dod. za soboty :", "SOBOTY_I", nullptr},
    {"Kursy", "Kursów :", "NOCNE2_I", nullptr},
    {"Delegacje", "Delegacji :", "DELEG_U", nullptr},
    {"Dod50", "Z dodatkiem 50% :", "DOD50_I", nullptr},
    {"Chorobowe", "Zwolnienia lekarskiego :", "ROBCHOR", nullptr},
    {"Wypoczynkowy", "Urlopu wypoczynkowego :", "UWYP_U", nullptr},
    {"Okolicznosciowy", "Urlopu okolicznościowego :", "UOKOL_U", nullptr},
    {"Bezplatny", "Urlopu bezpłatnego :", "UB_U", nullptr},
    {"Opieka", "Opieki nad dziećmi :", "OPIEKI_U", nullptr},
    {"Zdrowotny", "Urlopu zdrowotnego :", "ROBZCH_U", nullptr},
    {"Nieusprawiedliwione", "Nieobecn. Nieusprawiedl. :", "NN_U", nullptr},
    {"Platne", "płatnej : ", "UP_U", nullptr},
    {"Bezplatne", "bezpłatnej : ", "UN_U", nullptr},
};

const ClassDef kEmergencyClasses[] = {
    {"Nieaw50", "50 % :", "N50_N", nullptr}, {"Nieaw100", "100 % :", "N100_N", "N100S_N"},
    {"Aw50", "50 % :", "N50A_N", nullptr},   {"Aw100", "100 % :", "N100A_N", "N100SA_N"},
    {"Odb11", "1:1", "ODB_U", nullptr},      {"Odb15", "1:1,5", "ODB15_U", nullptr},
};

// With no card every display gets 0 minutes. With a card, the stem's pair is used, and for the 100
// % classes the Sunday/holiday pair is added: 120 minutes under N100_N plus 60 under N100S_N give
// 180 for Nadl100.
template <size_t N>
std::vector<ViewClass> classes(const ClassDef (&defs)[N], const xb::Record* card) {
    std::vector<ViewClass> out;
    for (const ClassDef& d : defs) {
        int minutes = 0;
        if (card) {
            minutes = CardLayout::Pair(*card, d.stem);
            if (d.sundayStem) minutes += CardLayout::Pair(*card, d.sundayStem);
        }
        out.push_back({d.name, d.label, minutes});
    }
    return out;
}

} // namespace

std::vector<ViewClass> CardView::Classes(const xb::Record& card) {
    return classes(kClasses, &card);
}

std::vector<ViewClass> CardView::EmergencyClasses(const xb::Record& card) {
    return classes(kEmergencyClasses, &card);
}

std::vector<ViewClass> CardView::ClassLayout(bool emergency) {
    return emergency ? classes(kEmergencyClasses, nullptr) : classes(kClasses, nullptr);
}

// The first display with a matching name wins. An unknown name gives 0, the same as a hidden
// class.
int CardView::Minutes(const std::vector<ViewClass>& classes, const std::string& name) {
    for (const auto& c : classes)
        if (c.name == name) return c.minutes;
    return 0;
}

std::string CardView::OvertimeHeading(bool emergencyMode) {
    return emergencyMode ? "w tym nadliczbowe :" : "w tym :";
}

bool CardView::OffersSupplementary(const xb::Record& card) {
    // A line with 0 or fewer minutes means a line is still free, so supplementary cards are not
    // offered. With six lines of 60 minutes (360 in all), they are offered when PRACY_R is 480 and
    // not when it is 360.
    for (int k = 0; k < CardLayout::kLines; ++k)
        if (CardLayout::LineMinutes(card, k) <= 0) return false;
    return CardLayout::LinesMinutes(card) < CardLayout::Pair(card, "PRACY_R");
}

HeaderColour CardView::Colour(const xb::Date& day, bool holiday, const HarmEntry* schedule) {
    // Red wins over the schedule's day off. The 1–31 check keeps schedule->day from being asked
    // for a day outside that range.
    if (holiday || MonthReview::WeekdayName(day) == "Niedziela") return HeaderColour::Red;
    if (schedule && day.day >= 1 && day.day <= 31 && schedule->day(day.day).dayOff)
        return HeaderColour::Green;
    return HeaderColour::Silver;
}

} // namespace ewidor
