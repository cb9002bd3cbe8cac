/*
 * Builds the printable report of the events the log window shows. The header parameters come from
 * the current session and the criteria line from LogFilter::Texts. Each record of the window's
 * query QLog becomes one numbered row, in the query's order.
 */
#include "LogReport.h"

#include "EventLog.h"

#include <cstdio>

namespace ewidor {

Report LogReport::Build(LogAdmin& rules, const std::string& dateLine) {
    const Session& session = rules.CurrentSession();
    Report report;
    report.name = kName;
    report.helpTopic = kHelp;
    report.params[kWlasciciel] = OwnerLine(session.params.Wlasciciel, session.GroupName);
    report.params[kNazwaJednostki] = session.GroupName;
    report.params[kTytulRaportu] = "Zdarzenia zarejestrowane w Systemie Ewidencji Czasu Pracy";
    const UserRecord* user = session.User();
    // With no user in the session the author is empty, and so is the closing line built from it.
    report.params[kKtoSporzadzil] = user ? user->FirstName + " " + user->Surname : std::string();
    report.dateLine = dateLine;
    const auto texts = LogFilter::Texts(rules.Criteria());
    report.introLines = {"Wybrane kryteria: " + texts[0] + ",  " + texts[1] + ",  " + texts[2]};
    report.landscape = false;
    report.columns = {{"Lp.", 0.7, Align::Right},
                      {"Dnia", 1.4, Align::Center},
                      {"Godzina", 1.2, Align::Center},
                      {"Użytkownik", 4, Align::Left},
                      {"Zdarzenie", 4, Align::Left}};
    // The report walks the same query the window shows, from its first record, so it follows the
    // filter now applied; an inactive query gives a report with no rows.
    xb::Query& log = rules.QLog();
    int lp = 0;
    if (log.active())
        for (bool more = log.first(); more; more = log.next()) {
            const xb::Date day = log.date("DNIA");
            char date[16];
            std::snprintf(date, sizeof date, "%02d.%02d.%04d", day.day % 100, day.month % 100,
                          day.year % 10000);
            report.rows.push_back({{std::to_string(++lp), day.blank() ? "" : date, log.text("CZAS"),
                                    log.text("UZYTKOWNIK"),
                                    EventLog::KindName(static_cast<int>(log.number("ID_ZD")))},
                                   false,
                                   {}});
        }
    // Reads the parameter set above, so it must stay after that assignment.
    report.closingLines = {"Sporządził(a): " + report.param(kKtoSporzadzil)};
    return report;
}

} // namespace ewidor
