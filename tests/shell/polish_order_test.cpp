// One Polish ordering of names: the comparison itself and the lists that use it.
#include "GroupList.h"
#include "PolishCollation.h"
#include "Table.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QString>

using namespace ewidor;

namespace {
// The same eighteen names as kPolishOrder in scrambled order. They mix capitals and small letters,
// and each marked letter appears next to its base letter, so a plain byte or case-sensitive sort
// cannot reach the expected order.
const std::vector<std::string> kShuffled = {
    "Żuraw", "Śląsk",  "Zakład", "łąka",  "Sady", "Lasy", "Ćma",    "Żaba",  "Ala",
    "Łódź",  "Źródło", "ćwierć", "Cegła", "Ąb",   "Azot", "Ósemka", "Olcha", "Sęk"};
// Each marked letter comes after every word of its base letter (Azot, Ąb; Sady, Sęk, Śląsk;
// Zakład, Źródło, Żaba), and case does not split words: ćwierć follows Ćma because m precedes w.
const std::vector<std::string> kPolishOrder = {
    "Ala",   "Azot",   "Ąb",   "Cegła", "Ćma",   "ćwierć", "Lasy",   "łąka", "Łódź",
    "Olcha", "Ósemka", "Sady", "Sęk",   "Śląsk", "Zakład", "Źródło", "Żaba", "Żuraw"};
} // namespace

TEST(PolishOrder, LettersWithMarksFollowTheirBaseLetterCaseIgnored) {
    std::vector<std::string> names = kShuffled;
    // The second argument picks the string to compare from each element; names holds plain
    // strings, so the accessor returns the element itself.
    SortPolish(names, [](const std::string& n) -> const std::string& { return n; });
    EXPECT_EQ(names, kPolishOrder);
    // The same order through Qt's strings, as the windows hold them.
    std::vector<QString> shown;
    for (const auto& n : kShuffled)
        shown.push_back(QString::fromStdString(n));
    std::stable_sort(shown.begin(), shown.end(), PolishLess{});
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].toStdString(), kPolishOrder[i]);
    EXPECT_LT(ComparePolish("lis", "Łoś"), 0); // byte order would put Ł after every ASCII letter
    // The first letter decides: z precedes ż, even though u follows a.
    EXPECT_LT(ComparePolish("zupa", "żaba"), 0);
    EXPECT_EQ(ComparePolish("Łódź", "Łódź"), 0);
}

TEST(PolishOrder, GroupListIsInPolishOrder) {
    testsupport::TempDir dir;
    std::string root = dir.path().string() + "/";
    xb::Table::create(root + "Jedn.dbf",
                      xb::parseFieldList("NUMER,Numeric,5,0;NAZWA,Character,30;"));
    auto jedn = xb::Table::open(root + "Jedn.dbf");
    int number = 1;
    // Numbers follow this scrambled order, so a list sorted by number would start with Żuraw; the
    // expected list is sorted by name instead.
    for (const char* name : {"Żuraw", "Śląsk", "Zakład", "Łódź", "Sady", "Lasy"}) {
        xb::Record r = jedn->blankRecord();
        r.set("NUMER", double(number++));
        r.set("NAZWA", std::string(name));
        jedn->append(r);
    }
    std::vector<std::string> names;
    for (const GroupEntry& g : GroupList::Load(root))
        names.push_back(g.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Lasy", "Łódź", "Sady", "Śląsk", "Zakład", "Żuraw"}));
}
