/*
 * Reads the monthly cards of the selected month's package from PACZKI for the monthly card view,
 * sorts them by employee name in Polish order, and gives each slot the names of its cost centre,
 * department and order from STAKOSZ, Oddzialy and KATZLEC. MayOpen refuses the command before
 * anything is read. Load fills the card list that Cards returns, so it must run first.
 * DurationText and Overtime100 format a card's values for display.
 */
#include "MonthlyCards.h"

#include "Access.h"
#include "DisplayTexts.h"
#include "Paths.h"
#include "PolishCollation.h"

#include <cmath>
#include <map>

namespace ewidor {
namespace {

using Names = std::map<std::string, std::string>;

// KEY -> NAME of the live records of a table in `dir` that `keep` accepts.
Names namesOf(const std::string& dir, const char* file, const char* key, const char* name,
              const std::function<bool(const xb::Dataset&)>& keep = {}) {
    // A missing table gives an empty map, so every lookup into it yields a blank name.
    Names names;
    auto path = findNoCase(dir, file);
    if (!path) return names;
    xb::Dataset d(*path, xb::OpenOptions{.readOnly = true});
    d.open();
    for (bool more = d.first(); more; more = d.next())
        if (!keep || keep(d)) names.emplace(d.text(key), d.text(name));
    return names;
}

// An unknown key gives an empty string, and the view then shows the code alone.
std::string lookUp(const Names& names, const std::string& key) {
    auto it = names.find(key);
    return it == names.end() ? std::string() : it->second;
}

} // namespace

MonthlyCards::MonthlyCards(Session& session, Prompter& prompter)
    : context_(session), session_(session), prompter_(prompter) {}

bool MonthlyCards::MayOpen() {
    if (!Access::SignedIn(session_, prompter_)) return false;
    // Only an open month is refused. Closed and archived months pass.
    if (session_.MonthStates.at(session_.SelectedMonth) != MonthStates::kOpen) return true;
    prompter_.ShowMessage("Uwaga !", "Brak miesięcznych kart pracy !\n\n" + context_.Label() +
                                         " r. jest otwarty !");
    return false;
}

std::string MonthlyCards::Caption() const {
    return session_.GroupName + " - Miesięczne karty pracy za " + context_.Label() + " r.";
}

bool MonthlyCards::Load() {
    cards_.clear();
    const std::string& dir = session_.YearDir;
    const int numer = context_.Number();
    if (auto path = findNoCase(dir, "PACZKI.DBF")) {
        xb::Dataset paczki(*path, xb::OpenOptions{.readOnly = true});
        paczki.open();
        for (bool more = paczki.first(); more; more = paczki.next())
            if (std::lround(paczki.number("NUMER")) == numer)
                cards_.push_back({ReadMonthlyCard(paczki.current()), {}, {}, {}});
    }
    // No matching record means the package is gone, which the message puts down to another user
    // opening the month after MayOpen.
    if (cards_.empty()) {
        prompter_.ShowMessage("Uwaga !", "Inny użytkownik otworzył " + context_.Label() + " r. !");
        return false;
    }
    SortPolish(cards_, [](const MonthlyCardView& v) { return v.card.name; });
    // Departments valid in the month's part of the year: the first four months or the rest.
    const char* validity = session_.SelectedMonth <= 4 ? "POCZ_ROKU" : "KONC_ROKU";
    Names centres = namesOf(dir, "STAKOSZ.DBF", "KOD", "NAZWA");
    Names departments =
        namesOf(dir, "Oddzialy.dbf", "NR_ODDZ", "NAZWA_ODDZ",
                [validity](const xb::Dataset& d) { return d.current().logical(validity); });
    std::map<int, std::string> orders;
    if (auto path = findNoCase(dir, "KATZLEC.DBF")) {
        xb::Dataset d(*path, xb::OpenOptions{.readOnly = true});
        d.open();
        for (bool more = d.first(); more; more = d.next())
            if (d.number("ID_ZL") > 0)
                orders.emplace(static_cast<int>(std::lround(d.number("ID_ZL"))),
                               d.text("NAZWA_ZL"));
    }
    for (MonthlyCardView& v : cards_)
        for (size_t k = 0; k < v.card.slotList.size() && k < kSlots; ++k) {
            const CardSlot& s = v.card.slotList[k];
            v.costCentreNames[k] = lookUp(centres, s.costCentre);
            v.departmentNames[k] = lookUp(departments, s.department);
            auto order = orders.find(s.orderId);
            if (order != orders.end()) v.orderNames[k] = order->second;
        }
    return true;
}

std::string MonthlyCards::DurationText(int minutes) {
    // 510 minutes splits into 8 and 30, giving "8 godz. 30 min.". An empty part is skipped, so
    // hours or minutes alone read without a gap.
    tv::DisplayTexts t = tv::fieldPairTexts(minutes / 60, minutes % 60);
    std::string text;
    if (!t.hours.empty()) text = t.hours + " godz.";
    if (!t.minutes.empty()) text += (text.empty() ? "" : " ") + t.minutes + " min.";
    return text;
}

int MonthlyCards::Overtime100(const MonthlyCardRecord& card) {
    return card.sums[HourClass::G100] + card.sums[HourClass::G100S];
}

} // namespace ewidor
