// The tag dispatcher over synthetic document events: children of the class
// element are found under "__root" whatever the element's tag, grouping
// elements pass their registered children, elements out of place and wrong
// closes stop loading with the exact messages, text is ignored, and the
// class element's close runs finishItem once and empties the stack.

#include "engine/MasterDocHandler.h"
#include "source/data/DataAccess.h"
#include "tests/source/data/TestDataClasses.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::errorOf;

// One event of a document: ">tag" opens, "<tag" closes, "'text" is text.
using Events = std::vector<std::string>;

class TagDispatcherTest : public testsupport::DataSetStackTest {
protected:
    // Pushes the widget loader on a master under the element's tag, as a
    // file handler does, then feeds the events.
    void feed(const std::string& rootTag, const Events& events)
    {
        engine::Params named;
        named.set("name", "Gizmo");
        master->pushAndStart(rootTag, loader.get(), named);
        for (const std::string& event : events) {
            const std::string tag = event.substr(1);
            if (event[0] == '>')
                master->startElement(tag, engine::Params());
            else if (event[0] == '<')
                master->endElement(tag);
            else
                master->characters(tag);
        }
    }

    TestWidgetClass* stored() { return findDataItemAs<TestWidgetClass>("gizmo", set.get()); }
    const std::deque<std::string>& stack() const { return loader->getDispatcher().getTagStack(); }

    RefPtr<DataSet> set = new DataSet("target", false);
    RefPtr<TestWidgetClassLoader> loader = new TestWidgetClassLoader(set.get());
    RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
};

TEST_F(TagDispatcherTest, ChildrenOfTheClassElementAreFoundUnderRootWhateverItsTag)
{
    for (const char* rootTag : {"testwidget", "gadget"}) {
        feed(rootTag, {">note", "<note", ">parts", ">part", "<part", ">part", "<part", "<parts", std::string("<") + rootTag});
        ASSERT_NE(stored(), nullptr) << rootTag;
        EXPECT_EQ(stored()->notes.size(), 1u);
        EXPECT_EQ(stored()->parts.size(), 2u) << "the grouping element passes its children";
        EXPECT_TRUE(stack().empty());
        EXPECT_EQ(master->getHandlerCount(), 0u);
    }
}

TEST_F(TagDispatcherTest, ElementsOutOfPlaceStopLoadingWithTheExactMessage)
{
    struct Case {
        const char* name;
        Events events;
        std::string message;
    };
    const Case cases[] = {
        {"child of a group written outside it", {">part"},
         "COULD NOT FIND OPENTAG HANDLER FOR NEWTAG part AND CURRENTTAG __root while loading testwidgetclass / gizmo"},
        {"unregistered child inside a group", {">parts", ">note"},
         "COULD NOT FIND OPENTAG HANDLER FOR NEWTAG note AND CURRENTTAG parts while loading testwidgetclass / gizmo"},
        {"the class element closed with a child open", {">parts", "<testwidget"},
         "TRYING TO CLOSE WRONG TAG (current tag parts, trying to close testwidget)"},
    };
    for (const Case& c : cases) {
        RefPtr<TestWidgetClassLoader> fresh = new TestWidgetClassLoader(set.get());
        loader = fresh;
        master = new engine::MasterDocHandler;
        EXPECT_EQ(errorOf([&] { feed("testwidget", c.events); }), c.message) << c.name;
    }
}

// The class's tag reaches the master as the loader's root tag; it used to
// begin a new item over the unfinished one, losing it without a word.
TEST_F(TagDispatcherTest, TheClassTagInsideItsOwnElementIsRefusedNotBegunAgain)
{
    EXPECT_EQ(errorOf([&] { feed("testwidget", {">note", "<note", ">testwidget"}); }),
              "COULD NOT FIND OPENTAG HANDLER FOR NEWTAG testwidget AND CURRENTTAG __root while loading "
              "testwidgetclass / gizmo");
}

TEST_F(TagDispatcherTest, TextIsIgnoredEverywhereInTheElement)
{
    feed("testwidget", {"'before", ">parts", "'inside", ">part", "'deep", "<part", "<parts", "'after", "<testwidget"});
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(stored()->parts.size(), 1u);
}

TEST_F(TagDispatcherTest, AnEmptyElementRunsFinishOnceAndLeavesTheStackEmpty)
{
    feed("testwidget", {"<testwidget"});
    EXPECT_EQ(loader->finished, 1);
    EXPECT_TRUE(stack().empty());
    EXPECT_NE(stored(), nullptr);
}

TEST_F(TagDispatcherTest, AReusedLoaderStartsEachElementWithAFreshStackAndItem)
{
    feed("testwidget", {">note", "<note", "<testwidget"});
    TestWidgetClass* first = stored();
    feed("testwidget", {"<testwidget"});
    ASSERT_NE(stored(), nullptr);
    EXPECT_NE(stored(), first) << "the second element replaced the first under the same key";
    EXPECT_TRUE(stored()->notes.empty());
    EXPECT_EQ(loader->finished, 2);
    EXPECT_TRUE(stack().empty());
}

// A class whose grammar only the test below begins: its tables are filled
// then, and the filling is counted and slowed down, so that both threads
// arrive while it runs.
class SlowGrammarItem : public engine::Object, public IBaseDataItem {
public:
    int children = 0;
};

class SlowGrammarLoader : public DataClassLoader<SlowGrammarLoader, SlowGrammarItem> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers()
    {
        ++fills;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "child", &SlowGrammarLoader::onChild);
    }
    bool onChild(const engine::Params&)
    {
        ++typedItem->children;
        return true;
    }

    static inline std::atomic<int> fills{0};
};

TEST(TagDispatcherThreads, TwoThreadsBeginningTheFirstElementFillTheTablesOnce)
{
    RefPtr<DataSet> sets[2] = {new DataSet("one", false), new DataSet("two", false)};
    std::atomic<int> ready{0};
    auto read = [&](DataSet* set) {
        RefPtr<SlowGrammarLoader> loader = new SlowGrammarLoader(set);
        RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
        engine::Params named;
        named.set("name", "item");
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        master->pushAndStart("slow", loader.get(), named);
        master->startElement("child", engine::Params());
        master->endElement("child");
        master->endElement("slow");
    };
    std::thread first(read, sets[0].get());
    std::thread second(read, sets[1].get());
    first.join();
    second.join();
    EXPECT_EQ(SlowGrammarLoader::fills, 1);
    for (RefPtr<DataSet>& set : sets) {
        auto* item = dynamic_cast<SlowGrammarItem*>(set->findItem(dataItemKey<SlowGrammarItem>("item")));
        ASSERT_NE(item, nullptr) << set->getName();
        EXPECT_EQ(item->children, 1) << set->getName();
    }
}

} // namespace
