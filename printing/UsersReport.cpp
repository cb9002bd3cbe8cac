/*
 * Builds the users' report from the users file. It starts the report with the session's header,
 * then adds columns for the row number, the name, the two validity dates, one centred column per
 * entry of kRights and a groups column. It then fills one row per user, in the order given.
 * Headings and cells both come from kRights, so each "Tak" falls under its own heading. A user who
 * lacks a right leaves that cell empty.
 */
#include "UsersReport.h"

#include <algorithm>
#include <cstdio>

namespace ewidor {
namespace {

// Pairs a pointer to one bool member of Rights with its two-line heading, so a single loop can
// read every right of a user.
struct RightColumn {
    bool Rights::*right;
    const char* heading;
};

// In the order of the users window's check boxes.
const RightColumn kRights[] = {
    {&Rights::Centrala, "Pobieranie\nzb. centrali"},
    {&Rights::EdycjaZbior, "Edycja\nkart pracy"},
    {&Rights::OtworzRok, "Otwarcie\nroku"},
    {&Rights::Konfig, "Konfiguracja\nsystemu"},
    {&Rights::Kontrup, "Kontrola\nuprawnień"},
    {&Rights::DoCentr, "Wysyłka\npaczek"},
    {&Rights::InterDost, "Dostęp do\npoczty elektron."},
    {&Rights::MozePremie, "Obsługa\npaczek premii"},
    {&Rights::MozeUrlopy, "Edycja urlop.\ni zwoln. lekar."},
    {&Rights::FtpDost, "Dostęp do\nserwera FTP"},
    {&Rights::Aktualizacja, "Pobranie\nnowej wersji"},
    {&Rights::EdycjaKwotBox, "Edycja\nkwot"},
};

// "d.mm.yyyy"
std::string shortDate(std::chrono::year_month_day d) {
    // An invalid date gives an empty cell. The modulo limits each part to the width of its field:
    // day 5 and month 3 give "5.03." followed by the four-digit year, with the day unpadded and
    // the month padded.
    if (!d.ok()) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u.%04d", static_cast<unsigned>(d.day()) % 100,
                  static_cast<unsigned>(d.month()) % 100, static_cast<int>(d.year()) % 10000);
    return text;
}

// "/001/017/..." as "001, 017, ...", six groups a line.
std::string groupsText(const std::string& groups) {
    std::string text;
    int onLine = 0;
    // Each group runs from a non-slash character to the next slash or the end. For "/001/017": at
    // 1 the group "001" is taken and `at` moves to the slash at 4, then the group "017" is taken,
    // giving "001, 017". The seventh group starts after ",\n". An empty string, or one made only
    // of slashes, gives "".
    for (size_t at = 0; at < groups.size(); ++at) {
        if (groups[at] == '/') continue;
        const size_t end = std::min(groups.find('/', at), groups.size());
        if (onLine == 6) {
            text += ",\n";
            onLine = 0;
        } else if (!text.empty()) {
            text += ", ";
        }
        text += groups.substr(at, end - at);
        ++onLine;
        at = end;
    }
    return text;
}

} // namespace

Report UsersReport::Build(const Session& session, const std::vector<UserRecord>& users,
                          const xb::Date& today) {
    Report report = StartReport(session, kName, kHelp,
                                "Lista użytkowników Systemu Ewidencji Czasu Pracy", today);
    report.params[kWlasciciel] = session.params.Wlasciciel; // the list is of the site, not a group
    report.dateLine = "              Dnia " + TitleDay(today);
    report.fontPoints = 6.5;
    report.columns = {{"Lp", 0.8, Align::Right},
                      {"Użytkownik", 4, Align::Left},
                      {"Uprawnienia\nod dnia", 1.8, Align::Center},
                      {"Uprawnienia\ndo dnia", 1.8, Align::Center}};
    for (const RightColumn& r : kRights)
        report.columns.push_back({r.heading, 1.7, Align::Center});
    report.columns.push_back({"Dostępne grupy\npracown.", 4, Align::Left});
    int lp = 0;
    for (const UserRecord& u : users) {
        char number[16];
        // "%.3d" pads the number to three digits ("001"). Because of % 1000, the thousandth user
        // shows as "000".
        std::snprintf(number, sizeof number, "%.3d", ++lp % 1000);
        ReportRow row;
        row.cells = {number, u.FullName(), shortDate(u.ValidFrom),
                     u.HasEndDate ? shortDate(u.ValidTo) : ""};
        for (const RightColumn& r : kRights)
            row.cells.push_back(u.rights.*r.right ? "Tak" : "");
        row.cells.push_back(groupsText(u.Groups));
        report.rows.push_back(std::move(row));
    }
    return report;
}

} // namespace ewidor
