/*
 * Holds one fixed table of eight columns, each a three-line heading paired with three hour
 * classes. Headings and cells are both produced from this table, so they come out in the same
 * order. A column marked emergency is skipped in both unless the emergency mode is on, giving
 * seven columns or eight.
 */
#include "ClassColumns.h"

#include "ReportStart.h"

#include <vector>

namespace ewidor {
namespace {

using H = HourClass;

struct ClassColumn {
    const char* heading;
    std::vector<HourClass> classes; // one line of the cell each
    // Only the third column, the emergency overtime one, sets this.
    bool emergency = false;         // only in the emergency-overtime mode
};

const std::vector<ClassColumn>& columns() {
    // Built once, on the first call, and shared by every later call.
    static const std::vector<ClassColumn> all = {
        {"Pracy\nNocne\nKursy", {H::Praca, H::Nocne, H::Kursy}},
        {"Nadl. 50 %\nNadl. 100 %\n100 % świąt.", {H::G50, H::G100, H::G100S}},
        {"Awar. 50 %\nAwar. 100 %\nAwar. 100 % św.", {H::G50A, H::G100A, H::G100SA}, true},
        {"Święta\nSoboty\nDod. 50 %", {H::Swiat, H::Sobot, H::GDod50}},
        {"Urlop\nZwoln. lek.\nOkolicz.", {H::Urlop, H::Chorob, H::Okol}},
        {"Delegacje\nBezpłatny\nOpieka", {H::Deleg, H::Bezplatny, H::Opieka}},
        {"Nieuspraw.\nZdrowotny\nUspr. płatne", {H::NN, H::Zdrow, H::UspPlat}},
        {"Uspr. niepł.\nOdbiór 1:1\nOdbiór 1:1,5", {H::UspNieplat, H::Odbior, H::Odbior15}},
    };
    return all;
}

} // namespace

void ClassColumns::AddHeadings(Report& report, bool emergency) {
    for (const ClassColumn& c : columns())
        if (!c.emergency || emergency) report.columns.push_back({c.heading, 1, Align::Right});
}

void ClassColumns::AddCells(ReportRow& row, const MonthSums& sums, bool emergency) {
    for (const ClassColumn& c : columns()) {
        if (c.emergency && !emergency) continue;
        std::string text;
        for (size_t i = 0; i < c.classes.size(); ++i)
            text += (i ? "\n" : "") + HoursText(sums[c.classes[i]]);
        row.cells.push_back(std::move(text));
    }
}

std::string ClassColumns::Booking(const std::string& costCentre, const std::string& orderNumber,
                                  const std::string& department, const std::string& hours) {
    // Parts are joined by two spaces; the last part arrives already formatted, so an amount with "
    // zł" can take the place of hours.
    return costCentre + "  " + orderNumber + "  " + department + "  " + hours;
}

} // namespace ewidor
