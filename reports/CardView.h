#pragma once
// What the read-only card view and the view of supplementary cards show: the card
// re-read from the month's source table (another desktop may have deleted or archived it
// since the grid was built), its six lines with the names of their cost centre,
// department and order, the hour classes that are not 0, and the header's colour.
#include "FHarmMca.h"
#include "Field.h"
#include "Record.h"
#include "Session.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ewidor {

// Names of the codes a card line carries, read once per view from the year directory.
class LineNames {
public:
    void Load(const std::string& yearDir);
    std::string CostCentre(const std::string& code) const;
    std::string Department(const std::string& code) const;
    std::string OrderNumber(int id) const;
    std::string OrderName(int id) const;

private:
    std::map<std::string, std::string> centres_, departments_;
    std::map<int, std::pair<std::string, std::string>> orders_;
};

struct ViewLine {
    std::string centre, centreName, department, departmentName, orderNumber, orderName;
    int minutes = 0;
};

// One display of an hour class: the control's name, its label and the minutes (0: hidden).
struct ViewClass {
    std::string name, label;
    int minutes = 0;
};

enum class HeaderColour { Silver, Red, Green };

class CardView {
public:
    static constexpr const char* kGoneTitle = "Uwaga !";
    static constexpr const char* kNoSupplementaryTitle = "Uwaga ...";
    static constexpr const char* kNoSupplementaryText =
        "Do tej karty nie ma zapisanej żadnej uzupełniającej karty pracy !";
    static std::string GoneText();

    // The month's source table: ARCHIWDZ for an archived month, else KARTYDZ.
    static std::string SourceOf(const Session& session);
    // The main card of the package, employee and day; none when another desktop removed it.
    static std::optional<xb::Record> MainCard(const std::string& source, int numer, int nrEw,
                                              const xb::Date& day);
    // The day's supplementary cards by their number.
    static std::vector<xb::Record> SupplementaryCards(const std::string& source, int nrEw,
                                                      const xb::Date& day);

    static std::vector<ViewLine> Lines(const xb::Record& card, const LineNames& names);
    // Every class display in the window's order; derived 100 % pairs computed.
    static std::vector<ViewClass> Classes(const xb::Record& card);
    // The emergency-overtime split and the hours taken off.
    static std::vector<ViewClass> EmergencyClasses(const xb::Record& card);
    // The displays with no card, for laying a window out.
    static std::vector<ViewClass> ClassLayout(bool emergency);
    static int Minutes(const std::vector<ViewClass>& classes, const std::string& name);
    // "w tym nadliczbowe :" in the emergency-overtime mode, "w tym :" otherwise.
    static std::string OvertimeHeading(bool emergencyMode);
    // "Ka&rty uzup." is offered only when all six lines hold time and together they are
    // less than the day's total work: the rest of the day is on supplementary cards.
    static bool OffersSupplementary(const xb::Record& card);
    // Red on a Sunday or holiday; green when the schedule makes the day a day off; silver.
    static HeaderColour Colour(const xb::Date& day, bool holiday, const HarmEntry* schedule);
};

} // namespace ewidor
