/*
 * Backs the users and rights window without widgets: Open checks that the signed-in user may
 * administer users, then loads the group list and this object's own copy of the users file. Save
 * and Delete repeat that rights check, write through UsersFile and reload the whole list, so
 * indexes match the file again afterwards. A draft passes through check, which stops at the first
 * failed rule with its message, and then finished, which builds the record to store. The Kontrup
 * guard counts holders in the loaded list, so it reflects the file as of Open or the last reload.
 */
#include "UsersAdmin.h"

#include "Access.h"
#include "CodePage.h"
#include "SignIn.h"
#include "TextCut.h"
#include "UsersFile.h"

#include <algorithm>

namespace ewidor {

using namespace std::chrono;

namespace {
// Shown whenever the users file cannot be read, on opening and after a write or a deletion.
const char* const kBusy = "Operacja chwilowo niemożliwa - Ktoś inny modyfikuje użytkowników !";
} // namespace

bool UsersAdmin::MayWork() const {
    // Passes a pointer to the Kontrup member, so Holds tests that one right of the signed-in user.
    return Access::Holds(session_, prompter_, &Rights::Kontrup,
                         {.validity = false, .service = true});
}

bool UsersAdmin::Open(year_month_day today) {
    if (!MayWork()) return false;
    groups_ = GroupList::Load(session_.dirs.DataRoot);
    // LoadUsers clears users_ before reading, so a failed read leaves the list empty and the
    // window gets the busy message.
    if (!UsersFile::LoadUsers(usersPath(), users_, today)) {
        prompter_.ShowMessage("Uwaga !", kBusy);
        return false;
    }
    return true;
}

int UsersAdmin::KontrupHolders() const {
    return static_cast<int>(std::count_if(users_.begin(), users_.end(),
                                          [](const auto& u) { return u.rights.Kontrup; }));
}

// True only for an existing user who holds Kontrup while fewer than two loaded users do, that is
// the last holder; with two holders either may lose it. Index -1 fails the first test before at()
// is reached, so a new user is never locked.
bool UsersAdmin::KontrupLocked(int index) const {
    return index >= 0 && KontrupHolders() < 2 &&
           users_.at(static_cast<size_t>(index)).rights.Kontrup;
}

std::pair<std::vector<GroupEntry>, std::vector<GroupEntry>>
UsersAdmin::Split(const std::string& allowed) const {
    std::pair<std::vector<GroupEntry>, std::vector<GroupEntry>> out;
    // A group goes to the first list when its Three() text occurs anywhere in allowed, otherwise
    // to the second; both lists keep the order of groups_.
    for (const GroupEntry& g : groups_)
        (allowed.find(g.Three()) != std::string::npos ? out.first : out.second).push_back(g);
    return out;
}

UserDraft UsersAdmin::NewDraft(year_month_day today) const {
    UserDraft d;
    d.user.ValidFrom = today;
    // ValidTo equals today only as a placeholder: HasEndDate is false, so finished replaces it
    // with a year after today on saving.
    d.user.ValidTo = today;
    d.user.HasEndDate = false;
    d.user.PasswordDate = today;
    return d;
}

UserDraft UsersAdmin::EditDraft(int index) const {
    UserDraft d;
    d.user = users_.at(static_cast<size_t>(index));
    // allowed is rebuilt from the stored Groups text; Save ignores user.Groups and uses this list.
    for (const GroupEntry& g : Split(d.user.Groups).first)
        d.allowed.push_back(g.number);
    return d;
}

std::string UsersAdmin::Capitalised(std::string text) {
    // Only ASCII a to z change: "ewa" becomes "Ewa", while text starting with a multi-byte UTF-8
    // letter is returned unchanged.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

bool UsersAdmin::check(int index, const UserDraft& d) const {
    const UserRecord& u = d.user;
    auto refuse = [&](const char* title, const std::string& text) {
        prompter_.ShowMessage(title, text);
        return false;
    };
    if (u.FirstName.empty()) return refuse("Błąd !", "Proszę wypełnić imię !");
    if (u.Surname.empty()) return refuse("Błąd !", "Proszę wypełnić nazwisko !");
    if (u.Sign.empty()) return refuse("Błąd !", "Proszę wypełnić znak !");
    // The draft's sign is upper-cased because Decode upper-cases every loaded sign; the loop skips
    // index itself, so an edited user may keep its sign, while a new user (-1) is compared with
    // every loaded user.
    std::string sign = xb::upperUtf8(u.Sign);
    for (size_t i = 0; i < users_.size(); ++i)
        if (static_cast<int>(i) != index && users_[i].Sign == sign)
            return refuse("Uwaga !",
                          "Znak \"" + sign +
                              "\" posiada już inny użytkownik !\n\nProszę wpisać inny znak !");
    if (u.Password.empty()) return refuse("Błąd !", "Proszę wypełnić hasło !");
    if (TextLength(u.Password) < 5)
        return refuse("Uwaga !", "Hasło musi zawierać conajmniej 5 znaków !");
    // The dates are compared only when an end date is set; equal dates pass.
    if (u.HasEndDate && sys_days{u.ValidTo} < sys_days{u.ValidFrom})
        return refuse("Uwaga !",
                      "Data nabycia uprawnień nie może być póżniejsza niż data ich utraty !");
    if (d.allowed.empty())
        return refuse("Uwaga !", "Należy użytkownikowi nadać uprawnienia\n co najmniej do jednej "
                                 "grupy, lub go usunąć !");
    return true;
}

UserRecord UsersAdmin::finished(int index, const UserDraft& d, year_month_day today) const {
    UserRecord u = d.user;
    u.FirstName = Capitalised(u.FirstName);
    u.Surname = Capitalised(u.Surname);
    u.Sign = xb::upperUtf8(u.Sign);
    u.Password = xb::upperUtf8(u.Password);
    // Groups is rebuilt in the order of groups_, each allowed group appending "/" and its Three()
    // text; numbers in allowed that match no loaded group are dropped.
    u.Groups.clear();
    for (const GroupEntry& g : groups_)
        if (std::find(d.allowed.begin(), d.allowed.end(), g.number) != d.allowed.end())
            u.Groups += "/" + g.Three();
    u.Damaged = false;
    const UserRecord* stored = index >= 0 ? &users_.at(static_cast<size_t>(index)) : nullptr;
    // An existing user keeps the stored password date unless passwordChanged is set; a new user,
    // or a changed password, gets today.
    u.PasswordDate = stored && !d.passwordChanged ? stored->PasswordDate : today;
    if (KontrupLocked(index)) {
        // The last holder of Kontrup keeps the right and its dates.
        u.rights.Kontrup = true;
        // stored is non-null here because KontrupLocked is false for index -1.
        u.ValidFrom = stored->ValidFrom;
        u.ValidTo = stored->ValidTo;
        u.HasEndDate = stored->HasEndDate;
    }
    // Matches what Decode gives an empty valid-to field, since PlainWords writes no valid-to text
    // without an end date.
    if (!u.HasEndDate) u.ValidTo = UsersFile::YearLater(today);
    return u;
}

int UsersAdmin::Save(int index, const UserDraft& draft, year_month_day today) {
    if (!MayWork() || !check(index, draft)) return -1;
    UserRecord u = finished(index, draft, today);
    // A new user is appended after whatever the file holds now; an existing one is written at its
    // position only while the record there still carries the sign read at load time.
    bool written = index < 0 ? UsersFile::AppendUser(usersPath(), u)
                             : UsersFile::WriteUser(usersPath(), static_cast<size_t>(index), u,
                                                    users_.at(static_cast<size_t>(index)).Sign);
    if (!written) {
        prompter_.ShowMessage("Błąd !", "Nie zapisano zmian !");
        return -1;
    }
    if (!UsersFile::LoadUsers(usersPath(), users_, today)) {
        prompter_.ShowMessage("Uwaga !", kBusy);
        return -1;
    }
    // The saved user is found again by its upper-cased sign in the reloaded list, because other
    // workstations may have moved positions since the last read.
    for (size_t i = 0; i < users_.size(); ++i)
        if (users_[i].Sign == u.Sign) return static_cast<int>(i);
    return -1;
}

bool UsersAdmin::Delete(int index, year_month_day today) {
    if (!MayWork()) return false;
    const UserRecord& u = users_.at(static_cast<size_t>(index));
    std::string text = SignIn::UserText(u);
    if (KontrupLocked(index)) {
        prompter_.ShowMessage(
            "Uwaga !", text + " posiada prawo do kontroli uprawnień użytkowników!\n\n"
                              "Nie można usunąć ostatniego użytkownika z takim uprawnieniem !");
        return false;
    }
    if (!prompter_.Ask("Usuwanie użytkownika !", "Czy na pewno usunąć użytkownika " + text + "  ?",
                       true))
        return false;
    // The loaded sign is passed so that the deletion is refused when another record now sits at
    // this position.
    bool deleted = UsersFile::DeleteUser(usersPath(), static_cast<size_t>(index), u.Sign);
    if (deleted)
        prompter_.ShowMessage("Uwaga !", "Usunięto użytkownika " + text + "  !");
    else
        prompter_.ShowMessage("Uwaga !", "Nie usunięto użytkownika " + text +
                                             "  !\nProszę powiadomić administratora systemu !");
    // The list is reloaded whatever the outcome; a failed reload shows the busy message, but the
    // result still reports only the deletion.
    if (!UsersFile::LoadUsers(usersPath(), users_, today)) prompter_.ShowMessage("Uwaga !", kBusy);
    return deleted;
}

} // namespace ewidor
