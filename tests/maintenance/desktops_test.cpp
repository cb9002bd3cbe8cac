// Two desktops: one renovates in a real second process, this one tries to work
// meanwhile and is refused with the renovation message; a renovation killed midway
// leaves no lock behind and runs again to a clean site.
#include "FlagFile.h"
#include "MaintenanceSite.h"
#include "ReadyChild.h"
#include "Renovation.h"
#include "ScriptedPrompter.h"
#include "SessionControl.h"
#include "TDane.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ewidor;
using ewidor::test::MaintenanceSite;
using ewidor::test::RecordingWait;

namespace {

const char* kRenovationBusy = "Chwilowy brak dostępu do zbiorów danych.\n"
                              "Inny użytkownik wykonuje renowację systemu !\n\n"
                              "  Można chwilę zaczekać i powtórzyć operację ...";

// The other desktop: renovation_helper stopped before indexing its `stopAt`-th table.
struct RenovatingDesktop : testsupport::ReadyChild {
    RenovatingDesktop(const std::string& root, int stopAt)
        : ReadyChild(RENOVATION_HELPER, {root, "2026", std::to_string(stopAt)}) {}
};

} // namespace

TEST(Desktops, WorkDuringARenovationIsRefusedWithItsMessage) {
    MaintenanceSite site(6);
    site.AddCards(3);
    RenovatingDesktop other(site.root(), 3);
    ASSERT_TRUE(other.ready());

    TDane data;
    ScriptedPrompter prompter;
    RecordingWait wait;
    SessionControl control(site.session, data, prompter, wait);
    EXPECT_FALSE(control.SelectYear(2025, true));
    Renovation mine(site.root(), 2026, prompter, wait);
    EXPECT_FALSE(mine.Run(RenovationForm::Maintenance).ran);
    ASSERT_EQ(prompter.entries().size(), 2u);
    for (const auto& e : prompter.entries()) {
        EXPECT_EQ(e.title, "Konflikt sieciowy !");
        EXPECT_EQ(e.text, kRenovationBusy);
    }
    EXPECT_EQ(FlagFile::Test(site.root(), FlagKind::Renovation), FlagState::Busy);
}

TEST(Desktops, AKilledRenovationLeavesNoLockAndRunsAgain) {
    for (int stopAt : {1, 3, 11}) {
        SCOPED_TRACE(stopAt);
        MaintenanceSite site(6);
        site.AddCards(3);
        site.CutCount(site.path("KARTYDZ.DBF"), 1);
        {
            RenovatingDesktop other(site.root(), stopAt);
            ASSERT_TRUE(other.ready());
            other.kill();
        }
        EXPECT_TRUE(std::filesystem::exists(site.root() + "FLAGA.!!!")); // left by the killed run
        ScriptedPrompter prompter;
        RecordingWait wait;
        Renovation again(site.root(), 2026, prompter, wait);
        RenovationOutcome outcome = again.Run(RenovationForm::Maintenance);
        EXPECT_TRUE(outcome.ran);
        EXPECT_TRUE(outcome.allDone);
        EXPECT_TRUE(prompter.entries().empty());
        EXPECT_EQ(site.CheckAll(), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(site.root() + "FLAGA.!!!"));
        TDane data;
        SessionControl control(site.session, data, prompter, wait);
        EXPECT_TRUE(control.SelectYear(2025, true));
    }
}
