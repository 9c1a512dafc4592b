// The rules every data-class element shares: "baseclass" inheritance (a base
// earlier in the load, by its full dotted name, never a later one), typed
// reads keeping the field's value, lists that replace inherited ones only
// when written, and running totals of weighted lists.

#include "engine/Params.h"
#include "resources/WeightedList.h"
#include "source/data/AttributeLists.h"
#include "source/data/DataAccess.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using datatest::DataFileTest;
using datatest::inFile;

class DataClassRules : public DataFileTest {};

TEST_F(DataClassRules, ABaseEarlierInTheLoadGivesEveryValueTheElementDoesNotWrite)
{
    // The base is written "base" and referred to as "Base", so the baseclass lookup ignores case.
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata>
        <testwidget name="base" colour="red" size="5" shiny="false" tags="x,y" kinds="K">
            <parts><part name="wheel"/></parts>
        </testwidget>
        <testwidget name="derived" baseclass="Base" size="7"><parts><part name="bell"/></parts></testwidget>
    </vornhelmdata>)");
    TestWidgetClass* derived = findDataItemAs<TestWidgetClass>("derived", set.get());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->colour, "red");
    // The element's own written value overrides the base's value.
    EXPECT_EQ(derived->size, 7);
    EXPECT_FALSE(derived->shiny);
    EXPECT_EQ(derived->tags, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(derived->kinds, (std::set<std::string>{"K"}));
    // Inherited children come first, and the element's own children follow.
    EXPECT_EQ(derived->parts, (std::vector<std::string>{"wheel", "bell"})) << "children add to the copied list";
    // The base keeps its own list, so the derived element worked on a copy.
    EXPECT_EQ(findDataItemAs<TestWidgetClass>("base", set.get())->parts, (std::vector<std::string>{"wheel"}));
}

TEST_F(DataClassRules, ABaseInANamespaceIsFoundOnlyByItsDottedName)
{
    // Left with the namespace open; each appended tail closes it.
    const std::string base = R"(<vornhelmdata><namespace name="gems"><testwidget name="base" colour="red"/>)";
    RefPtr<DataSet> set =
        loadText(base + R"(<testwidget name="d" baseclass="gems.base"/></namespace></vornhelmdata>)");
    EXPECT_EQ(findDataItemAs<TestWidgetClass>("gems.d", set.get())->colour, "red");

    // Inside the namespace a bare "base" is not resolved relative to it and is looked up as the
    // root-level key.
    EXPECT_EQ(loadTextError(base + R"(<testwidget name="d" baseclass="base"/></namespace></vornhelmdata>)"),
              inFile("COULD NOT LOAD REQUESTED ITEM \"testwidgetclass / base\"\n\n"
                     "ERROR LOCATION:   source/data/DataAccess(21)",
                     "data.xml"));
}

TEST_F(DataClassRules, ABaseWrittenLaterInTheLoadIsNotFound)
{
    // The guard quiets data-access reports, but the load still ends in its own error text.
    DataErrorSuppression quiet;
    EXPECT_EQ(loadTextError(R"(<vornhelmdata>
        <testwidget name="d" baseclass="later"/><testwidget name="later"/></vornhelmdata>)"),
              inFile("TESTWIDGET CLASS d CANNOT FIND BASE CLASS later", "data.xml"));
}

TEST_F(DataClassRules, TypedReadsKeepTheFieldsValueForWhatTheyDoNotRecognise)
{
    struct Case {
        const char* shiny;
        bool expected;
    };
    // Only "false" and "true" are recognised, case-sensitively. "FALSE" and "no" leave the field
    // as it was, which these cases expect to be true.
    for (const Case& c : {Case{"false", false}, Case{"true", true}, Case{"FALSE", true}, Case{"no", true}}) {
        RefPtr<DataSet> set = loadText(std::string(R"(<vornhelmdata><testwidget name="w" shiny=")") + c.shiny +
                                       R"(" size="big"/></vornhelmdata>)");
        TestWidgetClass* widget = findDataItemAs<TestWidgetClass>("w", set.get());
        EXPECT_EQ(widget->shiny, c.expected) << c.shiny;
        EXPECT_EQ(widget->size, 0) << "a number that is not one reads as 0";
    }
}

TEST(StringListOverride, ReplacesTheListOnlyWhenWritten)
{
    struct Case {
        const char* name;
        const char* value;  // null: the attribute is absent
        std::vector<std::string> list;
        int added;
    };
    const Case cases[] = {
        {"absent keeps the inherited list", nullptr, {"old"}, 0},
        {"empty empties it", "", {}, 0},
        {"items lower-cased, empty ones dropped", "A,,b", {"a", "b"}, 2},
        {"blanks stay part of the names", " c,d ", {" c", "d "}, 2},
    };
    // Each case starts from the inherited list {"old"}. For example, "A,,b" replaces it with
    // {"a","b"} and returns 2.
    for (const Case& c : cases) {
        engine::Params attributes;
        // Written as "Names" but read as "names", so the attribute lookup ignores case.
        if (c.value)
            attributes.set("Names", c.value);
        std::vector<std::string> list{"old"};
        EXPECT_EQ(readStringListOverride(list, attributes, "names"), c.added) << c.name;
        EXPECT_EQ(list, c.list) << c.name;
    }
}

TEST(StringListOverride, TheSetFormClearsAndLowerCasesOnlyWhenAsked)
{
    engine::Params attributes;
    attributes.set("names", "B,a,,B");
    std::set<std::string> kept{"old"};
    // With both flags off, "old" stays, case is kept, and the repeated "B" collapses in the set,
    // giving two entries added.
    EXPECT_EQ(readStringListOverride(kept, attributes, "names", false, false), 2);
    EXPECT_EQ(kept, (std::set<std::string>{"old", "B", "a"}));
    std::set<std::string> cleared{"old"};
    // Clear and lower-case: "old" goes, and "B,a,,B" becomes {"a","b"}.
    EXPECT_EQ(readStringListOverride(cleared, attributes, "names", true, true), 2);
    EXPECT_EQ(cleared, (std::set<std::string>{"a", "b"}));
    std::set<std::string> untouched{"old"};
    // An absent attribute changes nothing even when clearing is asked for.
    EXPECT_EQ(readStringListOverride(untouched, attributes, "absent", true, true), 0);
    EXPECT_EQ(untouched, (std::set<std::string>{"old"}));
}

TEST(StringListOverride, AValueThatLooksLikeASentinelIsStillAValue)
{
    std::string out = "kept";
    engine::Params attributes;
    // Absent: false is returned and out keeps its value.
    EXPECT_FALSE(readWrittenString(attributes, "text", out));
    EXPECT_EQ(out, "kept");
    // Any written value, even empty or unusual, counts as written and is copied out.
    for (const char* value : {"", "__unset__", "\x01"}) {
        attributes.set("text", value);
        EXPECT_TRUE(readWrittenString(attributes, "TEXT", out)) << value;
        EXPECT_EQ(out, value);
    }
}

TEST(WeightedEntries, KeepRunningTotalsInOrder)
{
    WeightedList<std::string> list;
    // Each entry stores the running total, not its own weight: 1, then 1+2=3, then 3+3=6, and the
    // total equals the last entry.
    list.add("a", 1.0f);
    list.add("b", 2.0f);
    list.add("c", 3.0f);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.getItems()[0], (std::pair<std::string, float>{"a", 1.0f}));
    EXPECT_EQ(list.getItems()[1], (std::pair<std::string, float>{"b", 3.0f}));
    EXPECT_EQ(list.getItems()[2], (std::pair<std::string, float>{"c", 6.0f}));
    EXPECT_EQ(list.getTotalWeight(), 6.0f);
}

} // namespace
