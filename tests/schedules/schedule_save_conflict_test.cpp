// Two desktops saving the same month's schedules: while another process is in the
// middle of a save (it holds the package's save lock, or one employee's record), this
// one gets the retry question; answering No leaves every row as it was, answering Yes
// after the other finished saves the whole month.
#include "HarmonTable.h"
#include "PackageNumber.h"
#include "ScheduleEditor.h"
#include "ScheduleSite.h"
#include "StandardDistribution.h"

#include "ReadyChild.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ewidor;
using namespace schedtest;

// A scripted prompter whose retry question first lets the other process finish.
class ReleasingPrompter : public ScriptedPrompter {
public:
    std::function<void()> beforeAnswer;
    bool Ask(const std::string& title, const std::string& text, bool defaultNo) override {
        if (beforeAnswer) beforeAnswer();
        return ScriptedPrompter::Ask(title, text, defaultNo);
    }
};

class SaveConflictTest : public ::testing::TestWithParam<const char*> {
protected:
    ScheduleSite site;
    int numer = PackageNumber::Encode(7, 3);

    void saveMarch(Prompter& prompter, int norm) {
        ScheduleEditor editor(
            site.session, site.data.Grupy(), prompter, site.wait,
            [](const std::string&, const xb::Date&) { return std::optional<int>(1); });
        editor.Load();
        // Single-shift employees only: the four-brigade one would be asked about overwriting.
        for (auto& row : editor.Grid().rows)
            if (row.singleShift) StandardDistribution::FillSingleShift(row, norm, site.session);
        editor.Save();
    }
    std::vector<HarmonRow> rows() { return HarmonTable(site.harmonPath(2026)).Package(numer); }
};

TEST_P(SaveConflictTest, OtherDesktopMidSave) {
    saveMarch(site.prompter, 480);
    const auto before = rows();
    ASSERT_EQ(before.size(), 6u);
    const std::string what =
        GetParam() == std::string("package") ? "package" : std::to_string(Swiateczny);

    testsupport::ReadyChild other(HARMON_HOLDER,
                                  {site.harmonPath(2026), std::to_string(numer), what});
    ASSERT_TRUE(other.ready());
    ScriptedPrompter refusing;
    refusing.AnswerAsk(false);
    saveMarch(refusing, 420);
    ASSERT_EQ(refusing.entries().size(), 2u);
    EXPECT_EQ(refusing.entries()[0].title, "Konflikt sieciowy !");
    EXPECT_EQ(refusing.entries()[0].text,
              "Problemy z zapisaniem harmonogramów !\n\n        Czy ponawiamy próbę zapisu  ?");
    EXPECT_EQ(refusing.entries()[1].title, "Błąd zapisu");
    EXPECT_EQ(
        refusing.entries()[1].text,
        "Nie zapisano całości harmonogramów\nMożna je sprawdzić, skorygować i powtórnie zapisać.");
    auto after = rows();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].days, before[i].days) << after[i].nrEw;

    ReleasingPrompter retrying;
    retrying.beforeAnswer = [&] { other.kill(); }; // the other desktop's save ends
    retrying.AnswerAsk(true);
    saveMarch(retrying, 420);
    ASSERT_EQ(retrying.entries().size(), 1u); // one retry question, then saved
    after = rows();
    ASSERT_EQ(after.size(), 6u);
    for (const auto& r : after)
        if (r.nrEw == Biurowa || r.nrEw == Swiateczny) {
            EXPECT_EQ(r.day(2).minutes, 420) << r.nrEw;
        }
}

INSTANTIATE_TEST_SUITE_P(Locks, SaveConflictTest, ::testing::Values("package", "record"));

} // namespace
