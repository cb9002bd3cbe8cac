/*
 * Builds the site for the overtime register: the KOS employees and an empty Godziny, both in the
 * data root, and a session signed in as a clerk. add and all convert between Hours, which holds
 * durations in minutes, and the hour and minute field pairs of Godziny, so a record written by add
 * reads back with the same minutes. Both open their own Dataset for each call, so they always see
 * the file as it is on disk.
 */
#include "RegisterSite.h"

#include "Dataset.h"
#include "Paths.h"

namespace overtimetest {

using ewidor::test::Row;
using xb::Value;

namespace {

// Employees here carry no home booking, only number, names, group and STATUS 1.
Row employee(int nr, const char* surname, const char* name, int group) {
    return {{"NR_EW", static_cast<double>(nr)},
            {"NAZWISKO", std::string(surname)},
            {"IMIE", std::string(name)},
            {"JEDN", static_cast<double>(group)},
            {"STATUS", 1.0}};
}

// Splits minutes into the G_ and M_ fields: 150 gives G=2 and M=30; integer division truncates
// toward zero, so -90 gives -1 and -30.
void setPair(xb::Dataset& d, const std::string& stem, int minutes) {
    d.set("G_" + stem, static_cast<double>(minutes / 60));
    d.set("M_" + stem, static_cast<double>(minutes % 60));
}

// The inverse of setPair: 60*2+30 = 150, and 60*(-1)-30 = -90, so both signs round-trip.
int pairOf(const xb::Dataset& d, const std::string& stem) {
    return 60 * static_cast<int>(d.number("G_" + stem)) + static_cast<int>(d.number("M_" + stem));
}

// A field holding no date, for example a blank one, gives a default xb::Date instead of failing.
xb::Date dateOf(const Value& v) {
    auto* d = std::get_if<xb::Date>(&v);
    return d ? *d : xb::Date{};
}

// A blank date is written as an empty Value, so the field stays empty instead of holding a blank
// date.
Value dateValue(const xb::Date& d) {
    return d.blank() ? Value() : Value(d);
}

} // namespace

// Like the bonus sign-in but with the EdycjaZbior right, the overtime register setting and an
// owner name; the user's surname is fixed as Kadrowa.
void SignInClerk(ewidor::Session& s, const std::string& root) {
    s.dirs.DataRoot = root;
    s.Years = {2026};
    s.LastYear = s.SelectedYear = 2026;
    s.YearText = "2026";
    s.YearDir = root + "Rok2026/";
    s.SelectedMonth = 4;
    s.MonthLabel = "Kwiecień 2026";
    s.GroupNumber = 7;
    s.GroupName = "Wydział siódmy";
    s.GroupCount = 1;
    s.State = ewidor::InstallState::Configured;
    s.settings.EwidencjaNadpracowanych = true;
    s.params.Wlasciciel = "Zakład Przykładowy";
    ewidor::UserRecord user;
    user.Sign = "KL";
    user.FirstName = "Krystyna";
    user.Surname = "Kadrowa";
    user.rights.EdycjaZbior = true;
    s.Users = {user};
    s.CurrentUser = 0;
    s.RightsValid = true;
}

RegisterSite::RegisterSite() : year(fx.yearDir(2026)) {
    // Surnames out of Polish order in the file: Łukasik comes after Lis, Śliwa after Sowa.
    fx.table("KOS", fx.root(),
             {employee(11, "Śliwa", "Ewa", 7), employee(12, "Łukasik", "Jan", 7),
              employee(13, "Lis", "Adam", 7), employee(21, "Obcy", "Piotr", 12)});
    fx.table("Godziny", fx.root());
    SignInClerk(session, fx.root());
}

// The numbers are written as doubles; the record number is read after post, so it is the number of
// the appended record.
uint32_t RegisterSite::add(const Hours& h) const {
    xb::Dataset d(ewidor::pathNoCase(fx.root(), "Godziny.dbf"));
    d.open();
    d.append();
    d.set("NUMER", static_cast<double>(h.numer));
    d.set("NR_EW", static_cast<double>(h.nrEw));
    d.set("NAZWISKO", h.name);
    d.set("NADPRAC_DN", dateValue(h.overtimeDay));
    setPair(d, "NADPRAC", h.overtime);
    setPair(d, "DOWYBRAN", h.balance);
    d.set("WYBRANO_DN", dateValue(h.takenDay));
    setPair(d, "WYBRAN", h.taken);
    d.set("JEDN", static_cast<double>(h.group));
    d.set("STATUS", h.status);
    d.set("KOLEJNY", static_cast<double>(h.kolejny));
    d.set("KOL_WYB", static_cast<double>(h.kolWyb));
    d.post();
    return d.recno();
}

// Reads every record in file order and keeps STATUS as text; absent dates come back blank through
// dateOf.
std::vector<Hours> RegisterSite::all() const {
    xb::Dataset d(ewidor::pathNoCase(fx.root(), "Godziny.dbf"));
    d.open();
    std::vector<Hours> rows;
    for (bool more = d.first(); more; more = d.next()) {
        Hours h;
        h.numer = static_cast<int>(d.number("NUMER"));
        h.nrEw = static_cast<long>(d.number("NR_EW"));
        h.name = d.text("NAZWISKO");
        h.overtimeDay = dateOf(d.value("NADPRAC_DN"));
        h.overtime = pairOf(d, "NADPRAC");
        h.balance = pairOf(d, "DOWYBRAN");
        h.takenDay = dateOf(d.value("WYBRANO_DN"));
        h.taken = pairOf(d, "WYBRAN");
        h.group = static_cast<int>(d.number("JEDN"));
        h.status = d.text("STATUS");
        h.kolejny = static_cast<int>(d.number("KOLEJNY"));
        h.kolWyb = static_cast<int>(d.number("KOL_WYB"));
        rows.push_back(h);
    }
    return rows;
}

} // namespace overtimetest
