/*
 * Sets up a temporary system directory whose data root holds Jedn.dbf with three groups, and
 * points a session at both directories. setUsers replaces the users file by writing each record at
 * its index and loading it back into the session, so tests run through the real writer and reader;
 * signIn then picks one of the loaded users. events() opens the event log with its password and
 * returns its live records.
 */
#include "UsersSite.h"

#include "Table.h"
#include "UsersFile.h"

#include <filesystem>
#include <stdexcept>

namespace userstest {

using namespace std::chrono;

UsersSite::UsersSite() {
    std::filesystem::create_directories(dataRoot());
    xb::Table::create(dataRoot() + "Jedn.dbf",
                      xb::parseFieldList("NUMER,Numeric,5,0;NAZWA,Character,30;"));
    auto jedn = xb::Table::open(dataRoot() + "Jedn.dbf");
    for (auto [number, name] : {std::pair{1, "Mechanicy"}, {17, "Elektrycy"}, {23, "Biuro"}}) {
        xb::Record r = jedn->blankRecord();
        r.set("NUMER", double(number));
        r.set("NAZWA", std::string(name));
        jedn->append(r);
    }
    session_.dirs.SystemDir = systemDir();
    session_.dirs.DataRoot = dataRoot();
}

void UsersSite::setUsers(const std::vector<ewidor::UserRecord>& users) {
    // Removing the file first keeps records from an earlier, longer list from surviving past the
    // new one; the session gets what the file yields, not the vector passed in.
    std::filesystem::remove(usersPath());
    for (size_t i = 0; i < users.size(); ++i)
        if (!ewidor::UsersFile::WriteUser(usersPath(), i, users[i]))
            throw std::runtime_error("HasKarU not written");
    if (!ewidor::UsersFile::LoadUsers(usersPath(), session_.Users, kToday))
        throw std::runtime_error("HasKarU not read");
}

void UsersSite::signIn(int index) {
    session_.CurrentUser = index;
    session_.RightsValid = true;
}

std::vector<LoggedEvent> UsersSite::events() const {
    xb::OpenOptions options;
    options.password = ewidor::EventLog::kPassword;
    auto log = xb::Table::open(dataRoot() + ewidor::EventLog::kFileName, options);
    std::vector<LoggedEvent> out;
    // Record numbers start at 1; deleted records are skipped, so archived events do not show.
    for (uint32_t recno = 1; recno <= log->recordCount(); ++recno) {
        xb::Record r = log->read(recno);
        if (r.deleted()) continue;
        // The kind is stored as a number and cast back to the int the tests compare.
        out.push_back({r.date("DNIA").iso(), r.text("CZAS"), r.text("UZYTKOWNIK"),
                       static_cast<int>(r.number("ID_ZD"))});
    }
    return out;
}

ewidor::UserRecord makeUser(const std::string& sign, const std::string& password,
                            const std::string& groups) {
    ewidor::UserRecord u;
    u.Sign = sign;
    u.Password = password;
    u.FirstName = "Imię" + sign;
    u.Surname = "Nazwisko" + sign;
    u.Groups = groups;
    u.rights.EdycjaZbior = true;
    // Validity from 2025 to the end of 2027 and a password dated kToday keep the user valid and
    // the password fresh on kToday.
    u.ValidFrom = year{2025} / January / 1;
    u.ValidTo = year{2027} / December / 31;
    u.HasEndDate = true;
    u.PasswordDate = kToday;
    return u;
}

ewidor::EventTime at(year_month_day day, int hour, int minute) {
    return {day, hour, minute};
}

std::vector<Msg> messages(const ewidor::ScriptedPrompter& prompter) {
    std::vector<Msg> out;
    for (const auto& e : prompter.messages())
        out.emplace_back(e.title, e.text);
    return out;
}

} // namespace userstest
