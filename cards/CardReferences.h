#pragma once
// The reference data a card line is checked against: cost centres with their order
// rules, the order numbers of the year's catalogue, the headquarters' table of permitted
// combinations (MAPA, when the year has one) and the target field of every absence code.
// Read once when a card window or an import starts: these tables change only when the
// headquarters' files are loaded, which the flag files keep away from working desktops.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace ewidor {

struct CostCentreRules {
    std::string code;
    bool czyZlec = false, pozaZlec = false;
    std::string ktoraCyf, cyfry;
    std::string name;
    std::set<int> categories;              // n of every GRUPA_n set: who may work there
    bool poczRoku = true, koncRoku = true; // valid January to April, May to December
};

// One line of a card's choice lists: the code the line keeps and the text the list shows.
struct LineChoice {
    std::string code, text; // text: code + " - " + name
    bool operator==(const LineChoice&) const = default;
};

class CardReferences {
public:
    // Reads STAKOSZ, KATZLEC, KodyUZ and MAPA (when present) of `yearDir`; MAPA rows are
    // kept when they hold for `month` (POCZ_ROKU for months 1 to 4, KONC_ROKU later).
    void Load(const std::string& yearDir, int month);

    // The cost centre whose code begins with the first four characters of `code`.
    const CostCentreRules* CostCentre(const std::string& code) const;
    bool HasCostCentre(const std::string& code) const { return costCentres_.count(code) > 0; }
    // NR_ZLEC of an order identifier, empty for 0 or an unknown one.
    std::string OrderNumber(int orderId) const;
    // The identifier of an order number; none when the catalogue lacks it.
    std::optional<int> OrderId(const std::string& orderNumber) const;
    bool MapaPresent() const { return mapaPresent_; }
    bool Permitted(const std::string& costCentre, const std::string& department,
                   const std::string& orderNumber) const;
    // NAZ_POLA of a vacation code, empty when unknown.
    std::string AbsenceTarget(const std::string& code) const;

    // The cost-centre list of a line for an employee of `category`, ordered by code; with
    // the year split after April only those valid in the month's part of the year.
    std::vector<LineChoice> CostCentreChoices(int category, int month, bool yearSplit) const;
    // The department list (Oddzialy of the year, when it has one), valid in the month.
    std::vector<LineChoice> DepartmentChoices(int month) const;

    // For tests and bulk writers that build the data themselves.
    void AddCostCentre(CostCentreRules rules) { costCentres_[rules.code] = std::move(rules); }
    void AddOrder(int id, const std::string& number);
    void AddDepartment(const std::string& number, const std::string& name, bool poczRoku,
                       bool koncRoku);

private:
    std::map<std::string, CostCentreRules> costCentres_;
    std::map<int, std::string> orderNumbers_;
    std::map<std::string, int> orderIds_;
    bool mapaPresent_ = false;
    std::set<std::tuple<std::string, std::string, std::string>> mapa_;
    std::map<std::string, std::string> absenceTargets_;
    struct Department {
        std::string number, name;
        bool poczRoku, koncRoku;
    };
    std::vector<Department> departments_;
};

} // namespace ewidor
