/*
 * Prepares the users file when the program starts: either reads it into the session, or, when it
 * is missing and the first-users parameters were given, writes a file holding one administrator
 * record and stops. The session's user list is only filled from an existing file.
 */
#include "UsersStart.h"

#include "CodePage.h"
#include "UsersFile.h"

#include <filesystem>

namespace ewidor {

using namespace std::chrono;

bool UsersStart::FirstUsersParameters(const std::vector<std::string>& args) {
    // Exactly two arguments, each compared after upper-casing, so any letter case matches.
    return args.size() == 2 && xb::upperUtf8(args[0]) == "TRAWA" &&
           xb::upperUtf8(args[1]) == "PLAMA";
}

UserRecord UsersStart::FirstUser(year_month_day today) {
    UserRecord u;
    u.Sign = "AS";
    u.Password = kFirstPassword;
    u.FirstName = "Administrator";
    u.Surname = "Systemu";
    Rights& r = u.rights;
    r.Centrala = r.OtworzRok = r.Konfig = r.Kontrup = r.MozePremie = r.MozeUrlopy = r.FtpDost =
        r.Aktualizacja = r.EdycjaKwotBox = true;
    u.ValidFrom = year_month_day{sys_days{today} - days{1}};
    u.HasEndDate = false;
    u.ValidTo = UsersFile::YearLater(today);
    u.PasswordDate = today;
    return u;
}

bool UsersStart::Load(Session& session, Prompter& prompter, bool firstUsers, year_month_day today) {
    std::string path = session.dirs.SystemDir + "HasKarU";
    if (!std::filesystem::exists(path)) {
        if (!firstUsers) {
            prompter.ShowMessage("Proszę powiadomić serwis.",
                                 "Dalsza praca z systemem jest niemożliwa !\n\n"
                                 "Brak pliku " +
                                     session.dirs.SystemDir + "HasKarU  !");
            return false;
        }
        // WriteUser creates the missing file and writes the single record at position 0; no
        // expected sign is passed, so nothing is checked.
        if (!UsersFile::WriteUser(path, 0, FirstUser(today))) {
            prompter.ShowMessage("Błąd !", "Nie masz uprawnień do zapisu pliku z hasłami !");
            return false;
        }
        std::string password = kFirstPassword;
        // Each character is shifted from upper to lower case, which is right only for A to Z.
        for (char& c : password)
            c = static_cast<char>(c - 'A' + 'a');
        prompter.ShowMessage(
            "Uwaga !",
            "Zapisano plik " + session.dirs.SystemDir +
                "HasKarU  !\n\n"
                "Po zakończeniu programu należy go powtórnie uruchomić (bez parametrów)\n"
                "Można wtedy przedstawić się wpisując ZNAK: as oraz HASŁO: " +
                password + "\n\nNastępnie należy skonfigurować pozostałych użytkowników .");
        // Returns false even on success, so the program stops and must be started again without
        // parameters.
        return false;
    }
    // A failed read does not stop the start: it is recorded in UsersLoadFailed and Load still
    // returns true.
    session.UsersLoadFailed = !UsersFile::LoadUsers(path, session.Users, today);
    return true;
}

} // namespace ewidor
