// Datasets and the dataset stack: keys, lookups down the chain with their used
// marks, the fallback to the stack's top, pushing and removing, and the
// report a verbose set writes when it goes.

#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameStringClass.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>

namespace {

using SetRef = RefPtr<DataSet>;

// A set whose items are game strings holding the set's name.
SetRef makeSet(const std::string& name, std::initializer_list<std::string> keys, bool verbose = false)
{
    // Every key gets its own game string whose text is the set's name, so from() can tell which
    // set answered a lookup.
    SetRef set = new DataSet(name, verbose);
    for (const std::string& key : keys)
        set->addItem(key, new GameStringClass(name));
    return set;
}

// The name of the set the item came from, or "none".
std::string from(IBaseDataItem* item)
{
    // dynamic_cast gives null both for a null item and for a non-string item, and both cases yield
    // "none".
    auto* text = dynamic_cast<GameStringClass*>(item);
    return text ? text->text : "none";
}

// Sets pushed bottom first, each holding the key of its name and pushed
// under that name.
template <std::size_t N>
std::array<SetRef, N> pushSets(DataSetStack& stack, const char* const (&names)[N])
{
    // Set i holds the key names[i] and is pushed under that name. Because the sets go in bottom
    // first, names[N-1] ends up on top.
    std::array<SetRef, N> sets;
    for (std::size_t i = 0; i < N; ++i) {
        sets[i] = makeSet(names[i], {names[i]});
        stack.push(sets[i].get(), names[i]);
    }
    return sets;
}

// A theme's parent follows the link of its set; the stack cases below compare it with the set's
// parent.
Theme* parentTheme(DataSet* set)
{
    return set->getTheme()->getParent();
}

// Each case has a name and a body that runs against the fixture's stack. The name becomes the test
// suffix and is also what PrintTo shows.
struct StackCase {
    const char* name;
    std::function<void(DataSetStack&)> run;
};

void PrintTo(const StackCase& c, std::ostream* os)
{
    *os << c.name;
}

const StackCase kStackCases[] = {
    {"CaseAndBlanksMakeOneKey",
     [](DataSetStack&) {
         // The key is stored with leading blanks, mixed case and a trailing CR/LF. Lookups with
         // other blanks (\v, \f) and other case reach the same item, so keys are trimmed and
         // lowercased.
         SetRef s = makeSet("s", {" \tGameStringClass / Hello\r\n"});
         EXPECT_EQ(from(s->findItem("gamestringclass / hello")), "s");
         EXPECT_EQ(from(s->findItem("\vGAMESTRINGCLASS / HELLO \f")), "s");
         EXPECT_TRUE(s->isUsed("GameStringClass / Hello"));
     }},
    {"LongKeyIsCutAt2047Characters",
     [](DataSetStack&) {
         // Keys are cut at 2047 characters. Any lookup that shares the same 2047-character stem
         // matches, but stem.substr(1) is only 2046 characters long and misses.
         const std::string stem(2047, 'k');
         SetRef s = makeSet("s", {stem + "stored tail"});
         EXPECT_EQ(from(s->findItem(stem + "other tail")), "s");
         EXPECT_EQ(from(s->findItem(stem)), "s");
         EXPECT_EQ(from(s->findItem(stem.substr(1))), "none");
     }},
    {"ReplacedItemIsReleasedAndKeepsItsUsedMark",
     [](DataSetStack&) {
         RefPtr<GameStringClass> first = new GameStringClass("first");
         RefPtr<GameStringClass> second = new GameStringClass("second");
         SetRef s = new DataSet("s", false);
         // addItem takes its own reference, which raises the count from 1 to 2.
         EXPECT_TRUE(s->addItem("key", first.get()));
         EXPECT_EQ(first->getRefCount(), 2);
         s->findItem("key");
         // " KEY " normalizes to "key", so this call replaces the first item: its count drops back
         // to 1, and the used mark set by the lookup above survives.
         EXPECT_TRUE(s->addItem(" KEY ", second.get()));
         EXPECT_EQ(first->getRefCount(), 1);
         EXPECT_TRUE(s->isUsed("key"));
         EXPECT_EQ(from(s->findItem("key")), "second");
     }},
    {"OwnItemHidesTheParentsButFindItemsCollectsBoth",
     [](DataSetStack&) {
         // The child's own "k" hides the parent's. findItem marks only the child's entry, while
         // findItems walks the whole chain, collects both items and marks the parent's entry too.
         SetRef parent = makeSet("parent", {"k"});
         SetRef child = makeSet("child", {"k"});
         child->setParent(parent.get());
         EXPECT_EQ(from(child->findItem("k")), "child");
         EXPECT_TRUE(child->isUsed("k"));
         EXPECT_FALSE(parent->isUsed("k"));
         std::set<IBaseDataItem*> out;
         EXPECT_EQ(child->findItems(out, "k", ""), 2);
         EXPECT_TRUE(parent->isUsed("k"));
     }},
    {"FindItemsWithAnEmptySubstring",
     [](DataSetStack&) {
         // The second and third arguments of findItems each narrow the match, and both are
         // normalized like keys; an empty one does not narrow. " CellClass" matches a and b, "/ A"
         // matches both "/ a" keys, and "cellclass" with "x" matches nothing.
         SetRef parent = makeSet("parent", {"cellclass / a", "pathclass / a"});
         SetRef child = makeSet("child", {"cellclass / b"});
         child->setParent(parent.get());
         std::set<IBaseDataItem*> all;
         EXPECT_EQ(child->findItems(all, "", ""), 3);
         std::set<IBaseDataItem*> cells;
         EXPECT_EQ(child->findItems(cells, " CellClass", ""), 2);
         std::set<IBaseDataItem*> named;
         EXPECT_EQ(child->findItems(named, "", "/ A"), 2);
         std::set<IBaseDataItem*> none;
         EXPECT_EQ(child->findItems(none, "cellclass", "x"), 0);
     }},
    {"OneItemUnderTwoKeysCountsOnce",
     [](DataSetStack&) {
         // One object stored under "a" in the parent and "b" in the child is counted once because
         // the output is a std::set. Both keys still get their used mark.
         RefPtr<GameStringClass> shared = new GameStringClass("shared");
         SetRef parent = new DataSet("parent", false);
         SetRef child = new DataSet("child", false);
         parent->addItem("a", shared.get());
         child->addItem("b", shared.get());
         child->setParent(parent.get());
         std::set<IBaseDataItem*> out;
         EXPECT_EQ(child->findItems(out, "", ""), 1);
         EXPECT_TRUE(child->isUsed("b"));
         EXPECT_TRUE(parent->isUsed("a"));
     }},
    {"ParentlessSetThatIsNotTheBottomFallsBackToTheTop",
     [](DataSetStack& stack) {
         // A set that was never pushed reports the top as its parent. Its misses go down from the
         // top and mark the key they find; the bottom has no parent.
         auto [bottom, top] = pushSets(stack, {"bottom", "top"});
         SetRef loose = makeSet("loose", {"l"});
         EXPECT_EQ(loose->getParent(), top);
         EXPECT_EQ(from(loose->findItem("bottom")), "bottom");
         EXPECT_TRUE(bottom->isUsed("bottom"));
         EXPECT_EQ(from(loose->findItem("missing")), "none");
         EXPECT_EQ(bottom->getParent(), nullptr);
     }},
    {"RemovingTheOnlySetEmptiesTheStack",
     [](DataSetStack& stack) {
         // After the removal the stack is empty and the count is back to 1, which is only the
         // local reference.
         SetRef only = makeSet("only", {"o"});
         stack.push(only.get(), "only");
         stack.remove(only.get());
         EXPECT_EQ(stack.getTop(), nullptr);
         EXPECT_EQ(stack.getBottom(), nullptr);
         EXPECT_EQ(only->getRefCount(), 1);
     }},
    {"RemovingAMiddleSetJoinsTheSetAboveToItsParent",
     [](DataSetStack& stack) {
         // After the middle set is removed, the top is linked to the bottom for both items and
         // theme. The middle set keeps its own link to the bottom, but its name is dropped.
         auto [bottom, middle, top] = pushSets(stack, {"bottom", "middle", "top"});
         stack.remove(middle.get());
         EXPECT_EQ(stack.getTop(), top);
         EXPECT_EQ(top->getParent(), bottom);
         EXPECT_EQ(parentTheme(top.get()), bottom->getTheme());
         EXPECT_EQ(from(top->findItem("bottom")), "bottom");
         EXPECT_EQ(from(top->findItem("middle")), "none");
         EXPECT_EQ(middle->getParent(), bottom);  // its own link stays
         // The name is gone: pushed again without one, the set stays put.
         stack.push(middle.get(), "");
         stack.removeByName("middle");
         EXPECT_EQ(stack.getTop(), middle);
     }},
    {"RemovingTheTopHandsOverToItsParent",
     [](DataSetStack& stack) {
         // With the top removed, the bottom is both top and bottom, and the removed set's theme
         // loses its parent.
         auto [bottom, top] = pushSets(stack, {"bottom", "top"});
         stack.remove(top.get());
         EXPECT_EQ(stack.getTop(), bottom);
         EXPECT_EQ(stack.getBottom(), bottom);
         EXPECT_EQ(parentTheme(top.get()), nullptr);
         stack.remove(bottom.get());
         EXPECT_EQ(top->getParent(), nullptr);  // no own link left to fall back from
     }},
    {"RemovingTheBottomUnderTwoOthersMakesANewBottom",
     [](DataSetStack& stack) {
         // The middle set becomes the bottom with no parent. Every set misses "missing", yet the
         // old bottom, now off the stack, falls back to the top and reaches "middle" through it.
         auto [bottom, middle, top] = pushSets(stack, {"bottom", "middle", "top"});
         stack.remove(bottom.get());
         EXPECT_EQ(stack.getBottom(), middle);
         EXPECT_EQ(stack.getTop(), top);
         EXPECT_EQ(middle->getParent(), nullptr);
         EXPECT_EQ(parentTheme(middle.get()), nullptr);
         for (const SetRef& set : {top, middle, bottom})
             EXPECT_EQ(from(set->findItem("missing")), "none") << set->getName();
         EXPECT_EQ(from(bottom->findItem("middle")), "middle");  // off the stack: falls back to the top
     }},
    {"BrokenChainEndsALookupInsteadOfGoingRound",
     [](DataSetStack& stack) {
         // With the middle set unlinked, its misses would go back to the top. The lookup stops
         // instead: "missing" is not found, and findItems counts only the top and middle items.
         auto [bottom, middle, top] = pushSets(stack, {"bottom", "middle", "top"});
         middle->setParent(nullptr);  // neither parent nor bottom: its misses go to the top
         EXPECT_EQ(from(top->findItem("missing")), "none");
         std::set<IBaseDataItem*> out;
         EXPECT_EQ(top->findItems(out, "", ""), 2);
     }},
    {"PushingASetAlreadyOnTheStackChangesNothing",
     [](DataSetStack& stack) {
         // Pushing sets that are already on the stack keeps order and links and registers no name,
         // so removeByName("again") changes nothing.
         auto [bottom, top] = pushSets(stack, {"bottom", "top"});
         stack.push(top.get(), "again");
         stack.push(bottom.get(), "again");
         EXPECT_EQ(stack.getTop(), top);
         EXPECT_EQ(top->getParent(), bottom);
         stack.removeByName("again");
         EXPECT_EQ(stack.getTop(), top);
         EXPECT_EQ(from(top->findItem("missing")), "none");
     }},
    {"NameUsedTwiceNamesTheLaterSet",
     [](DataSetStack& stack) {
         // Both sets are pushed under "chapter" and the later push takes the name. Removing the
         // earlier set leaves that name in place, so removeByName removes "later" and leaves the
         // bottom on top.
         SetRef bottom = makeSet("bottom", {"b"});
         SetRef earlier = makeSet("earlier", {"e"});
         SetRef later = makeSet("later", {"l"});
         stack.push(bottom.get(), "");
         stack.push(earlier.get(), "chapter");
         stack.push(later.get(), "chapter");
         stack.remove(earlier.get());  // must not take the later set's name with it
         stack.removeByName("chapter");
         EXPECT_EQ(stack.getTop(), bottom);
     }},
    {"NullAndSetsNotOnTheStackChangeNothing",
     [](DataSetStack& stack) {
         // A null push is ignored. Removing null, a set that was never pushed or an unknown name
         // changes nothing, and the stray set's count stays 1.
         SetRef bottom = makeSet("bottom", {"b"});
         SetRef stray = makeSet("stray", {"s"});
         stack.push(nullptr, "none");
         EXPECT_TRUE(stack.isEmpty());
         stack.push(bottom.get(), "");
         stack.remove(nullptr);
         stack.remove(stray.get());
         stack.removeByName("nobody");
         EXPECT_EQ(stack.getTop(), bottom);
         EXPECT_EQ(stray->getRefCount(), 1);
     }},
};

class StackCases : public testsupport::DataSetStackTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackCases, Run)
{
    // Each case runs on the stack of a fresh fixture.
    GetParam().run(stack());
}

// The generator returns the case name, which gtest accepts as a suffix only when it is unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(DataSet, StackCases, ::testing::ValuesIn(kStackCases),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return info.param.name; });

using DataSetReport = testsupport::DataSetStackTest;

TEST_F(DataSetReport, VerboseSetListsItsNeverHitKeysAndTheThemesUnusedEntries)
{
    // On release, a verbose set lists the keys that were never hit, lowercased and sorted ("Alpha"
    // shows as "alpha"). "hit" is left out because it was found as "HIT", and the theme's unused
    // surface follows the keys.
    SetRef set = makeSet("level one", {"zeta", "Alpha", "hit", "beta"}, true);
    RefPtr<engine::Surface> image = new testsupport::TestSurface(2, 2);
    set->getTheme()->addSurface("unusedimage", image.get());
    set->findItem("HIT");
    // The log is cleared so that only the output from releasing the last reference is compared.
    engine().clearLog();
    set.reset();
    EXPECT_EQ(engine().getLog(),
              "\nFreeing DataSet: \"level one\" -----------------\n"
              "Unused Entries:\n"
              "alpha\n"
              "beta\n"
              "zeta\n"
              "Surface: unusedimage\n"
              "--- \n"
              "Freed 0.00Kbytes of memory (0.00MB => 0.00MB)\n"
              "Finished Freeing DataSet-----------------\n\n");
}

TEST_F(DataSetReport, QuietSetWritesNothing)
{
    // A set is quiet by default and writes nothing, even with a key that was never hit.
    SetRef set = makeSet("quiet", {"never"});
    engine().clearLog();
    set.reset();
    EXPECT_EQ(engine().getLog(), "");
}

TEST_F(DataSetReport, SetsGoFromTheTopWhenTheStackIsEmptied)
{
    // The temporaries from makeSet go away right after each push, so the sets live on only through
    // the stack. removeAll frees them from the top down, second before first.
    stack().push(makeSet("first", {}, true).get(), "");
    stack().push(makeSet("second", {}, true).get(), "");
    engine().clearLog();
    stack().removeAll();
    const std::string log = engine().getLog();
    const std::size_t second = log.find("Freeing DataSet: \"second\"");
    const std::size_t first = log.find("Freeing DataSet: \"first\"");
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(second, first);
    EXPECT_TRUE(stack().isEmpty());
}

TEST(DataSetItems, AddItemsOfCopiesTheOtherSetsOwnItemsWithoutMarkingThemUsed)
{
    // addItemsOf copies only the other set's own items, replacing keys the set already has (b). It
    // does not copy the parent's items ("up") and does not mark the copied ones used.
    SetRef parent = makeSet("parent", {"up"});
    SetRef base = makeSet("base", {"a", "b"});
    base->setParent(parent.get());
    SetRef own = makeSet("own", {"b", "c"});
    own->addItemsOf(*base);
    EXPECT_EQ(from(own->findItem("a")), "base");
    EXPECT_EQ(from(own->findItem("b")), "base");  // the copied item replaces the own one
    EXPECT_EQ(from(own->findItem("c")), "own");
    EXPECT_EQ(own->findItem("up"), nullptr);      // not the base's parents'
    EXPECT_FALSE(base->isUsed("a"));
    // Copying a set into itself leaves its items as they were.
    own->addItemsOf(*own);
    EXPECT_EQ(from(own->findItem("c")), "own");
}

} // namespace
