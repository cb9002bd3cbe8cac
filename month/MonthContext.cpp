/*
 * Derives what the month operations share from the session: the package number encoded from group
 * and month, the group's employees read from KOS, a working-day test, the user name written to
 * headers, and table paths in the year directory. HeaderEdit opens NAG_PACZ for one package
 * number. Find or FindOrAppend must position it before Edit, State, Record or Cancel act on the
 * current record.
 */
#include "MonthContext.h"

#include "Access.h"
#include "Error.h"
#include "PackageHeaderRecord.h"
#include "PackageNumber.h"
#include "Paths.h"
#include "PolishCollation.h"

#include <chrono>
#include <cmath>

namespace ewidor {

int MonthContext::Number() const {
    return PackageNumber::Encode(session_.GroupNumber, session_.SelectedMonth);
}

std::vector<GroupEmployee> MonthContext::Staff() const {
    xb::Dataset kos(pathNoCase(session_.dirs.DataRoot, "KOS.DBF"),
                    xb::OpenOptions{.readOnly = true});
    kos.open();
    std::vector<GroupEmployee> staff;
    for (bool more = kos.first(); more; more = kos.next()) {
        const xb::Record& r = kos.current();
        // Numeric fields come back as doubles, so JEDN is rounded before it is compared; employees
        // of other groups are skipped.
        if (std::lround(r.number("JEDN")) != session_.GroupNumber) continue;
        staff.push_back({static_cast<int>(std::lround(r.number("NR_EW"))), r.text("NAZWISKO"),
                         r.text("IMIE"), static_cast<int>(std::lround(r.number("STATUS"))),
                         r.number("ETAT")});
    }
    // Sorted by name(), which is the surname, a blank, then the first name.
    SortPolish(staff, [](const GroupEmployee& e) { return e.name(); });
    return staff;
}

bool MonthContext::MayWork(Prompter& prompter) const {
    if (!Access::SignedIn(session_, prompter)) return false;
    // Either right is enough. The absence right is checked without the prompter; only when it is
    // missing is EdycjaZbior checked through Holds, which receives the prompter.
    if (!Access::Allows(session_, &Rights::MozeUrlopy) &&
        !Access::Holds(session_, prompter, &Rights::EdycjaZbior))
        return false;
    if (session_.GroupNumber != 0 && PackageNumber::ValidGroup(session_.GroupNumber)) return true;
    prompter.ShowMessage("Uwaga !", "Proszę najpierw wybrać grupę pracowników !");
    return false;
}

WorkingDayTest MonthContext::WorkingDay() const {
    const Session& s = session_;
    // The test holds a reference to the session, so it must not be used after the session is gone.
    return [&s](const xb::Date& d) {
        std::chrono::year_month_day ymd{std::chrono::year(d.year),
                                        std::chrono::month(static_cast<unsigned>(d.month)),
                                        std::chrono::day(static_cast<unsigned>(d.day))};
        // An extra working day counts even when it falls on a weekend or a holiday.
        if (s.extraDays.IsExtraWorkDay(ymd)) return true;
        std::chrono::weekday wd{std::chrono::sys_days(ymd)};
        bool weekend = wd == std::chrono::Saturday || wd == std::chrono::Sunday;
        return !weekend && !s.holidays.IsHoliday(ymd) && !s.extraDays.IsExtraDayOff(ymd);
    };
}

std::string MonthContext::UserName() const {
    const UserRecord* user = session_.User();
    if (!user) return {};
    std::string name = user->Surname + " " + user->FirstName;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    // Cut by characters, not bytes: NAZWISKO holds 30 characters of the code page.
    size_t chars = 0, i = 0;
    // Steps over UTF-8 sequences by their lead byte: 110xxxxx takes 2 bytes, 1110xxxx takes 3,
    // anything else 1. A 35-character name whose first letter is "Ł" stops at 30 characters and 31
    // bytes.
    for (; i < name.size() && chars < 30; ++chars)
        i += (static_cast<unsigned char>(name[i]) & 0xE0) == 0xC0   ? 2
             : (static_cast<unsigned char>(name[i]) & 0xF0) == 0xE0 ? 3
                                                                    : 1;
    return name.substr(0, i);
}

std::string MonthContext::Path(const char* table) const {
    return pathNoCase(session_.YearDir, table);
}

HeaderEdit::HeaderEdit(const std::string& yearDir, int numer)
    : numer_(numer), headers_(pathNoCase(yearDir, "NAG_PACZ.DBF")) {
    headers_.open();
}

bool HeaderEdit::Find() {
    uint32_t first = PackageHeaderRecord::First(headers_, numer_);
    // PackageHeaderRecord::First returns 0 when the package has no header; otherwise the dataset
    // is moved onto that record.
    return first != 0 && headers_.go(first);
}

void HeaderEdit::FindOrAppend() {
    // The initializer fills only a newly appended header: no documents, not checked.
    const uint32_t first = PackageHeaderRecord::FindOrAppend(headers_, numer_, [](xb::Dataset& h) {
        h.set("LICZBA_DOK", 0.0);
        h.set("SPRAWDZONA", false);
    });
    // `first` may be a header that another desktop committed, not the record appended here.
    if (!headers_.go(first))
        throw xb::Error(xb::ErrorCode::NoRecord, "Brak nagłówka paczki", headers_.path());
}

void HeaderEdit::Edit() {
    PackageHeaderRecord::EditWaiting(headers_, headers_.recno());
}

char HeaderEdit::State() const {
    std::string stan = headers_.text("STAN");
    // A blank STAN reads as open.
    return stan.empty() ? 'O' : stan[0];
}

void HeaderEdit::Cancel() {
    // Cancels only while the record is in edit, so calling this after Find failed or Edit was
    // skipped does nothing.
    if (headers_.state() == xb::DatasetState::Edit) headers_.cancel();
}

} // namespace ewidor
