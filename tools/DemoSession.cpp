/*
 * Builds the demo clerk's session on a site. The constructor takes the start-up steps in the
 * program's order, from finding the Konfig to choosing the year, then signs in one clerk whose
 * rights are set here. Select must follow it, since it reads each month's state from the package
 * headers in the session's YearDir. When the data module cannot be created, the prompter's last
 * message becomes the exception's text.
 */
#include "DemoSession.h"

#include "DemoData.h"
#include "PackageHeaders.h"
#include "PackageNumber.h"
#include "SessionControl.h"
#include "Startup.h"

#include <stdexcept>

namespace ewidor::demo {

void AgreeingPrompter::ShowMessage(const std::string& title, const std::string& text) {
    last_ = title + " " + text;
}

bool AgreeingPrompter::Ask(const std::string&, const std::string&, bool) {
    return true;
}

std::vector<int> GroupNumbers() {
    std::vector<int> out;
    for (const auto& row : Groups())
        out.push_back(static_cast<int>(std::get<double>(row.front().second)));
    return out;
}

SiteSession::SiteSession(const std::string& siteRoot, int year) {
    Startup startup(session, prompter);
    if (!startup.LocateConfiguration(siteRoot))
        throw std::runtime_error("Nie odnaleziono konfiguracji w " + siteRoot);
    startup.ReadSettings();
    startup.DeriveDirectories();
    startup.BuildYearList();
    if (!startup.CreateDataModule(data)) throw std::runtime_error(prompter.Last());
    startup.SelectYear(data, year);
    session.YearText = std::to_string(year);
    session.extraDays.Load(session.YearDir, data.QDniGS.sql());
    session.State = InstallState::Configured;
    UserRecord clerk;
    clerk.Sign = "KL";
    clerk.FirstName = "Krystyna";
    clerk.Surname = "Kadrowa";
    clerk.rights.EdycjaZbior = clerk.rights.MozeUrlopy = clerk.rights.MozePremie = true;
    clerk.rights.DoCentr = true; // she sends the closed months to the headquarters
    session.Users = {clerk};
    session.CurrentUser = 0;
    session.RightsValid = true;
    session.StaffCheckOk = true;
}

void SiteSession::Select(int group, int month) {
    for (const auto& row : Groups()) {
        // A group number missing from the table leaves the group fields as they were, while the
        // month states and the month are still set.
        if (static_cast<int>(std::get<double>(row[0].second)) != group) continue;
        session.GroupNumber = group;
        session.GroupName = std::get<std::string>(row[1].second);
        session.GroupListId = std::get<std::string>(row[2].second);
        session.GroupDepartment = std::get<std::string>(row[3].second);
    }
    for (int m = 1; m <= 12; ++m)
        session.MonthStates.set(
            m, PackageHeaders::State(session.YearDir, PackageNumber::Encode(group, m)));
    session.SelectedMonth = month;
    // kMonths is indexed from zero, so `month` must lie in 1 to 12.
    session.MonthLabel = std::string(SessionControl::kMonths[month - 1]) + " " + session.YearText;
}

} // namespace ewidor::demo
