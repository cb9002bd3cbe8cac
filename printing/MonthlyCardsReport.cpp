#include "MonthlyCardsReport.h"

#include "PolishLocale.h"

#include <map>

namespace ewidor {
namespace {

using H = HourClass;

struct ClassColumn {
    const char* heading;
    std::vector<HourClass> classes; // one line of the cell each
    bool emergency = false;         // only in the emergency-overtime mode
};

const std::vector<ClassColumn>& classColumns() {
    static const std::vector<ClassColumn> columns = {
        {"Pracy\nNocne\nKursy", {H::Praca, H::Nocne, H::Kursy}},
        {"Nadl. 50 %\nNadl. 100 %\n100 % świąt.", {H::G50, H::G100, H::G100S}},
        {"Awar. 50 %\nAwar. 100 %\nAwar. 100 % św.", {H::G50A, H::G100A, H::G100SA}, true},
        {"Święta\nSoboty\nDod. 50 %", {H::Swiat, H::Sobot, H::GDod50}},
        {"Urlop\nZwoln. lek.\nOkolicz.", {H::Urlop, H::Chorob, H::Okol}},
        {"Delegacje\nBezpłatny\nOpieka", {H::Deleg, H::Bezplatny, H::Opieka}},
        {"Nieuspraw.\nZdrowotny\nUspr. płatne", {H::NN, H::Zdrow, H::UspPlat}},
        {"Uspr. niepł.\nOdbiór 1:1\nOdbiór 1:1,5", {H::UspNieplat, H::Odbior, H::Odbior15}},
    };
    return columns;
}

std::string classCell(const MonthSums& sums, const ClassColumn& column) {
    std::string text;
    for (size_t i = 0; i < column.classes.size(); ++i)
        text += (i ? "\n" : "") + HoursText(sums[column.classes[i]]);
    return text;
}

std::string slotLine(const CardSlot& s) {
    std::string line = s.costCentre + "  " + s.orderNumber + "  " + s.department + "  ";
    if (!s.amountField.empty()) return line + tv::PolishNumber(s.amount, 2).toStdString() + " zł";
    return line + HoursText(s.minutes);
}

// One employee's records gathered: the sums of the first, the slots of all.
struct EmployeeCard {
    int nrEw = 0;
    std::string name;
    MonthSums sums;
    std::vector<const CardSlot*> booked;
};

std::vector<EmployeeCard> byEmployee(const std::vector<MonthlyCardView>& cards) {
    std::vector<EmployeeCard> employees;
    std::map<int, size_t> index;
    for (const MonthlyCardView& v : cards) {
        auto [it, added] = index.emplace(v.card.nrEw, employees.size());
        if (added) employees.push_back({v.card.nrEw, v.card.name, {}, {}});
        EmployeeCard& e = employees[it->second];
        e.sums.add(v.card.sums);
        for (const CardSlot& s : v.card.slotList)
            if (s.minutes != 0 || !s.amountField.empty()) e.booked.push_back(&s);
    }
    return employees;
}

} // namespace

Report MonthlyCardsReport::Build(const Session& session, const std::vector<MonthlyCardView>& cards,
                                 const xb::Date& today) {
    Report report = StartReport(session, kName, kHelp,
                                session.GroupName + " - zestawienie miesięcznych kart pracy za " +
                                    session.MonthLabel + " r.",
                                today);
    const bool emergency = session.params.TrybNadgodzinAwaryjnych != 0;
    report.params["CzyZeridi"] = FlagText(emergency);
    report.params["JakaPremia"] = session.params.PremieProcentowo ? "%" : "zł";
    report.columns = {{"Lp.", 0.5, Align::Right}, {"Pracownik\nNr ewid.", 2.4, Align::Left}};
    for (const ClassColumn& c : classColumns())
        if (!c.emergency || emergency) report.columns.push_back({c.heading, 1, Align::Right});
    report.columns.push_back({"St. kosztów  zlecenie  oddział\ngodziny lub kwota", 3, Align::Left});

    MonthSums total;
    int lp = 0;
    for (const EmployeeCard& e : byEmployee(cards)) {
        ReportRow row;
        row.cells = {std::to_string(++lp), e.name + "\n" + std::to_string(e.nrEw)};
        for (const ClassColumn& c : classColumns())
            if (!c.emergency || emergency) row.cells.push_back(classCell(e.sums, c));
        std::string bookings;
        for (const CardSlot* s : e.booked)
            bookings += (bookings.empty() ? "" : "\n") + slotLine(*s);
        row.cells.push_back(bookings);
        report.rows.push_back(std::move(row));
        total.add(e.sums);
    }
    ReportRow sum{{"", "RAZEM\npracowników: " + std::to_string(lp)}, true, {}};
    for (const ClassColumn& c : classColumns())
        if (!c.emergency || emergency) sum.cells.push_back(classCell(total, c));
    sum.cells.push_back("");
    report.rows.push_back(std::move(sum));
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace ewidor
