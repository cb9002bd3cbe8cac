// Flag files across real processes: a flag held by a running program refuses the
// group choice; the leftover of a program killed while holding it is removed.
#include "Error.h"
#include "FlagFile.h"
#include "ReadyChild.h"
#include "SessionControl.h"
#include "SessionSite.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ewidor;
using namespace sessiontest;

namespace {

// The helper holding a flag, started and waited for until it holds it.
struct Holder : testsupport::ReadyChild {
    // The kind argument picks the flag the helper takes: these tests pass "renowacja" where the
    // renovation flag must be held and "centrala" where the headquarters-load flag must be held.
    Holder(const std::string& root, const char* kind)
        : ReadyChild(FLAGHOLDER_HELPER, {root, kind}) {}
};

const char* kRenovationBusy = "Chwilowy brak dostępu do zbiorów danych.\n"
                              "Inny użytkownik wykonuje renowację systemu !\n\n"
                              "  Można chwilę zaczekać i powtórzyć operację ...";

} // namespace

// A live holder makes the group choice fail with one message and one beep. After the holder is
// killed, its file is still there, yet the next choice succeeds and removes it.
TEST(FlagFile, HeldByAnotherProcessRefusesTheGroupThenItsLeftoverIsRemoved) {
    SessionSite site;
    int beeps = 0;
    // The beep callback only counts its calls, so the test can check that the conflict beeps
    // exactly once over both attempts.
    SessionControl control(site.session, site.data, site.prompter, site.wait, [&] { ++beeps; });
    ASSERT_TRUE(control.SelectYear(2026, false));
    const std::string flag = site.fx.root() + "FLAGA.!!!";
    Holder holder(site.fx.root(), "renowacja");
    ASSERT_TRUE(holder.ready());
    ASSERT_TRUE(std::filesystem::exists(flag));

    // Requires the year chosen above to have succeeded, so only the held renovation flag can
    // account for this refusal.
    EXPECT_FALSE(control.SelectGroup({7, "Wydział siódmy", "L07", "01"}));
    ASSERT_EQ(site.prompter.messages().size(), 1u);
    EXPECT_EQ(site.prompter.messages()[0].title, "Konflikt sieciowy !");
    EXPECT_EQ(site.prompter.messages()[0].text, kRenovationBusy);
    EXPECT_EQ(beeps, 1);
    // A refused choice leaves the session without a group; 0 is the value before any group is
    // chosen.
    EXPECT_EQ(site.session.GroupNumber, 0);
    EXPECT_TRUE(std::filesystem::exists(flag));

    holder.kill();
    ASSERT_TRUE(std::filesystem::exists(flag)); // the dead program left it behind
    // A dead holder's file is no obstacle, so the check must tell a leftover from a held flag by
    // more than the file's existence.
    EXPECT_TRUE(control.SelectGroup({7, "Wydział siódmy", "L07", "01"}));
    EXPECT_EQ(site.session.GroupNumber, 7);
    EXPECT_FALSE(std::filesystem::exists(flag));
    // Starts at 1 because message 0 is the conflict from the first attempt; no later message may
    // repeat it.
    for (size_t i = 1; i < site.prompter.messages().size(); ++i)
        EXPECT_NE(site.prompter.messages()[i].title, "Konflikt sieciowy !");
    EXPECT_EQ(beeps, 1);
}

TEST(FlagFile, LoadFlagAndTheYearSelection) {
    SessionSite site;
    SessionControl control(site.session, site.data, site.prompter, site.wait);
    Holder holder(site.fx.root(), "centrala");
    ASSERT_TRUE(holder.ready());
    EXPECT_EQ(control.CheckFlagFile(FlagKind::HqLoad), FlagState::Busy);
    EXPECT_EQ(site.prompter.messages().back().text,
              "       Brak dostępu do zbiorów danych.\nInny użytkownik wykonuje wczytanie zbiorów "
              "centrali !");
    // Only the load flag is held here, so the renovation flag reads as free.
    EXPECT_EQ(control.CheckFlagFile(FlagKind::Renovation), FlagState::Free);
    // Holding the flag twice is refused, also within one process.
    EXPECT_THROW(FlagFile::Hold(site.fx.root(), FlagKind::HqLoad), xb::Error);
    {
        Holder renovation(site.fx.root(), "renowacja");
        ASSERT_TRUE(renovation.ready());
        // With true as the second argument, the year choice consults the renovation flag and is
        // refused while another process holds it; SelectedYear stays 0.
        EXPECT_FALSE(control.SelectYear(2026, true));
        EXPECT_EQ(site.session.SelectedYear, 0);
    }
    // The renovation holder was destroyed when its block ended, so the same call now succeeds.
    EXPECT_TRUE(control.SelectYear(2026, true));
    EXPECT_FALSE(control.SelectYear(2026, true)); // the same year again does nothing
}

TEST(FlagFile, HoldRemovesItsFlag) {
    SessionSite site;
    const std::string path = FlagFile::Path(site.fx.root(), FlagKind::Renovation);
    {
        // Hold returns an owner whose destruction removes the file, as the check after the block
        // shows.
        auto flag = FlagFile::Hold(site.fx.root(), FlagKind::Renovation);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(FlagFile::Test(site.fx.root(), FlagKind::Renovation), FlagState::Busy);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}
