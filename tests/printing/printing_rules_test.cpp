// The report engine's rules that need no printer: how rows fall on pages, what a key does in
// the preview, the status lines.
#include "Pagination.h"
#include "PreviewKeys.h"
#include "ReportEngine.h"

#include <gtest/gtest.h>

using namespace ewidor;

namespace {

// Each case gives the row heights in order, the first page's height, the height of every later
// page, and the expected pages. Each page is a span of row indices from its first row to one past
// its last, so {0, 3} holds rows 0, 1 and 2.
struct PaginationCase {
    const char* what;
    std::vector<double> heights;
    double first, body;
    std::vector<PageSpan> pages;
};

// In the cut case, 30 + 30 + 30 = 90 fits and a fourth row would make 120, so row 3 opens page
// two. A sum of exactly 100 still fits, and no rows still give one empty page. A row of 80 against
// a first page of 50 leaves that page empty as {0, 0}.
TEST(PaginationTest, RowsGoWholeToThePageTheyFitOn) {
    const PaginationCase cases[] = {
        {"no rows: one empty page", {}, 100, 100, {{0, 0}}},
        {"all fit", {30, 30, 30}, 100, 100, {{0, 3}}},
        {"exact fit stays", {50, 50}, 100, 100, {{0, 2}}},
        {"the row that would be cut moves on", {30, 30, 30, 30}, 100, 100, {{0, 3}, {3, 4}}},
        {"a shorter first page", {30, 30, 30, 30}, 50, 100, {{0, 1}, {1, 4}}},
        {"a row taller than a page gets its own",
         {50, 150, 50},
         100,
         100,
         {{0, 1}, {1, 2}, {2, 3}}},
        {"a row too tall for what the first page leaves", {80}, 50, 100, {{0, 0}, {0, 1}}},
        {"many pages", {40, 40, 40, 40, 40, 40, 40}, 100, 100, {{0, 2}, {2, 4}, {4, 6}, {6, 7}}},
    };
    for (const PaginationCase& c : cases)
        EXPECT_EQ(Paginate(c.heights, c.first, c.body), c.pages) << c.what;
}

// The last argument counts the trailing rows that must not fill the last page by themselves. With
// four rows of 30 and a tail of 1, plain paging leaves row 3 alone, so row 2 moves along: {0, 2},
// {2, 4}. No row moves when 30 + 90 would pass 100, when it is a page's only row, or when the tail
// is every row.
TEST(PaginationTest, TheTailNeverStandsAloneOnTheLastPage) {
    const struct {
        const char* what;
        std::vector<double> heights;
        size_t tail;
        std::vector<PageSpan> pages;
    } cases[] = {
        {"a legend that would be alone takes the last row along",
         {30, 30, 30, 30},
         1,
         {{0, 2}, {2, 4}}},
        {"totals and legend take a row along", {30, 30, 30, 20, 10}, 2, {{0, 2}, {2, 5}}},
        {"a tail with rows beside it stays", {30, 30, 30, 30, 30}, 1, {{0, 3}, {3, 5}}},
        {"without a tail the last row may stand alone", {30, 30, 30, 30}, 0, {{0, 3}, {3, 4}}},
        {"a page of one row keeps it", {90, 30}, 1, {{0, 1}, {1, 2}}},
        {"rows move on only while there is room", {30, 30, 30, 90}, 1, {{0, 3}, {3, 4}}},
        {"only the tail: nothing to keep it with", {60, 60}, 2, {{0, 1}, {1, 2}}},
        {"all on one page", {30, 30}, 1, {{0, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paginate(c.heights, 100, 100, c.tail), c.pages) << c.what;
}

// Letters act the same in either case. Previous and Next give None on the first and last page. The
// fit and print keys give None with no pages, while the Escape character 27 closes even then.
// Unknown keys, a Polish letter among them, give None.
TEST(PreviewKeysTest, CharactersByPageAndPageCount) {
    using A = PreviewAction;
    const struct {
        char32_t key;
        int page, pages;
        A action;
    } cases[] = {
        {U'z', 1, 3, A::Close},   {U'Z', 2, 3, A::Close},   {27, 1, 0, A::Close},
        {U'w', 3, 3, A::First},   {U'W', 1, 3, A::First},   {U'p', 2, 3, A::Previous},
        {U'P', 1, 3, A::None},    {U'n', 2, 3, A::Next},    {U'N', 3, 3, A::None},
        {U'o', 1, 3, A::Last},    {U'O', 1, 3, A::Last},    {U's', 1, 3, A::FitWidth},
        {U's', 0, 0, A::None},    {U'C', 1, 1, A::FitPage}, {U'c', 0, 0, A::None},
        {U'd', 1, 1, A::Print},   {U'D', 0, 0, A::None},    {U'+', 1, 1, A::ZoomIn},
        {U'-', 1, 1, A::ZoomOut}, {U'x', 1, 3, A::None},    {U'ż', 1, 3, A::None},
    };
    // The key is cast to int so a failure message shows its code point rather than a raw char32_t.
    for (const auto& c : cases)
        EXPECT_EQ(CharacterAction(c.key, c.page, c.pages), c.action)
            << static_cast<int>(c.key) << " on page " << c.page << " of " << c.pages;
}

// The first argument picks the forward edge; either way the action stops at the end it moves
// toward.
TEST(PreviewKeysTest, EdgesTurnPagesButNotBeyondTheEnds) {
    EXPECT_EQ(EdgeAction(true, 1, 2), PreviewAction::Next);
    EXPECT_EQ(EdgeAction(true, 2, 2), PreviewAction::None);
    EXPECT_EQ(EdgeAction(false, 2, 2), PreviewAction::Previous);
    EXPECT_EQ(EdgeAction(false, 1, 2), PreviewAction::None);
}

TEST(ReportEngineTest, StatusLinesNameThePage) {
    EXPECT_EQ(StatusText(ReportEngineSettings::GeneratingStatus, 12),
              "Proszę czekać - generowana strona 12 ...");
    EXPECT_EQ(StatusText(ReportEngineSettings::PrintingStatus, 3), "Drukowanie strony 3");
}

} // namespace
